#pragma once
// Keeps the game's quit path (which stores the save) when the X server takes the window away.
//
// A window destroyed by another client (`xdotool windowclose`, a window manager's kill) makes
// the next GL call on it fail with BadDrawable or BadWindow, and Xlib's default answer to any
// such error is to print it and exit on the spot: no quit notification, no save. While a watch
// is installed those two errors only mark the window as lost; the frame loop sees that and ends
// through its ordinary quit. Other errors go to the handler that was there before. A connection
// lost altogether (the server gone) cannot be resumed, so Xlib exits after its handler; the
// watch runs `lastChance` (the game's quit, which writes the save to disk) before that.
//
// Only one watch at a time (Xlib's handlers are process-wide); without X11 it does nothing.

#include <functional>

#include <SDL.h>

namespace tc::desktop {

class XConnectionWatch {
  public:
    // Watches the X connection `window` is drawn through (nothing when that is not X11), from
    // as soon as the window exists.
    explicit XConnectionWatch(SDL_Window* window);
    ~XConnectionWatch();
    XConnectionWatch(const XConnectionWatch&) = delete;
    XConnectionWatch& operator=(const XConnectionWatch&) = delete;

    // True once the server has reported the window (or its GL drawable) gone.
    bool windowLost() const;
    // What to run when the connection is lost for good (the game's quit, which saves).
    void SetLastChance(std::function<void()> lastChance);
    // Waits for the server's answers to everything sent so far, so the errors about a lost
    // window's last requests arrive while the watch is still here (call it after the window is
    // destroyed and before the video system closes the connection).
    void Flush();
    // Asks the server whether the window still exists (a round trip), for when nothing is drawn
    // that would find out: a window taken away looks minimised to the window system. True
    // when it is gone.
    bool ProbeWindowLost();

  private:
    bool owner_ = false;
    void* display_ = nullptr;   // the X display, when there is one
    unsigned long window_ = 0;  // the X window
};

}  // namespace tc::desktop
