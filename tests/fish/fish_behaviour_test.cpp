// One fish on its own: where it places itself, how it picks and reaches targets in its lane,
// the hit reaction, the half turn, and the two trigger volumes.

#include <cmath>
#include <set>
#include <string>

#include <glm/glm.hpp>

#include "fish/area.h"
#include "fish/fish_remover.h"
#include "fish/rotation_fish.h"
#include "fish_world.h"
#include "platform/physics.h"

namespace fish_test {
namespace {

class FishBehaviourTest : public FishWorld {
  protected:
    void SetUp() override { Load(); }

    // A copy of the normal tuna under the fish parent, as SpawnFish makes it; not yet started.
    FishController& NewFish(bool isNextRoom = false, const char* prefab = "prefabs/tuna.json") {
        const tc::ResultOf<tc::GameObject*> patternLoaded = loader.LoadPrefab(prefab);
        EXPECT_TRUE(patternLoaded) << patternLoaded.error;
        tc::GameObject* pattern = patternLoaded.value;
        tc::Transform* parent = &fm->spawnParent()->transform();
        auto& f = *world.Instantiate(*pattern, parent).GetComponent<FishController>();
        f.idFish = "tuna";
        f.spawnParent = parent;
        f.isNextRoom = isNextRoom;
        return f;
    }
    Area& TheArea() { return *Area::Instance; }
};

TEST_F(FishBehaviourTest, AFishPlacesItselfInALaneOfTheArea) {
    std::set<int> lanes;
    for (int i = 0; i < 200; ++i) {
        FishController& f = NewFish(i % 2 == 1);
        f.speed = 0.0f;  // stays where it placed itself
        world.Tick(kFrame);
        ASSERT_TRUE(f.isMove);
        const glm::vec3 p = f.transform().localPosition;
        EXPECT_GE(p.x, -8.0f);
        EXPECT_LE(p.x, 8.0f);
        EXPECT_GE(p.y, -3.0f);
        EXPECT_LE(p.y, 3.0f);
        EXPECT_EQ(f.y, p.y);
        EXPECT_EQ(f.z, p.z);
        // A fish of the next room is placed 60 units further along +z.
        lanes.insert(static_cast<int>(std::lround(f.isNextRoom ? p.z - 60.0f : p.z)));
        EXPECT_FLOAT_EQ(f.target.y, f.y);
        EXPECT_FLOAT_EQ(f.target.z, f.z);
        world.Destroy(f.gameObject());
    }
    EXPECT_EQ(lanes, (std::set<int>{-4, -2, 0, 2, 4}));
}

TEST_F(FishBehaviourTest, AreaPointsKeepTheAreasDepthUnlessLanesAreAsked) {
    Area& area = TheArea();
    area.transform().SetPosition({1.0f, 2.0f, 3.0f});
    std::set<int> offsets;
    for (int i = 0; i < 200; ++i) {
        const glm::vec3 flat = area.GetRandomPointInArea(false);
        EXPECT_FLOAT_EQ(flat.z, 3.0f);
        EXPECT_GE(flat.x, -7.0f);
        EXPECT_LE(flat.x, 9.0f);
        EXPECT_GE(flat.y, -1.0f);
        EXPECT_LE(flat.y, 5.0f);
        offsets.insert(static_cast<int>(std::lround(area.GetRandomPointInArea(true).z - 3.0f)));
    }
    EXPECT_EQ(offsets, (std::set<int>{-4, -2, 0, 2, 4}));
    // The draws come in the order x, y, lane.
    random->journal.clear();
    area.GetRandomPointInArea(true);
    EXPECT_EQ(random->journal, (std::vector<std::string>{"range -8 8", "range -3 3", "int -2 3"}));
}

// Targets are read in the fish parent's frame, so they ride the platform with the fish.
TEST_F(FishBehaviourTest, TheTargetLiesInTheFishParentsFrame) {
    FishController& f = NewFish();
    world.Tick(kFrame);
    const glm::vec3 before = f.TargetInWorld();
    fm->spawnParent()->transform().SetPosition({0.0f, 0.0f, -60.0f});
    EXPECT_LT(glm::distance(f.TargetInWorld(), before + glm::vec3(0, 0, -60)), 1e-4f);
}

// Within 2.0 of its target (2.0 included) a fish picks a new one; farther out it keeps it.
TEST_F(FishBehaviourTest, ArrivalAtTwoUnitsPicksANewTarget) {
    FishController& f = NewFish();
    world.Tick(kFrame);
    f.speed = 0.0f;
    struct Case {
        float distance;
        bool newTarget;
    };
    for (const Case c : {Case{2.5f, false}, Case{2.0f, true}, Case{1.0f, true}}) {
        SCOPED_TRACE(c.distance);
        f.target = glm::vec3(20.0f, f.y, f.z);  // off the remover's way
        const glm::vec3 world_target = f.TargetInWorld();
        f.transform().SetPosition(world_target - glm::vec3(c.distance, 0.0f, 0.0f));
        world.Tick(kFrame);
        EXPECT_EQ(f.target != glm::vec3(20.0f, f.y, f.z), c.newTarget);
    }
}

TEST_F(FishBehaviourTest, AFishSwimsAlongTheWayItFacesAndTurnsToItsTarget) {
    FishController& f = NewFish();
    world.Tick(kFrame);
    f.target = glm::vec3(-100.0f, f.y, f.z);  // far away: no arrival
    world.tweens().LookAt(f.transform(), f.TargetInWorld(), 0.5f);
    Run(0.6f);
    const glm::vec3 toTarget = glm::normalize(f.TargetInWorld() - f.transform().position());
    EXPECT_GT(glm::dot(f.transform().forward(), toTarget), 0.999f);
    const glm::vec3 from = f.transform().position();
    Run(1.0f);
    EXPECT_NEAR(glm::distance(f.transform().position(), from), f.speed * 1.0f, 0.1f);
}

TEST_F(FishBehaviourTest, TwoHalfTurnsFaceTheFirstWayAtAHundredTimesTheSpeed) {
    FishController& f = NewFish();
    world.Tick(kFrame);
    const glm::vec3 forward = f.transform().forward();
    const float speed = f.speed;
    f.RotateFast();
    EXPECT_LT(glm::dot(f.transform().forward(), forward), -0.999f);
    EXPECT_FLOAT_EQ(f.speed, speed * 10.0f);
    f.RotateFast();
    EXPECT_GT(glm::dot(f.transform().forward(), forward), 0.999f);
    EXPECT_FLOAT_EQ(f.speed, speed * 100.0f);
}

// A hit fish stops, loses its collider, shakes for 0.5 s and shakes the camera; its effect
// appears where it was hit, at the top level, for 5 s.
TEST_F(FishBehaviourTest, AHitFishStopsAndMeetsNothingMore) {
    tc::GameObject* fx = loader.LoadPrefab("prefabs/bridge.json").value;
    FishController& f = NewFish();
    f.fxCaught = fx;
    world.Tick(kFrame);
    const glm::vec3 at = f.transform().position();
    f.Stop();
    EXPECT_TRUE(f.isHit);
    EXPECT_FALSE(f.isMove);
    world.Tick(kFrame);
    EXPECT_EQ(f.gameObject().GetComponent<tc::Collider>(), nullptr);

    tc::GameObject* effect = nullptr;
    world.ForEachObject([&](tc::GameObject& o) {
        if (o.name == "Bridge" && !o.isTemplate() && !o.transform().parent())
            effect = &o;
        return effect == nullptr;
    });
    ASSERT_NE(effect, nullptr);
    EXPECT_LT(glm::distance(effect->transform().position(), at), 1e-3f);
    const tc::Ref<tc::GameObject> effectRef(effect);

    Run(0.6f);  // the shakes end where they began
    EXPECT_LT(glm::distance(f.transform().position(), at), 1e-3f);
    EXPECT_LT(glm::distance(f.transform().localScale.get(), glm::vec3(1.0f)), 1e-3f);

    // Into the remover: nothing happens to a fish without its collider.
    const tc::Ref<FishController> ref(&f);
    f.transform().SetPosition({40.0f, 0.0f, 0.0f});
    Run(0.1f);
    EXPECT_TRUE(ref);
    Run(4.5f);
    EXPECT_FALSE(effectRef);
}

// The volumes act on colliders tagged "Fish" only.
TEST_F(FishBehaviourTest, TheVolumesTurnOrRemoveTaggedFishOnly) {
    tc::GameObject& turner = world.CreateGameObject("Turner");
    turner.transform().SetPosition({-40.0f, 0.0f, 0.0f});
    turner.AddComponent<RotationFish>();
    auto& box = turner.AddComponent<tc::BoxCollider>();
    box.isTrigger = true;
    box.size = {4.0f, 20.0f, 200.0f};

    FishController& fish = NewFish();
    FishController& stray = NewFish();
    stray.gameObject().tag = "Untagged";
    world.Tick(kFrame);
    const float speed = fish.speed;
    fish.transform().SetPosition({-40.0f, 0.0f, 0.0f});
    stray.transform().SetPosition({-40.0f, 0.0f, 0.0f});
    world.Tick(kFrame);
    EXPECT_FLOAT_EQ(fish.speed, speed * 10.0f);
    EXPECT_FLOAT_EQ(stray.speed, speed);

    const tc::Ref<FishController> fishRef(&fish), strayRef(&stray);
    fish.transform().SetPosition({40.0f, 0.0f, 0.0f});
    stray.transform().SetPosition({40.0f, 0.0f, 0.0f});
    world.Tick(kFrame);
    world.Tick(kFrame);
    EXPECT_FALSE(fishRef);
    EXPECT_TRUE(strayRef);
}

}  // namespace
}  // namespace fish_test
