// tidecatch's side of a window run: the process becomes tidecatch-window, found beside the
// running program, with the command line it was given (see desktop_runner.h).
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <string>

#include "app/desktop_runner.h"

namespace tc::app {

namespace {

// The folder of the running program, from the kernel (not argv[0], which the caller chooses).
std::string WindowProgramPath() {
    char self[PATH_MAX];
    const ssize_t n = readlink("/proc/self/exe", self, sizeof(self) - 1);
    if (n <= 0)
        return {};
    std::string path(self, static_cast<std::size_t>(n));
    const std::size_t slash = path.rfind('/');
    return path.substr(0, slash == std::string::npos ? 0 : slash + 1) + "tidecatch-window";
}

}  // namespace

bool HasDesktop() {
    // Built with the window: a window program missing beside tidecatch is a broken install,
    // reported when the window is asked for (RunWindow), not a reason to play headless.
    return TIDECATCH_WINDOW_PROGRAM_BUILT;
}

int RunWindow(const AppOptions&, char** argv) {
    const std::string path = WindowProgramPath();
    std::fflush(nullptr);
    execv(path.c_str(), argv);
    std::fprintf(stderr, "tidecatch: cannot start the window program %s: %s\n", path.c_str(),
                 std::strerror(errno));
    return 1;
}

}  // namespace tc::app
