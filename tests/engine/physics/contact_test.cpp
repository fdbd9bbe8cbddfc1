// Trigger contacts through the frame loop: one begin per entry, both sides told, sweeping of
// fast movers, and contacts that end at once when a collider goes.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/physics/physics_fixture.h"
#include "test_names.h"

namespace tc::test {
namespace {

using Lines = std::vector<std::string>;

// --- a fast mover through a thin trigger, for every kind of mover and trigger

enum class Kind { Sphere, Box, Capsule };

struct ThinCase {
    std::string name;
    Kind trigger;  // thin, standing across the x axis at the origin
    Kind mover;    // small, shot along +x from x = -5 to x = +5 in one step
};

void PrintTo(const ThinCase& c, std::ostream* os) {
    *os << c.name;
}

class FastMoverTest : public PhysicsWorldTest, public ::testing::WithParamInterface<ThinCase> {
  protected:
    Collider& Make(Kind kind, const std::string& name, const glm::vec3& at, bool thin,
                   bool trigger) {
        switch (kind) {
            case Kind::Sphere: {
                auto& s = Add<SphereCollider>(name, at, trigger);
                s.radius = thin ? 0.01f : 0.05f;
                return s;
            }
            case Kind::Box: {
                auto& b = Add<BoxCollider>(name, at, trigger);
                b.size = thin ? glm::vec3(0.02f, 2, 2) : glm::vec3(0.6f, 0.05f, 0.05f);
                return b;
            }
            case Kind::Capsule: {
                auto& c = Add<CapsuleCollider>(name, at, trigger);
                c.radius = thin ? 0.01f : 0.03f;
                c.height = thin ? 2.0f : 0.6f;
                c.direction = thin ? 1 : 0;  // the thin one stands up, the spear lies along x
                return c;
            }
        }
        return Add<SphereCollider>(name, at, trigger);
    }
};

TEST_P(FastMoverTest, PassingThroughInOneStepBeginsOnceOnBothSides) {
    const ThinCase& c = GetParam();
    Make(c.trigger, "wall", {0, 0, 0}, true, true);
    Collider& mover = Make(c.mover, "spear", {-5, 0, 0}, false, false);
    Step();
    ASSERT_EQ(TakeJournal(), Lines{});

    mover.transform().SetPosition({5, 0, 0});
    Step();
    EXPECT_EQ(TakeJournal(), (Lines{"wall <- spear", "spear <- wall"}));

    mover.transform().SetPosition({15, 0, 0});
    Step();
    EXPECT_EQ(TakeJournal(), Lines{});
}

TEST_P(FastMoverTest, PassingBesideBeginsNothing) {
    const ThinCase& c = GetParam();
    Make(c.trigger, "wall", {0, 0, 0}, true, true);
    Collider& mover = Make(c.mover, "spear", {-5, 0, 1.2f}, false, false);
    Step();
    mover.transform().SetPosition({5, 0, 1.2f});
    Step();
    EXPECT_EQ(TakeJournal(), Lines{});
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, FastMoverTest,
    ::testing::Values(ThinCase{"BallThroughBox", Kind::Box, Kind::Sphere},
                      ThinCase{"BallThroughCapsule", Kind::Capsule, Kind::Sphere},
                      ThinCase{"BallThroughBall", Kind::Sphere, Kind::Sphere},
                      ThinCase{"BoxThroughBox", Kind::Box, Kind::Box},
                      ThinCase{"BoxThroughCapsule", Kind::Capsule, Kind::Box},
                      ThinCase{"BoxThroughBall", Kind::Sphere, Kind::Box},
                      ThinCase{"CapsuleThroughBox", Kind::Box, Kind::Capsule},
                      ThinCase{"CapsuleThroughCapsule", Kind::Capsule, Kind::Capsule},
                      ThinCase{"CapsuleThroughBall", Kind::Sphere, Kind::Capsule}),
    tc::test::CaseName());

// --- entering, staying, leaving

TEST_F(PhysicsWorldTest, StayingInsideBeginsOnceAndReEntryNeedsSeparation) {
    auto& volume = Add<BoxCollider>("volume", {0, 0, 0}, true);
    volume.size = {4, 4, 4};
    auto& fish = Add<SphereCollider>("fish", {-10, 0, 0});
    fish.radius = 0.5f;

    struct Move {
        float x;
        Lines expected;
    };
    const Move moves[] = {
        {-3.0f, {}},                                     // approaching
        {-2.4f, {"volume <- fish", "fish <- volume"}},   // touching the face counts
        {0.0f, {}},                                      // inside
        {1.0f, {}},                                      // still inside
        {2.5f, {}},                                      // at the far face, still touching
        {2.6f, {}},                                      // out
        {1.5f, {"volume <- fish", "fish <- volume"}},    // back in
        {30.0f, {}},                                     // straight through and out in one step
        {-30.0f, {"volume <- fish", "fish <- volume"}},  // and back through
    };
    Step();
    for (const Move& m : moves) {
        fish.transform().SetPosition({m.x, 0, 0});
        Step();
        EXPECT_EQ(TakeJournal(), m.expected) << "at x = " << m.x;
    }
}

TEST_F(PhysicsWorldTest, TwoTriggersMeetingTellEachOtherOnce) {
    Add<SphereCollider>("a", {0, 0, 0}, true);
    Add<SphereCollider>("b", {0.5f, 0, 0}, true);
    Step();
    Step();
    EXPECT_EQ(TakeJournal(), (Lines{"a <- b", "b <- a"}));
}

TEST_F(PhysicsWorldTest, SolidPairsAndOneObjectsOwnCollidersBeginNothing) {
    Add<SphereCollider>("rock", {0, 0, 0});
    Add<SphereCollider>("stone", {0.5f, 0, 0});
    auto& own = Add<SphereCollider>("diver", {5, 0, 0}, true);
    own.gameObject().AddComponent<BoxCollider>();
    Step();
    EXPECT_EQ(TakeJournal(), Lines{});
}

TEST_F(PhysicsWorldTest, BeginsOfOneStepGoOutInColliderCreationOrder) {
    // Created in the order c, a, b; all three overlap in the same step.
    auto& c = Add<SphereCollider>("c", {20, 0, 0}, true);
    auto& a = Add<SphereCollider>("a", {20, 0, 0}, true);
    auto& b = Add<SphereCollider>("b", {20, 0, 0});
    Step();
    for (Collider* col : {&b, &a, &c})
        col->transform().SetPosition({0, 0, 0});
    Step();
    EXPECT_EQ(TakeJournal(), (Lines{"c <- a", "a <- c", "c <- b", "b <- c", "a <- b", "b <- a"}));
}

TEST_F(PhysicsWorldTest, OnlyEnabledComponentsOfActiveObjectsAreTold) {
    Add<SphereCollider>("volume", {0, 0, 0}, true);
    auto& fish = Add<SphereCollider>("fish", {0, 0, 0});
    fish.gameObject().GetComponent<ContactLog>()->SetEnabled(false);
    Step();
    EXPECT_EQ(TakeJournal(), Lines{"volume <- fish"});
}

TEST_F(PhysicsWorldTest, TeleportAcrossAVolumeIsSwept) {
    Add<BoxCollider>("volume", {0, 0, 0}, true);
    auto& fish = Add<SphereCollider>("fish", {-10, 0, 0});
    Step();
    fish.transform().SetPosition({10, 0, 0});
    Step();
    EXPECT_EQ(TakeJournal(), (Lines{"volume <- fish", "fish <- volume"}));
}

TEST_F(PhysicsWorldTest, ANewColliderIsPlacedNotSwept) {
    // Created at the origin (inside nothing), placed far beyond the volume before its first step:
    // the way from the origin is not a motion.
    Add<BoxCollider>("volume", {5, 0, 0}, true);
    auto& fish = Add<SphereCollider>("fish", {0, 0, 0});
    fish.transform().SetPosition({10, 0, 0});
    Step();
    EXPECT_EQ(TakeJournal(), Lines{});
}

TEST_F(PhysicsWorldTest, ChildCollidersMoveWithTheirParent) {
    Add<BoxCollider>("volume", {0, 0, 0}, true);
    GameObject& platform = world.CreateGameObject("platform");
    platform.transform().SetPosition({0, 0, -10});
    GameObject& fishObj = world.CreateGameObject("fish", &platform.transform());
    fishObj.AddComponent<ContactLog>(journal);
    fishObj.AddComponent<SphereCollider>();
    Step();
    platform.transform().SetPosition({0, 0, 10});
    Step();
    EXPECT_EQ(TakeJournal(), (Lines{"volume <- fish", "fish <- volume"}));
}

// --- removing a collider ends its contacts at once

struct RemovalCase {
    std::string name;
    std::function<void(Collider&)> remove;
    std::function<void(Collider&)> restore;  // null: cannot come back
};

void PrintTo(const RemovalCase& c, std::ostream* os) {
    *os << c.name;
}

class RemovalTest : public PhysicsWorldTest, public ::testing::WithParamInterface<RemovalCase> {};

TEST_P(RemovalTest, EndsContactAtOnceAndABeginNeedsANewOverlap) {
    const RemovalCase& c = GetParam();
    auto& volume = Add<BoxCollider>("volume", {0, 0, 0}, true);
    auto& fish = Add<SphereCollider>("fish", {0, 0, 0});
    Step();
    ASSERT_EQ(TakeJournal(), (Lines{"volume <- fish", "fish <- volume"}));
    ASSERT_TRUE(physics->InContact(volume, fish));

    c.remove(fish);
    EXPECT_FALSE(physics->InContact(volume, fish));
    physics->Step();  // straight after, inside the same frame
    EXPECT_EQ(TakeJournal(), Lines{});
    RaycastHit hit;
    EXPECT_FALSE(physics->Raycast(Ray({0, 5, 0}, {0, -1, 0}), hit, kInfiniteDistance) &&
                 hit.collider == &fish);

    if (!c.restore)
        return;
    Step();
    c.restore(fish);
    Step();
    EXPECT_EQ(TakeJournal(), (Lines{"volume <- fish", "fish <- volume"}));
}

INSTANTIATE_TEST_SUITE_P(
    Ways, RemovalTest,
    ::testing::Values(
        RemovalCase{"Disabled", [](Collider& c) { c.SetEnabled(false); },
                    [](Collider& c) { c.SetEnabled(true); }},
        RemovalCase{"ObjectDeactivated", [](Collider& c) { c.gameObject().SetActive(false); },
                    [](Collider& c) { c.gameObject().SetActive(true); }},
        RemovalCase{"Destroyed", [](Collider& c) { c.world().Destroy(c); }, nullptr},
        RemovalCase{"DestroyedAtOnce", [](Collider& c) { c.world().DestroyImmediate(c); }, nullptr},
        RemovalCase{"ObjectDestroyedAtOnce",
                    [](Collider& c) { c.world().DestroyImmediate(c.gameObject()); }, nullptr}),
    tc::test::CaseName());

TEST_F(PhysicsWorldTest, ACallThatRemovesAColliderStopsItsOtherBeginsOfTheStep) {
    // In one step a spear meets two fish and a volume sweeps over the first. Speared, each
    // fish loses its collider: it is not told about the spear, and the volume never hears of
    // the first one.
    auto& spear = Add<CapsuleCollider>("spear", {-5, 0, 0}, true);
    spear.direction = 0;
    spear.radius = 0.05f;
    spear.height = 1.0f;
    auto& first = Add<SphereCollider>("first", {0, 0, 0});
    first.radius = 0.2f;
    auto& second = Add<SphereCollider>("second", {2, 0, 0});
    second.radius = 0.2f;
    auto& volume = Add<SphereCollider>("volume", {0, 0, 10.5f}, true);
    volume.radius = 0.35f;
    Step();
    ASSERT_EQ(TakeJournal(), Lines{});

    spear.gameObject().GetComponent<ContactLog>()->onEnter = [&](Collider& other) {
        if (auto* col = other.gameObject().GetComponent<SphereCollider>())
            world.DestroyImmediate(*col);
    };
    volume.transform().SetPosition({0, 0, 0.5f});
    spear.transform().SetPosition({5, 0, 0});
    Step();
    EXPECT_EQ(TakeJournal(), (Lines{"spear <- first", "spear <- second"}));
}

TEST_F(PhysicsWorldTest, ObjectsDeactivatedByAnEarlierCallHearNothingMore) {
    auto& volume = Add<SphereCollider>("volume", {0, 0, 0}, true);
    Add<SphereCollider>("fish", {0, 0, 0});
    volume.gameObject().GetComponent<ContactLog>()->onEnter = [&](Collider& other) {
        other.gameObject().SetActive(false);
    };
    Step();
    EXPECT_EQ(TakeJournal(), Lines{"volume <- fish"});
}

}  // namespace
}  // namespace tc::test
