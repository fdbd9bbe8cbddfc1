// tidecatch: the game. In a window by default; with --headless it runs without a window (fixed
// frame time, seedable). The same main is tidecatch-window's, which runs the window in process
// (app/desktop_runner.h).
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <new>

#include "app/app_options.h"
#include "app/bot/bot_session.h"
#include "app/content_check.h"
#include "app/desktop_runner.h"
#include "app/headless_runner.h"
#include "app/version.h"
#include "platform/log.h"

namespace {

constexpr const char* kOutOfMemory =
    "tidecatch: out of memory: the machine, or a limit on the program's memory (ulimit -v), "
    "leaves no room for this game and its content\n";

// Memory can run out where no handler of ours is on the stack (while the program starts, or in
// a function that may not throw): that too ends with the words, not a bare exception name.
[[noreturn]] void OnTerminate() {
    if (const std::exception_ptr failure = std::current_exception()) {
        try {
            std::rethrow_exception(failure);
        } catch (const std::bad_alloc&) {
            std::fputs(kOutOfMemory, stderr);
            ::_exit(1);
        } catch (const std::exception& e) {
            std::fprintf(stderr, "tidecatch: stopped by an unexpected error: %s\n",
                         tc::OnOneLine(e.what()).c_str());
        } catch (...) {
        }
    }
    std::abort();
}

// Set while the program's objects are being made, before main.
[[maybe_unused]] const bool kTerminateHandlerSet = (std::set_terminate(&OnTerminate), true);

int Run(int argc, char** argv) {
    tc::app::ParseResult parsed = tc::app::ParseCommandLine(argc, argv, tc::app::VersionText());
    if (!parsed.options)
        return parsed.exitCode;
    tc::app::AppOptions options = *parsed.options;
    if (options.checkContent)
        return tc::app::RunContentCheck(*options.checkContent);
    if (options.headless && !options.screenshot.empty()) {
        std::fprintf(stderr,
                     "tidecatch: --screenshot takes a picture of the window: leave out --headless "
                     "(see --help)\n");
        return 2;
    }
    if (!options.headless && !tc::app::HasDesktop()) {
        // Built without the window front end (TIDECATCH_BUILD_DESKTOP=OFF): the same game runs
        // headless.
        std::fprintf(stderr, "tidecatch: this build has no window, running headless\n");
        options.headless = true;
    }
    if (!options.headless)
        return tc::app::RunWindow(options, argv);
    return options.bot ? tc::app::bot::RunBot(options) : tc::app::RunHeadless(options);
}

}  // namespace

int main(int argc, char** argv) {
    std::set_terminate(&OnTerminate);
    try {
        return Run(argc, argv);
    } catch (const std::bad_alloc&) {
        // An address-space limit (ulimit -v), or content far too large for the machine.
        std::fputs(kOutOfMemory, stderr);
        return 1;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "tidecatch: %s\n", tc::OnOneLine(e.what()).c_str());
        return 1;
    }
}
