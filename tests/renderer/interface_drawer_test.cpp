// The shipped interface as the window draws it, in windows of every shape: nothing of it lands
// in the bars beside or above the game's 9:16 picture, whatever the game shows (the ship, the
// settings panel sliding in and out, the dive), and the toggles' pictures say ON and OFF.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include <imgui.h>

#include "content/shipped_world.h"
#include "desktop/imgui_frame.h"
#include "renderer/game_screen.h"
#include "renderer/interface_drawer.h"
#include "renderer/pictures.h"

namespace tc::renderer {
namespace {

struct WindowShape {
    const char* name;
    glm::ivec2 size;
};

const WindowShape kShapes[] = {
    {"Portrait9x16", {540, 960}},
    {"Wide16x9", {960, 540}},
    {"Square", {600, 600}},
    {"TinyWide", {160, 120}},
};

struct Box {
    ImVec2 min{1e9f, 1e9f}, max{-1e9f, -1e9f};
    bool empty() const { return !(min.x < max.x && min.y < max.y); }
};

// What of each draw command reaches the window: its vertices' bounds within its clip rectangle.
std::vector<Box> VisibleParts(const ImDrawData& data) {
    std::vector<Box> parts;
    for (int l = 0; l < data.CmdListsCount; ++l) {
        const ImDrawList& list = *data.CmdLists[l];
        for (const ImDrawCmd& cmd : list.CmdBuffer) {
            if (cmd.UserCallback || cmd.ElemCount == 0)
                continue;
            Box b;
            for (unsigned i = 0; i < cmd.ElemCount; ++i) {
                const ImVec2 p =
                    list.VtxBuffer[list.IdxBuffer[cmd.IdxOffset + i] + cmd.VtxOffset].pos;
                b.min = ImVec2(std::min(b.min.x, p.x), std::min(b.min.y, p.y));
                b.max = ImVec2(std::max(b.max.x, p.x), std::max(b.max.y, p.y));
            }
            b.min = ImVec2(std::max(b.min.x, cmd.ClipRect.x), std::max(b.min.y, cmd.ClipRect.y));
            b.max = ImVec2(std::min(b.max.x, cmd.ClipRect.z), std::min(b.max.y, cmd.ClipRect.w));
            if (!b.empty())
                parts.push_back(b);
        }
    }
    return parts;
}

class InterfaceInWindow : public ShippedContentTest {
  protected:
    // Draws the interface as the window does for a window of `window` pixels and checks that all
    // of it lies on the game's picture.
    void ExpectAllOnThePicture(glm::ivec2 window, const char* moment) {
        SCOPED_TRACE(moment);
        const GameScreen screen = GameScreen::Fit(window);
        const ScreenPlacement placement = PlaceScreen(screen, window, glm::vec2(1.0f));
        desktop::test::ImGuiFrame frame(window);
        InterfaceDrawer drawer(pictures, frame.font, 13.0f);
        drawer.Draw(world, *ImGui::GetBackgroundDrawList(), placement);
        const std::vector<Box> parts = VisibleParts(frame.Render());
        ASSERT_FALSE(parts.empty()) << "nothing drawn";
        const float slack = 0.5f;
        const ImVec2 lo(placement.offset.x - slack, placement.offset.y - slack);
        const ImVec2 hi(placement.offset.x + placement.size.x + slack,
                        placement.offset.y + placement.size.y + slack);
        for (const Box& b : parts) {
            EXPECT_TRUE(b.min.x >= lo.x && b.min.y >= lo.y && b.max.x <= hi.x && b.max.y <= hi.y)
                << "drawn at (" << b.min.x << ", " << b.min.y << ")-(" << b.max.x << ", " << b.max.y
                << "), the picture is (" << lo.x << ", " << lo.y << ")-(" << hi.x << ", " << hi.y
                << ")";
        }
    }
    // A tap at a share of the game screen (0..1 each way, from the bottom-left).
    void TapAt(glm::ivec2 window, glm::vec2 share) {
        input->Tap(glm::vec2(GameScreen::Fit(window).size) * share);
        Frames(2);
    }

    PictureLibrary pictures{std::make_shared<DiskContentFiles>(TIDECATCH_CONTENT_DIR)};
};

TEST_F(InterfaceInWindow, NothingIsDrawnOutsideTheGamesPicture) {
    Launch();
    ASSERT_EQ(world.ActiveSceneName(), "Lagoon");
    for (const WindowShape& shape : kShapes) {
        SCOPED_TRACE(shape.name);
        input->SetScreenSize(glm::vec2(GameScreen::Fit(shape.size).size));
        Frames(2);
        ExpectAllOnThePicture(shape.size, "on the ship");

        const Rect button =
            Object("Canvas/StartScreen/SettingsButton").GetComponent<RectTransform>()->screenRect();
        input->Tap((button.min + button.max) * 0.5f);
        Frames(10);
        ExpectAllOnThePicture(shape.size, "settings panel sliding in");
        Frames(30);
        ExpectAllOnThePicture(shape.size, "settings panel open");
        const Rect close =
            Object("Canvas/SettingsPanel/Close").GetComponent<RectTransform>()->screenRect();
        input->Tap((close.min + close.max) * 0.5f);
        Frames(40);
        ExpectAllOnThePicture(shape.size, "settings panel closed again");
    }
    input->SetScreenSize(glm::vec2(GameScreen::Fit(kShapes[0].size).size));
    TapAt(kShapes[0].size, {0.5f, 0.6f});  // dive
    Frames(240);
    ASSERT_FALSE(Object("Canvas/StartScreen").activeSelf()) << "the dive did not start";
    for (const WindowShape& shape : kShapes) {
        SCOPED_TRACE(shape.name);
        input->SetScreenSize(glm::vec2(GameScreen::Fit(shape.size).size));
        Frames(1);
        ExpectAllOnThePicture(shape.size, "under water");
    }
}

TEST(TogglePictures, SayWhichStateTheyShow) {
    PictureLibrary pictures(std::make_shared<DiskContentFiles>(TIDECATCH_CONTENT_DIR));
    const struct {
        const char* name;
        const char* label;
    } cases[] = {{"toggle_on", "ON"}, {"toggle_off", "OFF"}};
    for (const auto& c : cases) {
        const Picture& p = pictures.Get(c.name, nullptr);
        ASSERT_TRUE(p.generated) << c.name;
        EXPECT_EQ(p.generated->label, c.label);
    }
    EXPECT_EQ(pictures.errors(), 0);
}

}  // namespace
}  // namespace tc::renderer
