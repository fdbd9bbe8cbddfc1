// Offline earnings against a clock that cannot be trusted: put back, far in the future, or a
// stored time of leaving in some other form. None of it may crash, and nothing may pay more
// than six hours of earnings.

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "economy_fixture.h"

namespace economy_test {
namespace {

using MoneyManagerClockFaults = EconomyTest;

TEST_F(MoneyManagerClockFaults, NoClockOrStoredTimePaysMoreThanSixHours) {
    const tc::LocalDateTime kNow{2026, 3, 7, 9, 5, 0};
    const struct Case {
        const char* name;
        std::string stored;     // "gameTime" as found in the save
        tc::LocalDateTime now;  // the clock on coming back
        const char* floats = "money&0";
    } cases[] = {
        {"the clock put back years", "03/07/2026 09:05:00", {2020, 1, 1, 0, 0, 0}},
        {"the clock put back a second", "03/07/2026 09:05:00", {2026, 3, 7, 9, 4, 59}},
        {"the clock far in the future", "03/07/2026 09:05:00", {9999, 12, 31, 23, 59, 59}},
        {"the stored time far in the future", "12/31/9999 23:59:59", kNow},
        {"the stored time at the first day", "01/01/0001 00:00:00", kNow},
        {"the clock past year 9999", "03/07/2026 09:05:00", {12026, 3, 7, 9, 5, 0}},
        {"an ISO time", "2026-03-07T09:05:00", kNow},
        {"a day-first time", "07.03.2026 09:05:00", kNow},
        {"a 12-hour time", "3/7/2026 9:05:00 AM", kNow},
        {"seconds since 1970", "1741338300", kNow},
        {"fractions of a second", "03/07/2026 09:05:00.123", kNow},
        {"an impossible date", "02/29/2025 00:00:00", kNow},
        {"every field out of range", "99/99/9999 99:99:99", kNow},
        {"a leap day long ago", "02/29/2024 00:00:00", kNow},
        {"a very long text", std::string(10000, '9'), kNow},
        {"a huge earning", "03/07/2026 08:05:00", kNow, "money&0|lastEarningUpgrade&3E+38"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ClearWorld();
        clock->SetNow(kNow);
        Launch(Record("gameTime&" + c.stored, "levelEarning&1", c.floats));
        StartLocation();
        clock->SetNow(c.now);

        world.SendFocus(true);

        const float cap = here.upgrades->GetEarningInMinutes() * 60.0f * 6.0f;
        const float offered = here.ui->earnedOffline;
        EXPECT_FALSE(offered < 0.0f) << offered;
        EXPECT_LE(offered, cap);
        here.ui->ConfirmOfflineEarned();
        const float money = here.money->GetMoney();
        EXPECT_TRUE(std::isfinite(money)) << money;
        EXPECT_LE(money, cap);
        EXPECT_GE(money, 0.0f);
    }
}

// Moving the clock forward to collect, then back, then forward again pays the time away once.
TEST_F(MoneyManagerClockFaults, WindingTheClockBackAndForthPaysOnlyTheTimeAway) {
    const tc::LocalDateTime kNow{2026, 3, 7, 9, 5, 0};
    clock->SetNow(kNow);
    Launch(Record("", "", "money&0"));
    StartLocation();

    world.SendFocus(false);
    clock->SetNow({2026, 3, 10, 9, 5, 0});  // three days ahead: the cap
    world.SendFocus(true);
    here.ui->ConfirmOfflineEarned();
    EXPECT_FLOAT_EQ(here.money->GetMoney(), 1800.0f);

    world.SendFocus(false);  // leaves at the future time
    clock->SetNow(kNow);     // the clock put right again
    world.SendFocus(true);   // "coming back" before leaving: nothing
    EXPECT_FALSE(here.offlineWindow->activeSelf());
    EXPECT_FLOAT_EQ(here.money->GetMoney(), 1800.0f);
}

}  // namespace
}  // namespace economy_test
