// The content we ship, loaded the way the game loads it: every scene builds, the start-up scene
// leads into the first location, and the shop and the offline window work through presses at
// their places on the screen.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "content/shipped_world.h"
#include "progression/level_manager.h"
#include "telemetry/analytics_manager.h"

namespace {

std::vector<std::string> ShippedSceneNames() {
    std::vector<std::string> names;
    for (const auto& entry :
         std::filesystem::directory_iterator(std::string(TIDECATCH_CONTENT_DIR) + "/scenes"))
        if (entry.path().extension() == ".json")
            names.push_back(entry.path().stem().string());
    return names;
}

TEST_F(ShippedContentTest, EverySceneBuildsAndRuns) {
    const std::vector<std::string> names = ShippedSceneNames();
    ASSERT_FALSE(names.empty());
    Data_LoaderController::Init();
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        world.LoadScene(name);
        Frames(3);
        EXPECT_EQ(world.LastSceneError(), "");
        // The start-up scene hands over to the first location at once.
        EXPECT_EQ(world.ActiveSceneName(), name == "Startup" ? "Lagoon" : name);
    }
}

TEST_F(ShippedContentTest, ANewGameShowsTheStartingShop) {
    Launch();
    ASSERT_EQ(world.ActiveSceneName(), "Lagoon");
    const std::vector<std::pair<std::string, std::string>> texts = {
        {"Canvas/MoneyPanel/Money", "$110"},
        {"Canvas/StartScreen/Shop/Capacity/Value", "1 FISH"},
        {"Canvas/StartScreen/Shop/Capacity/Price", "$150"},
        {"Canvas/StartScreen/Shop/Depth/Value", "10 M"},
        {"Canvas/StartScreen/Shop/Depth/Price", "$150"},
        {"Canvas/StartScreen/Shop/Earning/Value", "$5/min"},
        {"Canvas/StartScreen/Shop/Earning/Price", "$150"},
        {"Canvas/StartScreen/Shop/NewLocation/Value", "unlock at 130m"},
    };
    for (const auto& [path, text] : texts)
        EXPECT_EQ(TextOf(path), text) << path;
    EXPECT_EQ(Record(), R"({"s":"","i":"","f":"money&110","d":""})");
}

TEST_F(ShippedContentTest, PressingShopButtonsBuysOrRefuses) {
    prefs.SetString("SaveData", R"({"s":"","i":"","f":"money&200","d":""})");
    Launch();

    TapOn("Canvas/StartScreen/Shop/Depth");
    EXPECT_EQ(TextOf("Canvas/StartScreen/Shop/Depth/Value"), "20 M");
    EXPECT_EQ(TextOf("Canvas/StartScreen/Shop/Depth/Price"), "$188");
    EXPECT_EQ(TextOf("Canvas/MoneyPanel/Money"), "$50");

    TapOn("Canvas/StartScreen/Shop/Capacity");  // 50 left: refused
    EXPECT_EQ(TextOf("Canvas/StartScreen/Shop/Capacity/Value"), "1 FISH");
    EXPECT_EQ(sound->Effects(), (std::vector<std::string>{"UpgradeBtn", "Tap"}));
    EXPECT_EQ(Record(), R"({"s":"","i":"levelDepth&1","f":"money&50","d":""})");
}

TEST_F(ShippedContentTest, TimeAwayIsOfferedAndPaidOnConfirm) {
    prefs.SetString("SaveData",
                    R"({"s":"gameTime&12/22/2026 18:20:00","i":"","f":"money&110","d":""})");
    Launch();  // the launch reports focus gained: ten minutes away at 5 per minute

    ASSERT_TRUE(Object("Canvas/OfflineWindow").activeSelf());
    EXPECT_EQ(TextOf("Canvas/OfflineWindow/Amount"), "$50");
    TapOn("Canvas/OfflineWindow/Confirm");
    EXPECT_EQ(TextOf("Canvas/MoneyPanel/Money"), "$160");
}

}  // namespace

namespace {

// The start-up scene's two managers outlive it: the location loader with the four locations in
// play order, and the analytics manager that reports every dive of every location.
TEST_F(ShippedContentTest, StartUpKeepsItsManagersIntoTheFirstLocation) {
    Launch();
    ASSERT_EQ(world.ActiveSceneName(), "Lagoon");
    auto* loader = world.FindObjectOfType<LevelManager>();
    ASSERT_NE(loader, nullptr);
    EXPECT_EQ(loader->levelNames, (std::vector<std::string>{"Lagoon", "Reef", "Wreck", "Trench"}));
    ASSERT_TRUE(AnalyticsManager::Instance);
    EXPECT_TRUE(AnalyticsManager::Instance->gameObject().surviveSceneLoads());
    EXPECT_EQ(world.FindObjectOfType<AnalyticsManager>(), AnalyticsManager::Instance.Get());
}

}  // namespace
