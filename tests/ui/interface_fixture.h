#pragma once
// A location's interface on its own: a canvas with the start screen, the settings button and
// panel (slid in by a tween animation with the id "OpenSetting"), the six toggle pictures, the
// depth label, the offline window and a floating-text template, plus the UpgradeManager and
// MoneyManager the interface reads. The save store is in memory; sound, vibrator and analytics
// record what they are asked.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/data_loader_controller.h"
#include "core/fresh_save_store.h"
#include "engine/services/capturing_log.h"
#include "engine/services/manual_clock.h"
#include "engine/services/memory_prefs.h"
#include "engine/services/recording_haptics.h"
#include "engine/services/recording_sound.h"
#include "engine/tween/tween_engine.h"
#include "engine/ui/simulated_input.h"
#include "engine/ui/ui_event_system.h"
#include "engine/world/engine_world.h"
#include "engine/world/services_fixture.h"
#include "platform/ui.h"
#include "progression/money_manager.h"
#include "progression/upgrade_manager.h"
#include "ui/ui_manager.h"

namespace ui_test {

constexpr float kFrame = 1.0f / 60.0f;

// Where things sit, in reference pixels of the 1080 x 1920 canvas.
constexpr glm::vec2 kSettingsButton{980, 1820};  // a 100 x 100 button in the top-right corner
constexpr glm::vec2 kPanelClosed{1500, 960};     // the settings panel waits right of the screen
constexpr glm::vec2 kPanelOpen{540, 960};

struct Toggle {
    tc::Image* on = nullptr;
    tc::Image* off = nullptr;
};

class InterfaceTest : public ::testing::Test {
  protected:
    void SetUp() override { Launch(); }
    void TearDown() override {
        world.reset();
        tc_test::CloseSaveStore();
    }

  public:  // tables of cases point at the scene's parts
    // A device that never ran the game; then the store values a case starts from.
    void Launch() {
        prefs = std::make_unique<tc::MemoryPrefs>();
        tc_test::OpenFreshSaveStore(*prefs, *log);
    }

    // Builds the scene in a window of this size; its objects wake together, as in a load.
    // `first` makes objects that are created before the managers.
    void Build(glm::vec2 window = {1080, 1920}, const std::function<void()>& first = nullptr) {
        world = std::make_unique<tc::EngineWorld>();
        world->UseServices(tc_test::RecordingServices(
            {.log = log, .clock = clock, .sound = sound, .haptics = haptics}));
        world->SetLaunchFocus(false);
        pointer = tc::InstallSimulatedInput(*world, window);
        tc::InstallUiSystem(*world);
        tweens = tc::InstallTweenEngine(*world);

        tc::EngineWorld::ActivationBatch batch(*world);
        if (first)
            first();
        tc::GameObject& managers = world->CreateGameObject("Managers");
        upgrades = &managers.AddComponent<UpgradeManager>();
        money = &managers.AddComponent<MoneyManager>();
        ui = &managers.AddComponent<UIManager>();

        canvasObject = &world->CreateGameObject("Canvas");
        canvas = &canvasObject->AddComponent<tc::Canvas>();
        tc::Transform& root = canvasObject->transform();

        startScreen = &Widget("StartScreen", root, {540, 960}, {1080, 1920});
        settingsButton = &Widget("SettingsButton", root, kSettingsButton, {100, 100});
        settingsButton->AddComponent<tc::Image>();
        settingsButton->AddComponent<tc::Button>().AddListener([this] { ui->OpenSetting(); });

        panel = &Widget("SettingsPanel", root, kPanelClosed, {800, 600});
        auto& slide = panel->AddComponent<tc::UiTweenAnimation>();
        slide.id = "OpenSetting";
        slide.endValue = glm::vec3(kPanelOpen, 0);
        slide.useFrom = true;
        slide.from = glm::vec3(kPanelClosed, 0);
        slide.duration = 0.5f;
        soundToggle = MakeToggle("Sound", {340, 1100});
        musicToggle = MakeToggle("Music", {540, 1100});
        vibroToggle = MakeToggle("Vibro", {740, 1100});

        depth = &Widget("Depth", root, {540, 1500}, {400, 100}).AddComponent<tc::Text>();
        depth->SetAlpha(0.0f);

        offlineWindow = &Widget("OfflineWindow", root, {540, 960}, {600, 400});
        offlineWindow->SetActive(false);
        offlineText = &Widget("Amount", offlineWindow->transform(), {300, 200}, {400, 100})
                           .AddComponent<tc::Text>();

        pattern = &world->CreateTemplateObject("FloatText");
        pattern->AddComponent<tc::RectTransform>().SetSizeDelta({300, 80});
        pattern->AddComponent<tc::Text>();

        ui->patternFloatText = pattern;
        ui->canvas = &root;
        ui->depth = depth;
        ui->activeSound = soundToggle.on;
        ui->activeMusic = musicToggle.on;
        ui->activeVibro = vibroToggle.on;
        ui->disactiveSound = soundToggle.off;
        ui->disactiveMusic = musicToggle.off;
        ui->disactiveVibro = vibroToggle.off;
        ui->startScreen = startScreen;
        ui->offineEarning = offlineWindow;
        ui->moneyEarning = offlineText;
    }

