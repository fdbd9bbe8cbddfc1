#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "engine/services/manual_clock.h"
#include "platform/clock.h"

namespace {

using tc::LocalDateTime;

TEST(LocalDateTime, TextRoundTrips) {
    const struct {
        LocalDateTime t;
        const char* text;
    } cases[] = {
        {{2026, 3, 7, 9, 5, 0}, "03/07/2026 09:05:00"},
        {{2026, 12, 31, 23, 59, 59}, "12/31/2026 23:59:59"},
        {{2024, 2, 29, 0, 0, 0}, "02/29/2024 00:00:00"},
        {{2000, 2, 29, 12, 30, 1}, "02/29/2000 12:30:01"},
        {{1, 1, 1, 0, 0, 0}, "01/01/0001 00:00:00"},
        {{9999, 12, 31, 23, 59, 59}, "12/31/9999 23:59:59"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.t.ToText(), c.text);
        EXPECT_EQ(LocalDateTime::Parse(c.text), c.t) << c.text;
    }
}

// Files kept aside are named with this stamp, so it must be zero-padded to sort like the date.
TEST(LocalDateTime, FileStampIsZeroPaddedYearFirst) {
    const struct {
        LocalDateTime t;
        const char* stamp;
    } cases[] = {
        {{2026, 3, 7, 9, 5, 0}, "20260307-090500"},
        {{2026, 12, 22, 21, 41, 19}, "20261222-214119"},
        {{1, 1, 1, 0, 0, 0}, "00010101-000000"},
        {{9999, 12, 31, 23, 59, 59}, "99991231-235959"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.t.ToFileStamp(), c.stamp) << c.t.ToText();
    }
}

TEST(LocalDateTime, ParseRejectsAnythingButTheExactForm) {
    const char* rejected[] = {
        "13/01/2026 00:00:00",    // month 13
        "00/01/2026 00:00:00",    // month 0
        "02/30/2026 10:00:00",    // no such day
        "02/29/2026 10:00:00",    // not a leap year
        "02/29/1900 10:00:00",    // a century that is not a leap year
        "04/31/2026 10:00:00",    //
        "01/00/2026 10:00:00",    // day 0
        "01/01/0000 10:00:00",    // year 0
        "01/01/2026 24:00:00",    // hour 24
        "01/01/2026 23:60:00",    //
        "01/01/2026 23:59:60",    // no leap seconds
        "03/07/2026 09:05:00 ",   // trailing space
        " 03/07/2026 09:05:00",   //
        "3/7/2026 9:05:00",       // no zero padding
        "03/07/2026 9:05:00",     //
        "03-07-2026 09:05:00",    // other separators
        "03/07/2026T09:05:00",    //
        "03/07/2026 09:05",       // no seconds
        "03/07/2026 09:05:00.5",  // fractions
        "2026-03-07 09:05:00",    //
        "+3/07/2026 09:05:00",    //
        "",
    };
    for (const char* text : rejected) {
        EXPECT_EQ(LocalDateTime::Parse(text), std::nullopt) << '"' << text << '"';
    }
}

TEST(LocalDateTime, SecondsCountFromYearOne) {
    EXPECT_EQ((LocalDateTime{1, 1, 1, 0, 0, 0}).ToSeconds(), 0);
    EXPECT_EQ((LocalDateTime{1970, 1, 1, 0, 0, 0}).ToSeconds(), 62135596800);
    EXPECT_EQ((LocalDateTime{2026, 3, 7, 9, 5, 0}).ToSeconds(), 63908471100);
}

TEST(LocalDateTime, SpansAcrossMonthsYearsAndLeapDays) {
    const struct {
        LocalDateTime from, to;
        std::int64_t seconds;
    } cases[] = {
        {{2026, 1, 31, 23, 59, 30}, {2026, 2, 1, 0, 0, 30}, 60},
        {{2024, 2, 28, 12, 0, 0}, {2024, 3, 1, 12, 0, 0}, 2 * 86400},
        {{2026, 2, 28, 12, 0, 0}, {2026, 3, 1, 12, 0, 0}, 86400},
        {{2000, 2, 28, 0, 0, 0}, {2000, 3, 1, 0, 0, 0}, 2 * 86400},
        {{1900, 2, 28, 0, 0, 0}, {1900, 3, 1, 0, 0, 0}, 86400},
        {{2025, 12, 31, 23, 0, 0}, {2026, 1, 1, 5, 0, 0}, 6 * 3600},
        {{2024, 1, 1, 0, 0, 0}, {2025, 1, 1, 0, 0, 0}, 366 * 86400},
        {{2026, 3, 7, 10, 0, 0}, {2026, 3, 7, 9, 0, 0}, -3600},  // the clock was put back
    };
    for (const auto& c : cases) {
        const tc::TimeSpan span = c.to - c.from;
        EXPECT_EQ(span.seconds, c.seconds) << c.from.ToText() << " -> " << c.to.ToText();
        EXPECT_DOUBLE_EQ(span.TotalMinutes(), c.seconds / 60.0);
        EXPECT_DOUBLE_EQ(span.TotalHours(), c.seconds / 3600.0);
    }
}

// FromSeconds undoes ToSeconds on every day of the calendar, and consecutive days are exactly
// one day apart (no day is skipped or doubled at a month, year or century end).
TEST(LocalDateTime, FromSecondsUndoesToSecondsOnEveryDay) {
    // Plain checks in the loop and one report at the first fault keep this quick; the text form is
    // checked at the ends of months, where it can go wrong.
    const std::int64_t timeOfDay = 12 * 3600 + 34 * 60 + 56;
    LocalDateTime previous{1, 1, 1, 12, 34, 56};
    std::string fault;
    for (std::int64_t day = 1; day < 3'652'059 && fault.empty(); ++day) {
        const LocalDateTime t = LocalDateTime::FromSeconds(day * 86400 + timeOfDay);
        const bool nextDayOfMonth = t.day == previous.day + 1 && t.month == previous.month;
        const bool firstOfMonth = t.day == 1 && t.month == previous.month % 12 + 1;
        if (t.ToSeconds() != day * 86400 + timeOfDay) {
            fault = t.ToText() + " does not count back to day " + std::to_string(day);
        } else if ((t.day == 1 || t.day >= 28) && LocalDateTime::Parse(t.ToText()) != t) {
            fault = t.ToText() + " does not parse back";
        } else if (t.hour * 3600 + t.minute * 60 + t.second != timeOfDay) {
            fault = t.ToText() + " has the wrong time of day";
        } else if (!nextDayOfMonth && !firstOfMonth) {
            fault = previous.ToText() + " is followed by " + t.ToText();
        }
        previous = t;
    }
    EXPECT_EQ(fault, "");
    EXPECT_EQ(previous, (LocalDateTime{9999, 12, 31, 12, 34, 56}));
}

TEST(LocalDateTime, NegativeSecondsGoBeforeYearOne) {
    const LocalDateTime t = LocalDateTime::FromSeconds(-1);
    EXPECT_EQ(t, (LocalDateTime{0, 12, 31, 23, 59, 59}));
    EXPECT_EQ(t.ToSeconds(), -1);
}

TEST(ManualClock, AdvancesTheDateAndTheTicksTogether) {
    tc::ManualClock clock(LocalDateTime{2026, 12, 31, 23, 59, 0}, 1000);
    clock.AdvanceSeconds(90);
    EXPECT_EQ(clock.Now(), (LocalDateTime{2027, 1, 1, 0, 0, 30}));
    EXPECT_EQ(clock.TickCount(), 91000);
    clock.AdvanceSeconds(-30);
    EXPECT_EQ(clock.Now().ToText(), "01/01/2027 00:00:00");
}

}  // namespace
