// Colliders: joining and leaving the physics world, and their world-space shapes.

#include "engine/collision_shapes.h"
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
    const glm::mat4 m = collider.transform().localToWorldMatrix();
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

}  // namespace tc::collision
