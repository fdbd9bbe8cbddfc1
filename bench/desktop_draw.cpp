// What a frame costs in the window, drawn by Mesa's software rasteriser (llvmpipe, two threads):
// a full underwater room at 720x1280, each frame the engine step, the world (meshes, rope,
// vignette) and the interface, finished on the GPU side (glFinish) so the rasteriser's work
// counts. Reported per case: the median frame time (median_ms) and the draw calls per frame.
// Goal: median_ms <= 16.67 and draw_calls <= 100.
//
// Cases: the room of every shape (tests/data/desktop: 24 fish, 14 rocks, 18 weeds, a bridge, the
// diver, a rope, texts and pictures) and the shipped game under water with the bot diving.
// Without a display it draws off screen (SDL's offscreen driver through EGL).

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "app/bot/bot_player.h"
#include "app/game_host.h"
#include "desktop/desktop_front_end.h"
#include "desktop/inspector.h"
#include "engine/ui/simulated_input.h"

namespace {

constexpr int kWidth = 720, kHeight = 1280;
// Frames measured per case: 300, or 3 in the test suite's smoke run (TIDECATCH_BENCH_SMOKE).
int Frames() {
    return std::getenv("TIDECATCH_BENCH_SMOKE") ? 3 : 300;
}
constexpr float kFrame = 1.0f / 60.0f;
std::string g_temp;

struct Room {
    tc::desktop::DesktopFrontEnd window;
    tc::app::GameHost host;
    std::unique_ptr<tc::app::bot::BotPlayer> bot;
};

// Opens the window and the game on `content`; with `dive`, lets the bot play until it has been
// under water for a few seconds. Null (and the state skipped) when that fails.
std::unique_ptr<Room> OpenRoom(benchmark::State& state, const std::string& content, bool dive) {
    auto room = std::make_unique<Room>();
    if (const tc::Result opened = room->window.Open(kWidth, kHeight, false); !opened) {
        state.SkipWithError(opened.error.c_str());
        return nullptr;
    }
    tc::app::AppOptions options;
    options.contentDir = content;
    options.dataDir = g_temp + "/data-" + std::to_string(std::rand());
    options.seed = 1;
    options.reset = true;
    tc::Result ready = room->host.SetUp(options);
    if (ready)
        ready = room->window.PrepareDrawing(content);
    if (!ready) {
        state.SkipWithError(ready.error.c_str());
        return nullptr;
    }
    room->host.input().SetScreenSize({kWidth, kHeight});
    room->host.Launch();
    if (dive) {
        room->bot = std::make_unique<tc::app::bot::BotPlayer>(
            room->host.world(), room->host.input(), tc::app::bot::BotEvents{});
    }
    // Warm up: the scene loads, every mesh is built, the bot gets under water.
    const int warmUp = dive ? 60 * 9 : 60;
    for (int i = 0; i < warmUp; ++i) {
        if (room->bot)
            room->bot->BeforeFrame();
        room->host.world().Tick(kFrame);
        if (i % 30 == 0)
            room->window.DrawFrame(room->host.world());
    }
    return room;
}

void DrawFrames(benchmark::State& state, const std::string& content, bool dive) {
    std::unique_ptr<Room> room = OpenRoom(state, content, dive);
    if (!room)
        return;
    std::vector<double> frames;
    int drawCalls = 0, instances = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        if (room->bot)
            room->bot->BeforeFrame();
        room->host.world().Tick(kFrame);
        const tc::desktop::FrameTimings& t = room->window.DrawFrame(room->host.world());
        room->window.Finish();
        frames.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                .count());
        drawCalls = std::max(drawCalls, t.drawCalls);
        instances = std::max(instances, t.instances);
    }
    std::sort(frames.begin(), frames.end());
    state.counters["median_ms"] = frames.empty() ? 0.0 : frames[frames.size() / 2];
    state.counters["draw_calls"] = drawCalls;
    state.counters["instances"] = instances;
    state.SetLabel(room->window.RendererName());
}

}  // namespace

int main(int argc, char** argv) {
    // Two rasteriser threads, as on a small CI machine; off screen without a display; nothing
    // written into the real home folder.
    setenv("LP_NUM_THREADS", "2", 0);
    if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY"))
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    char pattern[] = "/tmp/tidecatch-draw-bench-XXXXXX";
    if (!mkdtemp(pattern)) {
        std::perror("mkdtemp");
        return 1;
    }
    g_temp = pattern;
    setenv("XDG_DATA_HOME", (g_temp + "/share").c_str(), 1);
    setenv("XDG_STATE_HOME", (g_temp + "/state").c_str(), 1);
    // Mesa's shader cache would go under the real home folder (it looks it up by itself).
    setenv("MESA_SHADER_CACHE_DISABLE", "true", 1);

    benchmark::RegisterBenchmark(
        "BM_DrawRoomOfEveryShape",
        [](benchmark::State& s) {
            DrawFrames(s, std::string(TIDECATCH_TEST_DATA_DIR) + "/desktop", false);
        })
        ->Iterations(Frames())
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark(
        "BM_DrawShippedDiveUnderWater",
        [](benchmark::State& s) { DrawFrames(s, TIDECATCH_CONTENT_DIR, true); })
        ->Iterations(Frames())
        ->Unit(benchmark::kMillisecond);

    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::error_code ignored;
    std::filesystem::remove_all(g_temp, ignored);
    return 0;
}
