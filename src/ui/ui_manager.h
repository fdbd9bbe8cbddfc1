#pragma once
// The location's interface manager: the start screen, the game-press flag, the offline-earnings
// window, the settings panel with its three toggles, the depth counter and floating texts.
//
// - Instance (RegisteredInstance): the last UIManager created registers (a new scene's replaces
//   the old one's).
// - isActive: the last press went down with no interface control selected, i.e. it was meant for
//   the game. Tested in Update on the frame of each press; kept between presses; cleared when the
//   start screen returns, so the diver waits for a fresh press.
// - Settings: "sound", "music" and "vibro" in the save store (1 on, 0 off; only 1 reads as on;
//   an absent key is on). Read before the first frame without writing anything; a key is written
//   only when its toggle is used. Toggles work only while the settings panel is open.
// - The offline-earnings window (final): OpenOfflineEarned shows it, keeps the amount in
//   earnedOffline and writes "$" and the rounded amount; ConfirmOfflineEarned pays the unrounded
//   amount and hides it.

#include <string>

#include <glm/glm.hpp>

#include "platform/instance.h"
#include "platform/reflect.h"
#include "platform/scene.h"
#include "platform/ui.h"

class MoneyManager;
class UpgradeManager;
namespace tc {
class Sound;
}

class UIManager : public tc::Component, public tc::RegisteredInstance<UIManager> {
  public:
    TC_COMPONENT(UIManager)

    // How far a floating text rises, in the canvas's reference pixels, and for how long.
    static constexpr float kFloatTextRise = 300.0f;
    static constexpr float kFloatTextRiseSeconds = 0.5f;

    bool isActive = false;  // the last press was a game press (not shown to the designer)
    tc::Ref<tc::GameObject> patternFloatText;  // template: an interface element with a Text
    tc::Ref<tc::Transform> canvas;             // where floating texts are created
    tc::Ref<tc::Text> depth;                   // the depth counter label
    tc::Ref<UpgradeManager> upgradeManager;
    tc::Ref<tc::Image> activeSound;  // on- and off-pictures of the three toggles
    tc::Ref<tc::Image> activeMusic;
    tc::Ref<tc::Image> activeVibro;
    tc::Ref<tc::Image> disactiveSound;
    tc::Ref<tc::Image> disactiveMusic;
    tc::Ref<tc::Image> disactiveVibro;
    tc::Ref<tc::GameObject> startScreen;
    tc::Ref<tc::GameObject> offineEarning;  // the offline-earnings window
    tc::Ref<tc::Text> moneyEarning;         // the amount text inside it
    tc::Ref<MoneyManager> moneyManager;
    bool isOpenSetting = false;
    bool isSound = true;
    bool isMusic = true;
    bool isVibro = true;  // read by every haptic impulse
    float earnedOffline = 0.0f;

    // Before Diver and HarpoonController, which read isActive in the frame of the press.
    static constexpr int kExecutionOrder = -100;
    int ExecutionOrder() const override { return kExecutionOrder; }

    void Awake() override;
    void Start() override;
    void Update() override;

    void OpenOfflineEarned(float earning);
    void ConfirmOfflineEarned();
    void DisableStartScreen();
    void ActivateStartScreen();
    void ActivateDepthAnimation();
    void OpenSetting();
    void SoundSetting();
    void MusicSetting();
    void VibroSetting();
    // isActive <- no interface control is selected.
    void IsPointerOverUIObject();
    // A text at a window point (pos) that rises, fades and goes away after a second.
    void SpawnFloatText(const std::string& txt, const glm::vec3& pos);

    // In the .cpp, where the types it looks up in the scene are complete.
    static void Reflect(tc::Reflector& r);

  private:
    // One toggle's steps; `mute` is null for a setting without a mute (haptics).
    void FlipSetting(bool& flag, const char* key, void (tc::Sound::*mute)(bool), tc::Image* on,
                     tc::Image* off);
    // Logs that a designer reference the operation needs is not set (the operation is skipped).
    void Missing(const char* field, const char* operation);
    // The value the depth counter's tween steps, shown on every update.
    int depthCounter_ = 0;
    tc::Tween depthCount_, depthFade_;
};
