/*
 * Clears the drawable to black, renders the world into the letterboxed part of it, then builds one
 * ImGui frame and submits it last. The same GameScreen sets the GL viewport and the ImGui
 * placement, so both layers line up.
 */
#include "renderer/game_frame.h"

#include <imgui.h>

#include "renderer/draw_list_renderer.h"
#include "renderer/feedback_overlay.h"
#include "renderer/game_screen.h"
#include "renderer/gl.h"
#include "renderer/interface_drawer.h"
#include "renderer/world_renderer.h"

namespace tc::renderer {

void GameFrame::Draw(EngineWorld& engine, glm::ivec2 drawable, glm::vec2 pixelsPerPoint,
                     const std::function<void()>& startImGuiFrame,
                     const std::function<void()>& overGame) const {
    const GameScreen screen = GameScreen::Fit(drawable);
    // The world into the game screen, black bars around it.
    glViewport(0, 0, drawable.x, drawable.y);
    // The scissor test also limits glClear, so it must be off for the bars to be cleared.
    glDisable(GL_SCISSOR_TEST);
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glViewport(screen.origin.x, screen.origin.y, screen.size.x, screen.size.y);
    // A viewport does not bound glClear; the scissor keeps any clear during the world's drawing
    // out of the bars.
    glEnable(GL_SCISSOR_TEST);
    glScissor(screen.origin.x, screen.origin.y, screen.size.x, screen.size.y);
    world.Draw(engine, screen.size);
    glDisable(GL_SCISSOR_TEST);

    // The interface over it, in ImGui's coordinates.
    drawLists.NewFrame();
    if (startImGuiFrame)
        startImGuiFrame();
    ImGui::NewFrame();
    ImGui::PushFont(font);
    const ScreenPlacement placement = PlaceScreen(screen, drawable, pixelsPerPoint);
    interface.Draw(engine, *ImGui::GetBackgroundDrawList(), placement);
    // Watching first lets a hit show in the frame that finds it.
    feedback.Watch(engine);
    feedback.Draw(engine, *ImGui::GetBackgroundDrawList(), placement, font);
    ImGui::PopFont();
    if (overGame)
        overGame();
    ImGui::Render();
    drawLists.Render(*ImGui::GetDrawData(), drawable.x, drawable.y);
}

}  // namespace tc::renderer
