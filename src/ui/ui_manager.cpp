/*
 * Connects the location's interface to the saved settings, sound, tweens and the money and upgrade
 * managers. Awake registers the instance and finds the two managers, Start loads the three
 * switches and applies them, and Update reclassifies each press for the code that reads isActive.
 * The operations registered in Reflect change the screens and settings afterwards. The three
 * toggles go through FlipSetting, which obeys the open flag kept by OpenSetting. Several
 * operations that lack a reference they need log it through Missing and leave.
 */
#include "ui/ui_manager.h"

#include <string>

#include "core/data_loader_controller.h"
#include "core/number_text.h"
#include "core/sound_names.h"
#include "platform/find_again.h"
#include "platform/haptics.h"
#include "platform/input.h"
#include "platform/log.h"
#include "platform/sound.h"
#include "platform/tween.h"
#include "progression/money_manager.h"
#include "progression/upgrade_manager.h"

TC_REGISTER_COMPONENT(UIManager);

void UIManager::Reflect(tc::Reflector& r) {
    r.Field("patternFloatText", &UIManager::patternFloatText).Needed();
    r.Field("canvas", &UIManager::canvas).Needed();
    r.Field("depth", &UIManager::depth).Needed();
    // The toggle pictures are not marked Needed, and ShowToggle accepts either of a pair being
    // unset.
    r.Field("activeSound", &UIManager::activeSound);
    r.Field("activeMusic", &UIManager::activeMusic);
    r.Field("activeVibro", &UIManager::activeVibro);
    r.Field("disactiveSound", &UIManager::disactiveSound);
    r.Field("disactiveMusic", &UIManager::disactiveMusic);
    r.Field("disactiveVibro", &UIManager::disactiveVibro);
    r.Field("startScreen", &UIManager::startScreen).Needed();
    r.Field("offineEarning", &UIManager::offineEarning).Needed();
    r.Field("moneyEarning", &UIManager::moneyEarning).Needed();
    r.Operation("ConfirmOfflineEarned", &UIManager::ConfirmOfflineEarned);
    r.Operation("OpenSetting", &UIManager::OpenSetting);
    r.Operation("SoundSetting", &UIManager::SoundSetting);
    r.Operation("MusicSetting", &UIManager::MusicSetting);
    r.Operation("VibroSetting", &UIManager::VibroSetting);
    r.Operation("DisableStartScreen", &UIManager::DisableStartScreen);
    r.Operation("ActivateStartScreen", &UIManager::ActivateStartScreen);
    r.Operation("ActivateDepthAnimation", &UIManager::ActivateDepthAnimation);
    // The two managers are not reflected as fields: the scene has to contain them, and Awake looks
    // them up.
    r.NeedsInScene<UpgradeManager>();
    r.NeedsInScene<MoneyManager>();
}

namespace {

constexpr const char* kSoundKey = "sound";
constexpr const char* kMusicKey = "music";
constexpr const char* kVibroKey = "vibro";
// Switches, stored as 1 (on) or 0 (off).
const Data_LoaderController::RangeRegistration kSwitchRanges[] = {
    {kSoundKey, {0, 1}}, {kMusicKey, {0, 1}}, {kVibroKey, {0, 1}}};
constexpr const char* kSettingTweens = "OpenSetting";

// The fade-in runs alongside the count and the fade-out follows it, so the label is on screen for
// about 2.0 + 0.5 = 2.5 seconds.
constexpr float kDepthFadeIn = 0.2f;
constexpr float kDepthCount = 2.0f;
constexpr float kDepthFadeOut = 0.5f;

// The fade ends at 0.2 + 0.3 = 0.5 seconds, together with the rise; the object is removed later,
// at 1.0.
constexpr float kFloatTextFadeDelay = 0.2f;
constexpr float kFloatTextFade = 0.3f;
constexpr float kFloatTextLife = 1.0f;

// A setting read before the first frame: only a stored 1 is on, an absent key is on.
bool StoredSetting(const char* key) {
    // A stored 0 gives false || false, so off; an absent key makes the second test true whatever
    // GetBool returns.
    return Data_LoaderController::GetBool(key) || !Data_LoaderController::HasKey(key);
}

// Exactly one of a toggle's two pictures shows: the on-picture while the setting is on.
void ShowToggle(tc::Image* on, tc::Image* off, bool isOn) {
    if (on)
        on->SetEnabled(isOn);
    if (off)
        off->SetEnabled(!isOn);
}

}  // namespace

