#include "engine/physics/physics_world.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

#include "engine/physics/overlap_tests.h"
#include "engine/physics/ray_tests.h"
#include "engine/physics/sweep.h"
#include "engine/world/engine_state.h"
#include "engine/world/engine_world.h"
#include "platform/assert.h"

namespace tc {

PhysicsWorld::~PhysicsWorld() {
    for (Entry& e : entries_) {
        if (!e.collider)
            continue;
        e.collider->registeredIn = nullptr;
        e.collider->registration = 0;
    }
}

// --- membership

void PhysicsWorld::AddCollider(Collider& collider) {
    if (collider.registeredIn == this)
        return;
    TC_ASSERT(!collider.registeredIn,
              "a collider can belong to one physics world only: remove it from the other first");
    collider.registeredIn = this;
    collider.registration = nextRegistration_++;
    Entry e;
    e.collider = &collider;
    e.registration = collider.registration;
    e.order = EngineState::Of(collider).creationIndex;
    entries_.insert(std::upper_bound(entries_.begin(), entries_.end(), e, EntryBefore), e);
    castListValid_ = false;
}

void PhysicsWorld::RemoveCollider(Collider& collider) {
    if (collider.registeredIn != this)
        return;
    // The entry is found by its sort key and left behind empty; the next step (or a list more
    // than half empty) sweeps the empties out, so emptying a room is linear in its colliders.
    // Contacts naming it stay until the next step rebuilds them: registrations are never
    // reused, and a contact counts only while both its colliders take part.
    Entry key;
    key.registration = collider.registration;
    key.order = EngineState::Of(collider).creationIndex;
    const auto at = std::lower_bound(entries_.begin(), entries_.end(), key, EntryBefore);
    if (at != entries_.end() && at->collider == &collider) {
        at->collider = nullptr;
        ++emptyEntries_;
    } else {
        std::erase_if(entries_, [&](const Entry& e) { return e.collider == &collider; });
    }
    collider.registeredIn = nullptr;
    collider.registration = 0;
    castListValid_ = false;
    if (emptyEntries_ * 2 > entries_.size())
        DropEmptyEntries();
}

void PhysicsWorld::DropEmptyEntries() {
    if (emptyEntries_ == 0)
        return;
    std::erase_if(entries_, [](const Entry& e) { return e.collider == nullptr; });
    emptyEntries_ = 0;
    castListValid_ = false;
}

void PhysicsWorld::OnComponentDestroyed(Component& c) {
    if (auto* collider = dynamic_cast<Collider*>(&c))
        RemoveCollider(*collider);
}

template <class Pred>
void PhysicsWorld::RemoveWhere(Pred&& leaves) {
    std::vector<Collider*> leaving;
    for (const Entry& e : entries_)
        if (e.collider && leaves(*e.collider))
            leaving.push_back(e.collider);
    for (Collider* c : leaving)
        RemoveCollider(*c);
}

bool PhysicsWorld::TakesPart(const Collider& c) const {
    return c.registeredIn == this && c.IsAlive() && !EngineState::Of(c).pendingDestroy;
}

void PhysicsWorld::DropPendingDestroys() {
    RemoveWhere([&](const Collider& c) { return !TakesPart(c); });
    DropEmptyEntries();
}

bool PhysicsWorld::InContact(const Collider& a, const Collider& b) const {
    if (!TakesPart(a) || !TakesPart(b))
        return false;
    return std::binary_search(contacts_.begin(), contacts_.end(),
                              KeyOf(a.registration, b.registration));
}

// --- contacts

void PhysicsWorld::Step() {
    hits_.clear();
    DropPendingDestroys();

    for (Entry& e : entries_) {
        e.shape = collision::WorldShape(*e.collider);
        const glm::vec3 now = collision::ReferencePoint(e.shape);
        // A collider's first step after joining measures no motion: it was placed, not moved.
        e.motion = e.fresh ? glm::vec3(0.0f) : now - e.previous;
        e.fresh = false;
        e.previous = now;
        const collision::Aabb end = collision::Bounds(e.shape);
        e.sweptBounds = end.Union(end.Moved(-e.motion));
    }

    // Broad phase. Only pairs with a trigger in them can touch, and only when their swept
    // bounds overlap along every axis. The entries are ordered by the low end of their bounds
    // along the axis they are most spread out on (the triggers again on their own, in the same
    // order); an entry meets the triggers that start after it and before its end, and a trigger
    // also meets the other entries in that span. The pairs found are then visited in entry
    // order, the order a walk over every pair takes, so the begins come in the same order.
    const std::size_t n = entries_.size();
    glm::vec3 lowest(std::numeric_limits<float>::infinity());
    glm::vec3 highest(-std::numeric_limits<float>::infinity());
    for (const Entry& e : entries_) {
        lowest = glm::min(lowest, e.sweptBounds.min);
        highest = glm::max(highest, e.sweptBounds.min);
    }
    const glm::vec3 spread = highest - lowest;
    const int axis =
        spread.x >= spread.y ? (spread.x >= spread.z ? 0 : 2) : (spread.y >= spread.z ? 1 : 2);
    auto low = [&](std::uint32_t i) {
        const float v = entries_[i].sweptBounds.min[axis];
        // A shape gone NaN overlaps nothing; it sorts last instead of breaking the sort.
        return std::isnan(v) ? std::numeric_limits<float>::infinity() : v;
    };
    auto before = [&](std::uint32_t a, std::uint32_t b) {
        const float la = low(a), lb = low(b);
        return la < lb || (la == lb && a < b);
    };
    byLow_.resize(n);
    for (std::size_t i = 0; i < n; ++i)
        byLow_[i] = static_cast<std::uint32_t>(i);
    std::sort(byLow_.begin(), byLow_.end(), before);
    triggersByLow_.clear();
    for (std::uint32_t i : byLow_)
        if (entries_[i].collider->isTrigger)
            triggersByLow_.push_back(i);

    candidates_.clear();
    auto meet = [&](std::uint32_t i, std::uint32_t j) {
        if (entries_[i].sweptBounds.Overlaps(entries_[j].sweptBounds))
            candidates_.push_back(i < j ? std::pair{i, j} : std::pair{j, i});
    };
    for (std::size_t s = 0; s < n; ++s) {
        const std::uint32_t i = byLow_[s];
        const float high = entries_[i].sweptBounds.max[axis];
        // The triggers after this entry that start before its end.
        for (auto t = std::upper_bound(triggersByLow_.begin(), triggersByLow_.end(), i, before);
             t != triggersByLow_.end() && low(*t) <= high; ++t)
            meet(i, *t);
        // A trigger also meets the other entries after it that start before its end.
        if (entries_[i].collider->isTrigger)
            for (std::size_t t = s + 1; t < n && low(byLow_[t]) <= high; ++t)
                if (!entries_[byLow_[t]].collider->isTrigger)
                    meet(i, byLow_[t]);
    }
    std::sort(candidates_.begin(), candidates_.end());

    nextContacts_.clear();
    begins_.clear();
    for (const auto& [i, j] : candidates_) {
        const Entry& a = entries_[i];
        const Entry& b = entries_[j];
        if (&a.collider->gameObject() == &b.collider->gameObject())
            continue;
        if (!collision::SweptOverlap(a.shape, b.shape, b.motion - a.motion))
            continue;
        const Pair key = KeyOf(a.registration, b.registration);
        if (!std::binary_search(contacts_.begin(), contacts_.end(), key))
            begins_.push_back({a.collider, b.collider, a.registration, b.registration});
        if (collision::Overlap(a.shape, b.shape))
            nextContacts_.push_back(key);
    }
    std::sort(nextContacts_.begin(), nextContacts_.end());
    contacts_.swap(nextContacts_);

    // Calls may add, remove or move colliders; the list of begins is fixed before they start.
    for (const Begin& b : begins_) {
        if (!StillTouching(b))
            continue;
        Tell(b, *b.first, *b.second);
        if (!StillTouching(b))
            continue;
        Tell(b, *b.second, *b.first);
    }
    begins_.clear();
}

bool PhysicsWorld::StillTouching(const Begin& b) const {
    const Collider* first = b.first.Get();
    const Collider* second = b.second.Get();
    return first && second && TakesPart(*first) && TakesPart(*second) &&
           first->registration == b.firstRegistration &&
           second->registration == b.secondRegistration;
}

void PhysicsWorld::Tell(const Begin& b, Collider& receiver, Collider& other) {
    // Taken before the calls: a call may add or destroy components of the object.
    std::vector<Ref<Component>> receivers;
    receivers.reserve(receiver.gameObject().components().size());
    for (const auto& c : receiver.gameObject().components())
        receivers.emplace_back(c.get());
    for (const Ref<Component>& ref : receivers) {
        if (!StillTouching(b))
            return;
        Component* c = ref.Get();
        if (c && !EngineState::Of(*c).pendingDestroy && c->isActiveAndEnabled())
            c->OnTriggerEnter(other);
    }
}

// --- ray casts

namespace {

// The collider's fields are still the ones `f` was taken from (bit for bit).
bool SameFields(const collision::ShapeFields& f, const Collider& c) {
    auto same = [](const auto& a, const auto& b) {
        return std::memcmp(&a, &detail::Unwatch(b), sizeof(a)) == 0;
    };
    if (f.kind != static_cast<int>(c.kind()) || !same(f.center, c.center))
        return false;
    switch (c.kind()) {
        case Collider::Kind::Sphere:
            return same(f.radius, static_cast<const SphereCollider&>(c).radius);
        case Collider::Kind::Box:
            return same(f.size, static_cast<const BoxCollider&>(c).size);
        case Collider::Kind::Capsule: {
            const auto& k = static_cast<const CapsuleCollider&>(c);
            return same(f.radius, k.radius) && same(f.height, k.height) &&
                   f.direction == k.direction;
        }
    }
    return false;
}

// The quick check runs for every collider of every cast; the rework is out of line.
inline bool CastShapeCurrent(const Collider& c, const Transform& t, const Transform* castTransform,
                             std::uint64_t castVersion, const collision::ShapeFields& fields) {
    return castTransform == &t && t.WorldStillAt(castVersion) && SameFields(fields, c);
}

}  // namespace

inline void PhysicsWorld::RefreshCastShape(Entry& e) {
    const Collider& c = *e.collider;
    const Transform& t = c.transform();
    if (!CastShapeCurrent(c, t, e.castTransform, e.castVersion, e.castFields))
        RebuildCastShape(e);
}

void PhysicsWorld::RebuildCastShape(Entry& e) {
    const Collider& c = *e.collider;
    const Transform& t = c.transform();
    const glm::mat4& m = t.WorldMatrix();
    const std::uint64_t version = t.worldVersion();
    const collision::ShapeFields fields = collision::FieldsOf(c);
    e.castShape = collision::WorldShape(c, m);
    e.castBall = collision::BoundingBall(c, m);
    e.castTransform = &t;
    e.castVersion = version;
    e.castFields = fields;
}

void PhysicsWorld::PrepareCasts() {
    if (castListValid_ && castEdits_ == detail::sceneEdits)
        return;
    RebuildCastList();
}

void PhysicsWorld::RebuildCastList() {
    castBalls_.clear();
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        Entry& e = entries_[i];
        if (!e.collider || !TakesPart(*e.collider))
            continue;
        RefreshCastShape(e);
        castBalls_.push_back({e.castBall.center, e.castBall.radius, LayerBit(e.collider->layer()),
                              static_cast<std::uint32_t>(i)});
    }
    // Working the shapes out writes no field, so the count read now is the one they match.
    castEdits_ = detail::sceneEdits;
    castListValid_ = true;
}

