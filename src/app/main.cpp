// tidecatch: the game. In a window by default; with --headless it runs without a window (fixed
// frame time, seedable). The same main is tidecatch-window's, which runs the window in process
// (app/desktop_runner.h).
#include <cstdio>
#include <exception>

#include "app/app_options.h"
#include "app/bot/bot_session.h"
#include "app/content_check.h"
#include "app/desktop_runner.h"
#include "app/headless_runner.h"

int main(int argc, char** argv) {
    tc::app::ParseResult parsed = tc::app::ParseCommandLine(argc, argv);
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
    try {
        if (!options.headless)
            return tc::app::RunWindow(options, argv);
        return options.bot ? tc::app::bot::RunBot(options) : tc::app::RunHeadless(options);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "tidecatch: %s\n", e.what());
        return 1;
    }
}
