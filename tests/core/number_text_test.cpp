// Number texts of the economy: nearest whole number, a half to the even neighbour, all digits.

#include <gtest/gtest.h>

#include <limits>

#include "core/number_text.h"

namespace {

TEST(RoundedNumberText, RoundsHalfToEvenAndWritesPlainDigits) {
    struct Case {
        double value;
        const char* text;
    };
    const Case cases[] = {
        {0.0, "0"},
        {2.5, "2"},
        {3.5, "4"},
        {0.5, "0"},
        {1.5, "2"},
        {2.4999, "2"},
        {2.5001, "3"},
        {-0.5, "0"},
        {-0.4, "0"},
        {-2.5, "-2"},
        {-3.5, "-4"},
        {110.0f, "110"},
        {187.5f, "188"},
        {6661.34f, "6661"},
        {369778.56f, "369779"},
        {18359758.0f, "18359758"},
        {1e9f, "1000000000"},
        {3.0e10f, "30000001024"},  // the float nearest to 3e10, every digit of it
        {-1e9, "-1000000000"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(RoundedNumberText(c.value), c.text);
    }
}

TEST(RoundedNumberText, NumbersThatAreNotFiniteAreNamed) {
    EXPECT_EQ(RoundedNumberText(std::numeric_limits<double>::quiet_NaN()), "NaN");
    EXPECT_EQ(RoundedNumberText(std::numeric_limits<double>::infinity()), "Infinity");
    EXPECT_EQ(RoundedNumberText(-std::numeric_limits<double>::infinity()), "-Infinity");
}

}  // namespace
