/*
 * Converts collider shapes from local space to world-space spheres, oriented boxes and capsules,
 * and derives a centre and an axis-aligned box from the results. The ToWorld overloads place the
 * centre with the full matrix but take directions and sizes from Decompose, so shear can move a
 * shape without skewing it. ReferencePoint and Bounds dispatch on the Shape variant.
 */
#include "engine/physics/collision_shapes.h"

#include <cmath>

namespace tc::collision {

namespace {

struct Frame {
    glm::vec3 origin;
    glm::mat3 axes;   // orthonormal columns
    glm::vec3 scale;  // length of each matrix column
};

// Splits a local-to-world matrix into an origin, an orthonormal frame and per-axis scale.
Frame Decompose(const glm::mat4& m) {
    Frame f;
    f.origin = glm::vec3(m[3]);
    glm::vec3 c[3] = {glm::vec3(m[0]), glm::vec3(m[1]), glm::vec3(m[2])};
    // A length is never negative, so mirroring stays in the axis: a first column of (-2, 0, 0)
    // gives scale 2 and axis (-1, 0, 0).
    for (int i = 0; i < 3; ++i)
        f.scale[i] = glm::length(c[i]);

    // Gram-Schmidt, falling back to the world axes for a collapsed (zero-scale) column.
    const glm::vec3 world[3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    glm::vec3 u[3];
    for (int i = 0; i < 3; ++i) {
        glm::vec3 v = f.scale[i] > 1e-12f ? c[i] : world[i];
        for (int j = 0; j < i; ++j)
            v -= glm::dot(v, u[j]) * u[j];
        float len = glm::length(v);
        if (len < 1e-6f) {
            // Still degenerate: take any unit vector orthogonal to the earlier ones.
            v = i == 1 ? glm::cross(u[0], world[2]) : glm::cross(u[0], u[1]);
            // For the second axis, the first cross product is also zero when u[0] lies along world
            // z; u[0] cannot then be parallel to world y too.
            if (glm::length(v) < 1e-6f)
                v = glm::cross(u[0], world[1]);
            len = glm::length(v);
        }
        u[i] = v / len;
    }
    f.axes = glm::mat3(u[0], u[1], u[2]);
    return f;
}

float MaxComponent(const glm::vec3& v) {
    return std::fmax(v.x, std::fmax(v.y, v.z));
}

}  // namespace

// Uneven scale still yields a sphere, sized by the largest factor: radius 0.5 under scale (1, 3,
// 2) becomes 1.5.
Sphere ToWorld(const LocalSphere& s, const glm::mat4& localToWorld) {
    const Frame f = Decompose(localToWorld);
    return {glm::vec3(localToWorld * glm::vec4(s.center, 1.0f)),
            std::fabs(s.radius) * MaxComponent(f.scale)};
}

Obb ToWorld(const LocalBox& b, const glm::mat4& localToWorld) {
    const Frame f = Decompose(localToWorld);
    return {glm::vec3(localToWorld * glm::vec4(b.center, 1.0f)), f.axes,
            0.5f * glm::abs(b.size) * f.scale};
}

Capsule ToWorld(const LocalCapsule& c, const glm::mat4& localToWorld) {
    const Frame f = Decompose(localToWorld);
    const int d = c.direction >= 0 && c.direction <= 2 ? c.direction : 1;
    const int o1 = (d + 1) % 3, o2 = (d + 2) % 3;
    const float radius = std::fabs(c.radius) * std::fmax(f.scale[o1], f.scale[o2]);
    // The height includes both caps: height 4 and radius 0.5 under scale 2 give radius 1 and a
    // half segment of 4 - 1 = 3. A height below the diameter clamps to 0, so both ends meet and
    // the capsule is a ball.
    const float halfSegment = std::fmax(0.5f * std::fabs(c.height) * f.scale[d] - radius, 0.0f);
    const glm::vec3 mid = glm::vec3(localToWorld * glm::vec4(c.center, 1.0f));
    const glm::vec3 axis = f.axes[d];
    return {mid - axis * halfSegment, mid + axis * halfSegment, radius};
}

glm::vec3 ReferencePoint(const Shape& shape) {
    struct Visitor {
        glm::vec3 operator()(const Sphere& s) const { return s.center; }
        glm::vec3 operator()(const Obb& b) const { return b.center; }
        glm::vec3 operator()(const Capsule& c) const { return 0.5f * (c.a + c.b); }
    };
    return std::visit(Visitor{}, shape);
}

Aabb Bounds(const Shape& shape) {
    struct Visitor {
        Aabb operator()(const Sphere& s) const {
            return {s.center - glm::vec3(s.radius), s.center + glm::vec3(s.radius)};
        }
        Aabb operator()(const Obb& b) const {
            // Extent along each world axis: |axes| times the half extents.
            glm::mat3 absAxes;
            for (int i = 0; i < 3; ++i)
                absAxes[i] = glm::abs(b.axes[i]);
            // A box with half extents of 1, turned 45 degrees about z, reaches about 0.707 + 0.707
            // = 1.414 along x and y.
            const glm::vec3 e = absAxes * b.half;
            return {b.center - e, b.center + e};
        }
        Aabb operator()(const Capsule& c) const {
            return {glm::min(c.a, c.b) - glm::vec3(c.radius),
                    glm::max(c.a, c.b) + glm::vec3(c.radius)};
        }
    };
    return std::visit(Visitor{}, shape);
}

}  // namespace tc::collision