void UIManager::Awake() {
    RegisterInstance();
    world().haptics().Init();
    upgradeManager = world().FindObjectOfType<UpgradeManager>();
    moneyManager = world().FindObjectOfType<MoneyManager>();
}

void UIManager::Start() {
    isSound = StoredSetting(kSoundKey);
    isMusic = StoredSetting(kMusicKey);
    isVibro = StoredSetting(kVibroKey);
    ShowToggle(activeSound.Get(), disactiveSound.Get(), isSound);
    ShowToggle(activeMusic.Get(), disactiveMusic.Get(), isMusic);
    ShowToggle(activeVibro.Get(), disactiveVibro.Get(), isVibro);
    // The mutes take the opposite of the setting. Vibration has none to apply here, as each haptic
    // impulse reads isVibro itself.
    world().sound().MuteEffects(!isSound);
    world().sound().MuteMusic(!isMusic);
}

void UIManager::Update() {
    if (world().input().GetMouseButtonDown(0))
        IsPointerOverUIObject();
}

void UIManager::IsPointerOverUIObject() {
    // A press on a control selects it; a press on nothing clears the selection.
    isActive = !world().ui().HasSelection();
}

void UIManager::OpenOfflineEarned(float earning) {
    if (offineEarning)
        offineEarning->SetActive(true);
    // Kept even when the window or its text is unset, so ConfirmOfflineEarned has the amount to
    // pay.
    earnedOffline = earning;
    if (moneyEarning)
        moneyEarning->text = "$" + RoundedNumberText(earning);
}

void UIManager::ConfirmOfflineEarned() {
    if (MoneyManager* money = tc::FindAgainIfMissing(world(), moneyManager))
        money->AddMoney(earnedOffline);
    if (offineEarning)
        offineEarning->SetActive(false);
}

void UIManager::DisableStartScreen() {
    if (!startScreen)
        return Missing("startScreen", "DisableStartScreen");
    startScreen->SetActive(false);
}

void UIManager::ActivateStartScreen() {
    // Cleared ahead of the reference check, so the flag resets even when no start screen is set.
    isActive = false;
    if (!startScreen)
        return Missing("startScreen", "ActivateStartScreen");
    startScreen->SetActive(true);
}

void UIManager::ActivateDepthAnimation() {
    if (!depth)
        return Missing("depth", "ActivateDepthAnimation");
    UpgradeManager* upgrades = tc::FindAgainIfMissing(world(), upgradeManager);
    if (!upgrades)
        return Missing("upgradeManager (no UpgradeManager in the scene)", "ActivateDepthAnimation");

    // A count still running from an earlier call would fight this one over the label.
    depthCount_.Kill();
    // The fade-out of a finished count may still be running and would work against the new
    // fade-in.
    depthFade_.Kill();

    tc::Text& label = *depth;
    depthFade_ = tc::FadeText(label, 1.0f, kDepthFadeIn);
    // Each depth level adds ten to the count: level 0 runs to -10, level 3 to -(3 * 10 + 10) =
    // -40, shown as "-40M".
    const int target = -(upgrades->levelDepth * 10 + 10);
    // Reset before the tween is made, since its getter reads this value as the starting point.
    depthCounter_ = 0;
    // The tween's callbacks capture this component, so SetLink ties the tween to it.
    depthCount_ = world()
                      .tweens()
                      .ToInt(
                          label, [this] { return depthCounter_; },
                          [this](int v) { depthCounter_ = v; }, target, kDepthCount)
                      .SetLink(*this)
                      .OnUpdate([this] {
                          if (depth)
                              depth->text = std::to_string(depthCounter_) + "M";
                      })
                      .OnComplete([this] {
                          // Kept in the same handle as the fade-in, which lets the next call kill
                          // whichever is running.
                          if (depth)
                              depthFade_ = tc::FadeText(*depth, 0.0f, kDepthFadeOut);
                      });
}

