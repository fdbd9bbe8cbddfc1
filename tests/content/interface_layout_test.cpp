// The shipped interface on the screens it is laid out for: in a 1080 x 1920 window and at half that
// size every text and button of every location lies on the screen, texts stay readable, the shop
// buttons do not overlap, and the settings panel opens by its tween and its toggles act.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "content/shipped_world.h"
#include "engine/reflect/reflection_json.h"
#include "platform/ui.h"
#include "progression/money_manager.h"
#include "ui/ui_manager.h"

namespace {

constexpr float kMinTextPixels = 14.0f;  // the smallest text size readable on a phone

struct Screen {
    glm::vec2 window;
    const char* name;
};

const char* const kLocationNames[] = {"Lagoon", "Reef", "Wreck", "Trench"};
const Screen kScreens[] = {{{1080, 1920}, "reference"}, {{540, 960}, "half"}};

bool Inside(const tc::Rect& r, glm::vec2 window) {
    const float slack = 0.5f;
    return r.min.x >= -slack && r.min.y >= -slack && r.max.x <= window.x + slack &&
           r.max.y <= window.y + slack;
}

bool Overlap(const tc::Rect& a, const tc::Rect& b) {
    return a.min.x < b.max.x && b.min.x < a.max.x && a.min.y < b.max.y && b.min.y < a.max.y;
}

TEST_F(ShippedContentTest, EveryTextAndButtonIsOnScreenAndReadable) {
    Data_LoaderController::Init();
    for (const Screen& screen : kScreens)
        for (const char* location : kLocationNames) {
            SCOPED_TRACE(std::string(location) + " at " + screen.name);
            input->SetScreenSize(screen.window);
            world.LoadScene(location);
            Frames(2);
            ASSERT_EQ(world.LastSceneError(), "");
            tc::GameObject& canvasObject = Object("Canvas");
            const float scale = canvasObject.GetComponent<tc::Canvas>()->scaleFactor();
            EXPECT_NEAR(scale, screen.window.x / 1080.0f, 1e-3f);

            int checked = 0;
            world.ForEachObject([&](tc::GameObject& o) {
                auto* rect = o.GetComponent<tc::RectTransform>();
                auto* text = o.GetComponent<tc::Text>();
                auto* button = o.GetComponent<tc::Button>();
                if (!rect || (!text && !button) || !o.activeInHierarchy())
                    return true;
                // The settings panel waits off the screen until it slides in.
                if (tc::ObjectPath(o).rfind("Canvas/SettingsPanel", 0) == 0)
                    return true;
                ++checked;
                EXPECT_TRUE(Inside(rect->screenRect(), screen.window)) << tc::ObjectPath(o);
                if (text) {
                    EXPECT_GE(text->fontSize * scale, kMinTextPixels) << tc::ObjectPath(o);
                }
                return true;
            });
            EXPECT_GT(checked, 10);

            const char* buttons[] = {"Depth", "Capacity", "Earning", "NewLocation"};
            for (int i = 0; i < 4; ++i)
                for (int j = i + 1; j < 4; ++j) {
                    const std::string a = std::string("Canvas/StartScreen/Shop/") + buttons[i];
                    const std::string b = std::string("Canvas/StartScreen/Shop/") + buttons[j];
                    EXPECT_FALSE(Overlap(Object(a).GetComponent<tc::RectTransform>()->screenRect(),
                                         Object(b).GetComponent<tc::RectTransform>()->screenRect()))
                        << a << " and " << b;
                }
        }
}

TEST_F(ShippedContentTest, TheSettingsPanelSlidesInAndItsTogglesAct) {
    Launch();
    ASSERT_EQ(world.ActiveSceneName(), "Lagoon");
    auto* panel = Object("Canvas/SettingsPanel").GetComponent<tc::RectTransform>();
    const tc::Rect closed = panel->screenRect();
    EXPECT_FALSE(Overlap(closed, tc::Rect{{0, 0}, {1080, 1920}})) << "the panel starts off screen";

    TapOn("Canvas/StartScreen/SettingsButton");
    Frames(40);  // the "OpenSetting" tween takes 0.4 s
    EXPECT_TRUE(Inside(panel->screenRect(), {1080, 1920}));

    const struct {
        const char* toggle;
        const char* key;
    } toggles[] = {{"Sound", "sound"}, {"Music", "music"}, {"Vibro", "vibro"}};
    for (const auto& t : toggles) {
        SCOPED_TRACE(t.toggle);
        const std::string base = std::string("Canvas/SettingsPanel/") + t.toggle + "/Toggle";
        EXPECT_TRUE(Object(base + "/On").GetComponent<tc::Image>()->enabled());
        TapOn(base);
        EXPECT_FALSE(Object(base + "/On").GetComponent<tc::Image>()->enabled());
        EXPECT_TRUE(Object(base + "/Off").GetComponent<tc::Image>()->enabled());
        EXPECT_FALSE(Data_LoaderController::GetBool(t.key));
    }
    EXPECT_TRUE(sound->effectsMuted());
    EXPECT_TRUE(sound->musicMuted());

    TapOn("Canvas/SettingsPanel/Close");
    Frames(40);
    EXPECT_FALSE(Overlap(panel->screenRect(), tc::Rect{{0, 0}, {1080, 1920}}));
}

// Taps beside the open settings panel, on the screen at 1080 x 1920.
struct TapBeside {
    const char* name;
    glm::vec2 at;
};

const TapBeside kTapsBeside[] = {
    {"SkyAbovePanel", {540, 1780}},
    {"SeaBelowPanel", {540, 260}},
    {"OnAShopButtonUnderThePanel", {135, 170}},
    {"LeftEdge", {5, 960}},
};

// A tap beside the open panel closes it and is nobody else's: no dive starts behind it, the
// shop under it buys nothing, and the next tap on the sea dives as usual.
TEST_F(ShippedContentTest, ATapBesideTheOpenSettingsPanelClosesItAndStartsNoDive) {
    Launch();
    ASSERT_EQ(world.ActiveSceneName(), "Lagoon");
    MoneyManager& money = *world.FindObjectOfType<MoneyManager>();
    money.AddMoney(10000.0f);
    Frames(1);
    const float before = money.money;
    auto* panel = Object("Canvas/SettingsPanel").GetComponent<tc::RectTransform>();
    for (const TapBeside& tap : kTapsBeside) {
        SCOPED_TRACE(tap.name);
        TapOn("Canvas/StartScreen/SettingsButton");
        Frames(40);
        ASSERT_TRUE(Inside(panel->screenRect(), {1080, 1920}));

        input->Tap(tap.at);
        Frames(40);
        EXPECT_FALSE(world.FindObjectOfType<UIManager>()->isOpenSetting);
        EXPECT_FALSE(Overlap(panel->screenRect(), tc::Rect{{0, 0}, {1080, 1920}}));
        EXPECT_TRUE(Object("Canvas/StartScreen").activeSelf()) << "a dive started";
        EXPECT_EQ(money.money, before) << "the shop sold";
    }
    input->Tap({540, 1200});
    Frames(2);
    EXPECT_FALSE(Object("Canvas/StartScreen").activeSelf()) << "the next tap did not dive";
}

}  // namespace
