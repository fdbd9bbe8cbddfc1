// A routine resumed by the scheduler once a frame, beside a plain virtual call made in another
// translation unit and a bare coroutine resume: the scheduler's own cost per resumed routine.

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "engine/world/engine_world.h"
#include "engine/world/routine_scheduler.h"
#include "platform/reflect.h"
#include "routines/virtual_step.h"

namespace {

// Compares three ways of running the same small step, adding one to a counter, for a thousand
// items per pass: through the routine scheduler, through a virtual call and by resuming a bare
// coroutine handle. Items are created before the timed loop, and the item count is passes times
// kItems, so the reported rates are per step.
class Holder final : public tc::Component {
  public:
    TC_COMPONENT(Holder)
};

// The coroutine keeps a reference to the counter, not a copy, so the counter must outlive every
// resume. The loop has no end, so a routine never drops out and the load stays constant.
tc::Routine EveryFrame(int& counter) {
    for (;;) {
        ++counter;
        co_await tc::NextFrame();
    }
}

constexpr int kItems = 1000;

void BM_RoutineResumeThroughScheduler(benchmark::State& state) {
    tc::EngineWorld world;
    auto& holder = world.CreateGameObject("holder").AddComponent<Holder>();
    int counter = 0;
    for (int i = 0; i < kItems; ++i)
        holder.StartRoutine(EveryFrame(counter));
    tc::RoutineScheduler& routines = world.routines();
    std::uint64_t frame = 1;
    for (auto _ : state) {
        // The frame number has to move on before each resume, since the routines are waiting for
        // the next frame.
        routines.SetFrame(++frame);
        routines.ResumeDue(1.0f / 60.0f);
    }
    benchmark::DoNotOptimize(counter);
    state.SetItemsProcessed(state.iterations() * kItems);
}
BENCHMARK(BM_RoutineResumeThroughScheduler);

void BM_VirtualCallInOtherUnit(benchmark::State& state) {
    int counter = 0;
    std::vector<std::unique_ptr<bench::Stepper>> steppers;
    for (int i = 0; i < kItems; ++i)
        steppers.push_back(bench::MakeStepper(counter));
    for (auto _ : state)
        for (auto& s : steppers)
            s->Step();
    benchmark::DoNotOptimize(counter);
    state.SetItemsProcessed(state.iterations() * kItems);
}
BENCHMARK(BM_VirtualCallInOtherUnit);

// A bare coroutine without a scheduler: the floor under any routine resume.
struct Bare {
    struct promise_type {
        Bare get_return_object() { return Bare{Handle::from_promise(*this)}; }
        // Starts suspended: calling the coroutine only creates it, and the first resume makes the
        // first increment.
        tc::coro::suspend_always initial_suspend() noexcept { return {}; }
        tc::coro::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() {}
    };
    using Handle = tc::coro::coroutine_handle<promise_type>;
    // A plain handle that does not own the frame. Copies made as the vector grows refer to the
    // same coroutine, so destroy must be called once per coroutine, not per copy.
    Handle h;
};

Bare BareEveryFrame(int& counter) {
    for (;;) {
        ++counter;
        co_await tc::coro::suspend_always{};
    }
}

void BM_BareCoroutineResume(benchmark::State& state) {
    int counter = 0;
    std::vector<Bare> all;
    for (int i = 0; i < kItems; ++i)
        all.push_back(BareEveryFrame(counter));
    for (auto _ : state)
        for (Bare& b : all)
            b.h.resume();
    // These coroutines never finish by themselves, so their frames are freed here, while each is
    // suspended at its co_await.
    for (Bare& b : all)
        b.h.destroy();
    benchmark::DoNotOptimize(counter);
    state.SetItemsProcessed(state.iterations() * kItems);
}
BENCHMARK(BM_BareCoroutineResume);

}  // namespace
