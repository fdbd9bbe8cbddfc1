// Transform costs the game pays every frame: placing a child in world space (the tweens' Move,
// a fish following its platform) and reading world positions back.

#include <benchmark/benchmark.h>

#include "engine/world/engine_world.h"

namespace {

struct Rig {
    tc::EngineWorld world;
    tc::Transform& parent = world.CreateGameObject("platform").transform();
    tc::Transform& child = world.CreateGameObject("fish", &parent).transform();
    Rig() {
        parent.SetPosition({3, -20, 40});
        parent.SetEulerAngles({0, 30, 0});
        parent.localScale = {1, 2, 1};
    }
};

void BM_SetPositionOnChild(benchmark::State& state) {
    Rig rig;
    float x = 0.0f;
    for (auto _ : state) {
        x += 0.001f;
        rig.child.SetPosition({x, 1.0f, 2.0f});
        benchmark::DoNotOptimize(rig.child.localPosition);
    }
}
BENCHMARK(BM_SetPositionOnChild);

void BM_PositionOfChild(benchmark::State& state) {
    Rig rig;
    float x = 0.0f;
    for (auto _ : state) {
        x += 0.001f;
        rig.child.localPosition.SetAt(0, x);
        benchmark::DoNotOptimize(rig.child.position());
    }
}
BENCHMARK(BM_PositionOfChild);

// The parent moves every time: nothing cached can be reused.
void BM_SetPositionOnChildOfMovingParent(benchmark::State& state) {
    Rig rig;
    float x = 0.0f;
    for (auto _ : state) {
        x += 0.001f;
        rig.parent.localPosition.SetAt(2, x);
        rig.child.SetPosition({x, 1.0f, 2.0f});
        benchmark::DoNotOptimize(rig.child.localPosition);
    }
}
BENCHMARK(BM_SetPositionOnChildOfMovingParent);

}  // namespace
