// Overlap over one step of motion: fast movers may not pass through thin shapes unseen, and
// shapes that merely pass each other by stay apart.

#include <string>

#include <gtest/gtest.h>

#include "engine/physics/overlap_tests.h"
#include "engine/physics/shapes_fixture.h"
#include "engine/physics/sweep.h"
#include "test_names.h"

namespace tc::collision {
namespace {

using namespace testing;

// The mover starts at mover - motion and ends at mover; touched says whether the two meet at some
// moment in between, ends included.
struct SweepCase {
    std::string name;
    Shape still;
    Shape mover;       // where the mover stands at the end of the step
    glm::vec3 motion;  // how far it came during the step
    bool touched;
};

void PrintTo(const SweepCase& c, std::ostream* os) {
    *os << c.name;
}

class SweepTest : public ::testing::TestWithParam<SweepCase> {};

TEST_P(SweepTest, TouchDuringStep) {
    const SweepCase& c = GetParam();
    EXPECT_EQ(SweptOverlap(c.still, c.mover, c.motion), c.touched);
    // Seen from the mover, the still shape moves the other way.
    EXPECT_EQ(SweptOverlap(c.mover, c.still, -c.motion), c.touched);
}

// It is 0.02 thick on x and 2 wide on y and z. A ball of radius 0.1 that goes from x = -5 to 5 is
// clear of it at both ends, so a check of the end poses alone would miss the crossing.
const Shape kThinWall = Box({0, 0, 0}, {0.01f, 1, 1});
// Lies along z with its top at -0.05 + 0.02 = -0.03. A spear of radius 0.04 at y = 0 reaches down
// to -0.04 and touches it; at y = 0.05 it stays 0.04 above.
const Shape kThinFish = Pill({0, -0.05f, -0.5f}, {0, -0.05f, 0.5f}, 0.02f);

// The near misses leave small gaps. The ball passing the unturned box on the diagonal follows x +
// z = 2.2 while the corner has x + z = 2, so its centre clears the corner by 0.2 / sqrt(2) = 0.14,
// more than its radius of 0.05; with x + z = 1.9 the path cuts the corner.
INSTANTIATE_TEST_SUITE_P(
    Table, SweepTest,
    ::testing::Values(
        SweepCase{"BallThroughThinWall", kThinWall, Ball({5, 0, 0}, 0.1f), {10, 0, 0}, true},
        SweepCase{"BallPastThinWall", kThinWall, Ball({5, 1.2f, 0}, 0.1f), {10, 0, 0}, false},
        SweepCase{"BallStopsShortOfWall", kThinWall, Ball({-0.2f, 0, 0}, 0.1f), {4, 0, 0}, false},
        SweepCase{
            "BallThroughBall", Ball({0, 0, 0}, 0.05f), Ball({0, 0, 3}, 0.05f), {0, 0, 6}, true},
        SweepCase{"BallThroughThinFish", kThinFish, Ball({0, 0, 5}, 0.05f), {0, 0, 10}, true},
        SweepCase{"SpearThroughThinFish",
                  kThinFish,
                  Pill({3, 0, 0}, {3.8f, 0, 0}, 0.04f),
                  {8, 0, 0},
                  true},
        SweepCase{"SpearOverThinFish",
                  kThinFish,
                  Pill({3, 0.05f, 0}, {3.8f, 0.05f, 0}, 0.04f),
                  {8, 0, 0},
                  false},
        // The spear's shaft sweeps across the fish sideways, its tip never near it.
        SweepCase{"SpearSweptSideways",
                  Ball({0, 0, 0}, 0.05f),
                  Pill({-1, 0, 1}, {1, 0, 1}, 0.01f),
                  {0, 0, 2},
                  true},
        SweepCase{"SpearBoxThroughThinWall",
                  kThinWall,
                  Box({4, 0.5f, 0.5f}, {0.4f, 0.02f, 0.02f}),
                  {8, 0, 0},
                  true},
        SweepCase{"SpearBoxPastThinWall",
                  kThinWall,
                  Box({4, 0, 1.1f}, {0.4f, 0.02f, 0.02f}),
                  {8, 0, 0},
                  false},
        SweepCase{"TurnedBoxThroughWall",
                  kThinWall,
                  Box({4, 0, 0}, {0.3f, 0.3f, 0.3f}, {30, 20, 10}),
                  {8, 0, 0},
                  true},
        SweepCase{"BoxAcrossCapsule",
                  Pill({0, -1, 0}, {0, 1, 0}, 0.02f),
                  Box({0, 0, 3}, {0.05f, 0.05f, 0.05f}),
                  {0, 0, 6},
                  true},
        SweepCase{"BoxBesideCapsule",
                  Pill({0, -1, 0}, {0, 1, 0}, 0.02f),
                  Box({0.1f, 0, 3}, {0.05f, 0.05f, 0.05f}),
                  {0, 0, 6},
                  false},
        // Passing a box's corner on the diagonal: its bounds are crossed, the box is not.
        SweepCase{"BallPastTurnedBoxCorner",
                  Box({0, 0, 0}, {1, 1, 1}, {0, 45, 0}),
                  Ball({2.9f, 0, -1.1f}, 0.05f),
                  {4, 0, -4},
                  false},
        SweepCase{"BallDiagonalPastBox",
                  Box({0, 0, 0}, {1, 1, 1}),
                  Ball({2.2f, 0, 0.0f}, 0.05f),
                  {2.2f, 0, -2.2f},
                  false},
        SweepCase{"BallDiagonalIntoBox",
                  Box({0, 0, 0}, {1, 1, 1}),
                  Ball({1.9f, 0, 0.0f}, 0.05f),
                  {1.9f, 0, -1.9f},
                  true}),
    tc::test::CaseName());

// Checks both directions against a slow reference: a touch seen at a sampled moment must be found
// by the sweep, and a touch found by the sweep must have a sampled moment at which the shapes were
// nearly together.
TEST(SweepCrossCheck, AgreesWithFineTimeSampling) {
    ShapeSource src(3);
    constexpr int kSamples = 400;
    int touches = 0;
    for (int i = 0; i < 3000; ++i) {
        const Shape still = src.RandomShape();
        const Shape mover = src.RandomShape();
        const glm::vec3 motion = src.Point(4.0f);
        auto sampled = [&](float grow) {
            for (int k = 0; k <= kSamples; ++k) {
                const float back = 1.0f - float(k) / kSamples;
                if (Overlap(still, Inflated(Moved(mover, -motion * back), grow)))
                    return true;
            }
            return false;
        };
        const bool swept = SweptOverlap(still, mover, motion);
        touches += swept;
        // Samples are length(motion) / 400 apart, so a touch between two of them is at most half
        // that from the nearer one. For a motion of length 4 that is 0.005, plus 1e-4 for
        // rounding.
        const float slack = 0.5f * glm::length(motion) / kSamples + 1e-4f;
        if (sampled(0.0f)) {
            ASSERT_TRUE(swept) << "pair " << i << ": " << KindName(still) << " vs "
                               << KindName(mover) << " touched at a sampled moment";
        }
        if (swept) {
            ASSERT_TRUE(sampled(slack)) << "pair " << i << ": " << KindName(still) << " vs "
                                        << KindName(mover) << " never came near";
        }
    }
    // Both outcomes have to be common among the 3000 pairs, with more than 300 touches and more
    // than 300 misses, or one of the two checks above would hardly be tried.
    EXPECT_GT(touches, 300);
    EXPECT_LT(touches, 2700);
}

}  // namespace
}  // namespace tc::collision
