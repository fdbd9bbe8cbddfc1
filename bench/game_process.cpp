// The program itself, started as a player starts it (a new process each time, its own data
// folder, HOME and XDG folders in a temporary folder):
//  - BM_HeadlessLaunch: `tidecatch --headless --frames 1`, start to exit (the launch, the first
//    frame, the quit and its save);
//  - BM_HeadlessPeakMemory/<dives>: `tidecatch --headless --bot --dives N`; peak_rss_mb is the
//    process's peak resident set (goal <= 16 MB), the same at 30 and 300 dives when nothing grows;
//  - BM_WindowLaunch and BM_WindowPeakMemory: the same in the window, under the display in
//    $DISPLAY (xvfb-run in scripts/bench.sh) with Mesa's llvmpipe on two threads; skipped
//    without a display (goals <= 1 s to the first drawn frame, <= 150 MB).

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "temp_folder.h"

extern char** environ;

namespace {

struct Exit {
    bool ok = false;
    long peakKb = 0;
    std::string error;
};

// Runs the program with `args` and waits for it; its output goes to /dev/null.
Exit Run(const std::vector<std::string>& args, const std::string& home, bool window) {
    auto replaced = [](const std::string& kv) {
        for (const char* name : {"HOME=", "XDG_DATA_HOME=", "XDG_STATE_HOME=", "LP_NUM_THREADS="})
            if (kv.rfind(name, 0) == 0)
                return true;
        return false;
    };
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e)
        if (!replaced(*e))
            env.emplace_back(*e);
    env.push_back("HOME=" + home);
    env.push_back("XDG_DATA_HOME=" + home + "/share");
    env.push_back("XDG_STATE_HOME=" + home + "/state");
    if (window) {
        env.push_back("LP_NUM_THREADS=2");
        env.push_back("SDL_AUDIODRIVER=dummy");
    }
    std::vector<char*> argv{const_cast<char*>(TIDECATCH_PROGRAM)};
    for (const std::string& a : args)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    std::vector<char*> envp;
    for (std::string& kv : env)
        envp.push_back(kv.data());
    envp.push_back(nullptr);

    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    posix_spawn_file_actions_addopen(&files, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&files, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    Exit exit;
    const int spawned = posix_spawn(&pid, argv[0], &files, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&files);
    if (spawned != 0) {
        exit.error = std::string("cannot start ") + argv[0];
        return exit;
    }
    int status = 0;
    struct rusage usage {};
    if (wait4(pid, &status, 0, &usage) != pid) {
        exit.error = "wait4 failed";
        return exit;
    }
    exit.peakKb = usage.ru_maxrss;
    exit.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    if (!exit.ok)
        exit.error = "the program failed (exit status " + std::to_string(status) + ")";
    return exit;
}

bool HasDisplay() {
    return std::getenv("DISPLAY") != nullptr;
}

void Launches(benchmark::State& state, const std::vector<std::string>& args, bool window) {
    if (window && !HasDisplay()) {
        state.SkipWithError("no display (run under xvfb-run)");
        return;
    }
    bench::TempFolder home;
    std::vector<std::string> all = args;
    all.insert(all.end(), {"--data-dir", home.path() + "/data", "--seed", "7"});
    long peak = 0;
    for (auto _ : state) {
        const Exit e = Run(all, home.path(), window);
        if (!e.ok) {
            state.SkipWithError(e.error.c_str());
            return;
        }
        peak = std::max(peak, e.peakKb);
    }
    state.counters["peak_rss_mb"] = static_cast<double>(peak) / 1024.0;
}

void BM_HeadlessLaunch(benchmark::State& state) {
    Launches(state, {"--headless", "--frames", "1"}, false);
}
BENCHMARK(BM_HeadlessLaunch)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_HeadlessPeakMemory(benchmark::State& state) {
    // The test suite's smoke run (TIDECATCH_BENCH_SMOKE set) plays a thirtieth of the dives.
    const std::int64_t dives =
        std::getenv("TIDECATCH_BENCH_SMOKE") ? state.range(0) / 30 : state.range(0);
    Launches(state, {"--headless", "--bot", "--dives", std::to_string(dives)}, false);
    state.counters["dives"] = static_cast<double>(dives);
}
BENCHMARK(BM_HeadlessPeakMemory)
    ->Arg(30)
    ->Arg(300)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

void BM_WindowLaunch(benchmark::State& state) {
    Launches(state, {"--frames", "1"}, true);
}
BENCHMARK(BM_WindowLaunch)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_WindowPeakMemory(benchmark::State& state) {
    // A dive played in the window, unpaced, with its three pictures (ship, under water, sale).
    bench::TempFolder shots;
    Launches(state, {"--bot", "--dives", "1", "--screenshot", shots.path() + "/shot.png"}, true);
}
BENCHMARK(BM_WindowPeakMemory)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
