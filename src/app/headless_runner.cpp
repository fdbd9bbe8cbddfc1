/*
 * Drives the game loop for a run without a window. RunHeadless sets up a GameHost, launches it,
 * then steps the host's clock and the world by the same fixed time until the frame count is
 * reached or a quit signal is seen. The quit event goes out before the summary is printed, so the
 * summary shows the progress as it stands after quitting. An unsaved game decides the exit code
 * last.
 */
#include "app/headless_runner.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "app/game_host.h"
#include "app/quit_signals.h"
#include "app/simulated_clock.h"
#include "core/data_loader_controller.h"
#include "platform/log.h"

namespace tc::app {

namespace {

constexpr float kFrameTime = kHeadlessFrameTime;
constexpr double kDefaultSeconds = 60.0;

void PrintSummary(const EngineWorld& world) {
    std::printf(
        "summary: scene %s, frames %llu, simulated %.1f s, money %.2f, depth level %d, capacity "
        "level %d, earning level %d, location %d\n",
        std::string(world.ActiveSceneName()).c_str(),
        static_cast<unsigned long long>(world.frameCount()), static_cast<double>(world.time()),
        static_cast<double>(Data_LoaderController::GetFloat("money")),
        Data_LoaderController::GetInt("levelDepth"), Data_LoaderController::GetInt("levelCapacity"),
        Data_LoaderController::GetInt("levelEarning"),
        std::max(1, Data_LoaderController::GetInt("levelLocation")));
}

}  // namespace

int RunHeadless(const AppOptions& options) {
    // Before anything is loaded, so that a signal during the start-up still quits cleanly.
    const QuitSignals quitSignals;
    // Declared after quitSignals, so the host is destroyed first, while the signal handlers are
    // still installed.
    GameHost host;
    if (const Result set = host.SetUp(options); !set) {
        std::fprintf(stderr, "tidecatch: %s\n", tc::OnOneLine(set.error).c_str());
        return host.failureExitCode();
    }
    host.Launch();

    EngineWorld& world = host.world();
    // The added 0.5 rounds to the nearest frame. As a float, 1/60 is slightly too large, so 60 s
    // gives about 3599.9998, which would be cut to 3599 instead of 3600.
    const std::int64_t frames =
        options.frames ? *options.frames
                       : static_cast<std::int64_t>(
                             options.seconds.value_or(kDefaultSeconds) / kFrameTime + 0.5);
    // The signal is checked before each frame, so one that came during start-up runs no frame but
    // still reaches the quit event.
    for (std::int64_t i = 0; i < frames && QuitSignals::Requested() == 0; ++i) {
        host.clock().Advance(kFrameTime);
        world.Tick(kFrameTime);
        if (!world.LastSceneError().empty()) {
            // The world has logged the error itself; told once, not twice.
            std::fprintf(stderr,
                         "tidecatch: stopped: the content is broken (the error is told above)\n");
            return 2;
        }
    }
    world.SendQuit();
    PrintSummary(world);
    // Flushed so that the summary comes before the stderr lines below when both streams share one
    // output.
    std::fflush(stdout);
    if (const int signal = QuitSignals::Requested(); signal != 0) {
        std::fprintf(stderr, "tidecatch: quit on %s\n", SignalName(signal));
    }
    // The player must not think the progress is safe when it is not: this is the last line.
    if (const std::string unsaved = host.unsavedReason(); !unsaved.empty()) {
        std::fprintf(stderr, "tidecatch: the game could not be saved: %s\n", unsaved.c_str());
        return 1;
    }
    return 0;
}

}  // namespace tc::app
