#pragma once
// The headless collision module: keeps the registered colliders, finds trigger contacts after
// each fixed step and answers ray casts. It is both the Physics service and a system of the
// frame loop; InstallPhysics(world) sets up both.
//
// A step, in order:
// 1. Colliders destroyed with Destroy(component) since the last step leave (they already count
//    as gone for ray casts and pending begin calls).
// 2. Every collider's world shape is taken where its transform stands now; its motion since the
//    previous step is measured at the shape's centre. A collider that joined since the last
//    step has no motion yet: it was placed (Instantiate, then positioned in Start), not moved.
// 3. Each pair with at least one trigger, on two different objects, is tested over the step's
//    motion (see sweep.h). A pair that touched during the step and was not in contact at the
//    end of the previous step begins a contact. A pair stays in contact while it overlaps at the
//    end of a step; a fast body that passed right through begins once and is out again.
// 4. The begin calls go out in collider creation order: pairs sorted by their first and then
//    their second collider, the first collider's object told first. Each call is made only
//    while both colliders still take part and the receiving component is enabled and active.

#include <cstdint>
#include <memory>
#include <span>
#include <utility>
#include <vector>

#include "engine/physics/collision_shapes.h"
#include "engine/world/engine_system.h"
#include "platform/physics.h"

namespace tc {

class PhysicsWorld final : public Physics, public EngineSystem {
  public:
    PhysicsWorld() = default;
    ~PhysicsWorld() override;
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    // --- Physics
    bool Raycast(const Ray& ray, RaycastHit& out, float maxDistance = kInfiniteDistance,
                 LayerMask layers = kDefaultRaycastLayers) override;
    std::span<const RaycastHit> RaycastAll(const Ray& ray, float maxDistance = kInfiniteDistance,
                                           LayerMask layers = kDefaultRaycastLayers) override;
    void RaycastAll(const Ray& ray, std::vector<RaycastHit>& out, float maxDistance,
                    LayerMask layers = kDefaultRaycastLayers) override;
    void AddCollider(Collider& collider) override;
    void RemoveCollider(Collider& collider) override;

    // --- EngineSystem
    void OnFixedStep(float /*fixedDt*/) override { Step(); }
    // An object's colliders leave with its components (OnComponentDestroyed), one at a time.
    void OnComponentDestroyed(Component& c) override;

    // Finds this step's contacts and sends their begin calls.
    void Step();

    // For tests and tools.
    std::size_t colliderCount() const { return entries_.size() - emptyEntries_; }
    bool InContact(const Collider& a, const Collider& b) const;

  private:
    struct Entry {
        Collider* collider = nullptr;
        std::uint64_t registration = 0;
        std::uint64_t order = 0;   // the component's creation index
        glm::vec3 previous{0.0f};  // shape centre at the end of the last step
        bool fresh = true;         // joined since the last step
        // Worked out at each step.
        collision::Shape shape;
        collision::Aabb sweptBounds;
        glm::vec3 motion{0.0f};
        // The world shape ray casts use, kept between casts and worked out again only when
        // the transform's world pose (its worldVersion) or the collider's fields changed.
        const Transform* castTransform = nullptr;
        std::uint64_t castVersion = 0;
        collision::ShapeFields castFields;
        collision::Shape castShape;
        collision::Sphere castBall;
    };
    // The entry's ray-cast shape, brought up to date.
    [[gnu::always_inline]] static void RefreshCastShape(Entry& e);
    [[gnu::noinline]] static void RebuildCastShape(Entry& e);
    // A contact between two registrations, the smaller id first.
    struct Pair {
        std::uint64_t low, high;
        auto operator<=>(const Pair&) const = default;
    };
    struct Begin {
        Ref<Collider> first, second;
        std::uint64_t firstRegistration, secondRegistration;
    };

    static bool EntryBefore(const Entry& x, const Entry& y) {
        return x.order != y.order ? x.order < y.order : x.registration < y.registration;
    }
    // Sweeps out the entries of removed colliders.
    void DropEmptyEntries();
    static Pair KeyOf(std::uint64_t a, std::uint64_t b) { return a < b ? Pair{a, b} : Pair{b, a}; }
    bool TakesPart(const Collider& c) const;
    bool StillTouching(const Begin& b) const;
    void Tell(const Begin& b, Collider& receiver, Collider& other);
    void DropPendingDestroys();
    template <class Pred>
    void RemoveWhere(Pred&& leaves);
    // Calls onHit(hit) for every hit; `reach()` bounds how far a collider may start to be worth
    // testing (the nearest cast narrows it to its best hit so far).
    template <class Reach, class Fn>
    void CastAgainstAll(const Ray& ray, float maxDistance, LayerMask layers, Reach&& reach,
                        Fn&& onHit);

    std::vector<Entry> entries_;    // in (creation order, registration) order
    std::size_t emptyEntries_ = 0;  // entries whose collider left (collider == nullptr)
    std::vector<Pair> contacts_;    // sorted
    std::vector<Pair> nextContacts_;
    std::vector<Begin> begins_;
    // The step's broad phase: entry indices by the low end of their swept bounds along the
    // sweep axis, and the pairs (lower index first) whose bounds overlap.
    std::vector<std::uint32_t> byLow_;
    std::vector<std::uint32_t> triggersByLow_;
    std::vector<std::pair<std::uint32_t, std::uint32_t>> candidates_;
    std::vector<RaycastHit> hits_;
    std::uint64_t nextRegistration_ = 1;

    // What a cast walks: the bounding ball of every collider that takes part, with its layer
    // bit and its entry. Kept while no scene edit (a pose, a collider field, a layer, a
    // destroy: see platform/watched.h) and no change of membership happened since it was made;
    // otherwise the next cast brings every entry's shape up to date first.
    struct CastBall {
        glm::vec3 center;
        float radius;
        LayerMask layerBit;
        std::uint32_t entry;
    };
    // Brings castBalls_ up to date when an edit or a change of membership may have moved it.
    void PrepareCasts();
    void RebuildCastList();
    std::vector<CastBall> castBalls_;
    std::uint64_t castEdits_ = 0;
    bool castListValid_ = false;
};

class EngineWorld;

// Makes a PhysicsWorld the world's Physics service and hooks it into the frame loop.
std::shared_ptr<PhysicsWorld> InstallPhysics(EngineWorld& world);

}  // namespace tc