    // Builds the scene and runs its first frame (Start of every component).
    void Start(glm::vec2 window = {1080, 1920}) {
        Build(window);
        Frame();
    }
    void Frame(float dt = kFrame) { world->Tick(dt); }
    void Run(float seconds) {
        for (float t = 0; t < seconds - 1e-4f; t += kFrame)
            Frame();
    }
    // A press and release at a reference point, through whole frames.
    void Tap(glm::vec2 referencePoint) {
        pointer->Tap(canvas->ReferenceToWindow(referencePoint));
        Frame();
        Frame();
    }

    std::vector<std::string> Errors() const { return log->Messages(tc::LogLevel::Error); }

    std::unique_ptr<tc::EngineWorld> world;
    std::shared_ptr<tc::CapturingLog> log = std::make_shared<tc::CapturingLog>();
    std::shared_ptr<tc::RecordingSound> sound = std::make_shared<tc::RecordingSound>();
    std::shared_ptr<tc::RecordingHaptics> haptics = std::make_shared<tc::RecordingHaptics>();
    std::shared_ptr<tc::ManualClock> clock =
        std::make_shared<tc::ManualClock>(tc::LocalDateTime{2026, 3, 7, 9, 5, 0});
    std::unique_ptr<tc::MemoryPrefs> prefs;
    std::shared_ptr<tc::SimulatedInput> pointer;
    std::shared_ptr<tc::TweenEngine> tweens;

    UpgradeManager* upgrades = nullptr;
    MoneyManager* money = nullptr;
    UIManager* ui = nullptr;
    tc::GameObject* canvasObject = nullptr;
    tc::Canvas* canvas = nullptr;
    tc::GameObject* startScreen = nullptr;
    tc::GameObject* settingsButton = nullptr;
    tc::GameObject* panel = nullptr;
    Toggle soundToggle, musicToggle, vibroToggle;
    tc::Text* depth = nullptr;
    tc::GameObject* offlineWindow = nullptr;
    tc::Text* offlineText = nullptr;
    tc::GameObject* pattern = nullptr;

  private:
    // An object with a RectTransform centred at a reference point of its parent's rectangle.
    tc::GameObject& Widget(const std::string& name, tc::Transform& parent, glm::vec2 centre,
                           glm::vec2 size) {
        tc::GameObject& obj = world->CreateGameObject(name, &parent);
        auto& rect = obj.AddComponent<tc::RectTransform>();
        rect.SetAnchors({0, 0}, {0, 0});
        rect.SetSizeDelta(size);
        rect.SetAnchoredPosition(centre);
        return obj;
    }
    // A toggle button in the panel with its on- and off-pictures, both shown until Start.
    Toggle MakeToggle(const std::string& name, glm::vec2 centre) {
        tc::GameObject& button = Widget(name + "Toggle", panel->transform(), centre, {120, 120});
        Toggle t;
        t.on = &Widget(name + "On", button.transform(), {60, 60}, {120, 120})
                    .AddComponent<tc::Image>();
        t.off = &Widget(name + "Off", button.transform(), {60, 60}, {120, 120})
                     .AddComponent<tc::Image>();
        return t;
    }
};

}  // namespace ui_test
