/*
 * Decides whether two world-space shapes intersect. Pairs with a sphere or capsule compare a
 * squared distance with a squared radius or sum of radii, so no root is taken; a box partner first
 * has the round shape's centre or segment moved into its frame. Two boxes are tested by separating
 * axes, and the variant overload picks the function for the pair held.
 */
#include "engine/physics/overlap_tests.h"

#include <cmath>

#include "engine/physics/closest_points.h"

namespace tc::collision {

namespace {

float Square(float x) {
    return x * x;
}

}  // namespace

// The transpose undoes the rotation only because the axes are orthonormal. With the centre at
// (5,0,0) and the first axis (0,1,0), the point (5,2,0) becomes (2,0,0).
glm::vec3 ToBoxFrame(const Obb& box, const glm::vec3& worldPoint) {
    return glm::transpose(box.axes) * (worldPoint - box.center);
}

bool Overlap(const Sphere& a, const Sphere& b) {
    const glm::vec3 d = a.center - b.center;
    return glm::dot(d, d) <= Square(a.radius + b.radius);
}

bool Overlap(const Sphere& a, const Obb& b) {
    return PointBoxDistSq(ToBoxFrame(b, a.center), b.half) <= Square(a.radius);
}

bool Overlap(const Sphere& a, const Capsule& b) {
    return PointSegmentDistSq(a.center, b.a, b.b) <= Square(a.radius + b.radius);
}

bool Overlap(const Obb& a, const Obb& b) {
    // Separating axes: three face normals of each box and the nine edge-edge cross products,
    // worked in a's frame.
    glm::mat3 r, absR;
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j) {
            r[j][i] = glm::dot(a.axes[i], b.axes[j]);  // r[j][i]: row i, column j
            // The epsilon keeps near-parallel edges from producing a bogus separating axis.
            absR[j][i] = std::fabs(r[j][i]) + 1e-6f;
        }
    }
    const glm::vec3 t = glm::transpose(a.axes) * (b.center - a.center);
    const glm::vec3& ea = a.half;
    const glm::vec3& eb = b.half;
    auto R = [&](int i, int j) { return r[j][i]; };
    auto AR = [&](int i, int j) { return absR[j][i]; };

    // Here rb is b's reach along a's axis i. For unit half extents and b turned 45 degrees about
    // z, rb on x is about 1.414, so the boxes part beyond t.x = 2.414.
    for (int i = 0; i < 3; ++i) {
        const float rb = eb[0] * AR(i, 0) + eb[1] * AR(i, 1) + eb[2] * AR(i, 2);
        if (std::fabs(t[i]) > ea[i] + rb)
            return false;
    }
    for (int j = 0; j < 3; ++j) {
        const float ra = ea[0] * AR(0, j) + ea[1] * AR(1, j) + ea[2] * AR(2, j);
        const float tj = t[0] * R(0, j) + t[1] * R(1, j) + t[2] * R(2, j);
        if (std::fabs(tj) > ra + eb[j])
            return false;
    }
    // A box has no reach along the cross product from its own crossed axis, so only its other two
    // extents count.
    for (int i = 0; i < 3; ++i) {
        const int i1 = (i + 1) % 3, i2 = (i + 2) % 3;
        for (int j = 0; j < 3; ++j) {
            const int j1 = (j + 1) % 3, j2 = (j + 2) % 3;
            const float ra = ea[i1] * AR(i2, j) + ea[i2] * AR(i1, j);
            const float rb = eb[j1] * AR(i, j2) + eb[j2] * AR(i, j1);
            const float tl = t[i2] * R(i1, j) - t[i1] * R(i2, j);
            if (std::fabs(tl) > ra + rb)
                return false;
        }
    }
    return true;
}

bool Overlap(const Obb& a, const Capsule& b) {
    return SegmentBoxDistSq(ToBoxFrame(a, b.a), ToBoxFrame(a, b.b), a.half) <= Square(b.radius);
}

bool Overlap(const Capsule& a, const Capsule& b) {
    return SegmentSegmentDistSq(a.a, a.b, b.a, b.b) <= Square(a.radius + b.radius);
}

bool Overlap(const Shape& a, const Shape& b) {
    return std::visit([](const auto& x, const auto& y) { return Overlap(x, y); }, a, b);
}

}  // namespace tc::collision
