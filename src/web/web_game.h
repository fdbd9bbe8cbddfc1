#pragma once
// The game in a page. The page's frame loop (requestAnimationFrame) reads like the desktop's:
// size the canvas, step the engine (held while a save is being flushed), draw the world, draw
// the interface.
//
// The canvas fills the page's safe area (index.html keeps it clear of notches and bars) at the
// device's pixel ratio; the game's 9:16 screen is letterboxed into it. The first touch on the
// canvas is the finger (others are ignored until it lifts), the left mouse button is the same
// press, the space bar is the game's key; a hidden tab is focus lost, coming back is focus
// gained, so offline earnings work as on the desktop.

#include <memory>
#include <string>

#include "platform/result.h"

namespace tc::web {

class WebGame {
  public:
    WebGame();
    ~WebGame();
    WebGame(const WebGame&) = delete;
    WebGame& operator=(const WebGame&) = delete;

    // Makes the WebGL2 context, sets up and launches the game, or says why it cannot. With
    // `botDives` 0 or more (the page opened with ?bot or ?bot=N), the bot plays once the player
    // has tapped once, printing a line for each dive, for watching and for the page's tests:
    // N dives, or on and on for 0. Below 0 the bot stays away.
    Result Start(const std::string& contentDir, long botDives);
    // One frame of the page's loop.
    void Frame();
    // The page is being left or hidden: report focus lost and flush the save.
    void Leave();
    void Return();
    // The mean of the game's own time per frame (step and draw submission, without the
    // browser's rasterising) since the last call, in ms.
    double TakeGameMsPerFrame();

    // Public for the page's event callbacks, which get it as their user data.
    struct State;

  private:
    std::unique_ptr<State> state_;
};

}  // namespace tc::web
