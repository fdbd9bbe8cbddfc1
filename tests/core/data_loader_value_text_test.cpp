/*
 * Checks how floats, doubles and ints become save text and are read back. Table tests pair a value
 * with its exact text and with what that text reads as, which may be rounded; further tables list
 * text the readers must refuse or saturate. A sweep over bit patterns then checks that rounding
 * settles after one save, and the last test takes the same rounding through the save store.
 */
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <optional>
#include <random>
#include <string>

#include "core/value_text.h"
#include "save_store_fixture.h"

namespace {

using tc::DoubleToText;
using tc::FloatToText;
using tc::IntToText;
using tc::ParseDoubleText;
using tc::ParseFloatText;
using tc::ParseIntText;

// Multiplies step by step in float, so rounding builds up along the way; std::pow could give a
// value whose 7 digits differ from the table's. With n = 0 it returns 1.
float PowerOf118(int n) {
    float v = 1.0f;
    for (int i = 0; i < n; ++i) {
        v *= 1.18f;
    }
    return v;
}

// Value and reloaded are kept apart because 7 significant digits cannot hold every float: 12345678
// is written as 1.234568E+07 and comes back as 12345680.
struct FloatCase {
    float value;
    const char* text;
    float reloaded;
};

TEST(SaveValueText, Floats) {
    const float denormMin = std::numeric_limits<float>::denorm_min();
    // The rows pin the change of notation: 9999999 keeps plain digits but 10000000 becomes 1E+07,
    // and 0.0001 stays plain but 0.00009999 becomes 9.999E-05.
    const FloatCase cases[] = {
        {0.5f, "0.5", 0.5f},
        {110.0f, "110", 110.0f},
        {1000000.0f, "1000000", 1000000.0f},
        {9999999.0f, "9999999", 9999999.0f},
        {10000000.0f, "1E+07", 10000000.0f},
        {12345678.0f, "1.234568E+07", 12345680.0f},
        {-12345678.0f, "-1.234568E+07", -12345680.0f},
        {123456789.0f, "1.234568E+08", 123456800.0f},
        {0.00001f, "1E-05", 0.00001f},
        {0.0001f, "0.0001", 0.0001f},  // just below 1e-4 in binary, 1e-4 once rounded
        {0.00009999f, "9.999E-05", 0.00009999f},
        {0.0f, "0", 0.0f},
        {-0.0f, "0", 0.0f},
        {-2.5f, "-2.5", -2.5f},
        {-110.0f, "-110", -110.0f},
        {6661.34f, "6661.34", 6661.34f},
        {6.18f, "6.18", 6.18f},
        {1.0f / 3.0f, "0.3333333", 0.3333333f},
        {PowerOf118(5), "2.287757", 2.287757f},
        {PowerOf118(10), "5.233833", 5.233833f},
        {PowerOf118(50), "3927.348", 3927.348f},
        {PowerOf118(100), "1.542407E+07", 15424070.0f},
        {PowerOf118(110), "8.0727E+07", 80727000.0f},
        {1e20f, "1E+20", 1e20f},
        {FLT_MAX, "3.402823E+38", 3.402823e38f},
        {-FLT_MAX, "-3.402823E+38", -3.402823e38f},
        {FLT_MIN, "1.175494E-38", 1.175494e-38f},
        {denormMin, "1.401298E-45", denormMin},
        {denormMin * 1000, "1.401298E-42", denormMin * 1000},
    };
    for (const FloatCase& c : cases) {
        EXPECT_EQ(FloatToText(c.value), c.text) << c.value;
        const std::optional<float> back = ParseFloatText(c.text);
        ASSERT_TRUE(back.has_value()) << c.text;
        EXPECT_EQ(*back, c.reloaded) << c.text;
        // EXPECT_EQ cannot see this, since -0 and 0 compare equal.
        EXPECT_FALSE(std::signbit(*back) && *back == 0) << c.text << " reloads as -0";
    }
}

TEST(SaveValueText, FloatsThatAreNotFinite) {
    EXPECT_EQ(FloatToText(std::numeric_limits<float>::infinity()), "Infinity");
    EXPECT_EQ(FloatToText(-std::numeric_limits<float>::infinity()), "-Infinity");
    EXPECT_EQ(FloatToText(std::numeric_limits<float>::quiet_NaN()), "NaN");
    EXPECT_EQ(ParseFloatText("Infinity"), std::numeric_limits<float>::infinity());
    EXPECT_EQ(ParseFloatText("-Infinity"), -std::numeric_limits<float>::infinity());
    // NaN is unequal to itself, hence isnan; value_or(0.0f) makes a refused text fail the check
    // too.
    EXPECT_TRUE(std::isnan(ParseFloatText("NaN").value_or(0.0f)));
    EXPECT_EQ(DoubleToText(-std::numeric_limits<double>::infinity()), "-Infinity");
    EXPECT_TRUE(std::isnan(ParseDoubleText("NaN").value_or(0.0)));
}

struct DoubleCase {
    double value;
    const char* text;
    double reloaded;
};

TEST(SaveValueText, Doubles) {
    const double denormMin = std::numeric_limits<double>::denorm_min();
    // Doubles get 15 significant digits, so 999999999999999 is still plain and 1e15 is not.
    // 1234567890123456 has 16 digits and is rounded to 1.23456789012346E+15.
    const DoubleCase cases[] = {
        {0.1, "0.1", 0.1},
        {0.5, "0.5", 0.5},
        {1.0 / 3.0, "0.333333333333333", 0.333333333333333},
        {6661.34, "6661.34", 6661.34},
        {-6661.34, "-6661.34", -6661.34},
        {123456789012345.0, "123456789012345", 123456789012345.0},
        {999999999999999.0, "999999999999999", 999999999999999.0},
        {1e15, "1E+15", 1e15},
        {1234567890123456.0, "1.23456789012346E+15", 1.23456789012346e15},
        {0.0001, "0.0001", 0.0001},
        {0.00001, "1E-05", 0.00001},
        {1e100, "1E+100", 1e100},
        {-1e-300, "-1E-300", -1e-300},
        {0.0, "0", 0.0},
        {-0.0, "0", 0.0},
        // Rounded to 15 digits DBL_MAX is past the largest double; it must still reload.
        {DBL_MAX, "1.79769313486232E+308", DBL_MAX},
        {-DBL_MAX, "-1.79769313486232E+308", -DBL_MAX},
        {denormMin, "4.94065645841247E-324", denormMin},
    };
    for (const DoubleCase& c : cases) {
        EXPECT_EQ(DoubleToText(c.value), c.text) << c.value;
        const std::optional<double> back = ParseDoubleText(c.text);
        ASSERT_TRUE(back.has_value()) << c.text;
        EXPECT_EQ(*back, c.reloaded) << c.text;
    }
}

TEST(SaveValueText, WholeNumbers) {
    // The smallest int is built by subtraction because 2147483648 does not fit an int, and
    // negating it would give a wider type.
    const struct {
        int value;
        const char* text;
    } cases[] = {{0, "0"},
                 {7, "7"},
                 {-7, "-7"},
                 {2147483647, "2147483647"},
                 {-2147483647 - 1, "-2147483648"}};
    for (const auto& c : cases) {
        EXPECT_EQ(IntToText(c.value), c.text);
        EXPECT_EQ(ParseIntText(c.text), c.value) << c.text;
    }
}

struct ParseCase {
    const char* text;
    std::optional<double> value;  // nullopt: must be rejected
};

// The readers take what the writer makes plus the plain variants of it, and nothing sloppier.
TEST(SaveValueText, NumberReaders) {
    const ParseCase cases[] = {
        {"110", 110},
        {"-5", -5},
        {"+5", 5},
        {"1.5", 1.5},
        {".5", 0.5},
        {"5.", 5},
        {"1e5", 1e5},
        {"1E+05", 1e5},
        {"1E-05", 1e-5},
        {"-1.234568E+07", -1.234568e7},
        {"007", 7},
        {"", std::nullopt},
        {" 1", std::nullopt},
        {"1 ", std::nullopt},
        {"1,5", std::nullopt},
        {"1.2.3", std::nullopt},
        {"abc", std::nullopt},
        {"1e", std::nullopt},
        {"1e+", std::nullopt},
        {"e5", std::nullopt},
        {".", std::nullopt},
        {"-", std::nullopt},
        {"+", std::nullopt},
        {"--1", std::nullopt},
        {"+-1", std::nullopt},
        {"-+1", std::nullopt},
        {"0x10", std::nullopt},
        {"inf", std::nullopt},
        {"nan", std::nullopt},
        {"infinity", std::nullopt},
        {"Infinityx", std::nullopt},
        {"1\n", std::nullopt},
    };
    for (const ParseCase& c : cases) {
        const auto f = ParseFloatText(c.text);
        const auto d = ParseDoubleText(c.text);
        if (c.value) {
            ASSERT_TRUE(f.has_value()) << c.text;
            ASSERT_TRUE(d.has_value()) << c.text;
            // The table holds doubles, so the float reader is held to the same number rounded to
            // float.
            EXPECT_EQ(*f, static_cast<float>(*c.value)) << c.text;
            EXPECT_EQ(*d, *c.value) << c.text;
        } else {
            EXPECT_FALSE(f.has_value()) << c.text;
            EXPECT_FALSE(d.has_value()) << c.text;
        }
    }
}

// Finite text beyond the range gives the largest finite value, not infinity, and text too small
// gives zero. Digits and exponent count together: -0.0001E+43 is -1E+39, which is below -FLT_MAX.
TEST(SaveValueText, NumbersOutsideTheRangeSaturate) {
    EXPECT_EQ(ParseFloatText("1E+39"), FLT_MAX);
    EXPECT_EQ(ParseFloatText("-0.0001E+43"), -FLT_MAX);
    EXPECT_EQ(ParseFloatText("1E-50"), 0.0f);
    EXPECT_EQ(ParseDoubleText("1E+400"), DBL_MAX);
    EXPECT_EQ(ParseDoubleText("12345E-400"), 0.0);
    // This exponent is larger than a 64-bit integer can hold, yet it must saturate rather than
    // wrap or be refused.
    EXPECT_EQ(ParseDoubleText("1E+99999999999999999999"), DBL_MAX);
}

// Unlike the floating-point readers, this one refuses what is out of range: 2147483648 gives an
// empty result, not the largest int. Fractions and exponents are refused even when the number is
// whole, as in 1.0 and 1e3.
TEST(SaveValueText, WholeNumberReader) {
    const struct {
        const char* text;
        std::optional<int> value;
    } cases[] = {
        {"+7", 7},   {"-0", 0},   {"007", 7},  {"2147483648", {}}, {"-2147483649", {}},
        {"1.0", {}}, {"1e3", {}}, {"", {}},    {" 1", {}},         {"1 ", {}},
        {"-", {}},   {"+", {}},   {"+-1", {}}, {"--1", {}},        {"0x1", {}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ParseIntText(c.text), c.value) << c.text;
    }
}

// Copies bytes because reading them through a pointer of another type is undefined. Bits must be
// at least as large as F, or memcpy reads past it.
template <class F, class Bits>
F FromBits(Bits bits) {
    F f;
    std::memcpy(&f, &bits, sizeof f);
    return f;
}

// A reload followed by a save must write the same text again, and the reloaded value must be the
// written value to within the rounding of the text, over values spread across every exponent.
TEST(SaveValueText, ReloadThenSaveWritesTheSameText) {
    // The counter is 64 bits wide so that it can pass 0xFFFFFFFF and end the loop. The odd step
    // varies the low bits as well as the high ones.
    for (std::uint64_t bits = 0; bits <= 0xFFFFFFFFull; bits += 65521) {
        const float v = FromBits<float>(static_cast<std::uint32_t>(bits));
        const std::string text = FloatToText(v);
        const std::optional<float> back = ParseFloatText(text);
        ASSERT_TRUE(back.has_value()) << text;
        ASSERT_EQ(FloatToText(*back), text) << v;
        // NaN patterns are among those tried and would fail any bound. The relative error is
        // largest near a leading 1: half a unit of the last digit in 1.000000 is 5e-7, within the
        // 6e-7 allowed.
        if (std::isfinite(v) && v != 0) {
            // Half a unit of the 7th digit, plus the float's own rounding (coarse for subnormals).
            ASSERT_LE(std::fabs(*back - v),
                      std::fabs(v) * 6e-7f + std::numeric_limits<float>::denorm_min())
                << text;
        }
    }
    // The fixed seed repeats the same patterns on every run, so a failure can be reproduced.
    std::mt19937_64 bitsSource(1234);
    for (int n = 0; n < 50000; ++n) {
        const double v = FromBits<double>(bitsSource());
        const std::string text = DoubleToText(v);
        const std::optional<double> back = ParseDoubleText(text);
        ASSERT_TRUE(back.has_value()) << text;
        ASSERT_EQ(DoubleToText(*back), text) << v;
    }
}

TEST_F(SaveStoreTest, TwelveMillionReloadsRounded) {
    Data_LoaderController::Init();
    Data_LoaderController::SetFloat("money", 12345678.0f);
    // Entries are written as key&value, and a table without entries is an empty string.
    EXPECT_EQ(Record(), R"({"s":"","i":"","f":"money&1.234568E+07","d":""})");
    Relaunch();
    EXPECT_EQ(Data_LoaderController::GetFloat("money"), 12345680.0f);
}

}  // namespace
