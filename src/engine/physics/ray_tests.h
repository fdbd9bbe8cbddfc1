#pragma once
// A ray against one shape. The direction must be unit length. A hit is reported at the first
// point along the ray within [0, maxDistance]; a ray that starts inside (or on) the shape hits it
// at distance 0 with the normal facing back along the ray.

#include <optional>

#include <glm/glm.hpp>

#include "engine/physics/collision_shapes.h"

namespace tc::collision {

struct RayShapeHit {
    float distance = 0.0f;
    glm::vec3 normal{0.0f};  // unit, facing the ray at the entry point
};

std::optional<RayShapeHit> RayVsSphere(const glm::vec3& origin, const glm::vec3& dir,
                                       float maxDistance, const Sphere& s);
std::optional<RayShapeHit> RayVsObb(const glm::vec3& origin, const glm::vec3& dir,
                                    float maxDistance, const Obb& b);
std::optional<RayShapeHit> RayVsCapsule(const glm::vec3& origin, const glm::vec3& dir,
                                        float maxDistance, const Capsule& c);
// A cheap first look: false when the ray surely misses the ball within maxDistance. Written
// without branches: run against every collider of a cast, its outcomes are too mixed to guess.
inline bool RayMayHitBall(const glm::vec3& origin, const glm::vec3& dir, float maxDistance,
                          const Sphere& ball) {
    const glm::vec3 m = origin - ball.center;
    const float b = glm::dot(m, dir);
    const float c = glm::dot(m, m) - ball.radius * ball.radius;
    const float disc = b * b - c;
    // Entry at -b - sqrt(disc); compare without the root: beyond reach when -b - maxDistance
    // exceeds the root.
    const float over = -b - maxDistance;
    const bool startsInside = c <= 0.0f;
    const bool headsIn = b <= 0.0f;  // outside and pointing away misses
    const bool inReach = (over <= 0.0f) | (over * over <= disc);
    return startsInside | (headsIn & (disc >= 0.0f) & inReach);
}

std::optional<RayShapeHit> RayVsShape(const glm::vec3& origin, const glm::vec3& dir,
                                      float maxDistance, const Shape& shape);

}  // namespace tc::collision
