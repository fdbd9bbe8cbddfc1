#include "app/desktop_runner.h"

#include <cstdio>
#include <string>

#if TIDECATCH_HAS_DESKTOP
#include "app/game_host.h"
#include "desktop/desktop_front_end.h"
#endif

namespace tc::app {

#if TIDECATCH_HAS_DESKTOP

bool HasDesktop() {
    return true;
}

int RunDesktop(const AppOptions& options) {
    desktop::DesktopFrontEnd window;
    std::string error;
    if (!window.Open(error)) {
        std::fprintf(stderr, "tidecatch: %s\n", error.c_str());
        return 1;
    }
    GameHost host;
    if (!host.SetUpHeadless(options, error)) {
        std::fprintf(stderr, "tidecatch: %s\n", error.c_str());
        return 2;
    }
    window.InstallServices(host.world(), host.world().logService());
    host.Launch();

    desktop::DesktopRunOptions run;
    run.contentDir = options.contentDir;
    run.frames = options.frames;
    if (!options.screenshot.empty()) {
        run.screenshot = options.screenshot;
        if (!run.frames)
            run.frames = 60;
    }
    return window.Run(host.world(), host.input(), run);
}

#else

bool HasDesktop() {
    return false;
}

int RunDesktop(const AppOptions&) {
    return 1;
}

#endif

}  // namespace tc::app
