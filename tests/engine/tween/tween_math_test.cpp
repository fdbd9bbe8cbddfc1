#include <gtest/gtest.h>

#include <climits>
#include <cmath>

#include "engine/tween/tween_math.h"

namespace tc {
namespace {

TEST(TweenMath, ShortestAngleDeltaNeverGoesTheLongWay) {
    struct Case {
        float from, to, expected;
    };
    const Case cases[] = {
        {350, 10, 20}, {10, 350, -20}, {0, 90, 90},    {90, 90, 0},       {0, 270, -90},
        {720, 10, 10}, {-10, 10, 20},  {0, -190, 170}, {359.5f, 0.5f, 1}, {180, -180, 0},
    };
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(ShortestAngleDelta(c.from, c.to), c.expected) << c.from << " -> " << c.to;
    // Half a turn either way is fine, but it must be half a turn.
    EXPECT_FLOAT_EQ(std::abs(ShortestAngleDelta(0, 180)), 180.0f);
    EXPECT_EQ(ShortestEulerDelta({350, 0, 90}, {10, 180, 0}).x, 20.0f);
}

// Exactly half a turn has no shorter way: it goes the way it was asked, so a turn about by
// +180 turns the positive way and one by -180 the negative way.
TEST(TweenMath, HalfATurnKeepsTheSignOfTheAskedTurn) {
    struct Case {
        float from, to, expected;
    };
    const Case cases[] = {
        {0, 180, 180},   {10, 190, 180},   {-90, 90, 180}, {0, 540, 180},
        {0, -180, -180}, {10, -170, -180}, {180, 0, -180}, {190, 10, -180},
    };
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(ShortestAngleDelta(c.from, c.to), c.expected) << c.from << " -> " << c.to;
    EXPECT_EQ(ShortestEulerDelta({0, 20, 0}, {0, 200, 0}), glm::vec3(0, 180, 0));
}

TEST(TweenMath, RoundHalfEven) {
    struct Case {
        double v;
        int expected;
    };
    const Case cases[] = {
        {0.5, 0},   {1.5, 2},     {2.5, 2},        {3.5, 4},         {-0.5, 0},
        {-1.5, -2}, {-2.5, -2},   {2.4999, 2},     {2.5001, 3},      {-2.5001, -3},
        {7.0, 7},   {-30.0, -30}, {1e20, INT_MAX}, {-1e20, INT_MIN}, {std::nan(""), 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(RoundHalfEven(c.v), c.expected) << c.v;
}

TEST(TweenMath, JumpHopPeaksOncePerJumpAndIsZeroAtTheEnds) {
    for (int jumps : {1, 2, 3}) {
        SCOPED_TRACE(jumps);
        EXPECT_EQ(JumpHop(0.0f, jumps), 0.0f);
        EXPECT_EQ(JumpHop(1.0f, jumps), 0.0f);
        for (int k = 0; k < jumps; ++k) {
            float peak = (static_cast<float>(k) + 0.5f) / static_cast<float>(jumps);
            EXPECT_NEAR(JumpHop(peak, jumps), 1.0f, 1e-5f);
            if (k > 0) {
                EXPECT_NEAR(JumpHop(static_cast<float>(k) / jumps, jumps), 0.0f, 1e-5f);
            }
        }
    }
    // A jump count below one still jumps once.
    EXPECT_NEAR(JumpHop(0.5f, 0), 1.0f, 1e-6f);
}

TEST(TweenMath, JumpPointLandsExactlyAtItsEnd) {
    glm::vec3 from{0.1f, -20.3f, 7.7f};
    glm::vec3 to{3.3f, 0.7f, -1.1f};
    EXPECT_EQ(JumpPoint(from, to, 3.0f, 1, 1.0f), to);
    EXPECT_EQ(JumpPoint(from, to, 3.0f, 1, 0.0f), from);
    glm::vec3 mid = JumpPoint(from, to, 3.0f, 1, 0.5f);
    EXPECT_NEAR(mid.x, (from.x + to.x) / 2, 1e-5f);
    EXPECT_NEAR(mid.y, (from.y + to.y) / 2 + 3.0f, 1e-5f);
}

struct ShakeCase {
    float duration;
    int vibrato;
    float randomness;
    bool fadeOut;
    size_t points;
};

TEST(TweenMath, ShakePointsFollowVibratoStrengthAndFadeOut) {
    // Turning points: one fewer than the segments, max(2, int(vibrato * duration)).
    const ShakeCase cases[] = {
        {0.5f, 10, 90, true, 4},   {0.5f, 30, 90, true, 14}, {0.5f, 15, 0, false, 6},
        {2.0f, 10, 180, true, 19}, {0.05f, 10, 90, true, 1}, {1.0f, 0, 90, true, 0},
        {0.0f, 10, 90, true, 0},
    };
    const glm::vec3 strength{0.2f, 0.5f, 1.0f};
    for (const ShakeCase& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.duration << "s vibrato " << c.vibrato);
        TweenRandom random(42);
        std::vector<glm::vec3> points;
        BuildShakePoints(points, c.duration, strength, c.vibrato, c.randomness, c.fadeOut, random);
        ASSERT_EQ(points.size(), c.points);
        float lastSize = INFINITY;
        for (const glm::vec3& p : points) {
            for (int a = 0; a < 3; ++a)
                EXPECT_LE(std::abs(p[a]), strength[a] + 1e-6f);
            float size = glm::length(p / strength);  // unit direction times the fade
            if (c.fadeOut) {
                EXPECT_LT(size, lastSize);
            } else {
                EXPECT_NEAR(size, 1.0f, 1e-4f);
            }
            lastSize = size;
        }
    }
}

TEST(TweenMath, ShakeWithoutRandomnessGoesBackAndForthOnOneLine) {
    TweenRandom random(7);
    std::vector<glm::vec3> points;
    BuildShakePoints(points, 1.0f, glm::vec3(1.0f), 6, 0.0f, false, random);
    ASSERT_EQ(points.size(), 5u);
    for (size_t i = 1; i < points.size(); ++i) {
        EXPECT_NEAR(points[i].x, -points[i - 1].x, 1e-6f);
        EXPECT_NEAR(points[i].y, -points[i - 1].y, 1e-6f);
        EXPECT_NEAR(points[i].z, -points[i - 1].z, 1e-6f);
    }
}

TEST(TweenMath, ShakeOffsetIsZeroAtBothEndsAndPassesThroughEachPoint) {
    TweenRandom random(3);
    std::vector<glm::vec3> points;
    BuildShakePoints(points, 0.5f, glm::vec3(0.5f), 8, 90.0f, true, random);
    ASSERT_EQ(points.size(), 3u);
    EXPECT_EQ(ShakeOffset(points, 0.0f), glm::vec3(0.0f));
    EXPECT_EQ(ShakeOffset(points, 1.0f), glm::vec3(0.0f));
    for (size_t i = 0; i < points.size(); ++i) {
        float t = static_cast<float>(i + 1) / static_cast<float>(points.size() + 1);
        glm::vec3 at = ShakeOffset(points, t);
        EXPECT_NEAR(glm::length(at - points[i]), 0.0f, 1e-5f) << i;
    }
}

// Vibrato is shakes per second: a shake has max(2, int(vibrato * duration)) segments in all,
// from the start value through the turning points, the last segment ending at the start value.
TEST(TweenMath, ShakeHasVibratoTimesDurationSegments) {
    struct Case {
        float duration;
        int vibrato;
        int segments;
    };
    const Case cases[] = {
        {1.0f, 10, 10}, {0.5f, 15, 7}, {0.25f, 10, 2}, {0.05f, 10, 2},
        {0.1f, 10, 2},  {0.3f, 10, 3}, {2.0f, 3, 6},   {0.5f, 1, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.duration << "s vibrato " << c.vibrato);
        TweenRandom random(5);
        std::vector<glm::vec3> points;
        BuildShakePoints(points, c.duration, glm::vec3(1.0f), c.vibrato, 0.0f, false, random);
        ASSERT_EQ(static_cast<int>(points.size()) + 1, c.segments);
        // Each segment takes an equal share of the time: the turning points are reached at
        // k / segments and the offset is back at zero exactly at the end, not a leg later.
        for (int k = 1; k < c.segments; ++k) {
            const float t = static_cast<float>(k) / static_cast<float>(c.segments);
            EXPECT_NEAR(glm::length(ShakeOffset(points, t) - points[k - 1]), 0.0f, 1e-4f) << k;
        }
        const float lastLegMiddle = 1.0f - 0.5f / static_cast<float>(c.segments);
        EXPECT_NEAR(glm::length(ShakeOffset(points, lastLegMiddle) - points.back() * 0.5f), 0.0f,
                    1e-4f);
        EXPECT_EQ(ShakeOffset(points, 1.0f), glm::vec3(0.0f));
    }
}

TEST(TweenMath, SameSeedSameShake) {
    auto build = [](std::uint64_t seed) {
        TweenRandom random(seed);
        std::vector<glm::vec3> points;
        BuildShakePoints(points, 1.0f, glm::vec3(1.0f), 10, 90.0f, true, random);
        return points;
    };
    EXPECT_EQ(build(11), build(11));
    EXPECT_NE(build(11), build(12));
}

}  // namespace
}  // namespace tc
