// The whole game headless, on the shipped content, measured the way the program runs it:
//  - one frame under water in the middle of a dive, in each shipped location with its own fish
//    (every component, tween, routine, collision and the rope: the whole world step);
//  - the same frame with a shot under way (spear, rope, the haul of a struck fish);
//  - the same frame in the first location with the room filled to 100, 1,000 and 10,000 fish;
//  - a whole dive played by the bot (the counter sim_s is the simulated time it took);
//  - a scene change to each shipped location (the old scene goes, the new one is read from the
//    content folder, built and has its first frame), with its object count;
//  - the launch: the game host set up on a new data folder, the save store loaded, the
//    start-up scene asked for, up to the end of the first frame.
// Goals (docs/PERFORMANCE.md): a frame <= 0.5 % of 16.67 ms, 1,000 fish <= 10 %, a dive >= 2,000x
// real time, a scene load <= 5 ms, launch to first frame <= 20 ms.

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>

#include "app/bot/bot_session.h"
#include "shipped_game.h"

namespace {

using bench::kShippedLocations;
using bench::ShippedGame;

// Opens the shipped game in the location and dives to working depth; a failure skips the
// benchmark with its message.
bool OpenAtWorkingDepth(benchmark::State& state, ShippedGame& game,
                        const bench::ShippedLocation& location) {
    std::string error;
    if (!game.Open(error) || !game.GoTo(location, error) || !game.DiveToWorkingDepth(error)) {
        state.SkipWithError(error.c_str());
        return false;
    }
    return true;
}

void BM_UnderWaterFrame(benchmark::State& state) {
    const bench::ShippedLocation& location = kShippedLocations[state.range(0)];
    ShippedGame game;
    if (!OpenAtWorkingDepth(state, game, location)) {
        return;
    }
    const std::size_t fish = game.FishInRoom();
    for (auto _ : state) {
        game.Frame();
        benchmark::ClobberMemory();
    }
    state.SetLabel(location.name);
    state.counters["fish"] = static_cast<double>(fish);
    state.counters["objects"] = static_cast<double>(game.ObjectCount());
    if (!game.UnderWater())
        state.SkipWithError("the dive ended while it was measured");
}
BENCHMARK(BM_UnderWaterFrame)->DenseRange(0, 3)->Unit(benchmark::kMicrosecond);

// The same frame with a shot under way: the spear flying (its ray and trigger contacts), the
// rope drawn after it, a struck fish hauled in. One iteration is one shot, its time the mean of
// its frames; a shot that ends the dive is followed by a new dive, outside the time.
void BM_UnderWaterShotFrame(benchmark::State& state) {
    const bench::ShippedLocation& location = kShippedLocations[state.range(0)];
    ShippedGame game;
    if (!OpenAtWorkingDepth(state, game, location)) {
        return;
    }
    const glm::vec2 screen = game.host().input().screenSize();
    // Straight ahead of the diver, above the middle of the room.
    const glm::vec2 aim{screen.x * 0.5f, screen.y * 0.4f};
    double frames = 0;
    std::string error;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        const int shot = game.Shoot(aim);
        const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
        state.SetIterationTime(took.count() / shot);
        frames += shot;
        if (!game.UnderWater() && !game.DiveAgain(error)) {
            state.SkipWithError(error.c_str());
            return;
        }
    }
    state.SetLabel(location.name);
    state.counters["frames_per_shot"] = state.iterations() ? frames / state.iterations() : 0.0;
}
// Most shots end the dive, and the new dive (outside the time) costs twenty times the shot:
// a twentieth of a second of shot frames is a few dozen shots.
BENCHMARK(BM_UnderWaterShotFrame)
    ->DenseRange(0, 3)
    ->UseManualTime()
    ->MinTime(std::getenv("TIDECATCH_BENCH_SMOKE") ? 0.001 : 0.05)
    ->Unit(benchmark::kMicrosecond);

