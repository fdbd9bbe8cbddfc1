#pragma once
// World-space collision shapes and how a collider's designer fields become one.
//
// A shape is derived from the object's local-to-world matrix: the matrix's columns give the
// object's axes and their lengths its scale (a sheared hierarchy is squared up to the nearest
// orthonormal frame). Negative sizes and scales count by their absolute value.

#include <variant>

#include <glm/glm.hpp>

namespace tc {
class Collider;
}

namespace tc::collision {

struct Sphere {
    glm::vec3 center{0.0f};
    float radius = 0.0f;
};

// The segment a-b inflated by `radius`.
struct Capsule {
    glm::vec3 a{0.0f};
    glm::vec3 b{0.0f};
    float radius = 0.0f;
};

// A box around `center`; the columns of `axes` are its unit axes, `half` its half extents.
struct Obb {
    glm::vec3 center{0.0f};
    glm::mat3 axes{1.0f};
    glm::vec3 half{0.0f};
};

using Shape = std::variant<Sphere, Obb, Capsule>;

struct Aabb {
    glm::vec3 min{0.0f};
    glm::vec3 max{0.0f};

    bool Overlaps(const Aabb& o) const {
        return glm::all(glm::lessThanEqual(min, o.max)) && glm::all(glm::lessThanEqual(o.min, max));
    }
    Aabb Union(const Aabb& o) const { return {glm::min(min, o.min), glm::max(max, o.max)}; }
    Aabb Moved(const glm::vec3& by) const { return {min + by, max + by}; }
};

// Local description of a collider, in the frame of its object.
struct LocalSphere {
    glm::vec3 center{0.0f};
    float radius = 0.5f;
};
struct LocalBox {
    glm::vec3 center{0.0f};
    glm::vec3 size{1.0f};
};
struct LocalCapsule {
    glm::vec3 center{0.0f};
    float radius = 0.5f;
    float height = 2.0f;
    int direction = 1;  // 0 = x, 1 = y, 2 = z; anything else counts as y
};

Sphere ToWorld(const LocalSphere& s, const glm::mat4& localToWorld);
Obb ToWorld(const LocalBox& b, const glm::mat4& localToWorld);
Capsule ToWorld(const LocalCapsule& c, const glm::mat4& localToWorld);

// The collider's shape where its transform stands now, or for a given local-to-world matrix
// (defined with the colliders).
Shape WorldShape(const Collider& collider);
Shape WorldShape(const Collider& collider, const glm::mat4& localToWorld);
// A ball that holds the collider's world shape: cheap to get, for early rejection.
Sphere BoundingBall(const Collider& collider, const glm::mat4& localToWorld);

// The designer fields a collider's shape is made from, to tell whether a shape worked out
// earlier still holds. Compared bit for bit.
struct ShapeFields {
    int kind = -1;
    glm::vec3 center{0.0f};
    glm::vec3 size{0.0f};  // box
    float radius = 0.0f;   // sphere, capsule
    float height = 0.0f;   // capsule
    int direction = 0;     // capsule
    bool operator==(const ShapeFields& o) const;
};
ShapeFields FieldsOf(const Collider& collider);

// A point that moves with the shape; sweeps measure a shape's motion by it.
glm::vec3 ReferencePoint(const Shape& shape);
Aabb Bounds(const Shape& shape);

}  // namespace tc::collision
