#pragma once
// A location scene with the economy in it: the upgrade shop, the money display, the fish
// manager's counter and the offline window, on an in-memory save store, a settable clock and a
// recording sound. The same scene is what every location name builds, so a location purchase
// can be followed into the next scene.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/data_loader_controller.h"
#include "core/event_manager.h"
#include "engine/content/scene_source.h"
#include "engine/reflect/reflection_json.h"
#include "engine/services/capturing_log.h"
#include "engine/services/manual_clock.h"
#include "engine/services/memory_prefs.h"
#include "engine/services/recording_haptics.h"
#include "engine/services/recording_sound.h"
#include "engine/world/engine_world.h"
#include "engine/world/install_engine_systems.h"
#include "engine/world/services_fixture.h"
#include "fish/fish_manager.h"
#include "platform/ui.h"
#include "progression/level_manager.h"
#include "progression/money_manager.h"
#include "progression/upgrade_manager.h"
#include "ui/ui_manager.h"

namespace economy_test {

inline const std::vector<std::string> kLocations = {"Reef", "Wreck", "Trench", "Abyss"};
inline const std::string kActive = "btn_active";
inline const std::string kDisabled = "btn_disabled";

// The record of a device, from its four table texts.
inline std::string Record(const std::string& s, const std::string& i, const std::string& f) {
    return R"({"s":")" + s + R"(","i":")" + i + R"(","f":")" + f + R"(","d":""})";
}

// The four purchases, as plain functions for tables of cases.
using Purchase = void (*)(UpgradeManager&);
inline void BuyDepth(UpgradeManager& u) {
    u.UpgradeDepth();
}
inline void BuyCapacity(UpgradeManager& u) {
    u.UpgradeCapacity();
}
inline void BuyEarning(UpgradeManager& u) {
    u.UpgradeEarning();
}
inline void BuyLocation(UpgradeManager& u) {
    u.UpgradeLocation();
}

// One shop button: the button object holds the two texts and the background.
struct Button {
    tc::GameObject* object = nullptr;
    tc::Text* price = nullptr;
    tc::Text* paremtr = nullptr;
    tc::Image* background = nullptr;
};

// Pointers into the scene last built; valid until the next scene load.
struct Location {
    UpgradeManager* upgrades = nullptr;
    MoneyManager* money = nullptr;
    FishManager* fish = nullptr;
    UIManager* ui = nullptr;
    tc::GameObject* moneyPanel = nullptr;
    tc::Text* moneyText = nullptr;
    tc::Text* capacityText = nullptr;
    tc::GameObject* offlineWindow = nullptr;
    tc::Text* offlineText = nullptr;
    Button depth, capacity, earning, location;
};

class EconomyTest : public ::testing::Test {
  protected:
    void SetUp() override {
        world.UseServices(tc_test::RecordingServices({.log = log, .clock = clock, .sound = sound}));
        tc::InstallEngineSystems(world, 7);
        world.SetLaunchFocus(false);
        auto scenes = std::make_shared<tc::CodeSceneSource>();
        for (const std::string& name : kLocations)
            scenes->Add(name, [this](tc::EngineWorld&) { BuildLocation(); });
        world.SetSceneSource(scenes);
        Data_LoaderController::SetPreferences(&prefs);
        Data_LoaderController::SetLog(log.get());
        Launch("");
    }
    void TearDown() override {
        Data_LoaderController::SetPreferences(nullptr);
        Data_LoaderController::SetLog(nullptr);
    }

    // The launch hook on a device holding this record ("" for a device that never ran the game).
    void Launch(const std::string& record) {
        if (!record.empty())
            prefs.SetString("SaveData", record);
        Data_LoaderController::stringsDict = {};
        Data_LoaderController::integersDict = {};
        Data_LoaderController::floatsDict = {};
        Data_LoaderController::doubleDict = {};
        Data_LoaderController::Init();
    }

