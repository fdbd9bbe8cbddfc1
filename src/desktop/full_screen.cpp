// Implements F11's full screen: the window manager's where one runs, else by hand.
#include "desktop/full_screen.h"

#include <SDL_syswm.h>

#if defined(TIDECATCH_HAVE_X11)
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#endif

namespace tc::desktop {

// Decides who makes the window full screen. Anything but a readable X11 window answers true, which
// leaves the work to SDL.
bool HasWindowManager(SDL_Window* window) {
#if defined(TIDECATCH_HAVE_X11)
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11)
        return true;
    // A window manager following the desktop conventions names its check window on the root.
    Display* display = info.info.x11.display;
    // True here means look up only: None says nobody on this X server has created the name, so no
    // such window manager has run.
    const Atom check = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", True);
    if (check == None)
        return false;
    Atom type = None;
    int format = 0;
    unsigned long items = 0, after = 0;
    unsigned char* data = nullptr;
    const int status = XGetWindowProperty(display, DefaultRootWindow(display), check, 0, 1, False,
                                          XA_WINDOW, &type, &format, &items, &after, &data);
    // A missing property still returns Success, but with type None and no items, so all three are
    // checked.
    const bool found = status == Success && type == XA_WINDOW && items == 1;
    if (data)
        XFree(data);
    return found;
#else
    (void)window;
    return true;
#endif
}

void FullScreen::Toggle(SDL_Window* window) {
    if (active_) {
        if (byHand_) {
            // Undoes the by-hand change from the values kept when it was made; byHand_ still tells
            // which way was used.
            SDL_SetWindowBordered(window, bordered_ ? SDL_TRUE : SDL_FALSE);
            SDL_SetWindowSize(window, windowed_.w, windowed_.h);
            SDL_SetWindowPosition(window, windowed_.x, windowed_.y);
        } else {
            SDL_SetWindowFullscreen(window, 0);
        }
        active_ = false;
        return;
    }
    // Asked anew on each switch to full screen, since a window manager may have started or stopped
    // meanwhile.
    byHand_ = !HasWindowManager(window);
    if (byHand_) {
        SDL_GetWindowPosition(window, &windowed_.x, &windowed_.y);
        SDL_GetWindowSize(window, &windowed_.w, &windowed_.h);
        bordered_ = !(SDL_GetWindowFlags(window) & SDL_WINDOW_BORDERLESS);
        SDL_Rect screen;
        const int display = SDL_GetWindowDisplayIndex(window);
        // Failing here leaves the window untouched and active_ false, so the next press tries
        // again.
        if (SDL_GetDisplayBounds(display < 0 ? 0 : display, &screen) != 0)
            return;
        SDL_SetWindowBordered(window, SDL_FALSE);
        SDL_SetWindowPosition(window, screen.x, screen.y);
        SDL_SetWindowSize(window, screen.w, screen.h);
    } else {
        SDL_SetWindowFullscreen(window, SDL_WINDOW_FULLSCREEN_DESKTOP);
    }
    active_ = true;
}

}  // namespace tc::desktop
