// Perlin helper range and the camera noise channel.

#include <cmath>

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
