// Haptic impulses: 10, 25 and 50 ms, each reading the haptics setting at the moment of the call.

#include <gtest/gtest.h>

#include <vector>

#include "interface_fixture.h"
#include "ui/haptic_manager.h"

namespace ui_test {
namespace {

// Fires the impulses through the static HapticManager calls and compares what the recording
// vibrator received. The setting comes from the stored "vibro" value or from the settings toggle,
// and the recorder belongs to the fixture, so it can still be read once the world is gone.
void AllThree() {
    HapticManager::TriggerImpactLight();
    HapticManager::TriggerImpactMedium();
    HapticManager::TriggerImpactHeavy();
}

TEST_F(InterfaceTest, ImpulsesVibrateOnlyWhileTheSettingIsOn) {
    const struct {
        const char* what;
        int stored;  // -1: no key
        std::vector<int> vibrations;
    } cases[] = {
        {"fresh store", -1, {10, 25, 50}},
        {"vibro 1", 1, {10, 25, 50}},
        {"vibro 0", 0, {}},
        {"vibro 2", 2, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Launch();
        if (c.stored >= 0)
            Data_LoaderController::SetInt("vibro", c.stored);
        // A new recorder for each case keeps the counts apart; it must exist before Start, which
        // hands it to the world.
        haptics = std::make_shared<tc::RecordingHaptics>();
        Start();
        EXPECT_EQ(haptics->inits(), 1) << "the vibrator is set up when the manager is created";
        AllThree();
        EXPECT_EQ(haptics->vibrations(), c.vibrations);
        world.reset();
    }
}

// Stored 0 mutes the first heavy impulse, the toggle lets the second through as 50, and toggling
// back mutes the light one.
TEST_F(InterfaceTest, TheHapticsToggleTakesEffectAtTheNextImpulse) {
    Data_LoaderController::SetInt("vibro", 0);
    Start();
    ui->OpenSetting();
    HapticManager::TriggerImpactHeavy();
    ui->VibroSetting();
    HapticManager::TriggerImpactHeavy();
    ui->VibroSetting();
    HapticManager::TriggerImpactLight();
    EXPECT_EQ(haptics->vibrations(), std::vector<int>{50});
}

TEST_F(InterfaceTest, WithoutAnInterfaceManagerImpulsesDoNothing) {
    Start();
    world.reset();  // the scene and its manager are gone
    AllThree();
    EXPECT_TRUE(haptics->vibrations().empty());
}

}  // namespace
}  // namespace ui_test
