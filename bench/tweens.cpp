// Tween engine costs: stepping N running move tweens per frame, and making, running and finishing
// N tweens (with allocations counted per tween), each beside the same work done with tweeny.

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <vector>

#include <tweeny/tweeny.h>

#include "engine/tween/tween_engine.h"
#include "engine/world/engine_world.h"

// Counts every heap allocation of the program, so a benchmark can report allocations per tween.
namespace {
std::atomic<long long> gAllocations{0};
}

// GCC cannot see that this pair matches and warns at every inlined delete.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

void* operator new(std::size_t size) {
    ++gAllocations;
    if (void* p = std::malloc(size ? size : 1))
        return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}

namespace {

constexpr float kFrame = 1.0f / 60.0f;
constexpr int kFrameMs = 16;

struct Scene {
    tc::EngineWorld world;
    std::shared_ptr<tc::TweenEngine> tweens = tc::InstallTweenEngine(world);
    std::vector<tc::Transform*> transforms;

    explicit Scene(int n) {
        tc::Transform& parent = world.CreateGameObject("platform").transform();
        for (int i = 0; i < n; ++i)
            transforms.push_back(&world.CreateGameObject("fish", &parent).transform());
    }
};

glm::vec3 Goal(int i) {
    return {static_cast<float>(i % 7), 1.0f, static_cast<float>(i % 13)};
}

// Runs one round of n tweens to warm the pools, then one per iteration, and reports the tweens
// and the heap allocations per tween of the measured rounds.
template <class Round>
void MeasureRounds(benchmark::State& state, int n, Round& round) {
    round();
    long long before = gAllocations.load();
    for (auto _ : state)
        round();
    long long allocations = gAllocations.load() - before;
    state.SetItemsProcessed(state.iterations() * n);
    state.counters["allocs_per_tween"] = benchmark::Counter(
        static_cast<double>(allocations) / static_cast<double>(state.iterations() * n));
}

void BM_TidecatchStepRunningMoves(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    Scene scene(n);
    // Long enough never to finish while measured.
    for (int i = 0; i < n; ++i)
        scene.tweens->Move(*scene.transforms[i], Goal(i), 1e6f);
    for (auto _ : state) {
        scene.tweens->Step(kFrame);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_TidecatchStepRunningMoves)->Arg(1000)->Arg(10000);

void BM_TweenyStepRunningMoves(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    Scene scene(n);
    using Move = tweeny::tween<float, float, float>;
    std::vector<Move> moves;
    moves.reserve(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) {
        glm::vec3 from = scene.transforms[i]->position(), to = Goal(i);
        moves.push_back(tweeny::from(from.x, from.y, from.z)
                            .to(to.x, to.y, to.z)
                            .during(1000000000)
                            .via(tweeny::easing::quadraticOut));
    }
    for (auto _ : state) {
        for (int i = 0; i < n; ++i) {
            const auto& v = moves[static_cast<size_t>(i)].step(kFrameMs);
            scene.transforms[static_cast<size_t>(i)]->SetPosition({v[0], v[1], v[2]});
        }
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_TweenyStepRunningMoves)->Arg(1000)->Arg(10000);

// The engine alone: local moves write a plain field, so the step is all tween bookkeeping,
// beside tweeny's step with nothing written.
void BM_TidecatchStepRunningLocalMoves(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    Scene scene(n);
    for (int i = 0; i < n; ++i)
        scene.tweens->LocalMove(*scene.transforms[i], Goal(i), 1e6f);
    for (auto _ : state) {
        scene.tweens->Step(kFrame);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_TidecatchStepRunningLocalMoves)->Arg(1000)->Arg(10000);

void BM_TweenyStepOnly(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    using Move = tweeny::tween<float, float, float>;
    std::vector<Move> moves;
    moves.reserve(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) {
        glm::vec3 to = Goal(i);
        moves.push_back(tweeny::from(0.0f, 0.0f, 0.0f)
                            .to(to.x, to.y, to.z)
                            .during(1000000000)
                            .via(tweeny::easing::quadraticOut));
    }
    float sum = 0.0f;
    for (auto _ : state) {
        for (int i = 0; i < n; ++i)
            sum += moves[static_cast<size_t>(i)].step(kFrameMs)[0];
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_TweenyStepOnly)->Arg(1000)->Arg(10000);

// Steady state of a game that keeps starting short tweens: make N with a completion, run them
// to their end (they are killed and their slots reused). Should allocate nothing per tween.
void BM_TidecatchMakeRunFinish(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    Scene scene(n);
    int done = 0;
    auto round = [&] {
        for (int i = 0; i < n; ++i)
            scene.tweens->Move(*scene.transforms[i], Goal(i), 2 * kFrame)
                .SetEase(tc::Ease::InOutSine)
                .OnComplete([&done] { ++done; });
        scene.tweens->Step(kFrame);
        scene.tweens->Step(kFrame);
    };
    MeasureRounds(state, n, round);
    benchmark::DoNotOptimize(done);
}
BENCHMARK(BM_TidecatchMakeRunFinish)->Arg(1000)->Arg(10000);

void BM_TweenyMakeRunFinish(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    Scene scene(n);
    int done = 0;
    using Move = tweeny::tween<float, float, float>;
    std::vector<Move> moves;
    moves.reserve(static_cast<size_t>(n));
    auto round = [&] {
        moves.clear();
        for (int i = 0; i < n; ++i) {
            glm::vec3 from = scene.transforms[i]->position(), to = Goal(i);
            moves.push_back(tweeny::from(from.x, from.y, from.z)
                                .to(to.x, to.y, to.z)
                                .during(2 * kFrameMs)
                                .via(tweeny::easing::sinusoidalInOut));
        }
        for (int frame = 0; frame < 2; ++frame)
            for (int i = 0; i < n; ++i) {
                const auto& v = moves[static_cast<size_t>(i)].step(kFrameMs);
                scene.transforms[static_cast<size_t>(i)]->SetPosition({v[0], v[1], v[2]});
                if (moves[static_cast<size_t>(i)].progress() >= 1.0f)
                    ++done;
            }
    };
    MeasureRounds(state, n, round);
    benchmark::DoNotOptimize(done);
}
BENCHMARK(BM_TweenyMakeRunFinish)->Arg(1000)->Arg(10000);

}  // namespace
