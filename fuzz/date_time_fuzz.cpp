// The "MM/dd/yyyy HH:mm:ss" date-time text (kept in the save record, so it comes back from disk).
//
// Rules checked on every input:
//  - Parse accepts exactly the texts a plain reading of the form accepts: 19 bytes, two-digit
//    month, day, hour, minute, second and a four-digit year with these separators, naming a real
//    calendar day of a year from 1 on (the calendar check is std::chrono's, not ours);
//  - for an accepted text, ToText gives the same bytes back, Parse(ToText(x)) == x, and
//    FromSeconds(ToSeconds(x)) == x;
//  - the first eight bytes, read as a count of seconds inside years 1..9999, give a date-time
//    whose text parses back to it and whose seconds count back to the same number.

#include <chrono>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>

#include "fuzz_support.h"
#include "platform/clock.h"

namespace {

using fuzz::Fail;
using fuzz::Printable;
using tc::LocalDateTime;

std::optional<int> Number(std::string_view text, std::size_t at, std::size_t width) {
    int v = 0;
    for (std::size_t i = at; i < at + width; ++i) {
        if (text[i] < '0' || text[i] > '9') {
            return std::nullopt;
        }
        v = v * 10 + (text[i] - '0');
    }
    return v;
}

// What the text names, read independently of the engine's parser.
std::optional<LocalDateTime> Reference(std::string_view text) {
    if (text.size() != 19 || text.substr(2, 1) != "/" || text.substr(5, 1) != "/" ||
        text.substr(10, 1) != " " || text.substr(13, 1) != ":" || text.substr(16, 1) != ":") {
        return std::nullopt;
    }
    const auto month = Number(text, 0, 2), day = Number(text, 3, 2), year = Number(text, 6, 4),
               hour = Number(text, 11, 2), minute = Number(text, 14, 2),
               second = Number(text, 17, 2);
    if (!month || !day || !year || !hour || !minute || !second) {
        return std::nullopt;
    }
    const std::chrono::year_month_day date{std::chrono::year(*year),
                                           std::chrono::month(static_cast<unsigned>(*month)),
                                           std::chrono::day(static_cast<unsigned>(*day))};
    if (*year < 1 || !date.ok() || *hour > 23 || *minute > 59 || *second > 59) {
        return std::nullopt;
    }
    return LocalDateTime{*year, *month, *day, *hour, *minute, *second};
}

std::string Show(const std::optional<LocalDateTime>& t) {
    return t ? t->ToText() : std::string("rejected");
}

void CheckText(std::string_view text) {
    const std::optional<LocalDateTime> parsed = LocalDateTime::Parse(text);
    const std::optional<LocalDateTime> expected = Reference(text);
    if (parsed != expected) {
        Fail("Parse(\"" + Printable(text) + "\") gave " + Show(parsed) +
             ", the plain reading gives " + Show(expected));
    }
    if (!parsed) {
        return;
    }
    const LocalDateTime& t = *parsed;
    if (t.ToText() != text) {
        Fail("\"" + Printable(text) + "\" is written back as " + t.ToText());
    }
    if (LocalDateTime::Parse(t.ToText()) != t) {
        Fail(t.ToText() + " does not parse back");
    }
    if (LocalDateTime::FromSeconds(t.ToSeconds()) != t) {
        Fail(t.ToText() + " does not come back from its seconds");
    }
}

void CheckSeconds(const std::uint8_t* data, std::size_t size) {
    std::uint64_t raw = 0;
    std::memcpy(&raw, data, size < sizeof raw ? size : sizeof raw);
    const LocalDateTime kLast{9999, 12, 31, 23, 59, 59};
    const std::uint64_t span = static_cast<std::uint64_t>(kLast.ToSeconds()) + 1;
    const std::int64_t seconds = static_cast<std::int64_t>(raw % span);

    const LocalDateTime t = LocalDateTime::FromSeconds(seconds);
    if (t.ToSeconds() != seconds) {
        Fail(std::to_string(seconds) + " s gives " + t.ToText() + ", which counts back to " +
             std::to_string(t.ToSeconds()));
    }
    if (LocalDateTime::Parse(t.ToText()) != t) {
        Fail(std::to_string(seconds) + " s gives " + t.ToText() + ", which does not parse back");
    }
    const LocalDateTime next = LocalDateTime::FromSeconds(seconds + 1);
    if ((next - t).seconds != 1) {
        Fail(t.ToText() + " and " + next.ToText() + " are not 1 s apart");
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    CheckText(std::string_view(reinterpret_cast<const char*>(data), size));
    CheckSeconds(data, size);
    return 0;
}
