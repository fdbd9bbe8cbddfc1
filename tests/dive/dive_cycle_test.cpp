// The diver's cycle in the small location, driven by simulated presses only.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dive_scene_fixture.h"

namespace dive_test {
namespace {

using DiveCycleTest = DiveScene;

TEST_F(DiveCycleTest, TheFlagsFollowThePhasesThroughAWholeDive) {
    LoadLocation();
    // The streamed message is evaluated only when the expectation fails, so front() is never
    // called on an empty list.
    EXPECT_TRUE(log->Messages(tc::LogLevel::Error).empty())
        << log->Messages(tc::LogLevel::Error).front();
    std::vector<Flags> seen = {flags()};
    // Appends only when the flags differ from the last entry, so a phase lasting many frames
    // leaves a single entry.
    auto note = [&] {
        if (!(flags() == seen.back()))
            seen.push_back(flags());
    };
    input->Tap(kOpenScreen);
    for (int i = 0; i < 2; ++i) {
        world.Tick(kFrame);
        note();
    }
    ASSERT_TRUE(RunUntil(
        [&] {
            note();
            // note() has already run, so the landing's flags are recorded before the loop ends;
            // the size check keeps the wait on the ship from passing for a landing.
            if (!diver->isJump() && seen.size() > 1)
                return true;
            AimAtNearestFish();
            return false;
        },
        60.0f));
    std::vector<std::string> names;
    for (const Flags& f : seen)
        names.push_back(Describe(f));
    // kInTheWater stands here three times because descending, surfacing and jumping out share the
    // same flags.
    const std::vector<Flags> phases = {kOnShip,     kJumpingIn,    kInTheWater, kUnderWater,
                                       kInTheWater, kCameraReturn, kInTheWater, kOnShip};
    std::vector<std::string> expected;
    for (const Flags& f : phases)
        expected.push_back(Describe(f));
    EXPECT_EQ(names, expected);
}

}  // namespace
}  // namespace dive_test
