#pragma once
// The F1 inspector: an ImGui window with the scene tree, the reflected fields of the chosen
// object's components (edited live, through the same field descriptions the scene loader
// uses), and the frame's timings.

#include <string>

#include <glm/glm.hpp>

#include "platform/ref.h"
#include "platform/scene.h"

namespace tc {
class EngineWorld;
}

namespace tc::desktop {

struct FrameTimings {
    double engineMs = 0.0;  // the engine's Tick
    double drawMs = 0.0;    // world and interface drawing
    double swapMs = 0.0;    // buffer swap (includes waiting for vsync)
    int drawCalls = 0;      // world and interface together
    int instances = 0;
};

class Inspector {
  public:
    bool visible() const { return visible_; }
    void Toggle() { visible_ = !visible_; }
    void Draw(EngineWorld& world, const FrameTimings& timings);
    // Whether a press at this window point (SDL's window coordinates) is the inspector's: inside
    // its window as last drawn, or anywhere while one of its pop-ups is open. Decided from the
    // point itself, so the first press outside goes to the game even when the pointer comes
    // straight from the inspector in the same batch of events.
    bool Covers(glm::vec2 windowPoint) const;

  private:
    void DrawTree(Transform& t);
    void DrawComponents(GameObject& obj);

    bool visible_ = false;
    Ref<GameObject> chosen_;
    glm::vec2 windowMin_{0.0f}, windowMax_{0.0f};
    bool popupOpen_ = false;
};

}  // namespace tc::desktop
