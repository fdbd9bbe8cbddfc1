// Implements the X connection watch: Xlib's error handlers turned into a quit through the game.
#include "desktop/x_connection_watch.h"

#include <atomic>
#include <memory>
#include <utility>

#include <SDL_syswm.h>

#if defined(TIDECATCH_HAVE_X11)
#include <X11/Xlib.h>
#endif

namespace tc::desktop {

namespace {

// Xlib's handlers are plain functions, so what they need lives here, owned by the one watch.
struct WatchState {
    std::function<void()> lastChance;
    std::atomic<bool> windowLost{false};
#if defined(TIDECATCH_HAVE_X11)
    // The first error number of the GLX extension, -1 without it: a swap or a make-current on
    // a destroyed window fails with GLX's own "bad drawable" errors, not the core ones.
    int glxErrorBase = -1;
    XErrorHandler previousError = nullptr;
    XIOErrorHandler previousIo = nullptr;
#endif
};
std::unique_ptr<WatchState> g_watch;

#if defined(TIDECATCH_HAVE_X11)
// GLX's error numbers for a drawable or window that is not there (the GLX protocol's
// GLXBadDrawable, GLXBadCurrentWindow, GLXBadCurrentDrawable and GLXBadWindow), counted from
// the extension's error base.
constexpr int kGlxWindowGoneErrors[] = {2, 5, 11, 12};

bool MeansWindowGone(const WatchState& watch, int errorCode) {
    if (errorCode == BadDrawable || errorCode == BadWindow)
        return true;
    if (watch.glxErrorBase < 0)
        return false;
    for (int glx : kGlxWindowGoneErrors)
        if (errorCode == watch.glxErrorBase + glx)
            return true;
    return false;
}

int OnXError(Display* display, XErrorEvent* e) {
    if (g_watch && MeansWindowGone(*g_watch, e->error_code)) {
        g_watch->windowLost = true;
        return 0;
    }
    if (g_watch && g_watch->previousError)
        return g_watch->previousError(display, e);
    return 0;
}

int OnXIoError(Display* display) {
    if (g_watch && g_watch->lastChance) {
        auto run = std::exchange(g_watch->lastChance, nullptr);  // once, even if it fails again
        run();
    }
    if (g_watch && g_watch->previousIo)
        return g_watch->previousIo(display);
    return 0;  // Xlib exits after this
}
#endif

}  // namespace

XConnectionWatch::XConnectionWatch(SDL_Window* window) {
    if (g_watch)
        return;  // one at a time: a second watch leaves the first in charge
#if defined(TIDECATCH_HAVE_X11)
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!window || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11)
        return;
    display_ = info.info.x11.display;
    window_ = info.info.x11.window;
#else
    (void)window;
    return;
#endif
    g_watch = std::make_unique<WatchState>();
#if defined(TIDECATCH_HAVE_X11)
    int glxOpcode = 0, glxEvent = 0, glxError = 0;
    if (XQueryExtension(static_cast<Display*>(display_), "GLX", &glxOpcode, &glxEvent, &glxError))
        g_watch->glxErrorBase = glxError;
    g_watch->previousError = XSetErrorHandler(OnXError);
    g_watch->previousIo = XSetIOErrorHandler(OnXIoError);
#endif
    owner_ = true;
}

XConnectionWatch::~XConnectionWatch() {
    if (!owner_)
        return;
    if (g_watch->windowLost) {
        // Xlib reports errors late, at its next round trip: the closing of a window that is
        // already gone is still to come, so the handlers stay until the process ends.
        g_watch->lastChance = nullptr;
        return;
    }
#if defined(TIDECATCH_HAVE_X11)
    XSetErrorHandler(g_watch->previousError);
    XSetIOErrorHandler(g_watch->previousIo);
#endif
    g_watch.reset();
}

void XConnectionWatch::Flush() {
#if defined(TIDECATCH_HAVE_X11)
    if (owner_ && display_)
        XSync(static_cast<Display*>(display_), False);
#endif
}

bool XConnectionWatch::ProbeWindowLost() {
#if defined(TIDECATCH_HAVE_X11)
    if (owner_ && display_ && !g_watch->windowLost) {
        XWindowAttributes attributes;
        XGetWindowAttributes(static_cast<Display*>(display_), window_, &attributes);
        XSync(static_cast<Display*>(display_), False);
    }
#endif
    return windowLost();
}

void XConnectionWatch::SetLastChance(std::function<void()> lastChance) {
    if (owner_)
        g_watch->lastChance = std::move(lastChance);
}

bool XConnectionWatch::windowLost() const {
    return owner_ && g_watch->windowLost;
}

}  // namespace tc::desktop
