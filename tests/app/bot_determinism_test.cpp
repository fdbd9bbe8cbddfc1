// The same seed and the same data folder give the same game: the bot's lines over 20 dives are
// identical, line for line, when the game is played twice from the same start.

#include <gtest/gtest.h>

#include "app/bot_fixture.h"

namespace tc::app::bot::test {
namespace {

class BotDeterminism : public BotFixture {};

TEST_F(BotDeterminism, SameSeedAndFolderGiveTheSameTwentyDives) {
    BotLimits limits;
    limits.dives = 20;
    Played first = Play(Options("first", 11), limits);
    Played second = Play(Options("second", 11), limits);
    ASSERT_TRUE(first.ok) << first.error;
    ASSERT_TRUE(second.ok) << second.error;
    ASSERT_EQ(first.dives.size(), 20u);
    EXPECT_EQ(first.lines, second.lines);

    // The dives did something worth comparing: fish were caught and sold.
    float coins = 0.0f;
    for (const DiveRecord& d : first.dives)
        coins += d.coins;
    EXPECT_GT(coins, 0.0f);
}

}  // namespace
}  // namespace tc::app::bot::test
