// A whole dive from the content files: a press on the ship, presses at fish until the catch is
// full, back on the ship with the catch sold and both analytics reports sent.

#include <gtest/gtest.h>

#include <string>
#include <variant>
#include <vector>

#include "dive_scene_fixture.h"
#include "fish/caught_fish.h"

namespace dive_test {
namespace {

using DiveToShipTest = DiveScene;

// The value of one parameter of a reported event, as text, or "<missing>".
std::string Param(const tc::RecordingAnalyticsEvents::Event& e, const std::string& key) {
    for (const auto& [k, v] : e.params) {
        if (k != key)
            continue;
        return std::visit(
            [](const auto& x) -> std::string {
                using T = std::decay_t<decltype(x)>;
                if constexpr (std::is_same_v<T, std::string>)
                    return x;
                else if constexpr (std::is_same_v<T, bool>)
                    return x ? "true" : "false";
                else
                    return std::to_string(x);
            },
            v);
    }
    return "<missing>";
}

TEST_F(DiveToShipTest, ADiveOfPressesEndsOnTheShipWithTheCatchSoldAndBothReportsSent) {
    // Capacity 3: two rooms, a room change after the first fish.
    Data_LoaderController::SetInt("levelCapacity", 2);
    LoadLocation();
    const float before = money->GetMoney();
    const glm::vec3 rigAtStart = diver->oneStPlayer->transform().position();

    Tap(kOpenScreen);
    ASSERT_TRUE(diver->isJump());
    // The catch as it stands when the surfacing starts: three fish of 10 coins each, times
    // their multipliers (one of them may be gold or diamond).
    std::vector<CaughtFish> caught;
    ASSERT_TRUE(RunUntil(
        [&] {
            if (fishManager->isUpDiver() && caught.empty())
                caught = fishManager->fishIds();
            if (!diver->isJump())
                return true;
            AimAtNearestFish();
            return false;
        },
        60.0f))
        << "caught " << fishManager->capacity();
    Run(0.5f);

    ASSERT_EQ(caught.size(), 3u);
    float price = 0.0f;
    for (const CaughtFish& c : caught)
        price += 10.0f * static_cast<float>(c.multipleCoin);
    EXPECT_EQ(money->GetMoney() - before, price);
    EXPECT_TRUE(fishManager->fishIds().empty()) << "the sale clears the catch";
    EXPECT_EQ(fishManager->capacity(), 0);
    EXPECT_TRUE(Near(diver->oneStPlayer->transform().position(), rigAtStart));
    EXPECT_EQ(Data_LoaderController::GetInt("level_number"), 1);

    ASSERT_EQ(events->events().size(), 2u);
    const auto& start = events->events()[0];
    const auto& finish = events->events()[1];
    EXPECT_EQ(start.name, "level_start");
    EXPECT_EQ(finish.name, "level_finish");
    for (const auto& e : {start, finish}) {
        EXPECT_EQ(Param(e, "level_number"), "1");
        EXPECT_EQ(Param(e, "level_name"), "Cove");
        EXPECT_EQ(Param(e, "level_count"), "1");
        EXPECT_EQ(Param(e, "level_diff"), "easy");
        EXPECT_EQ(Param(e, "level_loop"), "1");
        EXPECT_EQ(Param(e, "level_random"), "false");
        EXPECT_EQ(Param(e, "level_type"), "normal");
        EXPECT_EQ(Param(e, "game_mode"), "classic");
    }
    EXPECT_EQ(Param(finish, "result"), "win");
    EXPECT_EQ(Param(finish, "progress"), "100");
    EXPECT_EQ(Param(finish, "continue"), "0");
    // Press to landing: about 3.5 s to the first shot, 3.3 s of surfacing, the shots between.
    const int seconds = std::stoi(Param(finish, "time"));
    EXPECT_GE(seconds, 3);
    EXPECT_LE(seconds, 30);
    EXPECT_EQ(events->sentCount(), 2u);
    EXPECT_TRUE(log->Messages(tc::LogLevel::Error).empty());
}

}  // namespace
}  // namespace dive_test
