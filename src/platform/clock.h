#pragma once
// Local wall-clock date and time, and millisecond ticks.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tc {

// A local date and time to whole seconds (no time zone attached).
struct LocalDateTime {
    int year = 1970, month = 1, day = 1, hour = 0, minute = 0, second = 0;
    // Seconds since 0001-01-01 00:00:00 on the proleptic Gregorian calendar.
    std::int64_t ToSeconds() const;
    static LocalDateTime FromSeconds(std::int64_t seconds);
    // "MM/dd/yyyy HH:mm:ss", e.g. "03/07/2026 09:05:00".
    std::string ToText() const;
    // "yyyyMMdd-HHmmss", e.g. "20260307-090500": sorts like the date, for the names of files
    // kept aside.
    std::string ToFileStamp() const;
    // Parses exactly the form ToText writes; nullopt for anything else (or an impossible date).
    static std::optional<LocalDateTime> Parse(std::string_view text);
    bool operator==(const LocalDateTime&) const = default;
};

// A signed span between two local date-times.
struct TimeSpan {
    std::int64_t seconds = 0;
    double TotalSeconds() const { return static_cast<double>(seconds); }
    double TotalMinutes() const { return static_cast<double>(seconds) / 60.0; }
    double TotalHours() const { return static_cast<double>(seconds) / 3600.0; }
};
inline TimeSpan operator-(const LocalDateTime& a, const LocalDateTime& b) {
    return TimeSpan{a.ToSeconds() - b.ToSeconds()};
}

class Clock {
  public:
    virtual ~Clock() = default;
    virtual LocalDateTime Now() const = 0;
    // Milliseconds since an arbitrary start; wraps like a 32-bit tick count where used as a seed.
    virtual std::int64_t TickCount() const = 0;
};

}  // namespace tc
