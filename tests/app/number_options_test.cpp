#include "app/number_options.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

using tc::app::ParseSeconds;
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
        EXPECT_EQ(ParseSeconds(c.text), c.value);
    }
}

}  // namespace
