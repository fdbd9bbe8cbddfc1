#pragma once
// Colliders, trigger contacts and ray casts.
//
// What the collision module reports, and when:
// - Colliders are spheres, oriented boxes and capsules placed by their object's transform. A
//   collider takes part while it is enabled and its object is active; disabling it, deactivating
//   its object or destroying it (Destroy(collider) included, though the component itself goes at
//   the end of the frame) removes it at once and ends every contact it had. An object destroyed
//   with Destroy(object) keeps its colliders, like the rest of it, until the end of the frame.
// - A trigger contact begins when a trigger collider starts to overlap another collider (trigger
//   or not) on another object. Both sides are told once: OnTriggerEnter(other) runs on every
//   enabled component of each of the two objects. The pair must separate before it can begin
//   again. Contacts are found after the FixedUpdate calls of each fixed step, and the begin calls
//   of a step go out in collider creation order (lower of the pair first, its object first).
// - Movers are swept: a collider's shape is moved along the straight line from where it stood at
//   the previous step to where it stands now (keeping its current orientation and size), so a
//   fast spear cannot pass through a thin fish or volume between two steps. A teleport is swept
//   the same way, so it touches what lies on the line between the two places. A collider that
//   joined since the last step is not swept on its first step: it was placed, not moved.
// - A contact that ends while its begin calls are going out (one side removed or disabled by an
//   earlier call) tells no one further.
// - Ray casts see every registered collider, triggers included, on the layers of the mask (by
//   default every layer but IgnoreRaycast). A ray that starts inside a shape hits it at distance
//   0, at the ray's origin, with the normal facing back along the ray.

#include <cstdint>
#include <limits>
#include <span>
#include <vector>

#include <glm/glm.hpp>

#include "platform/ray.h"
#include "platform/reflect.h"
#include "platform/scene.h"

namespace tc {

class Physics;

// One bit per Layer value.
using LayerMask = std::uint32_t;
constexpr LayerMask LayerBit(Layer layer) {
    const int index = static_cast<int>(layer);
    return index >= 0 && index < 32 ? LayerMask{1} << index : LayerMask{0};
}
constexpr LayerMask kAllLayers = ~LayerMask{0};
constexpr LayerMask kDefaultRaycastLayers = kAllLayers & ~LayerBit(Layer::IgnoreRaycast);

class Collider : public Component {
  public:
    enum class Kind { Sphere, Box, Capsule };

    explicit Collider(Kind kind) : kind_(kind) {}
    ~Collider() override;

    // Designer fields shared by every shape.
    bool isTrigger = false;
    Watched<glm::vec3> center{glm::vec3(0.0f)};  // offset of the shape in the object's local frame

    Kind kind() const { return kind_; }
    Layer layer() const { return gameObject().layer; }

    // Taking part in collision follows the component's enabled state and its object's activity.
    void OnEnable() override;
    void OnDisable() override;

    // Engine state: the physics world this collider is registered with (null when it is not),
    // and the id of that registration (a new one at every enable).
    Physics* registeredIn = nullptr;
    std::uint64_t registration = 0;

  private:
    Kind kind_;
};

// A ball of `radius` around `center`; the radius grows with the largest absolute scale component.
class SphereCollider final : public Collider {
  public:
    TC_COMPONENT(SphereCollider)
    SphereCollider() : Collider(Kind::Sphere) {}

    Watched<float> radius = 0.5f;

    static void Reflect(Reflector& r) {
        r.Field("isTrigger", &SphereCollider::isTrigger);
        r.Field("center", &SphereCollider::center);
        r.Field("radius", &SphereCollider::radius);
    }
};

// A box of `size` around `center`, turned with the transform and scaled per axis.
class BoxCollider final : public Collider {
  public:
    TC_COMPONENT(BoxCollider)
    BoxCollider() : Collider(Kind::Box) {}

    Watched<glm::vec3> size{glm::vec3(1.0f)};

    static void Reflect(Reflector& r) {
        r.Field("isTrigger", &BoxCollider::isTrigger);
        r.Field("center", &BoxCollider::center);
        r.Field("size", &BoxCollider::size);
    }
};

// A capsule along local axis `direction` (0 = x, 1 = y, 2 = z). `height` is the whole length,
// caps included; a height below twice the radius gives a ball. The radius scales with the larger
// absolute scale of the two other axes, the height with the scale along `direction`.
class CapsuleCollider final : public Collider {
  public:
    TC_COMPONENT(CapsuleCollider)
    CapsuleCollider() : Collider(Kind::Capsule) {}

    Watched<float> radius = 0.5f;
    Watched<float> height = 2.0f;
    Watched<int> direction = 1;

    static void Reflect(Reflector& r) {
        r.Field("isTrigger", &CapsuleCollider::isTrigger);
        r.Field("center", &CapsuleCollider::center);
        r.Field("radius", &CapsuleCollider::radius);
        r.Field("height", &CapsuleCollider::height);
        r.Field("direction", &CapsuleCollider::direction);
    }
};

// One hit of a ray cast. The pointers stay valid until the next physics step, as long as the hit
// collider is not destroyed at once in the meantime; keep a Ref for longer.
// An empty hit (a miss) has null pointers, a zero point, a zero normal and distance 0.
struct RaycastHit {
    Collider* collider = nullptr;
    Transform* transform = nullptr;
    glm::vec3 point{0.0f};
    glm::vec3 normal{0.0f};
    float distance = 0.0f;
};

constexpr float kInfiniteDistance = std::numeric_limits<float>::infinity();

class Physics {
  public:
    virtual ~Physics() = default;

    // The nearest hit within `maxDistance` (inclusive). On a miss returns false and resets `out`
    // to an empty hit. Equal distances go to the collider created first.
    virtual bool Raycast(const Ray& ray, RaycastHit& out, float maxDistance = kInfiniteDistance,
                         LayerMask layers = kDefaultRaycastLayers) = 0;

    // Every hit within `maxDistance`, nearest first (equal distances in creation order). The span
    // points into storage reused by the next RaycastAll call and cleared by the next physics step;
    // copy it out if you cast again while walking it.
    virtual std::span<const RaycastHit> RaycastAll(const Ray& ray,
                                                   float maxDistance = kInfiniteDistance,
                                                   LayerMask layers = kDefaultRaycastLayers) = 0;
    // The same hits appended to the caller's vector (cleared first), for callers that keep them.
    virtual void RaycastAll(const Ray& ray, std::vector<RaycastHit>& out, float maxDistance,
                            LayerMask layers = kDefaultRaycastLayers) = 0;

    // Engine use: a collider joins when it is enabled on an active object and leaves when it is
    // disabled, its object is deactivated or it is destroyed. Leaving ends its contacts at once.
    virtual void AddCollider(Collider& collider) = 0;
    virtual void RemoveCollider(Collider& collider) = 0;
};

}  // namespace tc