template <class Reach, class Fn>
void PhysicsWorld::CastAgainstAll(const Ray& ray, float maxDistance, LayerMask layers,
                                  Reach&& reach, Fn&& onHit) {
    const float len = glm::length(ray.direction);
    if (!(len > 0.0f) || !std::isfinite(len) || !(maxDistance >= 0.0f))
        return;
    const glm::vec3 dir = ray.direction / len;
    PrepareCasts();
    // No game code runs during a cast (onHit only collects), so the list holds throughout.
    for (const CastBall& b : castBalls_) {
        if (!(layers & b.layerBit))
            continue;
        if (!collision::RayMayHitBall(ray.origin, dir, reach(), {b.center, b.radius}))
            continue;
        Entry& e = entries_[b.entry];
        if (auto hit = collision::RayVsShape(ray.origin, dir, maxDistance, e.castShape)) {
            Collider& c = *e.collider;
            onHit(RaycastHit{&c, &c.transform(), ray.origin + dir * hit->distance, hit->normal,
                             hit->distance});
        }
    }
}

bool PhysicsWorld::Raycast(const Ray& ray, RaycastHit& out, float maxDistance, LayerMask layers) {
    out = RaycastHit{};
    bool found = false;
    // A collider whose bounding ball starts beyond the best hit so far cannot beat it; the
    // margin keeps the rounding of the ball test from dropping an equal or nearer hit.
    auto reach = [&] {
        return found ? std::min(maxDistance, out.distance * 1.001f + 1e-3f) : maxDistance;
    };
    CastAgainstAll(ray, maxDistance, layers, reach, [&](const RaycastHit& hit) {
        if (!found || hit.distance < out.distance) {
            out = hit;
            found = true;
        }
    });
    return found;
}

