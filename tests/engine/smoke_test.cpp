/*
 * Runs one frame with a single probe and checks that its callbacks come in the order Awake,
 * OnEnable, Start, Update, LateUpdate.
 */
#include <gtest/gtest.h>

#include "world_test_support.h"

namespace tc::test {
TEST(WorldSmoke, AwakeEnableStartUpdate) {
    Journal j;
    EngineWorld world;
    AddProbe(world, j, "a").quiet = false;
    world.Tick(0.01f);
    EXPECT_EQ(j, (Journal{"a.Awake", "a.OnEnable", "a.Start", "a.Update", "a.LateUpdate"}));
}
}  // namespace tc::test