    // Builds the location's objects; they wake together, as in a scene load.
    void BuildLocation(float configuredMoney = 0.0f) {
        tc::EngineWorld::ActivationBatch batch(world);
        here = Location{};

        tc::GameObject& managers = world.CreateGameObject("Managers");
        managers.AddComponent<EventManager>();  // every location has its bus
        here.upgrades = &managers.AddComponent<UpgradeManager>();
        here.money = &managers.AddComponent<MoneyManager>();
        here.fish = &managers.AddComponent<FishManager>();
        here.ui = &managers.AddComponent<UIManager>();

        here.moneyPanel = &world.CreateGameObject("MoneyPanel");
        here.moneyText = &world.CreateGameObject("Money", &here.moneyPanel->transform())
                              .AddComponent<tc::Text>();
        here.money->moneTxt = here.moneyText;
        here.money->money = configuredMoney;

        here.capacityText = &world.CreateGameObject("Capacity").AddComponent<tc::Text>();
        // The counter is a designer field: set as a scene file sets it, through its description.
        const tc::FieldDesc* counter =
            tc::FindComponentType("FishManager")->FindField("capacityFish");
        counter->type->refSet(counter->access(tc::InstanceOf(*here.fish)), here.capacityText);

        here.offlineWindow = &world.CreateGameObject("OfflineWindow");
        here.offlineWindow->SetActive(false);
        here.offlineText = &world.CreateGameObject("Amount", &here.offlineWindow->transform())
                                .AddComponent<tc::Text>();
        here.ui->offineEarning = here.offlineWindow;
        here.ui->moneyEarning = here.offlineText;

        UpgradeManager& u = *here.upgrades;
        u.activeBtn = kActive;
        u.disableBtn = kDisabled;
        Wire(here.depth, u.upgradeDepth, "Depth");
        Wire(here.capacity, u.upgradeCapacity, "Capacity");
        Wire(here.earning, u.upgradeEarning, "Earning");
        Wire(here.location, u.newLocation, "NewLocation");
    }

    // A location scene on its own (no loader), through its first frame.
    void StartLocation(float configuredMoney = 0.0f) {
        BuildLocation(configuredMoney);
        world.Tick(kFrame);
    }

    // The start-up scene's loader, which loads the stored location; through that scene's
    // first frame.
    LevelManager& StartGame() {
        LevelManager* loader = nullptr;
        {
            tc::EngineWorld::ActivationBatch batch(world);
            loader = &world.CreateGameObject("Levels").AddComponent<LevelManager>();
            loader->levelNames = kLocations;
        }
        world.Tick(kFrame);  // the location loads at the end of this frame
        world.Tick(kFrame);  // and starts in this one
        return *loader;
    }

    // Ends every scene object, as a process restart would, before the next case of a table.
    void ClearWorld() {
        std::vector<tc::GameObject*> roots;
        world.ForEachObject([&](tc::GameObject& o) {
            if (!o.transform().parent())
                roots.push_back(&o);
            return true;
        });
        for (tc::GameObject* root : roots)
            world.DestroyImmediate(*root);
        here = Location{};
        log->Clear();
        sound->Clear();
    }

    std::string SaveData() const { return prefs.GetString("SaveData"); }
    std::vector<std::string> Errors() const { return log->Messages(tc::LogLevel::Error); }
    // Every text of the shop, in a fixed order, for before/after comparisons.
    std::vector<std::string> ShopTexts() const {
        std::vector<std::string> out;
        for (const Button* b : {&here.capacity, &here.depth, &here.earning, &here.location})
            out.insert(out.end(), {b->paremtr->text, b->price->text});
        out.push_back(here.moneyText->text);
        return out;
    }

    static constexpr float kFrame = 1.0f / 60.0f;

    tc::EngineWorld world;
    std::shared_ptr<tc::CapturingLog> log = std::make_shared<tc::CapturingLog>();
    std::shared_ptr<tc::RecordingSound> sound = std::make_shared<tc::RecordingSound>();
    std::shared_ptr<tc::ManualClock> clock =
        std::make_shared<tc::ManualClock>(tc::LocalDateTime{2026, 3, 7, 9, 5, 0});
    tc::MemoryPrefs prefs;
    Location here;

  private:
    void Wire(Button& button, ItemUpgrade& item, const std::string& name) {
        button.object = &world.CreateGameObject(name + "Button");
        tc::Transform* parent = &button.object->transform();
        button.price = &world.CreateGameObject("Price", parent).AddComponent<tc::Text>();
        button.paremtr = &world.CreateGameObject("Value", parent).AddComponent<tc::Text>();
        button.background = &world.CreateGameObject("Background", parent).AddComponent<tc::Image>();
        item.price = button.price;
        item.paremtr = button.paremtr;
        item.backgroundBtn = button.background;
    }
};

}  // namespace economy_test
