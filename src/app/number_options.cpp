/*
 * Turns option texts into numbers, refusing whatever does not fit instead of clamping it. A digit
 * check comes before each conversion, so signs, spaces and exponents never reach the number
 * readers. Seed lists are cut at commas, and each item goes through the same whole-number parser.
 * The single-value parsers return nothing on failure, and the range texts supply the wording for a
 * refusal.
 */
#include "app/number_options.h"

#include <algorithm>
#include <charconv>
#include <limits>
#include <utility>

#include "core/value_text.h"

namespace tc::app {
namespace {

// Empty text is refused too, so ParseSeconds needs a digit on both sides of the dot: "5." and ".5"
// both fail.
bool AllDigits(std::string_view text) {
    if (text.empty()) {
        return false;
    }
    for (char c : text) {
        if (c < '0' || c > '9') {
            return false;
        }
    }
    return true;
}

}  // namespace

std::optional<std::uint64_t> ParseWholeNumber(std::string_view text, std::uint64_t lowest,
                                              std::uint64_t highest) {
    if (!AllDigits(text)) {
        return std::nullopt;
    }
    std::uint64_t value = 0;
    const auto [end, err] = std::from_chars(text.data(), text.data() + text.size(), value, 10);
    if (err != std::errc() || end != text.data() + text.size()) {
        return std::nullopt;  // too many digits for 64 bits: out of any range of ours
    }
    if (value < lowest || value > highest) {
        return std::nullopt;
    }
    return value;
}

std::optional<double> ParseSeconds(std::string_view text) {
    const std::size_t dot = text.find('.');
    const std::string_view whole = text.substr(0, dot);
    const std::string_view fraction =
        dot == std::string_view::npos ? std::string_view() : text.substr(dot + 1);
    // The split is at the first dot, so "1.2.3" leaves "2.3" as the fraction and is refused for
    // its second dot.
    if (!AllDigits(whole) || (dot != std::string_view::npos && !AllDigits(fraction))) {
        return std::nullopt;
    }
    // Only digits and one "." are left, which the save's number reader reads the same way
    // in every locale.
    const std::optional<double> value = ParseDoubleText(text);
    if (!value || !(*value > 0.0) || *value > kMaxSeconds) {
        return std::nullopt;
    }
    return value;
}

ResultOf<std::vector<std::uint32_t>> ParseSeedList(std::string_view text) {
    using Seeds = ResultOf<std::vector<std::uint32_t>>;
    constexpr std::uint64_t kHighest = std::numeric_limits<std::uint32_t>::max();
    std::vector<std::uint32_t> seeds;
    for (std::size_t start = 0;;) {
        const std::size_t comma = text.find(',', start);
        // Without a comma the count is huge and substr stops at the end of the text. "1,2" gives
        // "1", then "2"; "1," gives "1", then an empty item, which is refused.
        const std::string_view item = text.substr(start, comma - start);
        const std::optional<std::uint64_t> seed = ParseWholeNumber(item, 0, kHighest);
        if (!seed)
            return Seeds::Failed("seed '" + std::string(item) + "' " +
                                 WholeNumberRange(0, kHighest));
        // Compared by value, not by spelling: "7,07" is a repeat.
        if (std::find(seeds.begin(), seeds.end(), *seed) != seeds.end())
            return Seeds::Failed("seed " + std::string(item) + " is listed twice");
        seeds.push_back(static_cast<std::uint32_t>(*seed));
        // Checked after adding, so exactly kMaxSeeds seeds pass and the next one fails.
        if (seeds.size() > kMaxSeeds)
            return Seeds::Failed("at most " + std::to_string(kMaxSeeds) + " seeds");
        if (comma == std::string_view::npos)
            return Seeds::Ok(std::move(seeds));
        start = comma + 1;
    }
}

std::string WholeNumberRange(std::uint64_t lowest, std::uint64_t highest) {
    return "must be a whole number in decimal digits from " + std::to_string(lowest) + " to " +
           std::to_string(highest);
}

// The limit is cast to an integer so that it prints as 31536000, without decimals.
std::string SecondsRange() {
    return "must be a number of seconds in decimal digits (\"2.5\" is allowed), above 0 "
           "and at most " +
           std::to_string(static_cast<std::int64_t>(kMaxSeconds)) + " (a year)";
}

}  // namespace tc::app
