// Destroys another program's X window, as a window manager's kill or `xdotool windowclose`
// does: x_destroy_window NAME SECONDS waits up to SECONDS for a window titled NAME, lets it draw
// for a second, destroys it and exits 0 (1 when no such window showed up).

#include <X11/Xlib.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <thread>

namespace {

Window FindByName(Display* display, Window under, const char* name) {
    char* title = nullptr;
    if (XFetchName(display, under, &title) && title) {
        const bool match = std::strcmp(title, name) == 0;
        XFree(title);
        if (match)
            return under;
    }
    Window root = 0, parent = 0, *children = nullptr;
    unsigned count = 0;
    if (!XQueryTree(display, under, &root, &parent, &children, &count))
        return 0;
    Window found = 0;
    for (unsigned i = 0; i < count && !found; ++i)
        found = FindByName(display, children[i], name);
    if (children)
        XFree(children);
    return found;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: x_destroy_window NAME SECONDS\n");
        return 2;
    }
    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        std::fprintf(stderr, "x_destroy_window: no X display\n");
        return 2;
    }
    const auto deadline =
        std::chrono::steady_clock::now() + std::chrono::seconds(std::atoi(argv[2]));
    Window window = 0;
    while (!window && std::chrono::steady_clock::now() < deadline) {
        window = FindByName(display, DefaultRootWindow(display), argv[1]);
        if (!window)
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    if (!window) {
        std::fprintf(stderr, "x_destroy_window: no window named %s\n", argv[1]);
        XCloseDisplay(display);
        return 1;
    }
    std::this_thread::sleep_for(std::chrono::seconds(1));
    XDestroyWindow(display, window);
    XSync(display, False);
    XCloseDisplay(display);
    return 0;
}
