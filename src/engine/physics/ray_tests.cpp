/*
 * Finds where a ray first meets a sphere, box or capsule, as a distance along the ray and a
 * surface normal. An origin inside or on the shape hits at distance zero with the normal facing
 * back along the ray; otherwise the entry is worked out and dropped if it lies beyond maxDistance.
 * The direction must have unit length, because the ball test leaves its square out of the
 * quadratic.
 */
#include "engine/physics/ray_tests.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/physics/closest_points.h"

namespace tc::collision {

namespace {

RayShapeHit Inside(const glm::vec3& dir) {
    return {0.0f, -dir};
}

// Entry distance of a ray into a ball from outside, if it enters.
std::optional<float> EnterBall(const glm::vec3& origin, const glm::vec3& dir,
                               const glm::vec3& center, float radius) {
    const glm::vec3 m = origin - center;
    const float b = glm::dot(m, dir);
    const float c = glm::dot(m, m) - radius * radius;
    if (c > 0.0f && b > 0.0f)
        return std::nullopt;  // outside and pointing away
    // Roots of t*t + 2*b*t + c = 0. From (-5,0,0) along +x to a unit ball at the origin, b = -5
    // and c = 24, so disc = 1 and the nearer root is 4.
    const float disc = b * b - c;
    if (disc < 0.0f)
        return std::nullopt;
    return std::max(-b - std::sqrt(disc), 0.0f);
}

}  // namespace

std::optional<RayShapeHit> RayVsSphere(const glm::vec3& origin, const glm::vec3& dir,
                                       float maxDistance, const Sphere& s) {
    if (maxDistance < 0.0f)
        return std::nullopt;
    const glm::vec3 m = origin - s.center;
    if (glm::dot(m, m) <= s.radius * s.radius)
        return Inside(dir);
    const auto t = EnterBall(origin, dir, s.center, s.radius);
    if (!t || *t > maxDistance)
        return std::nullopt;
    const glm::vec3 n = origin + dir * *t - s.center;
    const float len = glm::length(n);
    // A ball of radius zero is hit at its very centre, which leaves no direction to normalise.
    return RayShapeHit{*t, len > 0.0f ? n / len : -dir};
}

std::optional<RayShapeHit> RayVsObb(const glm::vec3& origin, const glm::vec3& dir,
                                    float maxDistance, const Obb& b) {
    if (maxDistance < 0.0f)
        return std::nullopt;
    // Into the box's frame: the box becomes [-half, half].
    const glm::mat3 toLocal = glm::transpose(b.axes);
    const glm::vec3 o = toLocal * (origin - b.center);
    const glm::vec3 d = toLocal * dir;
    if (glm::all(glm::lessThanEqual(glm::abs(o), b.half)))
        return Inside(dir);

    // The ray is in the box only while it is between all three pairs of faces, so it enters at the
    // latest entry and leaves at the earliest exit. With half extents of 1, origin (-3,-2,0) and
    // direction (0.8,0.6,0), x gives 2.5 to 5 and y about 1.67 to 5: a hit at 2.5 on the -x face.
    float tEnter = -std::numeric_limits<float>::infinity();
    float tExit = std::numeric_limits<float>::infinity();
    int enterAxis = -1;
    float enterSign = 0.0f;
    for (int i = 0; i < 3; ++i) {
        // A ray parallel to these faces never crosses them, so it misses if it starts outside
        // them; otherwise this axis sets no limit, and the division by nearly zero is avoided.
        if (std::fabs(d[i]) < 1e-12f) {
            if (std::fabs(o[i]) > b.half[i])
                return std::nullopt;
            continue;
        }
        float t1 = (-b.half[i] - o[i]) / d[i];
        float t2 = (b.half[i] - o[i]) / d[i];
        // Entering through the face that looks against the ray.
        const float sign = d[i] > 0.0f ? -1.0f : 1.0f;
        if (t1 > t2)
            std::swap(t1, t2);
        if (t1 > tEnter) {
            tEnter = t1;
            enterAxis = i;
            enterSign = sign;
        }
        tExit = std::min(tExit, t2);
    }
    // The origin is known to be outside by now, so a negative entry means the box lies behind the
    // ray.
    if (enterAxis < 0 || tEnter > tExit || tExit < 0.0f || tEnter < 0.0f || tEnter > maxDistance) {
        return std::nullopt;
    }
    return RayShapeHit{tEnter, b.axes[enterAxis] * enterSign};
}

std::optional<RayShapeHit> RayVsCapsule(const glm::vec3& origin, const glm::vec3& dir,
                                        float maxDistance, const Capsule& c) {
    if (maxDistance < 0.0f)
        return std::nullopt;
    if (PointSegmentDistSq(origin, c.a, c.b) <= c.radius * c.radius)
        return Inside(dir);

    // The capsule is the union of two balls and a cylinder, and the origin is outside it, so the
    // smallest entry distance among the parts is the capsule's own.
    float best = std::numeric_limits<float>::infinity();
    // The two end balls.
    for (const glm::vec3& end : {c.a, c.b}) {
        if (auto t = EnterBall(origin, dir, end, c.radius))
            best = std::min(best, *t);
    }
    // The side of the cylinder between them, entered from outside.
    const glm::vec3 ab = c.b - c.a;
    const float len = glm::length(ab);
    // When both ends coincide there is no axis to normalise, and the end balls already cover the
    // whole shape.
    if (len > 1e-12f) {
        const glm::vec3 axis = ab / len;
        const glm::vec3 m = origin - c.a;
        // Removing the part along the axis leaves a flat ray against a circle. The shortened
        // direction is no longer of unit length, hence qa in the quadratic.
        const glm::vec3 dd = dir - axis * glm::dot(dir, axis);
        const glm::vec3 mm = m - axis * glm::dot(m, axis);
        const float qa = glm::dot(dd, dd);
        const float qb = glm::dot(mm, dd);
        const float qc = glm::dot(mm, mm) - c.radius * c.radius;
        const float disc = qb * qb - qa * qc;
        // A ray along the axis, or one starting within the endless cylinder, can enter only
        // through an end ball.
        if (qa > 1e-12f && qc > 0.0f && disc >= 0.0f) {
            const float t = (-qb - std::sqrt(disc)) / qa;
            // The quadratic knows no ends, so hits past either one are left to the balls.
            const float along = glm::dot(m + dir * t, axis);
            if (t >= 0.0f && along >= 0.0f && along <= len)
                best = std::min(best, t);
        }
    }
    if (std::isinf(best) || best > maxDistance)
        return std::nullopt;
    // Measuring from the nearest point of the segment gives the right normal on the side and on
    // both round ends alike.
    const glm::vec3 p = origin + dir * best;
    const glm::vec3 n = p - ClosestPointOnSegment(p, c.a, c.b);
    const float nl = glm::length(n);
    return RayShapeHit{best, nl > 0.0f ? n / nl : -dir};
}

std::optional<RayShapeHit> RayVsShape(const glm::vec3& origin, const glm::vec3& dir,
                                      float maxDistance, const Shape& shape) {
    struct Visitor {
        const glm::vec3& origin;
        const glm::vec3& dir;
        float maxDistance;
        std::optional<RayShapeHit> operator()(const Sphere& s) const {
            return RayVsSphere(origin, dir, maxDistance, s);
        }
        std::optional<RayShapeHit> operator()(const Obb& b) const {
            return RayVsObb(origin, dir, maxDistance, b);
        }
        std::optional<RayShapeHit> operator()(const Capsule& c) const {
            return RayVsCapsule(origin, dir, maxDistance, c);
        }
    };
    // The visitor needs an overload for each alternative of Shape, or this does not compile.
    return std::visit(Visitor{origin, dir, maxDistance}, shape);
}

}  // namespace tc::collision
