// The game-press flag, the start screen and the offline-earnings window.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "interface_fixture.h"
#include "platform/input.h"

namespace ui_test {
namespace {

// Runs the interface manager in the fixture's scene and follows its press flag, start screen and
// offline window. Taps pass through simulated input and whole frames, while the screen and window
// methods are called directly. PressReader records the flag from inside a frame, which shows the
// update order that a check made after the frame would miss.
constexpr glm::vec2 kNothing{540, 300};  // a point with no control under it

// Stands in for the diver: reads the flag in its own Update on the frame of each press.
class PressReader final : public tc::Component {
  public:
    TC_COMPONENT(PressReader)
    void Update() override {
        // True only on the frame the press begins, so a tap of two frames adds one entry.
        if (world().input().GetMouseButtonDown(0))
            seen.push_back(UIManager::Instance->isActive);
    }
    std::vector<bool> seen;
};

TEST_F(InterfaceTest, APressIsAGamePressExactlyWhenItSelectsNoControl) {
    Start();
    EXPECT_FALSE(ui->isActive) << "starts false";
    const struct {
        const char* step;
        std::function<void(InterfaceTest&)> act;
        bool isActive;
    } steps[] = {
        {"press on nothing", [](InterfaceTest& t) { t.Tap(kNothing); }, true},
        {"frames without a press", [](InterfaceTest& t) { t.Run(0.5f); }, true},
        {"press on the settings button", [](InterfaceTest& t) { t.Tap(kSettingsButton); }, false},
        {"frames without a press", [](InterfaceTest& t) { t.Run(0.5f); }, false},
        {"press on nothing", [](InterfaceTest& t) { t.Tap(kNothing); }, true},
        {"the start screen returns", [](InterfaceTest& t) { t.ui->ActivateStartScreen(); }, false},
        {"frames without a press", [](InterfaceTest& t) { t.Run(0.5f); }, false},
        {"press on nothing", [](InterfaceTest& t) { t.Tap(kNothing); }, true},
    };
    // The steps share one scene and each starts from the flag the last one left, so the rows
    // without a press show that it holds.
    for (const auto& s : steps) {
        s.act(*this);
        EXPECT_EQ(ui->isActive, s.isActive) << s.step;
    }
}

TEST_F(InterfaceTest, ComponentsThatUpdateAfterItSeeTheFlagOfTheSamePress) {
    PressReader* reader = nullptr;
    // Created before the interface manager, so creation order alone would run it first.
    Build({1080, 1920},
          [&] { reader = &world->CreateGameObject("Diver").AddComponent<PressReader>(); });
    // Lets the components start before the first press arrives.
    Frame();
    Tap(kNothing);
    Tap(kSettingsButton);
    Tap(kNothing);
    EXPECT_EQ(reader->seen, (std::vector<bool>{true, false, true}));
}

TEST_F(InterfaceTest, TheStartScreenHidesAtTheJumpAndReturnsAtTheLanding) {
    Start();
    EXPECT_TRUE(startScreen->activeSelf());
    // Sets the flag first, so that hiding the screen can be seen to keep it and showing the screen
    // to clear it.
    Tap(kNothing);
    ui->DisableStartScreen();
    EXPECT_FALSE(startScreen->activeSelf());
    EXPECT_TRUE(ui->isActive) << "hiding the screen leaves the flag";
    ui->ActivateStartScreen();
    EXPECT_TRUE(startScreen->activeSelf());
    EXPECT_FALSE(ui->isActive);
}

// Halves round to the even number: 2.5 shows as $2 and 3.5 as $4, yet the exact amount is paid. A
// second offer replaces the first, so 2.5 then 7.25 pays 7.25 and not 9.75.
TEST_F(InterfaceTest, TheOfflineWindowShowsTheRoundedAmountAndPaysTheLatestUnrounded) {
    const struct {
        std::vector<float> offered;
        const char* shown;
        float paid;
    } cases[] = {
        {{2.5f}, "$2", 2.5f},
        {{3.5f}, "$4", 3.5f},
        {{325.0f}, "$325", 325.0f},
        {{2.5f, 7.25f}, "$7", 7.25f},  // offered again before a confirmation
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.shown);
        Launch();
        Start();
        const float before = money->GetMoney();
        for (float amount : c.offered)
            ui->OpenOfflineEarned(amount);
        EXPECT_TRUE(offlineWindow->activeSelf());
        EXPECT_EQ(offlineText->text, c.shown);
        EXPECT_EQ(money->GetMoney(), before) << "nothing is paid before the confirmation";
        ui->ConfirmOfflineEarned();
        EXPECT_FALSE(offlineWindow->activeSelf());
        EXPECT_FLOAT_EQ(money->GetMoney(), before + c.paid);
        EXPECT_FLOAT_EQ(ui->earnedOffline, c.paid) << "the amount is kept";
        world.reset();
    }
}

}  // namespace
}  // namespace ui_test
