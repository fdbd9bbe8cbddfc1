// The content we ship, loaded the way the game loads it: every scene builds, the start-up scene
// leads into the first location, and the shop and the offline window work through presses at
// their places on the screen.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "core/save_store_fixture.h"
#include "engine/content/content_files.h"
#include "engine/world/install_engine_systems.h"
#include "engine/world/engine_world.h"
#include "engine/content/scene_file_source.h"
#include "engine/services/manual_clock.h"
#include "engine/services/recording_analytics.h"
#include "engine/services/recording_haptics.h"
#include "engine/services/recording_sound.h"
#include "engine/services/shared_random.h"
#include "engine/ui/simulated_input.h"
#include "platform/ui.h"

namespace {

const tc::LocalDateTime kNow{2026, 12, 22, 18, 30, 0};

class ShippedContentTest : public SaveStoreTest {
  protected:
    void SetUp() override {
        SaveStoreTest::SetUp();
        world.SetLog(worldLog);
        world.SetSound(sound);
        world.SetClock(clock);
        world.SetRandom(std::make_shared<tc::SharedRandom>(1));
        world.SetHaptics(std::make_shared<tc::RecordingHaptics>());
        world.SetAnalyticsEvents(std::make_shared<tc::RecordingAnalyticsEvents>());
        world.SetAnalyticsProgression(std::make_shared<tc::RecordingAnalyticsProgression>());
        input = tc::InstallEngineSystems(world, 1).input;
        world.SetSceneSource(std::make_shared<tc::FileSceneSource>(
            std::make_shared<tc::DiskContentFiles>(TIDECATCH_CONTENT_DIR)));
    }

    void Launch() {
        Data_LoaderController::Init();
        world.LoadScene("Startup");
        Frames(3);
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i)
            world.Tick(1.0f / 60.0f);
    }
    tc::GameObject& Object(const std::string& path) {
        std::string problem;
        std::vector<tc::GameObject*> roots;
        world.ForEachObject([&](tc::GameObject& o) {
            if (!o.transform().parent())
                roots.push_back(&o);
            return true;
        });
        tc::GameObject* found = tc::FindObjectByPath(roots, path, problem);
        EXPECT_NE(found, nullptr) << path << ": " << problem;
        return *found;
    }
    std::string TextOf(const std::string& path) {
        return Object(path).GetComponent<tc::Text>()->text;
    }
    // A finger press and release at the middle of the object's rectangle on the screen.
    void TapOn(const std::string& path) {
        tc::Rect r = Object(path).GetComponent<tc::RectTransform>()->screenRect();
        input->Tap((r.min + r.max) * 0.5f);
        Frames(2);
    }

    tc::EngineWorld world;
    std::shared_ptr<tc::CapturingLog> worldLog = std::make_shared<tc::CapturingLog>();
    std::shared_ptr<tc::RecordingSound> sound = std::make_shared<tc::RecordingSound>();
    std::shared_ptr<tc::ManualClock> clock = std::make_shared<tc::ManualClock>(kNow);
    std::shared_ptr<tc::SimulatedInput> input;
};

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
        {"Canvas/MoneyPanel/Money", "$110"},    {"Canvas/Shop/Capacity/Value", "1 FISH"},
        {"Canvas/Shop/Capacity/Price", "$150"}, {"Canvas/Shop/Depth/Value", "10 M"},
        {"Canvas/Shop/Depth/Price", "$150"},    {"Canvas/Shop/Earning/Value", "$5/min"},
        {"Canvas/Shop/Earning/Price", "$150"},  {"Canvas/Shop/NewLocation/Value", "unlock at 130m"},
    };
    for (const auto& [path, text] : texts)
        EXPECT_EQ(TextOf(path), text) << path;
    EXPECT_EQ(Record(), R"({"s":"","i":"","f":"money&110","d":""})");
}

TEST_F(ShippedContentTest, PressingShopButtonsBuysOrRefuses) {
    prefs.SetString("SaveData", R"({"s":"","i":"","f":"money&200","d":""})");
    Launch();

    TapOn("Canvas/Shop/Depth");
    EXPECT_EQ(TextOf("Canvas/Shop/Depth/Value"), "20 M");
    EXPECT_EQ(TextOf("Canvas/Shop/Depth/Price"), "$188");
    EXPECT_EQ(TextOf("Canvas/MoneyPanel/Money"), "$50");

    TapOn("Canvas/Shop/Capacity");  // 50 left: refused
    EXPECT_EQ(TextOf("Canvas/Shop/Capacity/Value"), "1 FISH");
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
