// tidecatch: the game. In a window by default; with --headless it runs without a window (fixed
// frame time, seedable).
#include <cstdio>
#include <exception>
#include <new>

#include "app/app_options.h"
#include "app/bot/bot_session.h"
#include "app/content_check.h"
#include "app/desktop_runner.h"
#include "app/headless_runner.h"
#include "platform/log.h"

namespace {

int Run(int argc, char** argv) {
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
    if (!options.headless)
        return tc::app::RunDesktop(options);
    return options.bot ? tc::app::bot::RunBot(options) : tc::app::RunHeadless(options);
}

}  // namespace

int main(int argc, char** argv) {
    try {
        return Run(argc, argv);
    } catch (const std::bad_alloc&) {
        // An address-space limit (ulimit -v), or content far too large for the machine: said
        // in words, not as a bare exception name.
        std::fprintf(stderr,
                     "tidecatch: out of memory: the machine, or a limit on the program's memory "
                     "(ulimit -v), leaves no room for this game and its content\n");
        return 1;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "tidecatch: %s\n", tc::OnOneLine(e.what()).c_str());
        return 1;
    }
}
