// Implements the noise of platform/virtual_camera.h.

#include <glm/gtc/noise.hpp>

#include "platform/virtual_camera.h"

namespace tc {

NoiseOffset SampleNoise(const CameraNoise& noise, float clock) {
    if (noise.amplitudeGain == 0.0f)
        return {};
    const float t = clock * noise.frequency;
    // Six rows of the noise plane, one per axis. The rows sit between lattice lines: on a whole
    // row the noise is 0 at every whole t, which would make the shake stall there.
    auto row = [t](int axis) {
        return glm::perlin(glm::vec2(t, 0.37f + 7.13f * static_cast<float>(axis)));
    };
    NoiseOffset out;
    for (int i = 0; i < 3; ++i) {
        out.position[i] = noise.positionAmplitude[i] * row(i);
        out.eulerDegrees[i] = noise.rotationAmplitude[i] * row(3 + i);
    }
    out.position *= noise.amplitudeGain;
    out.eulerDegrees *= noise.amplitudeGain;
    return out;
}

}  // namespace tc
