// Exact overlap of sphere, box and capsule pairs where they stand, in both argument orders.

#include <algorithm>
#include <cmath>
#include <string>

#include <gtest/gtest.h>

#include "engine/physics/closest_points.h"
#include "engine/physics/overlap_tests.h"
#include "engine/physics/shapes_fixture.h"
#include "test_names.h"

namespace tc::collision {
namespace {

using namespace testing;

// Checks Overlap in two ways: a table of named pairs with worked answers is asked in both argument
// orders, and random turned boxes are compared with BoxesMeetByEdges, which decides by edges
// alone. A last test holds SegmentBoxDistSq against the smallest distance found by sampling points
// along the segment. The random tests stop at the first disagreement and print its index.
struct OverlapCase {
    std::string name;
    Shape a;
    Shape b;
    bool overlap;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// OverlapCase; without it a failing case would be printed as raw bytes instead of its name.
void PrintTo(const OverlapCase& c, std::ostream* os) {
    *os << c.name;
}

class OverlapTest : public ::testing::TestWithParam<OverlapCase> {};

TEST_P(OverlapTest, BothOrdersAgree) {
    const OverlapCase& c = GetParam();
    EXPECT_EQ(Overlap(c.a, c.b), c.overlap);
    EXPECT_EQ(Overlap(c.b, c.a), c.overlap);
}

// Many rows stand a little to either side of the limit, and touching counts as overlap: radii 1
// and 1.5 meet at distance 2.5 but not at 2.51. Off a box edge the ball's centre is 0.5 out on two
// axes, so 0.707 away: radius 0.7 misses and 0.75 meets. A box of half size 1 turned 45 degrees
// reaches 1.414, so its limit against an unturned one is 2.414, between 2.3 and 2.5. Each crossed
// bar rises 0.1 * 1.414 = 0.141, which puts their limit at 0.283, between 0.28 and 0.29.
INSTANTIATE_TEST_SUITE_P(
    Table, OverlapTest,
    ::testing::Values(
        OverlapCase{"SpheresTouching", Ball({0, 0, 0}, 1), Ball({2.5f, 0, 0}, 1.5f), true},
        OverlapCase{"SpheresApart", Ball({0, 0, 0}, 1), Ball({2.51f, 0, 0}, 1.5f), false},
        // A ball off a box's edge: inside the box's bounds but clear of the rounded corner.
        OverlapCase{"SphereClearOfBoxEdge", Ball({1.5f, 1.5f, 0}, 0.7f), Box({0, 0, 0}, {1, 1, 1}),
                    false},
        OverlapCase{"SphereOnBoxEdge", Ball({1.5f, 1.5f, 0}, 0.75f), Box({0, 0, 0}, {1, 1, 1}),
                    true},
        OverlapCase{"SphereInsideBox", Ball({0.2f, 0, 0}, 0.1f), Box({0, 0, 0}, {1, 1, 1}), true},
        // Turned 45 degrees about z, the box's corner reaches x = 1.414.
        OverlapCase{"SphereAtTurnedBoxCorner", Ball({1.45f, 0, 0}, 0.1f),
                    Box({0, 0, 0}, {1, 1, 1}, {0, 0, 45}), true},
        OverlapCase{"SphereBeyondTurnedBoxCorner", Ball({1.55f, 0, 0}, 0.1f),
                    Box({0, 0, 0}, {1, 1, 1}, {0, 0, 45}), false},
        OverlapCase{"SphereBesideCapsuleMiddle", Ball({1.4f, 0, 0}, 1),
                    Pill({0, -2, 0}, {0, 2, 0}, 0.5f), true},
        OverlapCase{"SphereClearOfCapsuleMiddle", Ball({1.6f, 0, 0}, 1),
                    Pill({0, -2, 0}, {0, 2, 0}, 0.5f), false},
        OverlapCase{"SphereOverCapsuleCap", Ball({0, 3.4f, 0}, 1),
                    Pill({0, -2, 0}, {0, 2, 0}, 0.5f), true},
        OverlapCase{"SphereAboveCapsuleCap", Ball({0, 3.6f, 0}, 1),
                    Pill({0, -2, 0}, {0, 2, 0}, 0.5f), false},
        OverlapCase{"BoxesFaceToFace", Box({0, 0, 0}, {1, 1, 1}), Box({1.9f, 0.5f, 0}, {1, 1, 1}),
                    true},
        OverlapCase{"BoxesApart", Box({0, 0, 0}, {1, 1, 1}), Box({2.01f, 0, 0}, {1, 1, 1}), false},
        OverlapCase{"TurnedBoxCornerIn", Box({0, 0, 0}, {1, 1, 1}),
                    Box({2.3f, 0, 0}, {1, 1, 1}, {0, 0, 45}), true},
        OverlapCase{"TurnedBoxCornerOut", Box({0, 0, 0}, {1, 1, 1}),
                    Box({2.5f, 0, 0}, {1, 1, 1}, {0, 0, 45}), false},
        // Two long thin bars crossed at right angles, one above the other: only an edge-edge
        // axis tells them apart when they do not touch.
        OverlapCase{"CrossedBarsTouching", Box({0, 0, 0}, {3, 0.1f, 0.1f}, {45, 0, 0}),
                    Box({0, 0.28f, 0}, {0.1f, 0.1f, 3}, {0, 0, 45}), true},
        OverlapCase{"CrossedBarsApart", Box({0, 0, 0}, {3, 0.1f, 0.1f}, {45, 0, 0}),
                    Box({0, 0.29f, 0}, {0.1f, 0.1f, 3}, {0, 0, 45}), false},
        OverlapCase{"ThinBoxInsideBig", Box({0, 0, 0}, {5, 5, 5}),
                    Box({1, 1, 1}, {0.01f, 2, 0.01f}), true},
        OverlapCase{"CapsuleThroughBox", Pill({-5, 0, 0}, {5, 0, 0}, 0.1f),
                    Box({0, 0, 0}, {1, 1, 1}), true},
        OverlapCase{"CapsuleAlongBoxEdge", Pill({-5, 1.2f, 1.2f}, {5, 1.2f, 1.2f}, 0.3f),
                    Box({0, 0, 0}, {1, 1, 1}), true},
        OverlapCase{"CapsuleClearOfBoxEdge", Pill({-5, 1.25f, 1.25f}, {5, 1.25f, 1.25f}, 0.3f),
                    Box({0, 0, 0}, {1, 1, 1}), false},
        OverlapCase{"CapsuleEndNearTurnedBox", Pill({1.5f, 0, 0}, {4, 0, 0}, 0.1f),
                    Box({0, 0, 0}, {1, 1, 1}, {0, 0, 45}), true},
        OverlapCase{"CapsulesCrossing", Pill({-2, 0, 0}, {2, 0, 0}, 0.2f),
                    Pill({0, -2, 0.35f}, {0, 2, 0.35f}, 0.2f), true},
        OverlapCase{"CapsulesCrossingApart", Pill({-2, 0, 0}, {2, 0, 0}, 0.2f),
                    Pill({0, -2, 0.45f}, {0, 2, 0.45f}, 0.2f), false},
        OverlapCase{"CapsulesParallelEndToEnd", Pill({0, 0, 0}, {2, 0, 0}, 0.5f),
                    Pill({2.9f, 0, 0}, {5, 0, 0}, 0.5f), true},
        OverlapCase{"CapsulesParallelApart", Pill({0, 0, 0}, {2, 0, 0}, 0.5f),
                    Pill({3.1f, 0, 0}, {5, 0, 0}, 0.5f), false}),
    tc::test::CaseName());

// Two convex boxes meet exactly when an edge of one touches the other; a slow but plain check.
bool BoxesMeetByEdges(const Obb& a, const Obb& b) {
    auto edgesOfTouch = [](const Obb& from, const Obb& into) {
        for (int axis = 0; axis < 3; ++axis) {
            // The other two axes, taken in turn: axis 1 gives u = 2 and v = 0. With four sign
            // pairs for each axis this covers all 12 edges.
            const int u = (axis + 1) % 3, v = (axis + 2) % 3;
            for (float su : {-1.0f, 1.0f}) {
                for (float sv : {-1.0f, 1.0f}) {
                    const glm::vec3 mid = from.center + from.axes[u] * (su * from.half[u]) +
                                          from.axes[v] * (sv * from.half[v]);
                    const glm::vec3 along = from.axes[axis] * from.half[axis];
                    // In its own frame the box is centred and unturned, so its half sizes are
                    // enough to describe it.
                    if (SegmentTouchesBox(ToBoxFrame(into, mid - along),
                                          ToBoxFrame(into, mid + along), into.half)) {
                        return true;
                    }
                }
            }
        }
        return false;
    };
    // Both directions are needed: a long thin bar through the middle of a wide plate has edges
    // that enter the plate, while the plate's edges all stay clear of the bar.
    return edgesOfTouch(a, b) || edgesOfTouch(b, a);
}

TEST(OverlapCrossCheck, TurnedBoxesAgreeWithEdgeCheck) {
    ShapeSource src(7);
    int meetings = 0;
    for (int i = 0; i < 4000; ++i) {
        const Obb a = src.RandomBox(), b = src.RandomBox();
        const bool expected = BoxesMeetByEdges(a, b);
        meetings += expected;
        ASSERT_EQ(Overlap(a, b), expected) << "pair " << i;
    }
    // The sample must hold both answers in fair numbers to mean anything.
    EXPECT_GT(meetings, 400);
    // Each bound is a tenth of the 4000 pairs, so at least 401 must meet and at least 401 must
    // not.
    EXPECT_LT(meetings, 3600);
}

// The distance from a segment to a box, sampled finely along the segment.
float SampledSegmentBoxDist(const glm::vec3& p, const glm::vec3& q, const glm::vec3& half) {
    float best = std::numeric_limits<float>::infinity();
    constexpr int kSamples = 4000;
    // The bound is inclusive, giving 4001 points with both ends of the segment among them, since
    // the nearest point may be an end.
    for (int i = 0; i <= kSamples; ++i) {
        const glm::vec3 x = p + (q - p) * (float(i) / kSamples);
        best = std::min(best, std::sqrt(PointBoxDistSq(x, half)));
    }
    return best;
}

TEST(OverlapCrossCheck, SegmentBoxDistanceMatchesSampling) {
    ShapeSource src(11);
    for (int i = 0; i < 1500; ++i) {
        const glm::vec3 half{src.Uniform(0.05f, 1.5f), src.Uniform(0.05f, 1.5f),
                             src.Uniform(0.05f, 1.5f)};
        const glm::vec3 p = src.Point(3.0f), q = src.Point(3.0f);
        const float exact = std::sqrt(SegmentBoxDistSq(p, q, half));
        const float sampled = SampledSegmentBoxDist(p, q, half);
        // Sampling can only overestimate, by at most half a sample step.
        const float step = glm::length(q - p) / 4000.0f;
        ASSERT_LE(exact, sampled + 1e-4f) << "segment " << i;
        // The sample nearest to the true closest point is at most half a step from it, and the
        // distance to the box changes no faster than the point moves. A whole step is allowed
        // here: a segment 4 long has a step of 0.001, so exact may lie at most 0.0011 below
        // sampled.
        ASSERT_GE(exact, sampled - step - 1e-4f) << "segment " << i;
    }
}

}  // namespace
}  // namespace tc::collision
