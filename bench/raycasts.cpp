// Ray-cast throughput against a room of 16, 64 or 200 colliders (spheres, boxes and capsules),
// the way the harpoon and the spear's look-ahead cast. Bullet's collision world, given the same
// shapes, is the peer when it is available; its all-hits results are sorted by distance as ours
// are. Bullet rounds its shapes by a collision margin, so it reports a few more grazing hits than
// our exact shapes (rays passing within about 0.04 of a box or capsule).

#include <algorithm>
#include <cstdint>
#include <memory>
#include <random>
#include <vector>

#include <benchmark/benchmark.h>
#include <glm/gtc/quaternion.hpp>

#include "engine/physics/physics_world.h"
#include "engine/world/engine_world.h"
#include "platform/physics.h"

#ifdef TIDECATCH_BENCH_BULLET
#include <btBulletCollisionCommon.h>
#endif

namespace {

// Times three kinds of cast against one random room: all hits along a ray, the nearest hit, and
// the nearest hit just after a collider has moved. RoomLayout makes the shapes and rays once;
// OurRoom turns the first n shapes into game objects with colliders, and BulletRoom, when compiled
// in, turns the same ones into Bullet objects. Each benchmark builds its room before the timed
// loop, then walks the shared rays with an index that wraps at their count. Both sides must keep
// reading the same layout in the same order, or their timings no longer compare.
constexpr int kColliders = 200;
constexpr int kRays = 256;

struct Placed {
    int kind;  // 0 sphere, 1 box, 2 capsule
    glm::vec3 position;
    glm::quat rotation;
    glm::vec3 size;  // sphere: x radius; box: full size; capsule: x radius, y height
};

struct Layout {
    std::vector<Placed> shapes;
    std::vector<tc::Ray> rays;
};

// Fish-sized shapes spread through a room 40 wide, 20 high and 40 deep; rays from the diver's
// eye into the room.
const Layout& RoomLayout() {
    // Built on the first call and shared afterwards. The fixed seed gives every benchmark in the
    // run the same room; adding, removing or reordering a draw changes all the shapes and rays
    // that follow it.
    static const Layout layout = [] {
        Layout l;
        std::mt19937 gen(1234);
        auto u = [&](float a, float b) { return std::uniform_real_distribution<float>(a, b)(gen); };
        for (int i = 0; i < kColliders; ++i) {
            Placed p;
            // Kinds alternate, so even a short prefix is mixed: the first 16 shapes are 6 spheres,
            // 5 boxes and 5 capsules.
            p.kind = i % 3;
            p.position = {u(-20, 20), u(-10, 10), u(5, 45)};
            // Euler angles in radians, so up to nearly half a turn either way about each axis.
            p.rotation = glm::quat(glm::vec3(u(-3, 3), u(-3, 3), u(-3, 3)));
            p.size = p.kind == 1 ? glm::vec3(u(0.5f, 2), u(0.5f, 2), u(0.5f, 2))
                                 : glm::vec3(u(0.3f, 1), u(1, 3), 0);
            l.shapes.push_back(p);
        }
        // Rays start at z = -5, clear of the shapes, whose centres begin at z = 5. At the far end,
        // 50 units ahead, the sideways slope of 0.5 reaches x = 25 and the vertical 0.25 reaches y
        // = 12.5, so the fan covers the room's full width and height.
        for (int i = 0; i < kRays; ++i)
            l.rays.emplace_back(glm::vec3(0, 0, -5),
                                glm::vec3(u(-0.5f, 0.5f), u(-0.25f, 0.25f), 1));
        return l;
    }();
    return layout;
}

// The first `n` shapes of the room.
std::vector<Placed> FirstShapes(std::int64_t n) {
    const auto& all = RoomLayout().shapes;
    // The clamp keeps the end iterator inside the vector: 16 gives 16 shapes, 500 would give 200.
    return {all.begin(), all.begin() + std::min<std::int64_t>(n, kColliders)};
}

struct OurRoom {
    explicit OurRoom(std::int64_t n) {
        for (const Placed& p : FirstShapes(n)) {
            tc::GameObject& obj = world.CreateGameObject("fish");
            transforms.push_back(&obj.transform());
            obj.transform().SetPosition(p.position);
            obj.transform().SetRotation(p.rotation);
            if (p.kind == 0) {
                obj.AddComponent<tc::SphereCollider>().radius = p.size.x;
            } else if (p.kind == 1) {
                obj.AddComponent<tc::BoxCollider>().size = p.size;
            } else {
                auto& c = obj.AddComponent<tc::CapsuleCollider>();
                c.radius = p.size.x;
                c.height = p.size.y;
            }
        }
    }
    // Declaration order matters: the world must exist before physics is installed on it, and both
    // member initialisers run before the constructor body adds the first collider.
    tc::EngineWorld world;
    std::shared_ptr<tc::PhysicsWorld> physics = tc::InstallPhysics(world);
    // In shape order, so the benchmark that moves colliders can pick one by index.
    std::vector<tc::Transform*> transforms;
};

void BM_RaycastAll_Ours(benchmark::State& state) {
    OurRoom room(state.range(0));
    const auto& rays = RoomLayout().rays;
    std::size_t i = 0, hits = 0;
    for (auto _ : state) {
        // The range of 100 passes right through the room: the most slanted ray needs about 57
        // units to reach z = 45.
        auto result = room.physics->RaycastAll(rays[i++ % rays.size()], 100.0f);
        hits += result.size();
        benchmark::DoNotOptimize(result.data());
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()));
    // Average hits per cast, to set beside Bullet's figure: a large gap would mean the two sides
    // are not doing the same work.
    state.counters["hits/ray"] =
        benchmark::Counter(static_cast<double>(hits) / static_cast<double>(state.iterations()));
}
BENCHMARK(BM_RaycastAll_Ours)->Arg(16)->Arg(64)->Arg(200);

