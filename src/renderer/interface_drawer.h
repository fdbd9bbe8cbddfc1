#pragma once
// Draws the engine's interface model with Dear ImGui draw lists: every active canvas (lowest
// sorting order first), each object's Image and then its Text in hierarchy order, so later
// siblings cover earlier ones, as the event system hits them. Positions come from the rect
// transforms in window pixels (which already carry the fit from the 1080x1920 reference), text
// sizes are the reference font size times the canvas's scale.

#include <glm/glm.hpp>

struct ImDrawList;
struct ImFont;

namespace tc {
class EngineWorld;
class Transform;
}  // namespace tc

namespace tc::renderer {

class PictureLibrary;

// Where the game's screen lies in ImGui's coordinates.
struct ScreenPlacement {
    glm::vec2 offset{0.0f};  // top-left corner of the game's screen
    glm::vec2 size{0.0f};    // the game's screen, in the game's pixels
    float toImGui = 1.0f;    // ImGui units per game pixel
};

class InterfaceDrawer {
  public:
    InterfaceDrawer(PictureLibrary& pictures, ImFont* font, float fontPixels)
        : pictures_(pictures), font_(font), fontPixels_(fontPixels) {}

    void Draw(EngineWorld& world, ImDrawList& list, const ScreenPlacement& screen);

  private:
    void DrawTree(Transform& t, float canvasScale);

    PictureLibrary& pictures_;
    ImFont* font_;
    float fontPixels_;
    ImDrawList* list_ = nullptr;
    ScreenPlacement screen_;
};

}  // namespace tc::renderer
