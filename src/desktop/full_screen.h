#pragma once
// F11's full screen, with or without a window manager.
//
// Asking SDL for desktop full screen is a request to the window manager; with none running
// (a bare X server, a kiosk) nothing resizes the window while SDL already reports the screen's
// size, so the game would draw a screen-sized picture into the old, smaller window and show
// only its lower-left corner. Without a window manager the window is therefore made full screen
// by hand: borderless, moved to the display's corner and sized to it, and put back exactly as it
// was by the second F11. With one, the window manager's own full screen is used.

#include <SDL.h>

namespace tc::desktop {

class FullScreen {
  public:
    // Switches between full screen and the window as it was before.
    void Toggle(SDL_Window* window);
    bool active() const { return active_; }

  private:
    bool active_ = false;
    bool byHand_ = false;
    SDL_Rect windowed_{0, 0, 0, 0};
    bool bordered_ = true;
};

// Whether a window manager that understands full-screen requests runs on the window's display
// (always true away from X11, where the system itself does it).
bool HasWindowManager(SDL_Window* window);

}  // namespace tc::desktop
