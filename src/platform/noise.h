#pragma once
// Two-dimensional Perlin noise in about the range 0..1, for effects that wobble smoothly
// (the rope, camera shake).
//
// Built on glm::perlin, whose classic noise lies in about -1..1 and is exactly 0 at every
// integer lattice point: Perlin(x, y) = 0.5 + 0.5 * glm::perlin(x, y), clamped to [0, 1].
// So it is 0.5 on the lattice, varies smoothly in between and the same input always gives the
// same value (there is no seed).

#include <algorithm>

#include <glm/glm.hpp>
#include <glm/gtc/noise.hpp>

namespace tc {

inline float Perlin(float x, float y) {
    return std::clamp(0.5f + 0.5f * glm::perlin(glm::vec2(x, y)), 0.0f, 1.0f);
}

}  // namespace tc
