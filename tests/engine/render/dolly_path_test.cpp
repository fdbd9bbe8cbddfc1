// Camera tracks: positions by arc length, exact ends, no turning back on uneven waypoints.

#include <cmath>
#include <limits>
#include <vector>

#include <gtest/gtest.h>

#include "platform/dolly_path.h"

namespace tc {
namespace {

void ExpectNear(const glm::vec3& actual, const glm::vec3& expected, float tolerance) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

TEST(CatmullRomPath, PositionIsShareOfArcLengthOnUnevenWaypoints) {
    // Gaps of 1, 3 and 6 along a straight line: a parameter spread evenly per segment would put
    // 0.5 in the middle of the second segment (z = 2.5), arc length puts it at z = 5.
    const CatmullRomPath path({{0, 0, 0}, {0, 0, 1}, {0, 0, 4}, {0, 0, 10}});
    EXPECT_NEAR(path.length(), 10.0f, 1e-3f);
    const struct {
        float position;
        float z;
    } table[] = {{0.0f, 0.0f},  {0.05f, 0.5f}, {0.25f, 2.5f}, {0.5f, 5.0f},
                 {0.75f, 7.5f}, {0.95f, 9.5f}, {1.0f, 10.0f}};
    for (const auto& t : table) {
        SCOPED_TRACE(t.position);
        ExpectNear(path.EvaluatePosition(t.position), {0, 0, t.z}, 5e-3f);
    }
}

TEST(CatmullRomPath, DistanceTravelledIsTheShareOfTheLength) {
    // Spacing 1, 8, 2 with turns. Walk the track in fine steps and measure how far it has gone:
    // at position u that must be u times the whole length, whatever the waypoint spacing.
    const CatmullRomPath path({{0, 0, 0}, {1, 0, 0}, {1, 8, 3}, {-1, 9, 3}});
    constexpr int kSteps = 2000;
    float travelled = 0.0f;
    glm::vec3 previous = path.EvaluatePosition(0.0f);
    for (int i = 1; i <= kSteps; ++i) {
        const float u = static_cast<float>(i) / kSteps;
        const glm::vec3 p = path.EvaluatePosition(u);
        travelled += glm::length(p - previous);
        previous = p;
        if (i % 100 == 0) {
            EXPECT_NEAR(travelled, u * path.length(), 0.002f * path.length()) << u;
        }
    }
}

TEST(CatmullRomPath, EndsAreTheWaypointsAndPositionsOutsideClamp) {
    const std::vector<glm::vec3> points = {{3, 1, -2}, {4, 7, 1}, {-5, 2, 8}, {0.3f, -1, 20}};
    const CatmullRomPath path(points);
    const struct {
        float position;
        glm::vec3 expected;
    } table[] = {{0.0f, points.front()},   {1.0f, points.back()},  {-0.25f, points.front()},
                 {1.0001f, points.back()}, {1.02f, points.back()}, {-1e-7f, points.front()}};
    for (const auto& t : table) {
        SCOPED_TRACE(t.position);
        const glm::vec3 p = path.EvaluatePosition(t.position);
        EXPECT_EQ(p.x, t.expected.x);
        EXPECT_EQ(p.y, t.expected.y);
        EXPECT_EQ(p.z, t.expected.z);
    }
}

TEST(CatmullRomPath, PassesThroughEveryWaypoint) {
    const std::vector<glm::vec3> points = {{0, 0, 0}, {2, 1, 0}, {2, 6, 5}, {-3, 6, 5}};
    const CatmullRomPath path(points);
    for (const glm::vec3& w : points) {
        float nearest = 1e9f;
        for (int i = 0; i <= 4000; ++i)
            nearest = std::min(nearest, glm::length(path.EvaluatePosition(i / 4000.0f) - w));
        EXPECT_LT(nearest, 0.01f);
    }
}

TEST(CatmullRomPath, TangentPointsAlongTheTrack) {
    const CatmullRomPath path({{0, 0, 0}, {0, 0, 1}, {0, 0, 4}, {0, 0, 10}});
    for (float u : {0.0f, 0.3f, 0.5f, 1.0f})
        ExpectNear(path.EvaluateTangent(u), {0, 0, 1}, 1e-3f);
}

TEST(CatmullRomPath, LoopedPathWraps) {
    const CatmullRomPath path({{0, 0, 0}, {4, 0, 0}, {4, 0, 4}, {0, 0, 4}}, true);
    EXPECT_NEAR(path.length(), 16.0f, 1.5f);  // rounded corners cut a little off the square
    ExpectNear(path.EvaluatePosition(1.0f), {0, 0, 0}, 1e-5f);
    ExpectNear(path.EvaluatePosition(1.25f), path.EvaluatePosition(0.25f), 1e-4f);
    ExpectNear(path.EvaluatePosition(-0.25f), path.EvaluatePosition(0.75f), 1e-4f);
}

// The resolution comes from scene data: any int gives a usable track.
TEST(CatmullRomPath, AnyResolutionMeasuresTheTrack) {
    const std::vector<glm::vec3> straight = {{0, 0, 0}, {0, 0, 2}, {0, 0, 4}};
    for (int resolution : {std::numeric_limits<int>::min(), -5, 0, 1, 32, 1'000'000,
                           std::numeric_limits<int>::max()}) {
        SCOPED_TRACE(resolution);
        const CatmullRomPath path(straight, false, resolution);
        EXPECT_NEAR(path.length(), 4.0f, 1e-3f);
        ExpectNear(path.EvaluatePosition(0.25f), {0, 0, 1}, 1e-3f);
        ExpectNear(path.EvaluateTangent(0.5f), {0, 0, 1}, 1e-3f);
    }
}

TEST(CatmullRomPath, DegenerateWaypointListsStayFinite) {
    const struct {
        const char* name;
        std::vector<glm::vec3> points;
        glm::vec3 atHalf;
    } table[] = {
        {"empty", {}, {0, 0, 0}},
        {"one point", {{1, 2, 3}}, {1, 2, 3}},
        {"one point repeated", {{1, 2, 3}, {1, 2, 3}, {1, 2, 3}}, {1, 2, 3}},
        {"two points", {{0, 0, 0}, {0, 4, 0}}, {0, 2, 0}},
        {"repeats inside", {{0, 0, 0}, {0, 0, 2}, {0, 0, 2}, {0, 0, 4}}, {0, 0, 2}},
    };
    for (const auto& t : table) {
        SCOPED_TRACE(t.name);
        const CatmullRomPath path(t.points);
        ExpectNear(path.EvaluatePosition(0.5f), t.atHalf, 1e-3f);
        const glm::vec3 tangent = path.EvaluateTangent(0.5f);
        EXPECT_NEAR(glm::length(tangent), 1.0f, 1e-4f);
        EXPECT_TRUE(std::isfinite(path.length()));
    }
    // A NaN position (a broken clock) does not poison the camera.
    const CatmullRomPath path({{0, 0, 0}, {0, 0, 4}});
    EXPECT_TRUE(std::isfinite(path.EvaluatePosition(std::nanf("")).z));
}

}  // namespace
}  // namespace tc