std::span<const RaycastHit> PhysicsWorld::RaycastAll(const Ray& ray, float maxDistance,
                                                     LayerMask layers) {
    RaycastAll(ray, hits_, maxDistance, layers);
    return hits_;
}

void PhysicsWorld::RaycastAll(const Ray& ray, std::vector<RaycastHit>& out, float maxDistance,
                              LayerMask layers) {
    out.clear();
    CastAgainstAll(
        ray, maxDistance, layers, [maxDistance] { return maxDistance; },
        [&](const RaycastHit& hit) { out.push_back(hit); });
    // Equal distances keep creation order, the order the colliders were visited in.
    std::sort(out.begin(), out.end(), [](const RaycastHit& x, const RaycastHit& y) {
        if (x.distance != y.distance)
            return x.distance < y.distance;
        if (EngineState::Of(*x.collider).creationIndex !=
            EngineState::Of(*y.collider).creationIndex)
            return EngineState::Of(*x.collider).creationIndex <
                   EngineState::Of(*y.collider).creationIndex;
        return x.collider->registration < y.collider->registration;
    });
}

std::shared_ptr<PhysicsWorld> InstallPhysics(EngineWorld& world) {
    auto physics = std::make_shared<PhysicsWorld>();
    world.servicesToInstall().physics = physics;
    world.AddSystem(physics);
    return physics;
}

}  // namespace tc
