#pragma once
// Two-dimensional Perlin noise in about the range 0..1, for effects that wobble smoothly
// (the rope, camera shake).
//
// Built on glm::perlin, whose classic noise lies in about -1..1 and is exactly 0 at every
// integer lattice point: Perlin(x, y) = 0.5 + 0.5 * glm::perlin(x, y), clamped to [0, 1].
// So it is 0.5 on the lattice, varies smoothly in between and the same input always gives the
// same value (there is no seed).

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>

#include <glm/glm.hpp>
#include <glm/gtc/noise.hpp>

namespace tc {

inline float Perlin(float x, float y) {
    return std::clamp(0.5f + 0.5f * glm::perlin(glm::vec2(x, y)), 0.0f, 1.0f);
}

// The same noise, bit for bit, for a caller that samples many points in few lattice cells (the
// rope's hundred points a frame lie in two or three): the four corner gradients of a cell,
// which are most of glm::perlin's work, are kept for the cells met last. The rest of the sum is
// glm::perlin's own steps in its own order, so every value equals Perlin(x, y) exactly.
class PerlinNoise {
  public:
    float operator()(float x, float y) { return std::clamp(0.5f + 0.5f * Raw(x, y), 0.0f, 1.0f); }

    // glm::perlin(vec2(x, y)).
    float Raw(float x, float y) {
        // floor(x) and fract(x) = x - floor(x) as glm takes them for its four corners, worked
        // out once for x and once for y.
        const float floorX = Floor(x), floorY = Floor(y);
        const Cell& cell = CellAt(floorX, floorY);
        const glm::vec4 pf = glm::vec4(x - floorX, y - floorY, x - floorX, y - floorY) -
                             glm::vec4(0.0, 0.0, 1.0, 1.0);
        const glm::vec4 fx(pf.x, pf.z, pf.x, pf.z);
        const glm::vec4 fy(pf.y, pf.y, pf.w, pf.w);
        const float n00 = glm::dot(cell.g00, glm::vec2(fx.x, fy.x));
        const float n10 = glm::dot(cell.g10, glm::vec2(fx.y, fy.y));
        const float n01 = glm::dot(cell.g01, glm::vec2(fx.z, fy.z));
        const float n11 = glm::dot(cell.g11, glm::vec2(fx.w, fy.w));
        const glm::vec2 t(pf.x, pf.y);
        const glm::vec2 fade = (t * t * t) * (t * (t * 6.0f - 15.0f) + 10.0f);
        const glm::vec2 nx = glm::mix(glm::vec2(n00, n01), glm::vec2(n10, n11), fade.x);
        return static_cast<float>(2.3) * glm::mix(nx.x, nx.y, fade.y);
    }

    // std::floor, exactly (zeros keep their sign), without the library call that plain x86-64
    // makes of it.
    static float Floor(float v) {
        if (!(v > -8388608.0f && v < 8388608.0f) || v == 0.0f)  // whole already, or NaN
            return std::floor(v);
        const float whole = static_cast<float>(static_cast<std::int32_t>(v));
        return whole > v ? whole - 1.0f : whole;
    }

  private:
    struct Cell {
        float x = NAN, y = NAN;  // the cell's lower corner; NaN matches nothing
        glm::vec2 g00, g10, g01, g11;
    };

    // Two ways a set: the rope's two samples a point, (0, k) and (k, 0), may share a set.
    const Cell& CellAt(float floorX, float floorY) {
        Set& set = sets_[SetOf(floorX, floorY)];
        for (const Cell& cell : set.ways)
            if (cell.x == floorX && cell.y == floorY)
                return cell;
        Cell& victim = set.ways[set.next];
        set.next ^= 1;
        return Fill(victim, floorX, floorY);
    }
    [[gnu::noinline]] static const Cell& Fill(Cell& cell, float floorX, float floorY) {
        cell.x = floorX;
        cell.y = floorY;
        glm::vec4 pi = glm::vec4(floorX, floorY, floorX, floorY) + glm::vec4(0.0, 0.0, 1.0, 1.0);
        pi = glm::mod(pi, glm::vec4(289));
        const glm::vec4 ix(pi.x, pi.z, pi.x, pi.z);
        const glm::vec4 iy(pi.y, pi.y, pi.w, pi.w);
        const glm::vec4 i = Permute(Permute(ix) + iy);
        glm::vec4 gx = 2.0f * glm::fract(i / 41.0f) - 1.0f;
        const glm::vec4 gy = glm::abs(gx) - 0.5f;
        const glm::vec4 tx = glm::floor(gx + 0.5f);
        gx = gx - tx;
        cell.g00 = glm::vec2(gx.x, gy.x);
        cell.g10 = glm::vec2(gx.y, gy.y);
        cell.g01 = glm::vec2(gx.z, gy.z);
        cell.g11 = glm::vec2(gx.w, gy.w);
        const glm::vec4 r(glm::dot(cell.g00, cell.g00), glm::dot(cell.g01, cell.g01),
                          glm::dot(cell.g10, cell.g10), glm::dot(cell.g11, cell.g11));
        const glm::vec4 norm =
            static_cast<float>(1.79284291400159) - static_cast<float>(0.85373472095314) * r;
        cell.g00 *= norm.x;
        cell.g01 *= norm.y;
        cell.g10 *= norm.z;
        cell.g11 *= norm.w;
        return cell;
    }
    static glm::vec4 Permute(const glm::vec4& x) {
        const glm::vec4 v = ((x * 34.0f) + 1.0f) * x;
        return v - glm::floor(v * (1.0f / 289.0f)) * 289.0f;
    }
    // Neighbouring cells go to different sets; far-off or non-finite corners share set 0.
    static std::size_t SetOf(float x, float y) {
        auto index = [](float v) {
            return v > -1e9f && v < 1e9f ? static_cast<std::int64_t>(v) : 0;  // NaN: 0
        };
        return static_cast<std::size_t>(index(x) + 3 * index(y)) & (kSets - 1);
    }

    struct Set {
        std::array<Cell, 2> ways{};
        int next = 0;
    };
    static constexpr std::size_t kSets = 4;
    std::array<Set, kSets> sets_{};
};

}  // namespace tc
