// A restart after time away: the game is closed, the clock moves on two hours, the game starts
// again on the same data folder, and the bot is offered the offline earnings and confirms them.

#include <gtest/gtest.h>

#include <cmath>

#include "app/bot/bot_session.h"
#include "app/bot_fixture.h"
#include "core/data_loader_controller.h"
#include "platform/clock.h"
#include "progression/upgrade_manager.h"

namespace tc::app::bot::test {
namespace {

class BotOffline : public BotFixture {};

// The local time the first session stored when it quit, moved on by `seconds`.
std::string StoredLeaveTimePlus(std::int64_t seconds) {
    std::optional<LocalDateTime> left =
        LocalDateTime::Parse(Data_LoaderController::GetString("gameTime"));
    EXPECT_TRUE(left) << "no time of leaving stored at quit";
    return LocalDateTime::FromSeconds(left.value_or(LocalDateTime{}).ToSeconds() + seconds)
        .ToText();
}

TEST_F(BotOffline, AfterADiveTwoHoursAwayPayOneHundredTwentyMinutesOfEarning) {
    BotLimits first;
    first.dives = 1;
    Played before = Play(Options(), first);
    ASSERT_TRUE(before.ok) << before.error;
    ASSERT_EQ(before.dives.size(), 1u);
    EXPECT_TRUE(before.offline.empty()) << "a new game has no time away to pay";

    const std::string back = StoredLeaveTimePlus(2 * 3600);
    float perMinute = 0.0f;
    BotLimits second;
    second.seconds = 1.0;
    Played after = Play(Options("game", 7, back), second, [&](BotSession& s) {
        auto* shop = s.world().FindObjectOfType<UpgradeManager>();
        ASSERT_NE(shop, nullptr);
        perMinute = shop->GetEarningInMinutes();
    });
    ASSERT_TRUE(after.error.empty()) << after.error;
    ASSERT_EQ(after.offline.size(), 1u)
        << "the offline window was not offered or not confirmed; back at " << back << "; "
        << ::testing::PrintToString(after.lines);
    EXPECT_GT(perMinute, 0.0f);
    EXPECT_FLOAT_EQ(after.offline[0], 120.0f * perMinute);
    EXPECT_FLOAT_EQ(after.offlineShown[0], std::nearbyint(120.0f * perMinute));
}

// A new game's 110 plus two hours at $5 a minute is 710: through the shop buttons the bot buys
// the cheaper of depth and capacity each time (depth on a tie) while the background says it is
// affordable, and leaves earning alone: 150 + 150 + 187.5 + 187.5, leaving 35.
TEST_F(BotOffline, OfflineMoneyGoesIntoDepthAndCapacityThroughTheShopButtons) {
    BotLimits first;
    first.seconds = 2.0;
    Played before = Play(Options(), first);
    ASSERT_TRUE(before.error.empty()) << before.error;

    BotLimits second;
    second.seconds = 5.0;
    int depth = -1, capacity = -1, earning = -1;
    float money = -1.0f;
    Played after =
        Play(Options("game", 7, StoredLeaveTimePlus(2 * 3600)), second, [&](BotSession& s) {
            const Screen& seen = s.player().lastScreen();
            depth = seen.levelDepth;
            capacity = seen.levelCapacity;
            earning = seen.levelEarning;
            money = seen.money;
        });
    ASSERT_TRUE(after.error.empty()) << after.error;
    ASSERT_EQ(after.offline.size(), 1u);
    EXPECT_EQ(depth, 2);
    EXPECT_EQ(capacity, 2);
    EXPECT_EQ(earning, 0);
    EXPECT_FLOAT_EQ(money, 35.0f);
    EXPECT_EQ(after.summary.upgradesBought, 4);
}

}  // namespace
}  // namespace tc::app::bot::test
