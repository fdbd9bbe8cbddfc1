#pragma once
// The value math of the tween kinds, free of objects and time so it can be checked on its own.

#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

namespace tc {

// The per-axis turn from `from` to `to` degrees the shortest way, in [-180, 180]. Exactly half
// a turn keeps the sign it was asked with: 0 -> 180 gives +180, 0 -> -180 gives -180.
float ShortestAngleDelta(float from, float to);
glm::vec3 ShortestEulerDelta(const glm::vec3& from, const glm::vec3& to);

// Nearest integer, a half going to the even neighbour (2.5 -> 2, 3.5 -> 4, -2.5 -> -2);
// saturates at the int range, NaN gives 0.
int RoundHalfEven(double v);

// Height of the hop over the straight line at eased progress p: a parabola that rises from 0
// to 1 and back `numJumps` times; exactly 0 at p <= 0 and p >= 1.
float JumpHop(float p, int numJumps);
// The jump's point at eased progress p: straight from `from` to `to`, plus `power` times the hop
// on y. Exactly `to` at p >= 1.
glm::vec3 JumpPoint(const glm::vec3& from, const glm::vec3& to, float power, int numJumps, float p);

// The tween engine's own random source for shakes: small, fast, and the same sequence for the
// same seed on every platform.
class TweenRandom {
  public:
    explicit TweenRandom(std::uint64_t seed = 0x5eed'71de) { Seed(seed); }
    void Seed(std::uint64_t seed) { state_ = seed; }
    std::uint32_t NextU32();
    // Uniform in [0, 1).
    float Next01() { return static_cast<float>(NextU32() >> 8) * (1.0f / 16777216.0f); }
    float Range(float lo, float hi) { return lo + (hi - lo) * Next01(); }

  private:
    std::uint64_t state_ = 0;
};

// A shake is a run of turning points: the offset goes from 0 through each point and back to 0,
// every segment equally long. `vibrato` is shakes per second: max(2, int(vibrato * duration))
// segments in all, so one turning point fewer (none without a length, a vibrato or a
// strength); each next direction is roughly opposite the last, turned by up to `randomness`
// degrees; with fadeOut the points shrink linearly towards the end.
void BuildShakePoints(std::vector<glm::vec3>& out, float duration, const glm::vec3& strength,
                      int vibrato, float randomness, bool fadeOut, TweenRandom& random);
// The offset at linear progress t in [0, 1]; exactly zero at both ends.
glm::vec3 ShakeOffset(const std::vector<glm::vec3>& points, float t);

}  // namespace tc
