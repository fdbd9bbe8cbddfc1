// The location loader: which scene it loads at start and on NextLevel, and what it stores.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/data_loader_controller.h"
#include "engine/content/scene_source.h"
#include "engine/services/capturing_log.h"
#include "engine/services/memory_prefs.h"
#include "engine/world/engine_world.h"
#include "progression/level_manager.h"

namespace {

// Runs the location loader against scenes that build nothing, so the outcome is read from the
// active scene name, the log and the saved record. A test first calls Launch() to set up the saved
// game and then Start() to create the loader and run one frame, at whose end the chosen scene is
// active. NextLevel() needs one more frame before its scene shows. The saved index counts from
// zero into the list of names given to Start().
const std::vector<std::string> kFour = {"Reef", "Wreck", "Trench", "Abyss"};

// Only the whole-number table is filled: Record("currentLevel&2") is a save whose one entry
// selects the third location.
std::string Record(const std::string& ints) {
    return R"({"s":"","i":")" + ints + R"(","f":"","d":""})";
}

class LevelManagerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        world.UseServices({.log = log});
        auto scenes = std::make_shared<tc::CodeSceneSource>();
        for (const std::string& name : kFour)
            scenes->Add(name, [](tc::EngineWorld&) {});
        world.SetSceneSource(scenes);
        Data_LoaderController::SetPreferences(&prefs);
        Data_LoaderController::SetLog(log.get());
    }
    void TearDown() override {
        Data_LoaderController::SetPreferences(nullptr);
        Data_LoaderController::SetLog(nullptr);
    }

    // Launch on a device whose record holds these whole-number entries ("" for a new game).
    void Launch(const std::string& ints) {
        // With no entries given, whatever the preferences already hold stays there. In a fresh
        // fixture that means no record at all.
        if (!ints.empty())
            prefs.SetString("SaveData", Record(ints));
        // Static tables, emptied so that values from the previous launch cannot pass for values
        // read from the record.
        Data_LoaderController::stringsDict = {};
        Data_LoaderController::integersDict = {};
        Data_LoaderController::floatsDict = {};
        Data_LoaderController::doubleDict = {};
        Data_LoaderController::Init();
    }
    // The start-up scene: a loader with these location names; runs its first frame.
    LevelManager& Start(std::vector<std::string> names = kFour) {
        LevelManager* loader = nullptr;
        {
            // The batch holds back waking until the inner scope closes. Without it the loader
            // could wake before its names are set, and the frame below must come after the scope
            // for the same reason.
            tc::EngineWorld::ActivationBatch batch(world);
            loader = &world.CreateGameObject("Levels").AddComponent<LevelManager>();
            loader->levelNames = std::move(names);
        }
        world.Tick(0.01f);
        return *loader;
    }
    std::vector<std::string> Errors() const { return log->Messages(tc::LogLevel::Error); }

    tc::EngineWorld world;
    std::shared_ptr<tc::CapturingLog> log = std::make_shared<tc::CapturingLog>();
    tc::MemoryPrefs prefs;
};

TEST_F(LevelManagerTest, ANewGameLoadsTheFirstLocationAndWritesNothing) {
    Launch("");
    const std::string before = prefs.GetString("SaveData");
    // Counted after the launch, so the comparison covers the loader alone and not what Init() may
    // have written.
    const int writes = prefs.writes();

    LevelManager& loader = Start();

    EXPECT_EQ(world.ActiveSceneName(), "Reef");
    EXPECT_EQ(loader.currentLevel, 0);
    EXPECT_EQ(prefs.writes(), writes);
    EXPECT_EQ(prefs.GetString("SaveData"), before);
    EXPECT_EQ(LevelManager::Instance.Get(), &loader);
    EXPECT_TRUE(Errors().empty());
}

TEST_F(LevelManagerTest, ALaterLaunchLoadsTheStoredLocationDirectly) {
    Launch("currentLevel&2");
    Start();
    EXPECT_EQ(world.ActiveSceneName(), "Trench");
    // One load in total shows that Trench was not reached by way of Reef.
    EXPECT_EQ(world.scenesLoaded(), 1);
}

TEST_F(LevelManagerTest, NextLevelStoresTheNextIndexAndLoadsItStoppingAtTheLast) {
    struct Case {
        int stored;
        int next;
        const char* scene;
    };
    // The last row is the edge: from index 3, the end of a list of four, NextLevel stays at 3
    // instead of running past it.
    const Case cases[] = {{0, 1, "Wreck"}, {1, 2, "Trench"}, {2, 3, "Abyss"}, {3, 3, "Abyss"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        Launch("currentLevel&" + std::to_string(c.stored));
        LevelManager& loader = Start();

        loader.NextLevel();
        world.Tick(0.01f);

        EXPECT_EQ(loader.currentLevel, c.next);
        EXPECT_EQ(prefs.GetString("SaveData"), Record("currentLevel&" + std::to_string(c.next)));
        EXPECT_EQ(world.ActiveSceneName(), c.scene);
        // The loader itself lives on through the load.
        EXPECT_EQ(LevelManager::Instance.Get(), &loader);
        // Since loading a scene does not remove the loader, it has to be destroyed by hand, or the
        // next round would run with two of them.
        world.DestroyImmediate(loader.gameObject());
    }
}

// A stored index the save check lets through (one of the locations the shop offers) that a
// shorter list of locations lacks.
TEST_F(LevelManagerTest, AnIndexOutsideTheListLogsItAndPlaysOnFromTheFirstLocation) {
    // With two names the valid indexes are 0 and 1, so 2 is the first one past the end and 3 lies
    // further out.
    for (int stored : {2, 3}) {
        SCOPED_TRACE(stored);
        // The log outlives a round; clearing it lets the check below expect exactly one error each
        // time.
        log->Clear();
        Launch("currentLevel&" + std::to_string(stored));
        LevelManager& loader = Start({"Reef", "Wreck"});

        EXPECT_EQ(world.ActiveSceneName(), "Reef");
        ASSERT_EQ(Errors().size(), 1u);
        // The space after the number keeps "index 2 " from matching a longer number such as 20.
        EXPECT_NE(Errors()[0].find("index " + std::to_string(stored) + " "), std::string::npos)
            << Errors()[0];
        // Nothing is rewritten until the next location is bought, which then goes to the second.
        EXPECT_EQ(prefs.GetString("SaveData"), Record("currentLevel&" + std::to_string(stored)));
        // The step is taken from the fallback index 0 and not from the stored one, so both rounds
        // end at index 1.
        loader.NextLevel();
        world.Tick(0.01f);
        EXPECT_EQ(world.ActiveSceneName(), "Wreck");
        EXPECT_EQ(Data_LoaderController::GetInt("currentLevel"), 1);
        world.DestroyImmediate(loader.gameObject());
    }
}

TEST_F(LevelManagerTest, WithNoLocationNamesNothingIsLoadedOrStored) {
    Launch("currentLevel&1");
    // An explicit empty list; calling Start() without an argument would use the four default
    // names.
    LevelManager& loader = Start({});
    loader.NextLevel();
    world.Tick(0.01f);

    EXPECT_EQ(world.scenesLoaded(), 0);
    // One start and one NextLevel call give two errors in all, and the stored index 1 is neither
    // advanced nor reset.
    EXPECT_EQ(Errors().size(), 2u);
    EXPECT_EQ(prefs.GetString("SaveData"), Record("currentLevel&1"));
}

}  // namespace
