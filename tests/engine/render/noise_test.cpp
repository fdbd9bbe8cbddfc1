// Perlin helper range and the camera noise channel.

#include <cmath>
#include <cstring>
#include <string>

#include <gtest/gtest.h>

#include "platform/noise.h"
#include "platform/virtual_camera.h"

namespace tc {
namespace {

TEST(Perlin, StaysInUnitRangeAndIsHalfOnTheLattice) {
    float lo = 1.0f;
    float hi = 0.0f;
    for (int i = 0; i < 2000; ++i) {
        const float x = i * 0.137f - 50.0f;
        const float y = i * 0.071f + 3.3f;
        const float v = Perlin(x, y);
        lo = std::min(lo, v);
        hi = std::max(hi, v);
    }
    EXPECT_GE(lo, 0.0f);
    EXPECT_LE(hi, 1.0f);
    EXPECT_LT(lo, 0.35f);  // it really varies, around its middle
    EXPECT_GT(hi, 0.65f);
    for (float x : {-3.0f, 0.0f, 1.0f, 17.0f})
        EXPECT_FLOAT_EQ(Perlin(x, 2.0f), 0.5f);
    // Smooth: close inputs give close values.
    EXPECT_NEAR(Perlin(4.3f, 1.7f), Perlin(4.301f, 1.7f), 0.01f);
}

// The kept-cell noise must give Perlin's values bit for bit, whatever order the cells come in:
// the rope's shape (and what the bot sees of it) is drawn from it.
struct NoiseWalk {
    const char* name;
    float x0, y0, dx, dy;  // sample i is at (x0 + i dx, y0 + i dy)
    int samples;
};

class KeptCellNoise : public ::testing::TestWithParam<NoiseWalk> {};

TEST_P(KeptCellNoise, EqualsPerlinBitForBit) {
    const NoiseWalk& w = GetParam();
    PerlinNoise kept;
    for (int pass = 0; pass < 2; ++pass) {  // the second pass meets only kept cells
        for (int i = 0; i < w.samples; ++i) {
            const float x = w.x0 + static_cast<float>(i) * w.dx;
            const float y = w.y0 + static_cast<float>(i) * w.dy;
            const float expected = Perlin(x, y);
            const float got = kept(x, y);
            ASSERT_EQ(std::memcmp(&expected, &got, sizeof(float)), 0)
                << "at (" << x << ", " << y << "): " << got << " instead of " << expected;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Walks, KeptCellNoise,
    ::testing::Values(NoiseWalk{"AlongYAsTheRopeUp", 0.0f, 12.37f, 0.0f, -0.031f, 300},
                      NoiseWalk{"AlongXAsTheRopeSideways", 12.37f, 0.0f, -0.031f, 0.0f, 300},
                      NoiseWalk{"AcrossZero", -2.5f, -2.5f, 0.0173f, 0.0191f, 400},
                      NoiseWalk{"ManyCellsAtOnce", -40.0f, 7.0f, 0.77f, -0.33f, 200},
                      NoiseWalk{"OnTheLattice", -6.0f, 3.0f, 1.0f, 0.0f, 13},
                      NoiseWalk{"BeyondTheWrapAt289", 280.0f, -300.0f, 0.45f, 0.5f, 60},
                      NoiseWalk{"LargeClock", 0.0f, 36000.5f, 0.0f, 0.37f, 100}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(KeptCellNoise, NonFiniteInputsGiveWhatPerlinGives) {
    PerlinNoise kept;
    for (float bad : {NAN, INFINITY, -INFINITY}) {
        const float expected = Perlin(bad, 0.0f);
        const float got = kept(bad, 0.0f);
        EXPECT_EQ(std::isnan(expected), std::isnan(got));
        if (!std::isnan(expected)) {
            EXPECT_EQ(expected, got);
        }
        EXPECT_EQ(kept(0.5f, 0.25f), Perlin(0.5f, 0.25f));  // a bad input spoils no kept cell
    }
}

CameraNoise Shaky(float gain) {
    CameraNoise n;
    n.amplitudeGain = gain;
    n.positionAmplitude = {0.5f, 0.25f, 0.0f};
    n.rotationAmplitude = {3.0f, 0.0f, 2.0f};
    return n;
}

TEST(CameraNoise, ZeroGainGivesNoOffset) {
    const CameraNoise muted = Shaky(0.0f);
    for (float clock : {0.0f, 0.37f, 1.0f, 12.5f, 1000.25f}) {
        const NoiseOffset o = SampleNoise(muted, clock);
        EXPECT_EQ(o.position, glm::vec3(0.0f)) << clock;
        EXPECT_EQ(o.eulerDegrees, glm::vec3(0.0f)) << clock;
    }
}

TEST(CameraNoise, OffsetsScaleWithGainAndStayWithinTheAmplitudes) {
    const CameraNoise noise = Shaky(0.3f);
    const CameraNoise doubled = Shaky(0.6f);
    bool moved = false;
    for (int i = 0; i < 500; ++i) {
        const float clock = i * 0.0213f;
        const NoiseOffset o = SampleNoise(noise, clock);
        const NoiseOffset d = SampleNoise(doubled, clock);
        for (int axis = 0; axis < 3; ++axis) {
            EXPECT_LE(std::abs(o.position[axis]), noise.positionAmplitude[axis] * 0.3f + 1e-6f);
            EXPECT_LE(std::abs(o.eulerDegrees[axis]), noise.rotationAmplitude[axis] * 0.3f + 1e-6f);
            EXPECT_NEAR(d.position[axis], 2.0f * o.position[axis], 1e-5f);
        }
        // Axes without amplitude stay still.
        EXPECT_EQ(o.position.z, 0.0f);
        EXPECT_EQ(o.eulerDegrees.y, 0.0f);
        moved = moved || std::abs(o.position.x) > 0.01f;
    }
    EXPECT_TRUE(moved);
    // Each axis has its own wobble.
    const NoiseOffset o = SampleNoise(Shaky(1.0f), 2.6f);
    EXPECT_NE(o.position.x / 0.5f, o.position.y / 0.25f);
}

}  // namespace
}  // namespace tc
