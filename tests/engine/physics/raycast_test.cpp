// Ray casts through the collision module: ordering, layers, reach, and shapes placed by their
// object's transform (position, rotation, scale, parents).

#include <algorithm>
#include <cmath>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <glm/gtc/quaternion.hpp>

#include "engine/physics/collision_shapes.h"
#include "engine/physics/physics_fixture.h"
#include "engine/physics/ray_tests.h"
#include "test_names.h"

namespace tc::test {
namespace {

std::vector<std::string> Names(std::span<const RaycastHit> hits) {
    std::vector<std::string> names;
    for (const RaycastHit& h : hits)
        names.push_back(h.collider->gameObject().name);
    return names;
}

const Ray kAlongZ({0, 0, 0}, {0, 0, 1});

// The shapes are created far, near, mid, so an answer left in creation order would fail. Distances
// come from the front surfaces: the box's face is at 3 - 0.5 = 2.5 and the ball's at 10 - 0.5 =
// 9.5.
TEST_F(PhysicsWorldTest, RaycastAllIsNearestFirstAndIncludesTriggers) {
    Add<SphereCollider>("far", {0, 0, 10});
    Add<BoxCollider>("near", {0, 0, 3});
    auto& mid = Add<CapsuleCollider>("mid", {0, 0, 6}, true);
    // Lays the capsule across the ray, which then meets its side at 6 - 0.5 = 5.5 instead of a
    // rounded end.
    mid.direction = 0;

    const auto hits = physics->RaycastAll(kAlongZ);
    ASSERT_EQ(Names(hits), (std::vector<std::string>{"near", "mid", "far"}));
    EXPECT_FLOAT_EQ(hits[0].distance, 2.5f);
    EXPECT_FLOAT_EQ(hits[1].distance, 5.5f);
    EXPECT_FLOAT_EQ(hits[2].distance, 9.5f);
    for (const RaycastHit& h : hits) {
        EXPECT_EQ(h.transform, &h.collider->transform());
        EXPECT_FLOAT_EQ(h.point.z, h.distance);
        EXPECT_FLOAT_EQ(h.normal.z, -1.0f);
    }

    // The vector starts with one stale entry to show that the overload filling a caller's vector
    // replaces the contents rather than appending. A reach of 6 takes in mid at 5.5 and leaves out
    // far at 9.5.
    std::vector<RaycastHit> kept{RaycastHit{}};
    physics->RaycastAll(kAlongZ, kept, 6.0f);
    EXPECT_EQ(Names(kept), (std::vector<std::string>{"near", "mid"}));
}

TEST_F(PhysicsWorldTest, ReachIsInclusive) {
    Add<SphereCollider>("ball", {0, 0, 10});
    RaycastHit hit;
    // The ball's surface lies at 10 - 0.5 = 9.5: a reach of 9.49 stops just short, one of exactly
    // 9.5 still counts.
    EXPECT_FALSE(physics->Raycast(kAlongZ, hit, 9.49f));
    EXPECT_TRUE(physics->Raycast(kAlongZ, hit, 9.5f));
    EXPECT_TRUE(physics->RaycastAll(kAlongZ, 9.49f).empty());
}

TEST_F(PhysicsWorldTest, EqualDistancesKeepCreationOrder) {
    // Both boxes show the same front face at z = 4.5, so distance can't separate them and the tie
    // must go to the one created first, in the single cast as well as in the full list.
    Add<BoxCollider>("first", {0, 0, 5});
    Add<BoxCollider>("second", {0, 0, 5});
    RaycastHit hit;
    ASSERT_TRUE(physics->Raycast(kAlongZ, hit));
    EXPECT_EQ(hit.collider->gameObject().name, "first");
    EXPECT_EQ(Names(physics->RaycastAll(kAlongZ)), (std::vector<std::string>{"first", "second"}));
}

TEST_F(PhysicsWorldTest, NearestHitIsTheClosestSurfaceNotTheClosestCentre) {
    // The box's centre is nearer, the big ball's surface comes first.
    Add<BoxCollider>("box", {0, 0, 7});
    // Its surface begins at 20 - 15 = 5, ahead of the box's face at 6.5, although its centre is 13
    // units further off.
    auto& ball = Add<SphereCollider>("ball", {0, 0, 20});
    ball.radius = 15.0f;
    auto& pill = Add<CapsuleCollider>("pill", {0, 0, 6});
    pill.direction = 2;
    pill.height = 3.0f;  // reaches back to z = 4.5

    RaycastHit hit;
    ASSERT_TRUE(physics->Raycast(kAlongZ, hit));
    EXPECT_EQ(hit.collider, &pill);
    EXPECT_FLOAT_EQ(hit.distance, 4.5f);

    pill.SetEnabled(false);
    ASSERT_TRUE(physics->Raycast(kAlongZ, hit));
    EXPECT_EQ(hit.collider, &ball);
    EXPECT_NEAR(hit.distance, 5.0f, 1e-4f);
}

TEST_F(PhysicsWorldTest, IgnoreRaycastLayerIsSkippedUnlessAsked) {
    auto& shield = Add<SphereCollider>("shield", {0, 0, 2});
    shield.gameObject().layer = Layer::IgnoreRaycast;
    Add<SphereCollider>("fish", {0, 0, 5});

    RaycastHit hit;
    ASSERT_TRUE(physics->Raycast(kAlongZ, hit));
    EXPECT_EQ(hit.collider->gameObject().name, "fish");
    EXPECT_EQ(Names(physics->RaycastAll(kAlongZ)), std::vector<std::string>{"fish"});
    EXPECT_EQ(Names(physics->RaycastAll(kAlongZ, kInfiniteDistance, kAllLayers)),
              (std::vector<std::string>{"shield", "fish"}));
    EXPECT_EQ(
        Names(physics->RaycastAll(kAlongZ, kInfiniteDistance, LayerBit(Layer::IgnoreRaycast))),
        std::vector<std::string>{"shield"});
}

TEST_F(PhysicsWorldTest, AMissLeavesAnEmptyHit) {
    Add<SphereCollider>("aside", {3, 0, 5});
    RaycastHit hit;
    hit.point = {1, 2, 3};
    hit.distance = 7;
    // A ball behind the origin gives the stale pointer a real target and also shows that a ray
    // doesn't reach backwards.
    hit.collider = &Add<SphereCollider>("behind", {0, 0, -5});
    EXPECT_FALSE(physics->Raycast(kAlongZ, hit));
    EXPECT_EQ(hit.collider, nullptr);
    EXPECT_EQ(hit.transform, nullptr);
    EXPECT_EQ(hit.point, glm::vec3(0.0f));
    EXPECT_EQ(hit.distance, 0.0f);
}

TEST_F(PhysicsWorldTest, RaysThatCannotHitFindNothing) {
    // The ball surrounds the ray's origin, so shape and position offer no reason to miss; the
    // refusals must come from the direction or the reach.
    Add<SphereCollider>("ball", {0, 0, 0});
    Ray flat;
    flat.direction = glm::vec3(0.0f);
    RaycastHit hit;
    EXPECT_FALSE(physics->Raycast(flat, hit));
    // Comparisons with NaN are false, so a check of the form "distance > reach" would let this
    // through; the reach needs a test that fails for NaN.
    EXPECT_FALSE(physics->Raycast(kAlongZ, hit, std::nanf("")));
    EXPECT_FALSE(physics->Raycast(kAlongZ, hit, -1.0f));
}

TEST_F(PhysicsWorldTest, ARayFromInsideHitsAtItsOrigin) {
    Add<BoxCollider>("spear", {0, 0, 0});
    Add<SphereCollider>("fish", {0, 0, 3});
    // Starts at z = 0.2, inside the box, which reaches to 0.5. The box is reported at distance 0
    // with the origin as its point, and the fish follows at 2.5 - 0.2 = 2.3, within the reach of
    // 5.
    const auto hits = physics->RaycastAll(Ray({0, 0, 0.2f}, {0, 0, 1}), 5.0f);
    ASSERT_EQ(Names(hits), (std::vector<std::string>{"spear", "fish"}));
    EXPECT_EQ(hits[0].distance, 0.0f);
    EXPECT_EQ(hits[0].point, glm::vec3(0, 0, 0.2f));
}

TEST_F(PhysicsWorldTest, InactiveAndDisabledCollidersAreNotSeen) {
    Add<SphereCollider>("hidden", {0, 0, 2}).gameObject().SetActive(false);
    Add<SphereCollider>("off", {0, 0, 4}).SetEnabled(false);
    Add<SphereCollider>("fish", {0, 0, 6});
    EXPECT_EQ(Names(physics->RaycastAll(kAlongZ)), std::vector<std::string>{"fish"});
}

// --- shapes follow the transform

struct PlacedCase {
    std::string name;
    std::function<void(GameObject& parent, GameObject& child)> place;  // child holds the collider
    std::function<void(GameObject& child)> addCollider;
    Ray ray;
    float distance;
};

void PrintTo(const PlacedCase& c, std::ostream* os) {
    *os << c.name;
}

class PlacedShapeTest : public PhysicsWorldTest,
                        public ::testing::WithParamInterface<PlacedCase> {};

TEST_P(PlacedShapeTest, RayMeetsTheWorldShape) {
    const PlacedCase& c = GetParam();
    GameObject& parent = world.CreateGameObject("parent");
    GameObject& child = world.CreateGameObject("child", &parent.transform());
    c.addCollider(child);
    c.place(parent, child);
    RaycastHit hit;
    ASSERT_TRUE(physics->Raycast(c.ray, hit)) << "expected a hit at " << c.distance;
    EXPECT_NEAR(hit.distance, c.distance, 1e-4f);
}

void Ball(GameObject& o) {
    o.AddComponent<SphereCollider>().radius = 0.5f;
}
// Four times as long on z as on x and y, so a wrong turn changes the distance: from the centre it
// reaches 2 along z and 0.5 across.
void LongBox(GameObject& o) {
    o.AddComponent<BoxCollider>().size = {1, 1, 4};
}
// The direction picks the long axis: 0 for x, 1 for y, 2 for z. The height counts the rounded
// ends, so the tips are 4 / 2 = 2 from the centre.
void Pill(GameObject& o, int direction, glm::vec3 center = {}) {
    auto& c = o.AddComponent<CapsuleCollider>();
    c.radius = 0.5f;
    c.height = 4.0f;
    c.direction = direction;
    c.center = center;
}
glm::quat AboutY(float degrees) {
    return glm::angleAxis(glm::radians(degrees), glm::vec3(0, 1, 0));
}

INSTANTIATE_TEST_SUITE_P(
    Transforms, PlacedShapeTest,
    ::testing::Values(
        PlacedCase{"BallUnderScaledParent",
                   [](GameObject& p, GameObject& c) {
                       // The parent's scale acts on the child's offset and on its radius: the
                       // centre moves to z = 10, the radius becomes 1, and the hit is at 9.
                       p.transform().localScale = glm::vec3(2.0f);
                       c.transform().localPosition = {0, 0, 5};
                   },
                   Ball, Ray({0, 0, 0}, {0, 0, 1}), 9.0f},
        PlacedCase{"BallTakesTheLargestScale",
                   [](GameObject&, GameObject& c) {
                       // The ball stays round and takes the largest scale by magnitude, sign
                       // dropped: 0.5 * 3 = 1.5, so the ray along x stops at 10 - 1.5 = 8.5.
                       c.transform().localScale = {1, -3, 1};
                   },
                   Ball, Ray({10, 0, 0}, {-1, 0, 0}), 8.5f},
        PlacedCase{"BoxTurnedByParent",
                   [](GameObject& p, GameObject&) { p.transform().localRotation = AboutY(90); },
                   LongBox, Ray({10, 0, 0}, {-1, 0, 0}), 8.0f},
        PlacedCase{"BoxScaledPerAxis",
                   [](GameObject&, GameObject& c) {
                       c.transform().localScale = {3, 1, 0.5f};
                   },
                   LongBox, Ray({10, 0, 0}, {-1, 0, 0}), 8.5f},
        PlacedCase{"BoxCentreOffsetTurns",
                   [](GameObject& p, GameObject& c) {
                       // The offset turns with the object to world x = 3, and the box's long side
                       // points along x too, so its face is at 3 + 2 = 5, which is 5 units from
                       // the ray's start.
                       c.GetComponent<BoxCollider>()->center = {0, 0, 3};
                       p.transform().localRotation = AboutY(90);  // local +z is world +x
                   },
                   LongBox, Ray({10, 0, 0}, {-1, 0, 0}), 5.0f},
        PlacedCase{"CapsuleAlongX", [](GameObject&, GameObject&) {},
                   [](GameObject& o) { Pill(o, 0); }, Ray({10, 0, 0}, {-1, 0, 0}), 8.0f},
        PlacedCase{"CapsuleAlongZScaled",
                   [](GameObject&, GameObject& c) {
                       c.transform().localScale = {1, 1, 2};
                   },
                   [](GameObject& o) { Pill(o, 2); }, Ray({0, 0, 10}, {0, 0, -1}), 6.0f},
        // Radius scales with the wider of the two cross axes; the length never drops below it.
        PlacedCase{"CapsuleRadiusFromCrossAxes",
                   [](GameObject&, GameObject& c) {
                       // The radius becomes 0.5 * 4 = 2 and the length 4 * 0.5 = 2, which is less
                       // than the diameter of 4. What remains is a ball of radius 2, met at 10 - 2
                       // = 8.
                       c.transform().localScale = {4, 0.5f, 1};
                   },
                   [](GameObject& o) { Pill(o, 1); }, Ray({0, 10, 0}, {0, -1, 0}), 8.0f},
        PlacedCase{"CapsuleCentreOffset", [](GameObject&, GameObject&) {},
                   [](GameObject& o) {
                       Pill(o, 1, {0, 5, 0});
                   },
                   Ray({0, 10, 0}, {0, -1, 0}), 3.0f}),
    tc::test::CaseName());

}  // namespace
}  // namespace tc::test

