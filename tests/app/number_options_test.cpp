/*
 * Table-driven checks of three parsers that turn command-line text into numbers. Each table pairs
 * an input with the value it must give, or with an empty optional when it must be refused.
 * ParseWholeNumber and ParseSeconds only accept or refuse, while ParseSeedList also returns a
 * message, so its table holds a part of that too.
 */
#include "app/number_options.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

using tc::app::ParseSeconds;
using tc::app::ParseSeedList;
using tc::app::ParseWholeNumber;

TEST(NumberOptions, WholeNumbersAreDecimalDigitsWithinTheRange) {
    const struct {
        const char* text;
        std::optional<std::uint64_t> value;  // in [1, 1000]
    } cases[] = {
        {"1", 1},          {"1000", 1000}, {"010", 10},
        {"0001000", 1000}, {"0", {}},      {"1001", {}},
        {"0x10", {}},      {"1e3", {}},    {"+5", {}},
        {"-5", {}},        {" 5", {}},     {"5 ", {}},
        {"", {}},          {"1.0", {}},    {"99999999999999999999999", {}},
        {"١٢", {}},  // digits of another script
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // Two empty optionals compare equal, so this one check covers both outcomes: "010" must
        // give 10, not octal 8, and "1001" must give nothing.
        EXPECT_EQ(ParseWholeNumber(c.text, 1, 1000), c.value);
    }
}

TEST(NumberOptions, SecondsAreDecimalAboveZeroAndAtMostAYear) {
    const struct {
        const char* text;
        std::optional<double> value;
    } cases[] = {
        {"60", 60.0},       {"0.5", 0.5},
        {"02.50", 2.5},     {"31536000", 31536000.0},
        {"0", {}},          {"0.0", {}},
        {"31536000.1", {}}, {"1e3", {}},
        {"nan", {}},        {"inf", {}},
        {"-1", {}},         {".5", {}},
        {"5.", {}},         {"1.2.3", {}},
        {"0x10", {}},       {"", {}},
        {"1,5", {}},        {"9999999999999999999999999999", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // Exact comparison of doubles holds here because 60, 0.5, 2.5 and 31536000 (365 days of
        // 86400 seconds) have exact binary forms.
        EXPECT_EQ(ParseSeconds(c.text), c.value);
    }
}

TEST(NumberOptions, SeedListsAreCommaSeparatedSeedsEachOnce) {
    using Seeds = std::vector<std::uint32_t>;
    std::string hundredAndOne;
    // Counts 0 to 100 inclusive, which makes 101 distinct seeds, one over the limit. The comma
    // goes before each seed but the first, so no empty seed is refused instead.
    for (int i = 0; i <= 100; ++i)
        hundredAndOne += (i ? "," : "") + std::to_string(i);
    const struct {
        std::string text;
        std::optional<Seeds> seeds;
        const char* error;  // a part of the message when refused
    } cases[] = {
        {"7", Seeds{7}, ""},
        {"1,2,3,4,5", Seeds{1, 2, 3, 4, 5}, ""},
        {"0,4294967295", Seeds{0, 4294967295u}, ""},
        {"4294967296", {}, "seed '4294967296' must be a whole number"},
        {"1,,2", {}, "seed ''"},
        {"1,2,", {}, "seed ''"},
        {"", {}, "seed ''"},
        {"1, 2", {}, "seed ' 2'"},
        {"1;2", {}, "seed '1;2'"},
        {"3,5,3", {}, "seed 3 is listed twice"},
        {hundredAndOne, {}, "at most 100 seeds"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const tc::ResultOf<Seeds> parsed = ParseSeedList(c.text);
        // A refused list is mapped to nullopt, so its value is never compared.
        EXPECT_EQ(parsed ? std::optional<Seeds>(parsed.value) : std::nullopt, c.seeds);
        EXPECT_NE(parsed.error.find(c.error), std::string::npos) << parsed.error;
    }
}

}  // namespace