void BM_RaycastNearest_Ours(benchmark::State& state) {
    OurRoom room(state.range(0));
    const auto& rays = RoomLayout().rays;
    std::size_t i = 0;
    tc::RaycastHit hit;
    for (auto _ : state) {
        benchmark::DoNotOptimize(room.physics->Raycast(rays[i++ % rays.size()], hit));
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()));
}
BENCHMARK(BM_RaycastNearest_Ours)->Arg(16)->Arg(64)->Arg(200);

// One collider moves before every cast (a fish swimming between two harpoon looks): the cast
// after a move brings every kept shape up to date. Bullet's peer moves the object and updates
// its box in the tree before casting.
void BM_RaycastNearestAfterAMove_Ours(benchmark::State& state) {
    OurRoom room(state.range(0));
    const auto& rays = RoomLayout().rays;
    std::size_t i = 0;
    tc::RaycastHit hit;
    for (auto _ : state) {
        // The collider, the sign of its step and the ray all use the same i, which only the ray
        // lookup below advances. The Bullet version steps in the same way, so keep the two in
        // line.
        tc::Transform& t = *room.transforms[i % room.transforms.size()];
        t.localPosition = t.localPosition + glm::vec3(0, (i & 1) ? -0.01f : 0.01f, 0);
        benchmark::DoNotOptimize(room.physics->Raycast(rays[i++ % rays.size()], hit));
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()));
}
BENCHMARK(BM_RaycastNearestAfterAMove_Ours)->Arg(16)->Arg(64)->Arg(200);

#ifdef TIDECATCH_BENCH_BULLET

btVector3 Bt(const glm::vec3& v) {
    return {v.x, v.y, v.z};
}

struct BulletRoom {
    explicit BulletRoom(std::int64_t n)
        : dispatcher(&config), world(&dispatcher, &broadphase, &config) {
        for (const Placed& p : FirstShapes(n)) {
            std::unique_ptr<btCollisionShape> shape;
            if (p.kind == 0) {
                shape = std::make_unique<btSphereShape>(p.size.x);
            } else if (p.kind == 1) {
                // Bullet takes half extents where our collider takes the full size: a box 2 wide
                // is passed as 1. A capsule of radius 0.5 and height 2 likewise becomes a segment
                // of 1, and one of radius 0.8 and height 1.2 would give -0.4, which is clamped to
                // 0 and leaves a sphere.
                shape = std::make_unique<btBoxShape>(Bt(p.size * 0.5f));
            } else {
                // Bullet's capsule height is the segment between the cap centres.
                shape = std::make_unique<btCapsuleShape>(
                    p.size.x, std::max(p.size.y - 2.0f * p.size.x, 0.0f));
            }
            auto obj = std::make_unique<btCollisionObject>();
            obj->setCollisionShape(shape.get());
            btTransform t;
            t.setOrigin(Bt(p.position));
            // Bullet's constructor takes w last, while glm's component constructor takes it first,
            // so the parts are passed by name.
            t.setRotation(btQuaternion(p.rotation.x, p.rotation.y, p.rotation.z, p.rotation.w));
            // Set before the object is added, because adding it computes its box in the broadphase
            // from the current transform.
            obj->setWorldTransform(t);
            world.addCollisionObject(obj.get());
            shapes.push_back(std::move(shape));
            objects.push_back(std::move(obj));
        }
        world.updateAabbs();
    }
    ~BulletRoom() {
        // The world holds plain pointers to the objects and goes through them in its own
        // destructor. The objects vector is destroyed before the world, so they have to be taken
        // out here first.
        for (auto& o : objects)
            world.removeCollisionObject(o.get());
    }
    // The world is built from the three members above it and keeps pointers to them, so they must
    // be declared first: they are then constructed earlier and destroyed later.
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher;
    btDbvtBroadphase broadphase;
    btCollisionWorld world;
    std::vector<std::unique_ptr<btCollisionShape>> shapes;
    std::vector<std::unique_ptr<btCollisionObject>> objects;
};

