// The analytics sender: one instance for the whole run, the six events with their keys in order
// and their value types, a send after every event, and the progression reports.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/content/scene_source.h"
#include "engine/services/capturing_log.h"
#include "engine/services/recording_analytics.h"
#include "engine/world/engine_world.h"
#include "telemetry/analytics_manager.h"

namespace {

using tc::AnalyticsParams;
using tc::ProgressionStatus;
using Report = tc::RecordingAnalyticsProgression::Report;

// GoogleTest builds a new fixture for each test, so the recorders start empty and the counts below
// can be checked as absolute numbers.
class AnalyticsManagerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The services go in before any sender is created. Each call names one field only, and the
        // tests read both recorders afterwards, so a later call has to leave the earlier ones in
        // place.
        world.UseServices({.log = log});
        world.UseServices({.analyticsEvents = events});
        world.UseServices({.analyticsProgression = progression});
        world.SetLaunchFocus(false);
        auto scenes = std::make_shared<tc::CodeSceneSource>();
        // Both scenes are built by the same function, so every load brings another sender. That is
        // what puts a second one beside the survivor when "Wreck" follows "Reef".
        for (const char* name : {"Reef", "Wreck"})
            scenes->Add(name, [this](tc::EngineWorld&) { Sender(); });
        world.SetSceneSource(scenes);
    }

    // A scene object that holds a sender, with a child of its own.
    AnalyticsManager& Sender() {
        tc::GameObject& obj = world.CreateGameObject("Analytics");
        // The child is attached before the component is added, so the sender sits on a complete
        // object from the start. Tests count "Part" to see that a child stays or goes with its
        // parent.
        world.CreateGameObject("Part", &obj.transform());
        return obj.AddComponent<AnalyticsManager>();
    }
    void Load(const char* scene) {
        world.LoadScene(scene);
        world.Tick(kFrame);  // the load happens at the end of this frame
        // The new scene gets a full frame of its own, so an object that gives itself up during the
        // load is gone before the caller checks.
        world.Tick(kFrame);
    }

    static constexpr float kFrame = 1.0f / 60.0f;
    tc::EngineWorld world;
    std::shared_ptr<tc::CapturingLog> log = std::make_shared<tc::CapturingLog>();
    std::shared_ptr<tc::RecordingAnalyticsEvents> events =
        std::make_shared<tc::RecordingAnalyticsEvents>();
    std::shared_ptr<tc::RecordingAnalyticsProgression> progression =
        std::make_shared<tc::RecordingAnalyticsProgression>();
};

// Gives the expected value the string alternative explicitly. A bare literal is a pointer, and
// pointers convert to bool by a standard conversion, which the language ranks ahead of building a
// std::string.
std::string S(const char* text) {
    return text;
}

// One sender runs through the whole table and nothing is cleared between cases, so the order of
// the rows decides the counts and indices checked below.
TEST_F(AnalyticsManagerTest, EveryEventCarriesItsKeysInOrderWithTheirTypesAndIsSentAtOnce) {
    AnalyticsManager& a = Sender();
    const struct {
        const char* name;
        std::function<void()> send;
        AnalyticsParams params;
    } cases[] = {
        {"level_start",
         [&] { a.SendLevelStart(3, "Reef", 4, "easy", 5, false, "normal", "classic"); },
         {{"level_number", 3},
          {"level_name", S("Reef")},
          {"level_count", 4},
          {"level_diff", S("easy")},
          {"level_loop", 5},
          {"level_random", false},
          {"level_type", S("normal")},
          {"game_mode", S("classic")}}},
        {"level_finish",
         [&] {
             // The numbers differ so that swapped arguments show: 59 must arrive as "time", 100 as
             // "progress" and 7 as "continue".
             a.SendLevelFinish(3, "Reef", 4, "easy", 1, true, "normal", "classic", "win", 59, 100,
                               7);
         },
         {{"level_number", 3},
          {"level_name", S("Reef")},
          {"level_count", 4},
          {"level_diff", S("easy")},
          {"level_loop", 1},
          {"level_random", true},
          {"level_type", S("normal")},
          {"game_mode", S("classic")},
          {"result", S("win")},
          {"time", 59},
          {"progress", 100},
          {"continue", 7}}},
        {"video_ads_available",
         [&] { a.SendAdsAvailable("rewarded", "shop", "success", "wifi"); },
         {{"ad_type", S("rewarded")},
          {"placement", S("shop")},
          {"result", S("success")},
          {"connection", S("wifi")}}},
        {"video_ads_started",
         [&] { a.SendAdsStart("interstitial", "", "watched", "mobile"); },
         {{"ad_type", S("interstitial")},
          {"placement", S("")},
          {"result", S("watched")},
          {"connection", S("mobile")}}},
        {"video_ads_watch",
         [&] {
             // The loop count 0 sits next to the random flag false, so a flag stored as a number,
             // or the reverse, fails here. This event ends with "start_type" and carries no
             // "game_mode".
             a.SendAdsWatch("rewarded", "end", "ok", "wifi", 2, "Wreck", 9, "hard", 0, false,
                            "bonus", "button");
         },
         {{"ad_type", S("rewarded")},
          {"placement", S("end")},
          {"result", S("ok")},
          {"connection", S("wifi")},
          {"level_number", 2},
          {"level_name", S("Wreck")},
          {"level_count", 9},
          {"level_diff", S("hard")},
          {"level_loop", 0},
          {"level_random", false},
          {"level_type", S("bonus")},
          {"start_type", S("button")}}},
        {"skin_unlock",
         [&] { a.SendSkinUnlock("spear", "golden", "rare", "coins"); },
         {{"skin_type", S("spear")},
          {"skin_name", S("golden")},
          {"skin_rarity", S("rare")},
          {"unlock_type", S("coins")}}},
    };
    std::size_t n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.send();
        ++n;
        // Stops the test on a mismatch, because back() on an empty list is undefined. By the third
        // case the list must hold exactly 3 events.
        ASSERT_EQ(events->events().size(), n);
        EXPECT_EQ(events->events().back().name, c.name);
        // Variants compare equal only with the same alternative: false is not 0, 1 is not true.
        EXPECT_EQ(events->events().back().params, c.params);
        EXPECT_EQ(events->sends(), static_cast<int>(n)) << "one send after every event";
        // Checks the order of report and send: a send made before its report would still match
        // sends(), but would leave the newest event out of this count.
        EXPECT_EQ(events->sentCount(), n) << "sent after it was reported";
    }
    // Index 1 is level_finish and index 4 is video_ads_watch, by their place in the table. A row
    // inserted ahead of them shifts both indices.
    EXPECT_EQ(events->events()[1].params.size(), 12u);
    EXPECT_EQ(events->events()[4].params.size(), 12u);
}