void BM_UnderWaterFrameWithFish(benchmark::State& state) {
    const auto wanted = static_cast<std::size_t>(state.range(0));
    ShippedGame game;
    std::string error;
    if (!game.Open(error) || !game.GoTo(kShippedLocations[0], error) ||
        !game.DiveToWorkingDepth(error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    game.FillRoom(wanted);
    if (game.FishInRoom() < wanted) {
        state.SkipWithError("the room could not be filled");
        return;
    }
    for (auto _ : state) {
        game.Frame();
        benchmark::ClobberMemory();
    }
    state.counters["fish"] = static_cast<double>(game.FishInRoom());
    if (!game.UnderWater())
        state.SkipWithError("the dive ended while it was measured");
}
BENCHMARK(BM_UnderWaterFrameWithFish)
    ->Arg(100)
    ->Arg(1000)
    ->Arg(10000)
    ->Unit(benchmark::kMicrosecond);

// A new game in the location (empty tables, the location's keys set as the shop would), played
// by the bot: each row starts from its own state, whatever ran before it in the process.
void BM_BotDive(benchmark::State& state) {
    const bench::ShippedLocation& location = kShippedLocations[state.range(0)];
    bench::TempFolder folder;
    tc::app::AppOptions options;
    options.headless = true;
    options.contentDir = TIDECATCH_CONTENT_DIR;
    options.dataDir = folder.path() + "/data";
    options.seed = 7;
    options.reset = true;
    options.startTime = "06/01/2026 12:00:00";
    folder.UseForGameFolders();
    tc::app::bot::BotSession session;
    if (const tc::Result opened = session.Open(options,
                                               [&] {
                                                   bench::ForgetTables();
                                                   Data_LoaderController::Init();
                                                   if (location.index > 0)
                                                       bench::SetLocation(location);
                                               });
        !opened) {
        state.SkipWithError(opened.error.c_str());
        return;
    }
    tc::app::bot::BotLimits limits;
    limits.dives = 1;  // the first dive also carries the launch; it is not measured
    if (const tc::Result ran = session.Run(limits); !ran) {
        state.SkipWithError(ran.error.c_str());
        return;
    }
    const double simStart = session.world().time();
    std::int64_t dives = 0;
    for (auto _ : state) {
        limits.dives = session.player().summary().dives + 1;
        if (const tc::Result ran = session.Run(limits); !ran) {
            state.SkipWithError(ran.error.c_str());
            return;
        }
        ++dives;
    }
    const double simulated = session.world().time() - simStart;
    state.SetLabel(location.name);
    state.counters["sim_s"] = dives ? simulated / static_cast<double>(dives) : 0.0;
    state.counters["frames"] =
        dives ? simulated * 60.0 / static_cast<double>(dives) : 0.0;  // per dive
    if (session.world().ActiveSceneName() != location.name)
        state.SkipWithError("the bot left the location while it was measured");
}
// The same 20 dives every run (a fixed seed and start time: the bot plays them alike), after the
// first; the test suite's smoke run (TIDECATCH_BENCH_SMOKE) plays one.
BENCHMARK(BM_BotDive)
    ->DenseRange(0, 3)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(std::getenv("TIDECATCH_BENCH_SMOKE") ? 1 : 20);

void BM_SceneChangeTo(benchmark::State& state) {
    const bench::ShippedLocation& location = kShippedLocations[state.range(0)];
    ShippedGame game;
    std::string error;
    if (!game.Open(error) || !game.GoTo(location, error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    for (auto _ : state) {
        game.world().LoadScene(location.name);
        game.Frame();  // the load happens at the start of this frame
        benchmark::ClobberMemory();
    }
    state.SetLabel(location.name);
    state.counters["objects"] = static_cast<double>(game.ObjectCount());
    if (!game.world().LastSceneError().empty())
        state.SkipWithError(game.world().LastSceneError().c_str());
}
BENCHMARK(BM_SceneChangeTo)->DenseRange(0, 3)->Unit(benchmark::kMillisecond);

// Leaving a room of n fish: the scene changes back to the first location with the room filled
// to n (filled outside the time), so the time is the room emptied plus a scene load of the
// shipped size. Its slope per fish, 1,000 -> 10,000 against 100 -> 1,000, tells linear from
// quadratic (docs/PERFORMANCE.md).
void BM_EmptyRoomOfFish(benchmark::State& state) {
    const auto wanted = static_cast<std::size_t>(state.range(0));
    ShippedGame game;
    std::string error;
    if (!game.Open(error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    for (auto _ : state) {
        state.PauseTiming();
        if (!game.GoTo(kShippedLocations[0], error) || !game.DiveToWorkingDepth(error)) {
            state.SkipWithError(error.c_str());
            return;
        }
        game.FillRoom(wanted);
        if (game.FishInRoom() < wanted) {
            state.SkipWithError("the room could not be filled");
            return;
        }
        state.ResumeTiming();
        game.world().LoadScene(kShippedLocations[0].name);
        game.Frame();  // the old scene goes and the new one loads at the start of this frame
        benchmark::ClobberMemory();
    }
    state.counters["fish"] = static_cast<double>(wanted);
}
BENCHMARK(BM_EmptyRoomOfFish)
    ->Arg(100)
    ->Arg(1000)
    ->Arg(10000)
    ->Iterations(std::getenv("TIDECATCH_BENCH_SMOKE") ? 1 : 5)
    ->Unit(benchmark::kMillisecond);

void BM_LaunchToFirstFrame(benchmark::State& state) {
    for (auto _ : state) {
        auto game = std::make_unique<ShippedGame>();
        std::string error;
        if (!game->Open(error, 1)) {
            state.SkipWithError(error.c_str());
            return;
        }
        benchmark::DoNotOptimize(game->world().frameCount());
        state.PauseTiming();  // the game's teardown is not part of the launch
        game.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_LaunchToFirstFrame)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
