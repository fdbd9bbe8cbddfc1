#pragma once
// A location for the fish: the scene file tests/data/fish/scenes/Lagoon.json (fish kinds, a
// chance table, a room chain, the room platform, the swimming area, a remover volume, the
// counter) loaded into a world with the engine's systems and recording services, on an
// in-memory save store. The draws of the kind table and the rare roll can be scripted.
//
// The spear's part of a hit is played by Shoot(): what the spear does with every fish it
// strikes (parents it to itself, Stop, the two hit lists, RemoveFishInList), and Return(): the
// flight of the shot's fish to the counter, started on the spear.

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/data_loader_controller.h"
#include "core/event_manager.h"
#include "core/fresh_save_store.h"
#include "engine/content/content_files.h"
#include "engine/content/content_loader.h"
#include "engine/services/capturing_log.h"
#include "engine/services/manual_clock.h"
#include "engine/services/memory_prefs.h"
#include "engine/services/recording_analytics.h"
#include "engine/services/recording_haptics.h"
#include "engine/services/recording_sound.h"
#include "engine/world/engine_world.h"
#include "engine/world/install_engine_systems.h"
#include "engine/world/services_fixture.h"
#include "fish/fish_controller.h"
#include "fish/fish_manager.h"
#include "fish/level_setting.h"
#include "fish/level_spawner.h"
#include "fish/platform_controller.h"
#include "platform/tween.h"
#include "progression/money_manager.h"
#include "progression/upgrade_manager.h"
#include "scripted_random.h"

namespace fish_test {

// Files of the disk fixture, with some replaced or added in memory.
class OverlayContentFiles final : public tc::ContentFiles {
  public:
    explicit OverlayContentFiles(std::string root) : disk_(std::move(root)) {}
    void Add(std::string path, std::string text) { memory_.Add(std::move(path), std::move(text)); }
    bool Exists(std::string_view path) const override {
        return memory_.Exists(path) || disk_.Exists(path);
    }
    std::optional<std::string> Read(std::string_view path) const override {
        if (memory_.Exists(path))
            return memory_.Read(path);
        return disk_.Read(path);
    }

  private:
    tc::DiskContentFiles disk_;
    tc::MemoryContentFiles memory_;
};

// Stands in for the spear: carries the struck fish and runs their flight.
class SpearStandIn final : public tc::Component {
  public:
    TC_COMPONENT(SpearStandIn)
    static void Reflect(tc::Reflector&) {}
};

class FishWorld : public ::testing::Test {
  protected:
    static constexpr float kFrame = 1.0f / 60.0f;
    static constexpr const char* kScene = "scenes/Lagoon.json";

    FishWorld() {
        world.UseServices(tc_test::RecordingServices(
            {.log = log, .clock = clock, .random = random, .sound = sound}));
        world.SetLaunchFocus(false);
        tc::InstallEngineSystems(world, 7);
        tc_test::OpenFreshSaveStore(prefs, *log);
    }
    ~FishWorld() override { tc_test::CloseSaveStore(); }

    // Loads the location with these upgrade levels and runs its first frame.
    void Load(int levelCapacity = 0, int levelDepth = 0) {
        Data_LoaderController::SetInt("levelCapacity", levelCapacity);
        Data_LoaderController::SetInt("levelDepth", levelDepth);
        ASSERT_EQ(loader.LoadScene(kScene).error, "");
        fm = world.FindObjectOfType<FishManager>();
        spawner = world.FindObjectOfType<LevelSpawner>();
        platform = world.FindObjectOfType<PlatformController>();
        money = world.FindObjectOfType<MoneyManager>();
        upgrades = world.FindObjectOfType<UpgradeManager>();
        setting = world.FindObjectOfType<LevelSetting>();
        ASSERT_TRUE(fm && spawner && platform && money && upgrades && setting);
        spear = &world.CreateGameObject("Spear").AddComponent<SpearStandIn>();
        world.Tick(kFrame);
    }

    // The diver's part of a dive start: AcivateFish, then (after the jump) in the water.
    void StartDive() {
        fm->AcivateFish();
        world.Tick(kFrame);  // the fish place themselves
        fm->ActivateCapacityText();
        fm->DiverReachedWorkingDepth();
    }

    // Ticks frames for about `seconds` of game time.
    void Run(float seconds) {
        const int frames = static_cast<int>(seconds / kFrame + 0.5f);
        for (int i = 0; i < frames; ++i)
            world.Tick(kFrame);
    }

    // The live fish of the current room, in list order.
    std::vector<FishController*> RoomFish() const {
        std::vector<FishController*> out;
        for (const auto& f : fm->fish())
            if (f)
                out.push_back(f->GetComponent<FishController>());
        return out;
    }

    // The spear strikes these fish in one shot.
    void Shoot(const std::vector<FishController*>& struck) {
        for (FishController* f : struck) {
            f->transform().SetParent(&spear->transform(), true);
            f->Stop();
            fm->AddHitFish(f->transform());
            fm->RemoveFishInList(f->gameObject());
        }
    }
    // The spear is back: the shot's fish fly to the counter.
    void Return() { spear->StartRoutine(fm->AnimationFishInCapacity()); }
    // One shot of the first `n` live fish, with the spear back at once.
    void Catch(int n) {
        std::vector<FishController*> room = RoomFish();
        ASSERT_GE(static_cast<int>(room.size()), n);
        room.resize(static_cast<std::size_t>(n));
        Shoot(room);
        Return();
    }

    std::vector<std::string> Lines(tc::LogLevel level) const { return log->Messages(level); }

    tc::EngineWorld world;
    std::shared_ptr<tc::CapturingLog> log = std::make_shared<tc::CapturingLog>();
    std::shared_ptr<tc::RecordingSound> sound = std::make_shared<tc::RecordingSound>();
    std::shared_ptr<tc::ManualClock> clock =
        std::make_shared<tc::ManualClock>(tc::LocalDateTime{2026, 3, 7, 9, 5, 0});
    std::shared_ptr<ScriptedRandom> random = std::make_shared<ScriptedRandom>();
    tc::MemoryPrefs prefs;
    std::shared_ptr<OverlayContentFiles> files =
        std::make_shared<OverlayContentFiles>(TIDECATCH_TEST_DATA_DIR "/fish");
    tc::ContentLoader loader{world, files};

    FishManager* fm = nullptr;
    LevelSpawner* spawner = nullptr;
    PlatformController* platform = nullptr;
    MoneyManager* money = nullptr;
    UpgradeManager* upgrades = nullptr;
    LevelSetting* setting = nullptr;
    SpearStandIn* spear = nullptr;
};

}  // namespace fish_test
