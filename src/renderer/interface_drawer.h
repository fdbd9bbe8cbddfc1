#pragma once
// Draws the engine's interface model with Dear ImGui draw lists: every active canvas (lowest
// sorting order first), each object's Image and then its Text in hierarchy order, so later
// siblings cover earlier ones, as the event system hits them. Positions come from the rect
// transforms in window pixels (which already carry the fit from the 1080x1920 reference), text
// sizes are the reference font size times the canvas's scale.

#include <glm/glm.hpp>

#include "renderer/widget_reactions.h"

struct ImDrawList;
struct ImVec2;
struct ImFont;

namespace tc {
class EngineWorld;
class GameObject;
class LookReaction;
class Transform;
}  // namespace tc

namespace tc::renderer {

class PictureLibrary;
struct GameScreen;

// Where the game's screen lies in ImGui's coordinates.
struct ScreenPlacement {
    glm::vec2 offset{0.0f};  // top-left corner of the game's screen
    glm::vec2 size{0.0f};    // the game's screen, in the game's pixels
    float toImGui = 1.0f;    // ImGui units per game pixel
};

// The placement of `screen` (the letterboxed game screen in a drawable of `drawable` pixels, with
// `pixelsPerPoint` drawable pixels per window coordinate) in ImGui's coordinates.
ScreenPlacement PlaceScreen(const GameScreen& screen, glm::ivec2 drawable,
                            glm::vec2 pixelsPerPoint);

class InterfaceDrawer {
  public:
    InterfaceDrawer(PictureLibrary& pictures, ImFont* font, float fontPixels)
        : pictures_(pictures), font_(font), fontPixels_(fontPixels) {}

    void Draw(EngineWorld& world, ImDrawList& list, const ScreenPlacement& screen);

  private:
    // Where a widget and everything under it are drawn, moved by the looks above them (a pulse,
    // a pop, a shake): p -> p * scale + shift, in ImGui units.
    struct Warp {
        float scale = 1.0f;
        glm::vec2 shift{0.0f};
        glm::vec2 operator()(glm::vec2 p) const { return p * scale + shift; }
        // Then grown by `s` about `centre` (already warped) and moved by `offset`.
        Warp Then(float s, glm::vec2 centre, glm::vec2 offset) const {
            return {scale * s, shift * s + centre * (1.0f - s) + offset};
        }
    };
    void DrawTree(Transform& t, float canvasScale, Warp warp);
    // Coins on their way from a LookReaction's `coinsFrom` to a widget centred at (toX, toY).
    void DrawCoins(const LookReaction& look, float progress, float toX, float toY, float radius);
    // The bar of a LookReaction's way towards its goal along the foot of [min, max].
    void DrawProgress(const LookReaction& look, ImVec2 min, ImVec2 max, float pixel);

    PictureLibrary& pictures_;
    ImFont* font_;
    float fontPixels_;
    ImDrawList* list_ = nullptr;
    ScreenPlacement screen_;
    float time_ = 0.0f;  // the game's time, for pulsing widgets
    EngineWorld* world_ = nullptr;
    bool pressed_ = false;  // a press went down this frame
    GameObject* selected_ = nullptr;
    WidgetReactions reactions_;
};

}  // namespace tc::renderer
