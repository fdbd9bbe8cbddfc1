// tidecatch: the game. With --headless it runs without a window (fixed frame time, seedable).
#include <cstdio>
#include <exception>

#include "app/app_options.h"
#include "app/content_check.h"
#include "app/headless_runner.h"

int main(int argc, char** argv) {
    tc::app::ParseResult parsed = tc::app::ParseCommandLine(argc, argv);
    if (!parsed.options)
        return parsed.exitCode;
    tc::app::AppOptions options = *parsed.options;
    if (options.checkContent)
        return tc::app::RunContentCheck(*options.checkContent);
    if (!options.headless) {
        // The window front end is not part of this build yet; the same game runs headless.
        std::fprintf(stderr, "tidecatch: this build has no window yet, running headless\n");
        options.headless = true;
    }
    try {
        return tc::app::RunHeadless(options);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "tidecatch: %s\n", e.what());
        return 1;
    }
}
