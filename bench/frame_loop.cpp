// Cost of one frame with many live components, and of a routine pass.

#include <benchmark/benchmark.h>

#include "engine/world/engine_world.h"
#include "platform/reflect.h"

namespace {

// Does very little in each hook, so the time measured is mostly the world's own work of reaching
// the components.
class Spinner final : public tc::Component {
  public:
    TC_COMPONENT(Spinner)
    void Update() override {
        auto& p = transform().localPosition;
        p.SetAt(0, p[0] + world().deltaTime());
    }
    void FixedUpdate() override {
        auto& p = transform().localPosition;
        p.SetAt(1, p[1] + 0.01f);
    }
};

// Never ends by itself and keeps a reference to c, so c must outlive it. At 60 frames a second the
// 0.05 s wait spans about three frames, the other wait one.
tc::Routine Blink(tc::Component& c) {
    for (;;) {
        c.transform().localScale.SetAt(0, 1.0f);
        co_await tc::Wait(0.05f);
        c.transform().localScale.SetAt(0, 0.5f);
        co_await tc::NextFrame();
    }
}

void BM_FrameWithComponents(benchmark::State& state) {
    tc::EngineWorld world;
    for (int i = 0; i < state.range(0); ++i) {
        auto& obj = world.CreateGameObject("spinner");
        auto& s = obj.AddComponent<Spinner>();
        // A quarter of the objects also run a routine: 25 of 100, 250 of 1,000.
        if (i % 4 == 0)
            s.StartRoutine(Blink(s));
    }
    for (auto _ : state)
        world.Tick(1.0f / 60.0f);
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_FrameWithComponents)->Arg(100)->Arg(1000)->Arg(10000);

// All 100 objects are created and destroyed before the single tick, which is timed as well, so
// cleanup left to the frame is counted.
void BM_CreateAndDestroy(benchmark::State& state) {
    tc::EngineWorld world;
    for (auto _ : state) {
        for (int i = 0; i < 100; ++i) {
            auto& obj = world.CreateGameObject("fish");
            obj.AddComponent<Spinner>();
            world.Destroy(obj);
        }
        world.Tick(1.0f / 60.0f);
    }
    state.SetItemsProcessed(state.iterations() * 100);
}
BENCHMARK(BM_CreateAndDestroy);

}  // namespace
