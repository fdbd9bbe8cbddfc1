// A ray against each shape: hit or miss, entry distance and the normal at the entry point.

#include <cmath>
#include <string>

#include <gtest/gtest.h>

#include "engine/physics/ray_tests.h"
#include "engine/physics/shapes_fixture.h"
#include "test_names.h"

namespace tc::collision {
namespace {

using namespace testing;

// Shoots one ray at one shape per table row and compares the result with worked answers: whether
// it hits, and for a hit the entry distance and the surface normal there. The rows also settle
// edge cases such as a reach that ends exactly on the surface, a start inside the shape, a capsule
// of no length and turned boxes. This constant, about 0.7071, is the size of each component of a
// unit vector at 45 degrees and serves for the normal of a turned box.
const float kHalfRoot2 = std::sqrt(0.5f);

struct RayCase {
    std::string name;
    Shape shape;
    glm::vec3 origin;
    // Need not have unit length, as the test normalizes it before use. A zero vector has no
    // direction and must not be put here.
    glm::vec3 dir;
    float maxDistance;
    bool hit;
    // Rows that expect a miss leave this and the normal at their defaults, which are then not
    // compared.
    float distance = 0.0f;
    glm::vec3 normal{0.0f};
};

void PrintTo(const RayCase& c, std::ostream* os) {
    *os << c.name;
}

class RayVsShapeTest : public ::testing::TestWithParam<RayCase> {};

TEST_P(RayVsShapeTest, EntryPointAndNormal) {
    const RayCase& c = GetParam();
    // The expected distances are lengths along a unit direction. BoxSlanted runs along {1, 1, 0}
    // from x = -3 to the face at x = -1: 2 in x, so 2 * sqrt(2) = 2.83 along the ray.
    const auto hit = RayVsShape(c.origin, glm::normalize(c.dir), c.maxDistance, c.shape);
    // ASSERT and not EXPECT, because a wrong miss would leave the optional empty and the reads
    // below would go through it.
    ASSERT_EQ(hit.has_value(), c.hit);
    // An expected miss has no hit to read, so the test ends here.
    if (!c.hit)
        return;
    // Square roots and decimal fractions such as 4.6 are not exact in float, so nearness is tested
    // instead of equality.
    EXPECT_NEAR(hit->distance, c.distance, 1e-4f);
    EXPECT_NEAR(hit->normal.x, c.normal.x, 1e-4f);
    EXPECT_NEAR(hit->normal.y, c.normal.y, 1e-4f);
    EXPECT_NEAR(hit->normal.z, c.normal.z, 1e-4f);
}

// Stands for a ray without a limit, so a row that uses it and expects a miss does so by geometry
// alone and not by reach.
const float kInf = std::numeric_limits<float>::infinity();

INSTANTIATE_TEST_SUITE_P(
    Table, RayVsShapeTest,
    ::testing::Values(
        // Spheres.
        RayCase{
            "SphereFront", Ball({0, 0, 0}, 1), {0, 0, -5}, {0, 0, 1}, kInf, true, 4, {0, 0, -1}},
        RayCase{"SphereOffCentre",
                Ball({0, 0, 0}, 1),
                {0.6f, 0, -5},
                {0, 0, 1},
                kInf,
                true,
                4.2f,
                {0.6f, 0, -0.8f}},
        RayCase{"SphereBeside", Ball({0, 0, 0}, 1), {1.01f, 0, -5}, {0, 0, 1}, kInf, false},
        RayCase{"SphereBehind", Ball({0, 0, 0}, 1), {0, 0, 5}, {0, 0, 1}, kInf, false},
        RayCase{"SphereJustOutOfReach", Ball({0, 0, 0}, 1), {0, 0, -5}, {0, 0, 1}, 3.99f, false},
        RayCase{"SphereAtExactReach",
                Ball({0, 0, 0}, 1),
                {0, 0, -5},
                {0, 0, 1},
                4.0f,
                true,
                4,
                {0, 0, -1}},
        RayCase{"SphereFromInside",
                Ball({0, 0, 0}, 1),
                {0.2f, 0, 0},
                {1, 0, 0},
                kInf,
                true,
                0,
                {-1, 0, 0}},
        // Boxes.
        RayCase{"BoxFace",
                Box({0, 0, 0}, {1, 2, 3}),
                {-5, 1.5f, 2.5f},
                {1, 0, 0},
                kInf,
                true,
                4,
                {-1, 0, 0}},
        RayCase{"BoxTopFace",
                Box({0, 0, 0}, {1, 2, 3}),
                {0.5f, 9, 0},
                {0, -1, 0},
                kInf,
                true,
                7,
                {0, 1, 0}},
        RayCase{"BoxSlanted",
                Box({0, 0, 0}, {1, 1, 1}),
                {-3, -2, 0},
                {1, 1, 0},
                kInf,
                true,
                2 * std::sqrt(2.0f),
                {-1, 0, 0}},
        RayCase{"BoxBeside", Box({0, 0, 0}, {1, 2, 3}), {-5, 2.01f, 0}, {1, 0, 0}, kInf, false},
        RayCase{"BoxParallelOutsideSlab",
                Box({0, 0, 0}, {1, 1, 1}),
                {-5, 0, 1.5f},
                {1, 0, 0},
                kInf,
                false},
        RayCase{"BoxFromInside",
                Box({0, 0, 0}, {1, 1, 1}),
                {0.9f, 0, 0},
                {0, 0, -1},
                kInf,
                true,
                0,
                {0, 0, 1}},
        RayCase{"BoxPointingAway", Box({0, 0, 0}, {1, 1, 1}), {3, 0, 0}, {1, 0, 0}, kInf, false},
        // A box turned 45 degrees about y: the ray meets the face whose normal is -x turned.
        RayCase{"BoxTurned",
                Box({0, 0, 0}, {1, 1, 1}, {0, 45, 0}),
                {-5, 0, 0.3f},
                {1, 0, 0},
                kInf,
                true,
                5.3f - std::sqrt(2.0f),
                {-kHalfRoot2, 0, kHalfRoot2}},
        // A line that would clip an unturned box's corner passes the turned one by.
        RayCase{"BoxUnturnedCorner",
                Box({0, 0, 0}, {1, 1, 1}),
                {-2.1f, 0, 3.9f},
                {1, 0, -1},
                kInf,
                true,
                std::sqrt(2.0f) * 2.9f,
                {0, 0, 1}},
        RayCase{"BoxTurnedCornerGap",
                Box({0, 0, 0}, {1, 1, 1}, {0, 45, 0}),
                {-2.1f, 0, 3.9f},
                {1, 0, -1},
                kInf,
                false},
        RayCase{"BoxMoved",
                Box({10, 0, 0}, {1, 1, 1}, {0, 90, 0}),
                {0, 0, 0},
                {1, 0, 0},
                kInf,
                true,
                9,
                {-1, 0, 0}},
        // Capsules (segment from y=-1 to y=1, radius 0.5).
        RayCase{"CapsuleSide",
                Pill({0, -1, 0}, {0, 1, 0}, 0.5f),
                {-5, 0.5f, 0},
                {1, 0, 0},
                kInf,
                true,
                4.5f,
                {-1, 0, 0}},
        RayCase{"CapsuleTopCap",
                Pill({0, -1, 0}, {0, 1, 0}, 0.5f),
                {0, 5, 0},
                {0, -1, 0},
                kInf,
                true,
                3.5f,
                {0, 1, 0}},
        RayCase{"CapsuleCapShoulder",
                Pill({0, -1, 0}, {0, 1, 0}, 0.5f),
                {-5, 1.3f, 0},
                {1, 0, 0},
                kInf,
                true,
                4.6f,
                {-0.8f, 0.6f, 0}},
        RayCase{"CapsuleAboveCap",
                Pill({0, -1, 0}, {0, 1, 0}, 0.5f),
                {-5, 1.51f, 0},
                {1, 0, 0},
                kInf,
                false},
        RayCase{"CapsuleBeside",
                Pill({0, -1, 0}, {0, 1, 0}, 0.5f),
                {-5, 0, 0.51f},
                {1, 0, 0},
                kInf,
                false},
        RayCase{"CapsuleAlongAxisFromBelow",
                Pill({0, -1, 0}, {0, 1, 0}, 0.5f),
                {0, -4, 0.2f},
                {0, 1, 0},
                kInf,
                true,
                3 - std::sqrt(0.25f - 0.04f),
                {0, -std::sqrt(0.21f) / 0.5f, 0.4f}},
        RayCase{"CapsuleFromInside",
                Pill({0, -1, 0}, {0, 1, 0}, 0.5f),
                {0, 1.2f, 0},
                {1, 0, 0},
                kInf,
                true,
                0,
                {-1, 0, 0}},
        RayCase{"CapsuleOutOfReach",
                Pill({0, -1, 0}, {0, 1, 0}, 0.5f),
                {-5, 0, 0},
                {1, 0, 0},
                4.4f,
                false},
        RayCase{"CapsuleFlat",
                Pill({2, 0, 0}, {2, 0, 0}, 1),
                {-5, 0, 0},
                {1, 0, 0},
                kInf,
                true,
                6,
                {-1, 0, 0}},
        RayCase{"CapsuleSlantedSide",
                Pill({-2, -2, 0}, {2, 2, 0}, 0.5f),
                {0, 0, -5},
                {0, 0, 1},
                kInf,
                true,
                4.5f,
                {0, 0, -1}}),
    tc::test::CaseName());

}  // namespace
}  // namespace tc::collision
