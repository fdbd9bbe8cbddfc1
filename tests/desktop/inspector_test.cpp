// The inspector claims a press only where its window is (or while one of its pop-ups is open),
// decided from the press's own point: the first press beside it goes to the game, even when the
// pointer comes straight from the inspector in the same batch of events.

#include <gtest/gtest.h>

#include <memory>

#include "desktop/imgui_frame.h"
#include "desktop/inspector.h"
#include "engine/services/capturing_log.h"
#include "engine/world/engine_world.h"
#include "engine/world/install_engine_systems.h"

namespace tc::desktop {
namespace {

TEST(Inspector, ClaimsOnlyThePressesOnItsWindow) {
    EngineWorld world;
    world.UseServices({.log = std::make_shared<CapturingLog>()});
    InstallEngineSystems(world, 1);
    Inspector inspector;
    EXPECT_FALSE(inspector.Covers({100, 100})) << "hidden, it claims nothing";

    inspector.Toggle();
    test::ImGuiFrame frame({540, 960});
    inspector.Draw(world, FrameTimings{});
    frame.Render();

    const struct {
        glm::vec2 at;
        bool claimed;
    } presses[] = {
        {{100, 100}, true},   // on the window (it opens near the top-left)
        {{70, 65}, true},     // on its title bar
        {{530, 950}, false},  // the sea beside it
        {{30, 30}, false},    // above and left of it
        {{100, 700}, false},  // below it
    };
    for (const auto& p : presses)
        EXPECT_EQ(inspector.Covers(p.at), p.claimed) << p.at.x << ", " << p.at.y;
}

}  // namespace
}  // namespace tc::desktop
