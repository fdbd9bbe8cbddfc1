#pragma once
// One drawn frame of the game, the same in the window and in the page: black bars, the world in
// the letterboxed 9:16 game screen, then the interface and the hit marks over it in ImGui's draw
// lists, drawn last over the whole drawable. The front end starts its own ImGui frame (SDL's
// input, or the canvas's size) and may add what goes over the game (the inspector):
//
//   GameFrame frame{*renderer, *interface, feedback, *drawLists, font};
//   frame.Draw(world, drawable, pixelsPerPoint, [] { ImGui_ImplSDL2_NewFrame(); });

#include <functional>

#include <glm/glm.hpp>

struct ImFont;

namespace tc {
class EngineWorld;
}

namespace tc::renderer {

class DrawListRenderer;
class FeedbackOverlay;
class InterfaceDrawer;
class WorldRenderer;

struct GameFrame {
    WorldRenderer& world;
    InterfaceDrawer& interface;
    FeedbackOverlay& feedback;
    DrawListRenderer& drawLists;
    ImFont* font;

    // `pixelsPerPoint`: drawable pixels per ImGui unit. `startImGuiFrame` runs just before
    // ImGui::NewFrame; `overGame`, when given, inside the ImGui frame after the game's interface.
    void Draw(EngineWorld& engine, glm::ivec2 drawable, glm::vec2 pixelsPerPoint,
              const std::function<void()>& startImGuiFrame,
              const std::function<void()>& overGame = {}) const;
};

}  // namespace tc::renderer