void BM_RaycastAll_Bullet(benchmark::State& state) {
    BulletRoom room(state.range(0));
    const auto& rays = RoomLayout().rays;
    std::size_t i = 0, hits = 0;
    // Kept outside the loop so that clearing it retains its capacity and later casts seldom
    // allocate.
    std::vector<float> order;
    for (auto _ : state) {
        const tc::Ray& r = rays[i++ % rays.size()];
        // Bullet casts between two points, so the ray becomes a segment that ends where our range
        // of 100 does.
        const btVector3 from = Bt(r.origin), to = Bt(r.origin + r.direction * 100.0f);
        btCollisionWorld::AllHitsRayResultCallback cb(from, to);
        room.world.rayTest(from, to, cb);
        order.clear();
        for (int k = 0; k < cb.m_hitFractions.size(); ++k)
            order.push_back(cb.m_hitFractions[k]);
        // Bullet reports hits in the order its tree meets them. A fraction runs from 0 at the
        // start of the segment to 1 at its end, so ascending fractions are ascending distances.
        std::sort(order.begin(), order.end());
        hits += order.size();
        benchmark::DoNotOptimize(order.data());
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()));
    state.counters["hits/ray"] =
        benchmark::Counter(static_cast<double>(hits) / static_cast<double>(state.iterations()));
}
BENCHMARK(BM_RaycastAll_Bullet)->Arg(16)->Arg(64)->Arg(200);

void BM_RaycastNearest_Bullet(benchmark::State& state) {
    BulletRoom room(state.range(0));
    const auto& rays = RoomLayout().rays;
    std::size_t i = 0;
    for (auto _ : state) {
        const tc::Ray& r = rays[i++ % rays.size()];
        // Our nearest cast is given no range, so the segment is made far longer than the room.
        const btVector3 from = Bt(r.origin), to = Bt(r.origin + r.direction * 1e4f);
        btCollisionWorld::ClosestRayResultCallback cb(from, to);
        room.world.rayTest(from, to, cb);
        benchmark::DoNotOptimize(cb.m_closestHitFraction);
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()));
}
BENCHMARK(BM_RaycastNearest_Bullet)->Arg(16)->Arg(64)->Arg(200);

void BM_RaycastNearestAfterAMove_Bullet(benchmark::State& state) {
    BulletRoom room(state.range(0));
    const auto& rays = RoomLayout().rays;
    std::size_t i = 0;
    for (auto _ : state) {
        btCollisionObject& o = *room.objects[i % room.objects.size()];
        o.getWorldTransform().getOrigin() += btVector3(0, (i & 1) ? -0.01f : 0.01f, 0);
        // The line above writes the transform in place, which leaves the broadphase box where it
        // was. Without this update the cast could miss the object at its new position.
        room.world.updateSingleAabb(&o);
        const tc::Ray& r = rays[i++ % rays.size()];
        const btVector3 from = Bt(r.origin), to = Bt(r.origin + r.direction * 1e4f);
        btCollisionWorld::ClosestRayResultCallback cb(from, to);
        room.world.rayTest(from, to, cb);
        benchmark::DoNotOptimize(cb.m_closestHitFraction);
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()));
}
BENCHMARK(BM_RaycastNearestAfterAMove_Bullet)->Arg(16)->Arg(64)->Arg(200);

#endif

}  // namespace