// The near misses pin an exact comparison: "Win" and "WIN" rule out ignoring case, "win " rules
// out trimming, and "winner" rules out matching a prefix.
TEST_F(AnalyticsManagerTest, OnlyTheResultWinCompletesTheProgression) {
    AnalyticsManager& a = Sender();
    const struct {
        const char* result;
        ProgressionStatus status;
    } cases[] = {
        {"win", ProgressionStatus::Complete}, {"Win", ProgressionStatus::Fail},
        {"WIN", ProgressionStatus::Fail},     {"win ", ProgressionStatus::Fail},
        {"", ProgressionStatus::Fail},        {"lose", ProgressionStatus::Fail},
        {"winner", ProgressionStatus::Fail},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string("\"") + c.result + "\"");
        const std::size_t before = progression->reports().size();
        // Progress is 100 in every case, so the status can only follow the result text and not how
        // far the level got.
        a.SendLevelFinish(1, "Reef", 1, "easy", 1, false, "normal", "classic", c.result, 12, 100,
                          0);
        ASSERT_EQ(progression->reports().size(), before + 1);
        // The extra parentheses keep the comma inside the braces from splitting the macro's
        // arguments.
        EXPECT_EQ(progression->reports().back(), (Report{c.status, "Reef"}));
    }
}

TEST_F(AnalyticsManagerTest, TheStartIsAProgressionStartAndTheOtherEventsAreNone) {
    AnalyticsManager& a = Sender();
    a.SendLevelStart(1, "Lagoon", 1, "easy", 1, false, "normal", "classic");
    a.SendAdsAvailable("", "", "", "");
    a.SendAdsStart("", "", "", "");
    a.SendAdsWatch("", "", "", "", 1, "Lagoon", 1, "", 1, false, "", "");
    a.SendSkinUnlock("", "", "", "");
    // The whole list is compared, so one extra report fails the test. SendAdsWatch also names
    // "Lagoon" and must add nothing. SendLevelFinish is left out above because it does report a
    // progression.
    EXPECT_EQ(progression->reports(), (std::vector<Report>{{ProgressionStatus::Start, "Lagoon"}}));
}

TEST_F(AnalyticsManagerTest, TheFirstSenderLivesOnAndALaterOneLosesItsObject) {
    Load("Reef");
    // A plain pointer kept across the next load. It is compared with Instance there before
    // anything is called through it.
    AnalyticsManager* first = AnalyticsManager::Instance.Get();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(progression->initializations(), 1);

    Load("Wreck");  // brings a second sender
    EXPECT_EQ(AnalyticsManager::Instance.Get(), first) << "the first one survived the load";
    const auto all = world.FindObjectsOfType<AnalyticsManager>(true);
    EXPECT_EQ(all, std::vector<AnalyticsManager*>{first}) << "the second one's object is gone";
    // Counts by name, adding 1 for each match. A second sender left whole would make 4, and its
    // orphaned child alone would make 3.
    int objects = 0;
    world.ForEachObject([&](tc::GameObject& o) {
        objects += o.name == "Analytics" || o.name == "Part";
        return true;
    });
    EXPECT_EQ(objects, 2) << "the first sender and its child";
    // Still 1 after two loads: the sender that gives way must not initialize the progression
    // service again.
    EXPECT_EQ(progression->initializations(), 1);

    first->SendLevelStart(2, "Wreck", 2, "easy", 1, false, "normal", "classic");
    // Exactly one event also shows that neither load reported anything by itself.
    ASSERT_EQ(events->events().size(), 1u);
    EXPECT_EQ(events->events()[0].name, "level_start");
}

TEST_F(AnalyticsManagerTest, ASecondSenderInTheSameSceneGoesAtTheEndOfThatFrame) {
    AnalyticsManager& first = Sender();
    AnalyticsManager& second = Sender();
    // A Ref can be tested after its object is destroyed, while the plain reference "second" must
    // not be touched after the tick.
    tc::Ref<tc::GameObject> secondObject = &second.gameObject();
    // Checked before any tick: the first sender holds Instance as soon as it is added, and adding
    // another does not replace it.
    EXPECT_EQ(AnalyticsManager::Instance.Get(), &first);
    world.Tick(kFrame);
    EXPECT_FALSE(secondObject);
    EXPECT_EQ(AnalyticsManager::Instance.Get(), &first);
    EXPECT_EQ(progression->initializations(), 1);
}

}  // namespace
