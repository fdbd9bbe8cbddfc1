#pragma once
// Numbers on the command line: plain decimal only, each within a range that makes sense for
// the option. "010" is ten (never octal), "0x10", "1e3", "nan", "inf", signs and spaces are
// refused, and so is anything beyond the range, with one message that names the range.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/result.h"

namespace tc::app {

// The longest run anyone asks for: a simulated year.
inline constexpr double kMaxSeconds = 365.0 * 24.0 * 3600.0;
inline constexpr std::int64_t kFramesPerSecond = 60;
inline constexpr std::int64_t kMaxFrames =
    static_cast<std::int64_t>(kMaxSeconds) * kFramesPerSecond;

// The whole number in `text` when it is decimal digits only and within [lowest, highest].
std::optional<std::uint64_t> ParseWholeNumber(std::string_view text, std::uint64_t lowest,
                                              std::uint64_t highest);
// Seconds: decimal digits with an optional "." and more digits, above 0 and at most
// kMaxSeconds.
std::optional<double> ParseSeconds(std::string_view text);

// A list of seeds, "1,2,3": each a whole number from 0 to 4294967295, none twice (the same seed
// plays the same game, so a repeat says nothing new), at most kMaxSeeds of them; otherwise the
// error says which item is wrong.
inline constexpr std::size_t kMaxSeeds = 100;
ResultOf<std::vector<std::uint32_t>> ParseSeedList(std::string_view text);

// The message for a refused value: "'abc' is not a whole number from 1 to 1892160000".
std::string WholeNumberRange(std::uint64_t lowest, std::uint64_t highest);
std::string SecondsRange();

}  // namespace tc::app
