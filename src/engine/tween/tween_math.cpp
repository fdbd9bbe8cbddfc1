/*
 * Supplies the arithmetic behind the tweens: shortest turns, rounding, jump arcs and shakes. A
 * shake works in two stages: BuildShakePoints draws a list of turning points from a TweenRandom,
 * and ShakeOffset then only interpolates in that list, so reading an offset uses up no random
 * numbers. The generator's state is the only state kept between calls; the other results depend on
 * the arguments alone.
 */
#include "engine/tween/tween_math.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <numbers>

namespace tc {

float ShortestAngleDelta(float from, float to) {
    const float d = to - from;
    // Subtracts whole turns until the rest lies in [-180, 180). From 350 to 10, d is -340, the
    // floor gives -1 and r is 20. A d of 180 comes out as -180, which the return below turns back
    // to +180.
    const float r = d - 360.0f * std::floor((d + 180.0f) / 360.0f);
    // Half a turn has no shorter way: it keeps the sign of the turn asked for.
    return r == -180.0f && d > 0.0f ? 180.0f : r;
}

glm::vec3 ShortestEulerDelta(const glm::vec3& from, const glm::vec3& to) {
    return {ShortestAngleDelta(from.x, to.x), ShortestAngleDelta(from.y, to.y),
            ShortestAngleDelta(from.z, to.z)};
}

int RoundHalfEven(double v) {
    if (std::isnan(v))
        return 0;
    // The limits are tested before the cast at the end, because converting a double outside the
    // int range is undefined behaviour.
    if (v >= static_cast<double>(INT_MAX))
        return INT_MAX;
    if (v <= static_cast<double>(INT_MIN))
        return INT_MIN;
    double lower = std::floor(v);
    double rest = v - lower;
    double r = lower;
    // For a negative odd `lower`, fmod gives -1 rather than 1, hence the test against zero. With
    // -2.5, lower is -3 and rest 0.5, so the result moves up to -2.
    if (rest > 0.5 || (rest == 0.5 && std::fmod(lower, 2.0) != 0.0))
        r = lower + 1.0;
    return static_cast<int>(r);
}

float JumpHop(float p, int numJumps) {
    // The negated comparison also sends NaN to 0.
    if (!(p > 0.0f) || p >= 1.0f)
        return 0.0f;
    // With 2 jumps, p = 0.25 gives u = 0.5 and the full height 1, while p = 0.5 gives u = 1 and s
    // = 0, the landing between the hops.
    float u = p * static_cast<float>(std::max(numJumps, 1));
    float s = u - std::floor(u);
    return 4.0f * s * (1.0f - s);
}

glm::vec3 JumpPoint(const glm::vec3& from, const glm::vec3& to, float power, int numJumps,
                    float p) {
    // Returning `to` itself avoids the rounding error of from + (to - from). An ease that
    // overshoots past 1 is held here too.
    if (p >= 1.0f)
        return to;
    glm::vec3 at = from + (to - from) * p;
    at.y += power * JumpHop(p, numJumps);
    return at;
}

std::uint32_t TweenRandom::NextU32() {
    // splitmix64, upper half.
    std::uint64_t z = (state_ += 0x9e3779b97f4a7c15ull);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
    return static_cast<std::uint32_t>((z ^ (z >> 31)) >> 32);
}

namespace {

constexpr float kTwoPi = 2.0f * std::numbers::pi_v<float>;

glm::vec3 RandomUnit(TweenRandom& random) {
    float z = random.Range(-1.0f, 1.0f);
    float phi = random.Range(0.0f, kTwoPi);
    // A uniform z with a uniform angle spreads the directions evenly over the sphere; r is the
    // radius of the circle at that height.
    float r = std::sqrt(std::max(0.0f, 1.0f - z * z));
    return {r * std::cos(phi), r * std::sin(phi), z};
}

// `v` (a unit vector) turned by up to maxDegrees about a random axis at right angles to it.
glm::vec3 Deviate(const glm::vec3& v, float maxDegrees, TweenRandom& random) {
    if (maxDegrees <= 0.0f)
        return v;
    // The helper must not be nearly parallel to v, or the cross product would be close to zero and
    // could not be normalized.
    glm::vec3 helper = std::abs(v.x) < 0.9f ? glm::vec3(1, 0, 0) : glm::vec3(0, 1, 0);
    glm::vec3 a = glm::normalize(glm::cross(v, helper));
    glm::vec3 b = glm::cross(v, a);
    float phi = random.Range(0.0f, kTwoPi);
    glm::vec3 axis = a * std::cos(phi) + b * std::sin(phi);
    float angle = glm::radians(random.Range(0.0f, maxDegrees));
    // Rodrigues' rotation without its third term, which is zero because the axis is at right
    // angles to v.
    return v * std::cos(angle) + glm::cross(axis, v) * std::sin(angle);
}

}  // namespace

void BuildShakePoints(std::vector<glm::vec3>& out, float duration, const glm::vec3& strength,
                      int vibrato, float randomness, bool fadeOut, TweenRandom& random) {
    out.clear();
    if (!(duration > 0.0f) || vibrato <= 0 || strength == glm::vec3(0.0f))
        return;
    // Vibrato is shakes per second: the shake has max(2, int(vibrato * duration)) segments, so
    // one turning point fewer; the last segment returns to the start value.
    const float wanted = std::clamp(static_cast<float>(vibrato) * duration, 2.0f, 10000.0f);
    // A vibrato of 10 over 0.5 seconds gives 5 segments and so 4 points; with fadeOut their
    // amplitudes are 1, 0.75, 0.5 and 0.25.
    const int count = static_cast<int>(wanted) - 1;
    float maxTurn = std::clamp(randomness, 0.0f, 180.0f);
    glm::vec3 dir = RandomUnit(random);
    for (int i = 0; i < count; ++i) {
        if (i > 0)
            dir = Deviate(-dir, maxTurn, random);
        float amplitude =
            fadeOut ? static_cast<float>(count - i) / static_cast<float>(count) : 1.0f;
        // Strength scales each axis on its own, so an axis with zero strength stays still. `dir`
        // itself stays unscaled, as Deviate needs a unit vector next time.
        out.push_back(dir * strength * amplitude);
    }
}

glm::vec3 ShakeOffset(const std::vector<glm::vec3>& points, float t) {
    if (points.empty() || !(t > 0.0f) || t >= 1.0f)
        return glm::vec3(0.0f);
    const int legs = static_cast<int>(points.size()) + 1;
    float u = t * static_cast<float>(legs);
    // Rounding can lift u to `legs` when t is just below 1, so the index is capped. With 4 points
    // there are 5 legs: t = 0.5 gives u = 2.5, halfway from points[1] to points[2].
    int leg = std::min(static_cast<int>(u), legs - 1);
    float f = u - static_cast<float>(leg);
    glm::vec3 a = leg == 0 ? glm::vec3(0.0f) : points[static_cast<size_t>(leg - 1)];
    glm::vec3 b = leg == legs - 1 ? glm::vec3(0.0f) : points[static_cast<size_t>(leg)];
    return a + (b - a) * f;
}

}  // namespace tc
