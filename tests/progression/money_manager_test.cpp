// The balance, its text and store entry, and the offline earnings offered on coming back.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "economy_fixture.h"

namespace economy_test {
namespace {

using MoneyManagerTest = EconomyTest;

// The fixture has already launched with no saved record, so this is a first run. The starting 110
// is stored in the location's first frame, without waiting for a purchase or for the player to
// leave.
TEST_F(MoneyManagerTest, ANewGameStartsWith110) {
    StartLocation();
    EXPECT_EQ(here.money->GetMoney(), 110.0f);
    EXPECT_EQ(here.moneyText->text, "$110");
    EXPECT_EQ(SaveData(), Record("", "", "money&110"));
    EXPECT_EQ(world.targetFrameRate(), 60);
}

// The 110 is added to the balance set in the scene and does not replace it: 40 + 110 = 150.
TEST_F(MoneyManagerTest, ANewGameAdds110ToAConfiguredBalance) {
    StartLocation(40.0f);
    EXPECT_EQ(here.money->GetMoney(), 150.0f);
    EXPECT_EQ(SaveData(), Record("", "", "money&150"));
}

TEST_F(MoneyManagerTest, AStoredBalanceIsShownRoundedHalfToEvenInAllItsDigits) {
    struct Case {
        const char* stored;
        const char* text;
    };
    // The halves tell the rounding rule apart: 2.5 goes down to 2 and 3.5 up to 4, each to the
    // even neighbour. The last two rows are stored with an exponent but must be shown as plain
    // digits.
    const Case cases[] = {
        {"0", "$0"},
        {"2.5", "$2"},
        {"3.5", "$4"},
        {"110.5", "$110"},
        {"1E+09", "$1000000000"},
        {"1.234568E+07", "$12345680"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        ClearWorld();
        Launch(Record("", "", std::string("money&") + c.stored));
        StartLocation(25.0f);  // a configured balance counts only on a new game
        EXPECT_EQ(here.moneyText->text, c.text);
        // Starting on an existing save leaves the record as it was: neither the configured 25 nor
        // the new-game 110 is added.
        EXPECT_EQ(SaveData(), Record("", "", std::string("money&") + c.stored));
    }
}

TEST_F(MoneyManagerTest, MinusMoneyTakesOnlyWhatLeavesNoDebt) {
    struct Case {
        const char* what;
        float amount;
        bool taken;
        float left;
        const char* text;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    // 110.00001f is stored as the next float above 110, so the smallest possible overdraft is
    // refused while exactly 110 is taken. The row leaving 72.5 shows $72, the even neighbour.
    // Minus infinity is refused too, since subtracting it would make the balance infinite.
    const Case cases[] = {
        {"more than the balance", 150.0f, false, 110.0f, "$110"},
        {"a hair more", 110.00001f, false, 110.0f, "$110"},
        {"all of it", 110.0f, true, 0.0f, "$0"},
        {"some", 37.5f, true, 72.5f, "$72"},
        {"not a number", nan, false, 110.0f, "$110"},
        {"infinitely much", inf, false, 110.0f, "$110"},
        {"minus infinitely much", -inf, false, 110.0f, "$110"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ClearWorld();
        Launch(Record("", "", "money&110"));
        StartLocation();
        // Taken after the start, so that a refused amount can be shown to leave the whole record
        // untouched.
        const std::string record = SaveData();

        EXPECT_EQ(here.money->MinusMoney(c.amount), c.taken);
        EXPECT_EQ(here.money->GetMoney(), c.left);
        EXPECT_EQ(here.moneyText->text, c.text);
        if (!c.taken) {
            EXPECT_EQ(SaveData(), record);
        } else {
            EXPECT_EQ(Data_LoaderController::GetFloat("money"), c.left);
        }
    }
}

// Once NaN or infinity got into the balance, no later finite sum would bring it back to a number,
// so such amounts are refused with an error and nothing is stored.
TEST_F(MoneyManagerTest, AddMoneyRefusesAnAmountThatWouldBreakTheBalance) {
    StartLocation();
    here.money->AddMoney(std::numeric_limits<float>::quiet_NaN());
    here.money->AddMoney(std::numeric_limits<float>::infinity());
    EXPECT_EQ(here.money->GetMoney(), 110.0f);
    EXPECT_EQ(SaveData(), Record("", "", "money&110"));
    EXPECT_EQ(Errors().size(), 2u);  // the two refusals
}

// The fixture hands the money manager only the text, so the panel has to be reached through the
// text's parent. Hiding the panel leaves the text's own active flag set, which is why showing the
// panel again is enough.
TEST_F(MoneyManagerTest, TheMoneyPanelIsItsTextsParent) {
    StartLocation();
    here.money->DiactivateMoneyText();
    EXPECT_FALSE(here.moneyPanel->activeSelf());
    EXPECT_TRUE(here.moneyText->gameObject().activeSelf());
    here.money->ActivateMoneyText();
    EXPECT_TRUE(here.moneyPanel->activeSelf());
}

// The time is written month first, with two-digit fields and a 24-hour clock. No frame runs
// between the events and the checks, so the store must happen inside the event itself. Quitting
// replaces the earlier time.
TEST_F(MoneyManagerTest, LosingFocusAndQuittingStoreTheLocalTime) {
    StartLocation();
    world.SendFocus(false);
    EXPECT_EQ(SaveData(), Record("gameTime&03/07/2026 09:05:00", "", "money&110"));

    clock->SetNow({2026, 12, 31, 23, 59, 59});
    world.SendQuit();
    EXPECT_EQ(SaveData(), Record("gameTime&12/31/2026 23:59:59", "", "money&110"));
}

// What coming back offers, by the time away and the earning per minute. Nothing is paid until
// the window is confirmed.
TEST_F(MoneyManagerTest, ComingBackOffersTheEarningsOfTheTimeAwayUpToSixHours) {
    struct Case {
        const char* what;
        const char* ints;
        const char* floats;
        long long secondsAway;
        float offered;  // 0: no window
        const char* text;
    };
    // A save with no earning entries earns 5 a minute. The zero balance is stored explicitly,
    // because a save without one would start at 110.
    const char* kFive = "money&0";
    const char* kLevel1 = "money&0|lastEarningUpgrade&5";  // with earning level 1: 6.18/min
    // Time away must exceed a minute: 60 s offers nothing, 61 s offers 61 / 60 * 5 = 5.083. Above
    // that it is minutes times earning, so 10 min at 6.18 gives 61.8 and 359 min at 5 gives 1795.
    // From 360 min on it stays at 1800. The text is rounded, 7.5 showing as $8.
    const Case cases[] = {
        {"30 s", "", kFive, 30, 0.0f, ""},
        {"exactly a minute", "", kFive, 60, 0.0f, ""},
        {"61 s", "", kFive, 61, 5.0833335f, "$5"},
        {"90 s", "", kFive, 90, 7.5f, "$8"},
        {"10 min at 6.18", "levelEarning&1", kLevel1, 600, 61.8f, "$62"},
        {"5 h 59 min", "", kFive, 5 * 3600 + 59 * 60, 1795.0f, "$1795"},
        {"6 h", "", kFive, 6 * 3600, 1800.0f, "$1800"},
        {"3 days", "", kFive, 3 * 24 * 3600, 1800.0f, "$1800"},
        {"clock put back", "", kFive, -2 * 3600, 0.0f, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ClearWorld();
        Launch(Record("", c.ints, c.floats));
        StartLocation();

        // Order matters: losing focus stores the time of leaving, the clock then moves, and
        // regaining focus measures the difference.
        world.SendFocus(false);
        clock->AdvanceSeconds(c.secondsAway);
        world.SendFocus(true);

        EXPECT_EQ(here.offlineWindow->activeSelf(), c.offered > 0.0f);
        EXPECT_FLOAT_EQ(here.ui->earnedOffline, c.offered);
        EXPECT_EQ(here.offlineText->text, c.text);
        EXPECT_EQ(here.money->GetMoney(), 0.0f);
    }
}

TEST_F(MoneyManagerTest, ComingBackLogsTheStoredTimeAndLeavesItAsItWas) {
    Launch(Record("gameTime&03/07/2026 08:00:00", "", "money&0"));
    StartLocation();
    log->Clear();  // the start-up lines (the fish count) are not this case's
    world.SendFocus(true);
    // Compares the whole list, so coming back must log this one debug line and no other.
    EXPECT_EQ(log->Messages(tc::LogLevel::Debug), std::vector<std::string>{"03/07/2026 08:00:00"});
    EXPECT_FLOAT_EQ(here.ui->earnedOffline, 325.0f);  // 65 minutes at 5
    // Coming back reads the time of leaving without replacing it; the stored value is still 08:00
    // although the clock says 09:05.
    EXPECT_EQ(SaveData(), Record("gameTime&03/07/2026 08:00:00", "", "money&0"));
}

// A new game has no gameTime entry, so there is no moment to count from even though focus arrives.
TEST_F(MoneyManagerTest, WithoutAStoredTimeNothingIsOffered) {
    StartLocation();
    world.SendFocus(true);
    EXPECT_FALSE(here.offlineWindow->activeSelf());
    EXPECT_EQ(here.ui->earnedOffline, 0.0f);
}

TEST_F(MoneyManagerTest, AStoredTimeThatDoesNotReadIsOneErrorAndNoEarnings) {
    // The near misses matter most: month 13 in a well-formed text, and an hour written with one
    // digit instead of two.
    for (const char* stored : {"yesterday", "", "13/01/2026 10:00:00", "03/07/2026 9:05:00"}) {
        SCOPED_TRACE(stored);
        ClearWorld();
        Launch(Record(std::string("gameTime&") + stored, "", "money&0"));
        StartLocation();
        log->Clear();

        world.SendFocus(true);

        EXPECT_FALSE(here.offlineWindow->activeSelf());
        // Must stop here if the count is wrong, because the next line reads the first element.
        ASSERT_EQ(Errors().size(), 1u);
        EXPECT_NE(Errors()[0].find("gameTime"), std::string::npos) << Errors()[0];
    }
}

TEST_F(MoneyManagerTest, ConfirmingTheWindowPaysTheUnroundedAmount) {
    Launch(Record("gameTime&03/07/2026 09:04:30", "", "money&10"));
    clock->SetNow({2026, 3, 7, 9, 5, 0});
    StartLocation();
    // The time away runs from the stored 09:04:30 and not from the launch at 09:05.
    clock->SetNow({2026, 3, 7, 9, 6, 0});  // 90 s since the stored time
    world.SendFocus(true);
    ASSERT_EQ(here.offlineText->text, "$8");

    here.ui->ConfirmOfflineEarned();
    // 1.5 minutes at 5 is 7.5, and 10 + 7.5 = 17.5. Paying the displayed $8 would give 18.
    EXPECT_EQ(here.money->GetMoney(), 17.5f);
    EXPECT_FALSE(here.offlineWindow->activeSelf());
    EXPECT_EQ(SaveData(), Record("gameTime&03/07/2026 09:04:30", "", "money&17.5"));
}

// After a restart the platform reports focus once the first location has started: that is
// what offers the earnings of the time the game was closed.
TEST_F(MoneyManagerTest, ARestartOffersTheEarningsOfTheTimeTheGameWasClosed) {
    StartLocation();
    world.SendQuit();

    // Removes the scene objects but not the preferences, so the time stored on quitting survives
    // as it would on a device.
    ClearWorld();
    clock->AdvanceSeconds(3 * 60);
    // With an empty argument the stored record is kept and read again, which makes this a second
    // launch and not a new game.
    Launch("");
    // The fixture turns launch focus off; it has to be on before StartGame(), whose frames are
    // what deliver it. Three minutes at 5 then offer 15.
    world.SetLaunchFocus(true);
    StartGame();

    EXPECT_TRUE(here.offlineWindow->activeSelf());
    EXPECT_FLOAT_EQ(here.ui->earnedOffline, 15.0f);
}

}  // namespace
}  // namespace economy_test
