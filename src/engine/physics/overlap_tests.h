#pragma once
// Exact overlap of two shapes where they stand. Touching counts as overlapping.

#include "engine/physics/collision_shapes.h"

namespace tc::collision {

bool Overlap(const Sphere& a, const Sphere& b);
bool Overlap(const Sphere& a, const Obb& b);
bool Overlap(const Sphere& a, const Capsule& b);
bool Overlap(const Obb& a, const Obb& b);
bool Overlap(const Obb& a, const Capsule& b);
bool Overlap(const Capsule& a, const Capsule& b);

inline bool Overlap(const Obb& a, const Sphere& b) {
    return Overlap(b, a);
}
inline bool Overlap(const Capsule& a, const Sphere& b) {
    return Overlap(b, a);
}
inline bool Overlap(const Capsule& a, const Obb& b) {
    return Overlap(b, a);
}

bool Overlap(const Shape& a, const Shape& b);

// A point or a segment given in world space, taken into the box's frame.
glm::vec3 ToBoxFrame(const Obb& box, const glm::vec3& worldPoint);

}  // namespace tc::collision
