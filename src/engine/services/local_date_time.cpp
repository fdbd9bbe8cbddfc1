// LocalDateTime arithmetic on the proleptic Gregorian calendar, and its "MM/dd/yyyy HH:mm:ss"
// text form.

#include <cstdio>

#include "platform/clock.h"

namespace tc {
namespace {

// Turns calendar fields into a count of seconds and back through a day number, and reads and
// writes them as text. Both calendar directions count years from March 1, which puts the leap day
// last, and rely on the same day offset, so they must change together. Parse checks its fields;
// the other conversions take them as they are.
constexpr std::int64_t kSecondsPerDay = 86400;

// Days since 1970-01-01 of a civil date (valid for every year, before and after).
constexpr std::int64_t DaysFromCivil(std::int64_t y, int m, int d) {
    y -= m <= 2 ? 1 : 0;
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const std::int64_t yoe = y - era * 400;
    // Days before the month, counted from March: 0 for March, 31 for April, 61 for May.
    const std::int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const std::int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

struct Civil {
    std::int64_t y;
    int m, d;
};

constexpr Civil CivilFromDays(std::int64_t z) {
    z += 719468;
    const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const std::int64_t doe = z - era * 146097;
    // Takes out the leap days before dividing by 365. On an era's last day, 146096, this gives
    // 145999 / 365 = 399; without the final term it would reach 400.
    const std::int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const std::int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const std::int64_t mp = (5 * doy + 2) / 153;
    const int d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    const int m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    return Civil{yoe + era * 400 + (m <= 2 ? 1 : 0), m, d};
}

// Makes 0001-01-01 00:00:00 second 0.
constexpr std::int64_t kEpochDays = DaysFromCivil(1, 1, 1);

// Rounds down where C++ division rounds toward zero: second -1 falls on day -1, leaving 86399, or
// 23:59:59.
constexpr std::int64_t FloorDiv(std::int64_t a, std::int64_t b) {
    return a / b - ((a % b != 0) && ((a < 0) != (b < 0)) ? 1 : 0);
}

bool IsLeapYear(int y) {
    return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
}

int DaysInMonth(int y, int m) {
    static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return m == 2 && IsLeapYear(y) ? 29 : kDays[m - 1];
}

// The number in text[at, at+width), all digits; -1 when any is not a digit.
int Digits(std::string_view text, std::size_t at, std::size_t width) {
    int v = 0;
    for (std::size_t i = at; i < at + width; ++i) {
        if (text[i] < '0' || text[i] > '9') {
            return -1;
        }
        v = v * 10 + (text[i] - '0');
    }
    return v;
}

}  // namespace

std::int64_t LocalDateTime::ToSeconds() const {
    const std::int64_t days = DaysFromCivil(year, month, day) - kEpochDays;
    return days * kSecondsPerDay + hour * 3600 + minute * 60 + second;
}

LocalDateTime LocalDateTime::FromSeconds(std::int64_t seconds) {
    const std::int64_t days = FloorDiv(seconds, kSecondsPerDay);
    const std::int64_t inDay = seconds - days * kSecondsPerDay;
    const Civil c = CivilFromDays(days + kEpochDays);
    LocalDateTime t;
    t.year = static_cast<int>(c.y);
    t.month = c.m;
    t.day = c.d;
    t.hour = static_cast<int>(inDay / 3600);
    t.minute = static_cast<int>(inDay / 60 % 60);
    t.second = static_cast<int>(inDay % 60);
    return t;
}

// Parse reads this back for valid fields up to year 9999; a longer year breaks its fixed width.
std::string LocalDateTime::ToText() const {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%02d/%02d/%04d %02d:%02d:%02d", month, day, year, hour, minute,
                  second);
    return buf;
}

std::string LocalDateTime::ToFileStamp() const {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%04d%02d%02d-%02d%02d%02d", year, month, day, hour, minute,
                  second);
    return buf;
}

std::optional<LocalDateTime> LocalDateTime::Parse(std::string_view text) {
    // "MM/dd/yyyy HH:mm:ss", exactly.
    if (text.size() != 19 || text[2] != '/' || text[5] != '/' || text[10] != ' ' ||
        text[13] != ':' || text[16] != ':') {
        return std::nullopt;
    }
    LocalDateTime t;
    t.month = Digits(text, 0, 2);
    t.day = Digits(text, 3, 2);
    t.year = Digits(text, 6, 4);
    t.hour = Digits(text, 11, 2);
    t.minute = Digits(text, 14, 2);
    t.second = Digits(text, 17, 2);
    // A -1 from Digits fails these range checks too. The month must be tested before DaysInMonth,
    // which uses it as an array index.
    if (t.year < 1 || t.month < 1 || t.month > 12 || t.day < 1 ||
        t.day > DaysInMonth(t.year, t.month) || t.hour < 0 || t.hour > 23 || t.minute < 0 ||
        t.minute > 59 || t.second < 0 || t.second > 59) {
        return std::nullopt;
    }
    return t;
}

}  // namespace tc