void UIManager::OpenSetting() {
    // The flag changes in the same call that starts the animation, so the toggles respond while
    // the panel is still opening and stop as soon as it begins to close.
    if (isOpenSetting) {
        world().tweens().PlayBackwards(kSettingTweens);
        isOpenSetting = false;
    } else {
        world().tweens().PlayForward(kSettingTweens);
        isOpenSetting = true;
    }
}

// The three toggles share one pattern: flip, store, mute (sound and music only), "Tap",
// pictures, in this order, so switching sound effects off is silent and switching them on is
// heard. Nothing at all happens while the panel is closed.
void UIManager::FlipSetting(bool& flag, const char* key, void (tc::Sound::*mute)(bool),
                            tc::Image* on, tc::Image* off) {
    if (!isOpenSetting)
        return;
    flag = !flag;
    Data_LoaderController::SetBool(key, flag);
    if (mute)
        (world().sound().*mute)(!flag);
    world().sound().PlayEffect(tc::sounds::kTap);
    ShowToggle(on, off, flag);
}

void UIManager::SoundSetting() {
    FlipSetting(isSound, kSoundKey, &tc::Sound::MuteEffects, activeSound.Get(),
                disactiveSound.Get());
}

void UIManager::MusicSetting() {
    FlipSetting(isMusic, kMusicKey, &tc::Sound::MuteMusic, activeMusic.Get(), disactiveMusic.Get());
}

void UIManager::VibroSetting() {
    // The null mute skips that step; the "Tap" effect still plays if sound effects are on.
    FlipSetting(isVibro, kVibroKey, nullptr, activeVibro.Get(), disactiveVibro.Get());
}

void UIManager::SpawnFloatText(const std::string& txt, const glm::vec3& pos) {
    if (!patternFloatText)
        return Missing("patternFloatText", "SpawnFloatText");
    if (!canvas)
        return Missing("canvas", "SpawnFloatText");

    tc::GameObject& copy = world().Instantiate(*patternFloatText, canvas.Get());
    tc::Text* text = copy.GetComponentInChildren<tc::Text>();
    if (text)
        text->text = txt;
    // pos is a window point; the rise is in the canvas's reference pixels, which the canvas
    // scales into the window, so the world rise is that many reference pixels times its scale.
    float scale = 1.0f;
    // With a scale factor of 0.5 the text rises 300 * 0.5 = 150 window units; without a canvas the
    // factor stays 1.
    if (tc::Canvas* c = world().ui().CanvasOf(copy))
        scale = c->scaleFactor();
    if (tc::RectTransform* rect = copy.GetComponent<tc::RectTransform>())
        rect->SetWorldPosition(pos);
    else
        copy.transform().SetPosition(pos);
    // The target height is absolute, so the copy is placed at pos before the move starts.
    world().tweens().MoveY(copy.transform(), pos.y + kFloatTextRise * scale, kFloatTextRiseSeconds);
    if (text)
        tc::FadeText(*text, 0.0f, kFloatTextFade).SetDelay(kFloatTextFadeDelay);
    else
        Missing("patternFloatText's Text", "SpawnFloatText");
    world().Destroy(copy, kFloatTextLife);
}

void UIManager::Missing(const char* field, const char* operation) {
    world().log().Error(
        std::string("UIManager: ") + field + " is not set; " + operation + " does nothing",
        &gameObject());
}
