// Implements the colliders of platform/physics.h: joining and leaving the physics world, and
// their world-space shapes.

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/physics/collision_shapes.h"
#include "platform/physics.h"

namespace tc {

Collider::~Collider() {
    // Normally gone already (OnDisable, or the world's destroy hook); this covers a collider
    // freed some other way, so the physics world never keeps a dangling pointer.
    if (registeredIn)
        registeredIn->RemoveCollider(*this);
}

void Collider::OnEnable() {
    world().physics().AddCollider(*this);
}

void Collider::OnDisable() {
    if (registeredIn)
        registeredIn->RemoveCollider(*this);
}

TC_REGISTER_COMPONENT(SphereCollider);
TC_REGISTER_COMPONENT(BoxCollider);
TC_REGISTER_COMPONENT(CapsuleCollider);

}  // namespace tc

namespace tc::collision {

Shape WorldShape(const Collider& collider) {
    return WorldShape(collider, collider.transform().localToWorldMatrix());
}

Shape WorldShape(const Collider& collider, const glm::mat4& m) {
    switch (collider.kind()) {
        case Collider::Kind::Sphere: {
            const auto& s = static_cast<const SphereCollider&>(collider);
            return ToWorld(LocalSphere{s.center, s.radius}, m);
        }
        case Collider::Kind::Box: {
            const auto& b = static_cast<const BoxCollider&>(collider);
            return ToWorld(LocalBox{b.center, b.size}, m);
        }
        case Collider::Kind::Capsule: {
            const auto& c = static_cast<const CapsuleCollider&>(collider);
            return ToWorld(LocalCapsule{c.center, c.radius, c.height, c.direction}, m);
        }
    }
    return Sphere{};
}

Sphere BoundingBall(const Collider& collider, const glm::mat4& m) {
    // Radius in the object's frame, then grown by the longest axis of the matrix: no world
    // shape reaches further from its centre than that.
    float local = 0.0f;
    switch (collider.kind()) {
        case Collider::Kind::Sphere:
            local = std::fabs(static_cast<const SphereCollider&>(collider).radius);
            break;
        case Collider::Kind::Box:
            local = 0.5f * glm::length(static_cast<const BoxCollider&>(collider).size.get());
            break;
        case Collider::Kind::Capsule: {
            const auto& c = static_cast<const CapsuleCollider&>(collider);
            local = std::max(0.5f * std::fabs(c.height), std::fabs(c.radius));
            break;
        }
    }
    const float longest2 = std::max({glm::dot(glm::vec3(m[0]), glm::vec3(m[0])),
                                     glm::dot(glm::vec3(m[1]), glm::vec3(m[1])),
                                     glm::dot(glm::vec3(m[2]), glm::vec3(m[2]))});
    return {glm::vec3(m * glm::vec4(collider.center.get(), 1.0f)), local * std::sqrt(longest2)};
}

ShapeFields FieldsOf(const Collider& collider) {
    ShapeFields f;
    f.kind = static_cast<int>(collider.kind());
    f.center = collider.center;
    switch (collider.kind()) {
        case Collider::Kind::Sphere:
            f.radius = static_cast<const SphereCollider&>(collider).radius;
            break;
        case Collider::Kind::Box:
            f.size = static_cast<const BoxCollider&>(collider).size;
            break;
        case Collider::Kind::Capsule: {
            const auto& c = static_cast<const CapsuleCollider&>(collider);
            f.radius = c.radius;
            f.height = c.height;
            f.direction = c.direction;
            break;
        }
    }
    return f;
}

bool ShapeFields::operator==(const ShapeFields& o) const {
    auto same = [](const auto& a, const auto& b) { return std::memcmp(&a, &b, sizeof(a)) == 0; };
    return kind == o.kind && direction == o.direction && same(center, o.center) &&
           same(size, o.size) && same(radius, o.radius) && same(height, o.height);
}

}  // namespace tc::collision
