// Cost of a dive start (the chain rebuilt and a room of 20 fish drawn and created) and of one
// frame of a room of 20 swimming fish, on a small location built from in-memory content.

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "core/data_loader_controller.h"
#include "engine/content/content_files.h"
#include "engine/content/content_loader.h"
#include "engine/services/capturing_log.h"
#include "engine/services/manual_clock.h"
#include "engine/services/memory_prefs.h"
#include "engine/services/recording_analytics.h"
#include "engine/services/recording_haptics.h"
#include "engine/services/recording_sound.h"
#include "engine/services/shared_random.h"
#include "engine/world/engine_world.h"
#include "engine/world/install_engine_systems.h"
#include "fish/fish_manager.h"

namespace {

const char* kFish = R"({"name": "Fish", "tag": "Fish",
  "components": [{"type": "FishController", "speed": 4},
                 {"type": "SphereCollider", "isTrigger": true, "radius": 0.5}]})";

// The asset and prefab paths must match the names the Location constructor adds to its in-memory
// files, and the "ref" paths must match the Platform object's children, Rooms and Fish. Rooms and
// bridges share one prefab.
const char* kScene = R"({"objects": [
  {"name": "Managers", "components": [
    {"type": "EventManager"}, {"type": "UpgradeManager"}, {"type": "MoneyManager"},
    {"type": "LevelSetting", "settingLevelSO": {"asset": "levels/table.json"},
     "fishSO": [{"asset": "fish/a.json"}, {"asset": "fish/b.json"}]},
    {"type": "LevelSpawner", "patternRoom": [{"prefab": "prefabs/room.json"}],
     "patternBridge": [{"prefab": "prefabs/room.json"}], "parentBlock": {"ref": "Platform/Rooms"}},
    {"type": "FishManager", "spawnParent": {"ref": "Platform/Fish"}}]},
  {"name": "Platform", "components": [{"type": "PlatformController"}],
   "children": [{"name": "Rooms"}, {"name": "Fish"}]},
  {"name": "Area", "components": [{"type": "Area", "minPosCoordinate": [-8, -3, 0],
                                   "maxPosCoordinate": [8, 3, 0]}]}]})";

// Returns the JSON of one fish kind; Kind("a") gives "fishID": "a". The plain, gold and diamond
// patterns share one prefab, so the variant picked doesn't change what gets created. The id is
// pasted in unescaped, so it must hold no quotes or backslashes.
std::string Kind(const char* id) {
    return std::string(R"({"type": "FishSO", "fishID": ")") + id + R"(", "earned": 3,
      "patternFish": {"prefab": "prefabs/fish.json"},
      "patternFishGold": {"prefab": "prefabs/fish.json"},
      "patternFishDiamond": {"prefab": "prefabs/fish.json"}})";
}

// A location whose dive is sized for 20 fish in one room (capacity 1, depth level 5).
struct Location {
    // The order matters: services and systems go in first, then the preferences with the depth
    // level, then the content files, and only then the scene that depends on them.
    Location() {
        // The clock's start and the random seed are fixed, so each run begins from the same state.
        world.UseServices(
            {.log = std::make_shared<tc::CapturingLog>(),
             .clock = std::make_shared<tc::ManualClock>(tc::LocalDateTime{2026, 3, 7, 9, 5, 0}),
             .random = std::make_shared<tc::SharedRandom>(5),
             .sound = std::make_shared<tc::RecordingSound>(),
             .haptics = std::make_shared<tc::RecordingHaptics>(),
             .analyticsEvents = std::make_shared<tc::RecordingAnalyticsEvents>(),
             .analyticsProgression = std::make_shared<tc::RecordingAnalyticsProgression>()});
        world.SetLaunchFocus(false);
        tc::InstallEngineSystems(world, 7);
        // The preferences are reached through static calls, so they are shared by the whole
        // process and not tied to this world. They are set before Init and SetInt, which come
        // after them for that reason.
        Data_LoaderController::SetPreferences(&prefs);
        Data_LoaderController::Init();
        Data_LoaderController::SetInt("levelDepth", 5);

        files->Add("prefabs/fish.json", kFish);
        files->Add("prefabs/room.json", R"({"name": "Room"})");
        files->Add("fish/a.json", Kind("a"));
        files->Add("fish/b.json", Kind("b"));
        // The ids here must match those given to Kind above. Both kinds carry the same chance.
        files->Add("levels/table.json", R"({"type": "SettingLevelSO", "levelFish": [
            {"fishChances": [{"fishID": "a", "chance": 1}, {"fishID": "b", "chance": 1}]}]})");
        files->Add("scenes/Bench.json", kScene);
        // An empty error means the scene loaded. A failure doesn't stop the constructor, so
        // callers must check both ok and fish before using the location.
        error = loader.LoadScene("scenes/Bench.json").error;
        ok = error.empty();
        world.Tick(1.0f / 60.0f);
        fish = world.FindObjectOfType<FishManager>();
    }
    // A destructor's body runs before the members are destroyed, so the static pointer is cleared
    // while prefs still exists. Without this it would dangle, and the next benchmark builds a
    // Location of its own.
    ~Location() { Data_LoaderController::SetPreferences(nullptr); }

    tc::EngineWorld world;
    tc::MemoryPrefs prefs;
    std::shared_ptr<tc::MemoryContentFiles> files = std::make_shared<tc::MemoryContentFiles>();
    // Members are built in the order they are declared, so world and files must stay above the
    // loader that is built from them.
    tc::ContentLoader loader{world, files};
    std::string error;
    bool ok = false;
    // Not owned: it points at a component living in world, and stays null if none is found.
    FishManager* fish = nullptr;
};

// The location is built once; each iteration then starts a new dive over the previous one, so
// clearing the old fish is part of the measured cost.
void BM_DiveStart(benchmark::State& state) {
    Location l;
    if (!l.ok || !l.fish) {
        state.SkipWithError(l.error.c_str());
        return;
    }
    for (auto _ : state) {
        l.fish->AcivateFish();
        l.world.Tick(1.0f / 60.0f);  // the fish place themselves; last dive's pieces go
    }
    // Read after the loop, so it shows the size of the last dive's room; compare it with the
    // intended 20 before trusting a timing.
    state.counters["fish"] = static_cast<double>(l.fish->fish().size());
}
BENCHMARK(BM_DiveStart);

// The dive start and the frame in which the fish place themselves run before the loop, so only
// ordinary swimming frames are timed.
void BM_SwimmingRoomFrame(benchmark::State& state) {
    Location l;
    if (!l.ok || !l.fish) {
        state.SkipWithError(l.error.c_str());
        return;
    }
    l.fish->AcivateFish();
    l.world.Tick(1.0f / 60.0f);
    for (auto _ : state)
        l.world.Tick(1.0f / 60.0f);
    state.counters["fish"] = static_cast<double>(l.fish->fish().size());
}
BENCHMARK(BM_SwimmingRoomFrame);

}  // namespace
