#pragma once
// A pointer driven by code: the tests and the bot press, move and release it through the same
// Input interface the desktop front end implements.
//
// Calls between two frames are queued and take effect when the frame loop latches them with
// BeginFrame() (the world's input poll, see InstallSimulatedInput). A frame latches queued calls up
// to and including the first press or release, so each frame sees at most one edge and no press is
// ever lost: Press() then Release() before one frame gives the down edge in that frame and the up
// edge in the next (that is what Tap() does). The edges last exactly one frame.

#include <deque>
#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "platform/input.h"

namespace tc {

class SimulatedInput final : public Input {
  public:
    explicit SimulatedInput(glm::vec2 windowSize = {1080.0f, 1920.0f}) : screenSize_(windowSize) {}

    // Moves the pointer to `screenPoint` (window pixels, origin bottom-left) and presses it.
    void Press(glm::vec2 screenPoint);
    // Releases the pointer where it is.
    void Release();
    // Moves the pointer without changing the button.
    void MoveTo(glm::vec2 screenPoint);
    // Press at `screenPoint` in the next frame, release in the frame after.
    void Tap(glm::vec2 screenPoint);
    // A click of the secondary button, or a key press, in the next frame: a down edge for that one
    // frame. These do not move the pointer and do not queue with the primary button's calls.
    void TapSecondary() { secondaryQueued_ = true; }
    void TapKey(KeyCode key) { keysQueued_.push_back(key); }
    // Window size in pixels; takes effect at once.
    void SetScreenSize(glm::vec2 size) { screenSize_ = size; }

    // Starts a frame: the edges of the previous frame end and queued calls are latched.
    void BeginFrame();
    // True while queued calls wait for a frame.
    bool HasPending() const { return !pending_.empty(); }

    bool GetMouseButtonDown(int button = 0) const override {
        return button == 0 ? down_ : button == 1 && secondaryDown_;
    }
    bool GetKeyDown(KeyCode key) const override;
    bool GetMouseButton(int button = 0) const override { return button == 0 && held_; }
    bool GetMouseButtonUp(int button = 0) const override { return button == 0 && up_; }
    glm::vec2 mousePosition() const override { return position_; }
    glm::vec2 screenSize() const override { return screenSize_; }

  private:
    enum class Kind { Press, Release, Move };
    struct Event {
        Kind kind;
        glm::vec2 point;
    };

    std::deque<Event> pending_;
    glm::vec2 screenSize_;
    glm::vec2 position_{0.0f};
    bool held_ = false;
    bool down_ = false;
    bool up_ = false;
    bool secondaryQueued_ = false;
    bool secondaryDown_ = false;
    std::vector<KeyCode> keysQueued_;
    std::vector<KeyCode> keysDown_;
};

class EngineWorld;

// Makes a SimulatedInput the world's input, latched by the world's input poll at the start of
// every frame. Returns it for the test or the bot to drive.
std::shared_ptr<SimulatedInput> InstallSimulatedInput(EngineWorld& world,
                                                      glm::vec2 windowSize = {1080.0f, 1920.0f});

}  // namespace tc
