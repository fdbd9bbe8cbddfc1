// Colliders leaving the collision module one by one, in any pattern: the rest stay cast against
// and in contact, the ones gone are never seen again, and colliders added afterwards join.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/physics/physics_fixture.h"

namespace tc::test {
namespace {

struct RemovalPattern {
    const char* name;
    std::vector<int> removed;  // positions along the row, in the order they leave
};

class ColliderRemovalTest : public PhysicsWorldTest,
                            public ::testing::WithParamInterface<RemovalPattern> {};

constexpr int kRow = 8;

std::vector<std::string> HitNames(PhysicsWorld& physics) {
    std::vector<std::string> names;
    for (const RaycastHit& h : physics.RaycastAll(Ray({0, 0, -1}, {0, 0, 1})))
        names.push_back(h.collider->gameObject().name);
    return names;
}

TEST_P(ColliderRemovalTest, TheRestStayAndNewcomersJoin) {
    std::vector<SphereCollider*> row;
    for (int i = 0; i < kRow; ++i)
        row.push_back(&Add<SphereCollider>("s" + std::to_string(i), {0, 0, 2.0f * i}));
    Step();

    std::vector<bool> gone(kRow, false);
    for (int i : GetParam().removed) {
        world.DestroyImmediate(*row[i]);
        gone[i] = true;
        // Ray casts between removals, before any step sweeps the list.
        std::vector<std::string> expected;
        for (int k = 0; k < kRow; ++k)
            if (!gone[k])
                expected.push_back("s" + std::to_string(k));
        ASSERT_EQ(HitNames(*physics), expected) << "after removing s" << i;
        ASSERT_EQ(physics->colliderCount(), expected.size());
    }

    // Newcomers, one of them a trigger over a survivor (or over an empty spot).
    Add<SphereCollider>("late", {0, 0, 2.0f * kRow});
    Add<SphereCollider>("probe", {0, 0, 2.0f}, true);
    Step();
    std::vector<std::string> expected;
    for (int k = 0; k < kRow; ++k) {
        if (!gone[k])
            expected.push_back("s" + std::to_string(k));
        if (k == 1)
            expected.push_back("probe");
    }
    expected.push_back("late");
    std::vector<std::string> hits = HitNames(*physics);
    // The probe and s1 share a centre: their order is creation order.
    EXPECT_EQ(hits, expected);
    std::vector<std::string> contacts = TakeJournal();
    if (gone[1]) {
        EXPECT_TRUE(contacts.empty());
    } else {
        EXPECT_EQ(contacts, (std::vector<std::string>{"s1 <- probe", "probe <- s1"}));
    }
}

INSTANTIATE_TEST_SUITE_P(Patterns, ColliderRemovalTest,
                         ::testing::Values(RemovalPattern{"First", {0}},
                                           RemovalPattern{"Last", {7}},
                                           RemovalPattern{"Middle", {3, 4}},
                                           RemovalPattern{"EveryOther", {0, 2, 4, 6}},
                                           RemovalPattern{"MostBackwards", {7, 6, 5, 4, 3, 1}},
                                           RemovalPattern{"AllButOne", {0, 1, 2, 3, 4, 5, 7}},
                                           RemovalPattern{"All", {1, 0, 2, 3, 5, 4, 6, 7}}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace tc::test