namespace tc::test {
namespace {

// The cheap rejection in front of each shape test must never drop a hit: compare the cast with
// testing every world shape, over colliders scaled, turned and nested at random.
TEST_F(PhysicsWorldTest, RaycastAllFindsEveryShapeTheRayMeets) {
    std::mt19937 gen(99);
    auto u = [&](float a, float b) { return std::uniform_real_distribution<float>(a, b)(gen); };
    auto v = [&](float r) { return glm::vec3(u(-r, r), u(-r, r), u(-r, r)); };
    std::vector<Collider*> all;
    GameObject* parent = nullptr;
    for (int i = 0; i < 60; ++i) {
        // Odd objects hang under the even one made just before them, and even ones are roots, so
        // the nesting is one level deep: c1 under c0, c3 under c2.
        GameObject& obj = world.CreateGameObject("c" + std::to_string(i),
                                                 parent && i % 2 ? &parent->transform() : nullptr);
        obj.transform().localPosition = v(6);
        obj.transform().localRotation = glm::quat(v(3));
        // The y scale is negative for each object, so mirrored shapes are covered; a size taken
        // from it without dropping the sign would come out negative.
        obj.transform().localScale = {u(0.3f, 2), u(-2, -0.3f), u(0.3f, 2)};
        Collider* c = nullptr;
        switch (i % 3) {
            case 0: {
                auto& s = obj.AddComponent<SphereCollider>();
                s.radius = u(0.1f, 1);
                c = &s;
                break;
            }
            case 1: {
                auto& b = obj.AddComponent<BoxCollider>();
                b.size = {u(0.1f, 2), u(0.1f, 2), u(0.1f, 2)};
                c = &b;
                break;
            }
            default: {
                auto& p = obj.AddComponent<CapsuleCollider>();
                p.radius = u(0.1f, 0.6f);
                p.height = u(0.2f, 3);
                p.direction = i % 4 == 0 ? 0 : 2;
                c = &p;
                break;
            }
        }
        c->center = v(0.5f);
        all.push_back(c);
        parent = &obj;
    }
    int seen = 0;
    for (int r = 0; r < 300; ++r) {
        // Aimed near a random collider, so that most rays meet something.
        const glm::vec3 from = v(10);
        const glm::vec3 aim = all[r % all.size()]->transform().position() + v(1.5f);
        const Ray ray(from, aim - from);
        std::vector<Collider*> expected;
        // The reference: the exact test against the world shape of each collider in turn, with no
        // cheap rejection in front of it.
        for (Collider* c : all)
            if (collision::RayVsShape(ray.origin, ray.direction, 15.0f, collision::WorldShape(*c)))
                expected.push_back(c);
        std::vector<Collider*> got;
        for (const RaycastHit& h : physics->RaycastAll(ray, 15.0f))
            got.push_back(h.collider);
        // RaycastAll returns hits by distance and the reference is in creation order, so both are
        // sorted by address before they are compared; a collider reported twice would still show.
        std::sort(got.begin(), got.end());
        std::sort(expected.begin(), expected.end());
        ASSERT_EQ(got, expected) << "ray " << r;
        seen += static_cast<int>(got.size());
    }
    // Guards against an empty success: two empty lists also agree, so the rays together must have
    // met more than 150 colliders.
    EXPECT_GT(seen, 150);
}

// Casts keep each collider's world shape between them; every change that moves or reshapes a
// collider, or takes it out, must show in the very next cast, with no frame in between.
TEST_F(PhysicsWorldTest, KeptCastShapesFollowEveryChange) {
    struct Case {
        const char* name;
        std::function<void(SphereCollider&)> change;
        bool hits;
        float distance;  // of the hit, when there is one
    };
    // A ball of radius 0.5 at z = 5 on the ray along +z from the origin.
    const Case cases[] = {
        {"nothing", [](SphereCollider&) {}, true, 4.5f},
        {"moved along the ray by a direct write",
         [](SphereCollider& c) { c.transform().localPosition.SetAt(2, 8.0f); }, true, 7.5f},
        {"moved off the ray by a direct write",
         [](SphereCollider& c) { c.transform().localPosition.SetAt(0, 5.0f); }, false, 0},
        {"moved in world space",
         [](SphereCollider& c) {
             c.transform().SetPosition({0, 0, 3});
         },
         true, 2.5f},
        {"grown", [](SphereCollider& c) { c.radius = 2; }, true, 3.0f},
        {"scaled", [](SphereCollider& c) { c.transform().localScale = glm::vec3(3); }, true, 3.5f},
        {"centre shifted",
         [](SphereCollider& c) {
             c.center = {0, 0, -2};
         },
         true, 2.5f},
        {"put on the ignored layer",
         [](SphereCollider& c) { c.gameObject().layer = Layer::IgnoreRaycast; }, false, 0},
        {"disabled", [](SphereCollider& c) { c.SetEnabled(false); }, false, 0},
        {"destroyed, still to go at the frame's end",
         [](SphereCollider& c) { c.world().Destroy(c); }, false, 0},
        {"grown through its reflected field (the loader's and the inspector's way)",
         [](SphereCollider& c) {
             // The value is stored through a plain float pointer, which runs no setter at the
             // moment of the write, yet the next cast must see radius 2 and hit at 5 - 2 = 3.
             const FieldDesc* radius = FindComponentType("SphereCollider")->FindField("radius");
             *static_cast<float*>(radius->access(static_cast<Component*>(&c))) = 2.0f;
         },
         true, 3.0f},
        {"moved along one axis by a compound write",
         [](SphereCollider& c) { c.transform().localPosition += glm::vec3(0, 0, 1); }, true, 5.5f},
        {"the same pose written again",
         [](SphereCollider& c) {
             c.transform().localPosition = glm::vec3(c.transform().localPosition);
         },
         true, 4.5f},
        {"its parent moved",
         [](SphereCollider& c) {
             // Passing true keeps the ball's world position at z = 5 when it joins the rig at the
             // origin. Moving the rig by 2 then carries it to 7, and the hit to 6.5, without a
             // write to the ball's own transform after that.
             Transform& parent = c.world().CreateGameObject("rig").transform();
             c.transform().SetParent(&parent, true);
             parent.localPosition.SetAt(2, 2.0f);
         },
         true, 6.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto& ball = Add<SphereCollider>(c.name, {0, 0, 5});
        RaycastHit hit;
        ASSERT_TRUE(physics->Raycast(kAlongZ, hit));  // the shape is kept from here on
        c.change(ball);
        const bool found = physics->Raycast(kAlongZ, hit);
        EXPECT_EQ(found, c.hits);
        if (found && c.hits) {
            EXPECT_EQ(hit.collider, &ball);
            EXPECT_NEAR(hit.distance, c.distance, 1e-4f);
        }
        const auto all = physics->RaycastAll(kAlongZ);
        EXPECT_EQ(all.size(), c.hits ? 1u : 0u);
        // Clears the ray for the next case. In the destroyed case the ball may still be used here,
        // because Destroy waits for the frame's end and no frame has passed.
        world.DestroyImmediate(ball.gameObject());
    }
}

// A room where objects move, change shape, leave and come between casts, in every mix: each
// cast must agree with a cast worked out from scratch against the shapes as they stand.
TEST_F(PhysicsWorldTest, CastsBetweenMovesRemovalsAndAdditionsMatchABruteForceCast) {
    std::mt19937 gen(77);
    auto u = [&](float a, float b) { return std::uniform_real_distribution<float>(a, b)(gen); };
    auto v = [&](float r) { return glm::vec3(u(-r, r), u(-r, r), u(-r, r)); };
    std::vector<Collider*> live;
    auto add = [&] {
        GameObject& obj = world.CreateGameObject("c" + std::to_string(live.size()));
        obj.transform().localPosition = v(6);
        if (gen() % 2) {
            live.push_back(&obj.AddComponent<SphereCollider>());
        } else {
            auto& b = obj.AddComponent<BoxCollider>();
            b.size = {u(0.3f, 2), u(0.3f, 2), u(0.3f, 2)};
            live.push_back(&b);
        }
    };
    for (int i = 0; i < 24; ++i)
        add();
    // The enumerator Layer hides the type of the same name in this scope, yet Layer::Default still
    // resolves, because lookup of a name before :: skips enumerators.
    enum Step { Move, MoveAxis, Turn, Reshape, Layer, Remove, AddOne, Parent, CastOnly };
    for (int round = 0; round < 400; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        // Refers to the collider itself, not to the slot in live, so it stays valid when the list
        // is erased from or grows. After a removal both c and t are dead, and the casts below go
        // through live instead.
        Collider& c = *live[gen() % live.size()];
        Transform& t = c.transform();
        // The divisor must equal the number of steps in the enum, or a step added there would not
        // be chosen.
        switch (static_cast<Step>(gen() % 9)) {
            case Move:
                t.localPosition = v(6);
                break;
            case MoveAxis:
                t.localPosition.SetAt(gen() % 3, u(-6, 6));
                break;
            case Turn:
                t.localRotation = glm::quat(v(3));
                break;
            case Reshape:
                c.center = v(0.5f);
                break;
            case Layer:
                c.gameObject().layer =
                    c.gameObject().layer == Layer::Default ? Layer::IgnoreRaycast : Layer::Default;
                break;
            case Remove:
                // Only leaves: a parent would take its children along.
                if (live.size() > 4 && t.childCount() == 0) {
                    // Must come before the destruction, since live holds bare pointers that the
                    // next casts would follow.
                    live.erase(std::find(live.begin(), live.end(), &c));
                    world.DestroyImmediate(c.gameObject());
                }
                break;
            case AddOne:
                add();
                break;
            case Parent: {
                // One level deep at most, so no object becomes its own ancestor.
                Transform& to = live[gen() % live.size()]->transform();
                // The target must be a root and the moved object childless. If b hangs under a,
                // then a is refused for having a child, and nothing can be put under b.
                if (&to != &t && !to.parent() && t.childCount() == 0)
                    t.SetParent(&to, gen() % 2 == 0);
                break;
            }
            case CastOnly:
                break;
        }
        for (int r = 0; r < 3; ++r) {
            const glm::vec3 from = v(10);
            const Ray ray(from, v(4) - from);
            std::vector<Collider*> expected;
            // The reference has to leave out the ignored layer itself, since the cast below uses
            // the default mask, which does so too. The direction is normalised so that the reach
            // of 30 is in world units.
            for (Collider* x : live)
                if (x->layer() != Layer::IgnoreRaycast &&
                    collision::RayVsShape(ray.origin, glm::normalize(ray.direction), 30.0f,
                                          collision::WorldShape(*x)))
                    expected.push_back(x);
            std::vector<Collider*> got;
            for (const RaycastHit& h : physics->RaycastAll(ray, 30.0f))
                got.push_back(h.collider);
            std::sort(got.begin(), got.end());
            std::sort(expected.begin(), expected.end());
            ASSERT_EQ(got, expected) << "ray " << r;
        }
    }
}

}  // namespace
}  // namespace tc::test
