// The same seed and the same data folder give the same game: the bot's lines over 20 dives are
// identical, line for line, when the game is played twice from the same start.

#include <gtest/gtest.h>

#include <filesystem>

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

// A game under way: the folder of a game five dives in, copied, gives the same next ten dives in
// both copies when the game is started again on each with the same seed and start time.
TEST_F(BotDeterminism, ACopiedSaveGivesTheSameDivesAfterARestart) {
    BotLimits five;
    five.dives = 5;
    ASSERT_TRUE(Play(Options("first", 3), five).ok);
    const std::string back = Data_LoaderController::GetString("gameTime");
    std::filesystem::copy(temp_ / "first", temp_ / "second",
                          std::filesystem::copy_options::recursive);

    BotLimits ten;
    ten.dives = 10;
    Played first = Play(Options("first", 4, back), ten);
    Played second = Play(Options("second", 4, back), ten);
    ASSERT_TRUE(first.ok) << first.error;
    ASSERT_TRUE(second.ok) << second.error;
    ASSERT_EQ(first.dives.size(), 10u);
    EXPECT_EQ(first.dives.front().dive, 6) << "the dive count carried over";
    EXPECT_EQ(first.lines, second.lines);
}

}  // namespace
}  // namespace tc::app::bot::test
