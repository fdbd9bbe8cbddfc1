#pragma once
// Value texts of the save record: how each table's values are written and read back.
//
// Numbers are always written with "." and "-", whatever the locale (std::to_chars and
// std::from_chars never look at it).
//  - whole numbers: plain decimal digits, "-" for negatives;
//  - floats: at most 7 significant digits, doubles at most 15: the value is rounded to that many
//    digits, trailing zeros dropped, fixed-point when 1e-4 <= |rounded| < 10^digits, else
//    "d.dddE+XX" (12345678f -> "1.234568E+07", 0.00001f -> "1E-05");
//  - zero is "0"; negative zero is also written "0" (the sign of zero means nothing to the game
//    and "0" is the one text for zero), so it reloads as +0;
//  - infinities and NaN, which a finite economy never reaches but must not lose the record, are
//    "Infinity", "-Infinity" and "NaN".
// The readers accept everything the writers produce: an optional sign, digits with an optional
// "." fraction, an optional exponent, or one of the three words above. Nothing else (no spaces,
// no hex, no other spellings). A finite text beyond the type's range (DBL_MAX written with 15
// digits rounds up past it) reads as the largest finite value of that sign; one below the
// smallest subnormal reads as zero of that sign.

#include <optional>
#include <string>
#include <string_view>

namespace tc {

std::string IntToText(int value);
std::string FloatToText(float value);
std::string DoubleToText(double value);

std::optional<int> ParseIntText(std::string_view text);
std::optional<float> ParseFloatText(std::string_view text);
std::optional<double> ParseDoubleText(std::string_view text);

// One template face for the four tables of the save store.
template <class V>
struct ValueText;

template <>
struct ValueText<int> {
    static constexpr const char* kTypeName = "whole number";
    static std::string Write(int v) { return IntToText(v); }
    static std::optional<int> Read(std::string_view t) { return ParseIntText(t); }
};

template <>
struct ValueText<float> {
    static constexpr const char* kTypeName = "single-precision number";
    static std::string Write(float v) { return FloatToText(v); }
    static std::optional<float> Read(std::string_view t) { return ParseFloatText(t); }
};

template <>
struct ValueText<double> {
    static constexpr const char* kTypeName = "double-precision number";
    static std::string Write(double v) { return DoubleToText(v); }
    static std::optional<double> Read(std::string_view t) { return ParseDoubleText(t); }
};

template <>
struct ValueText<std::string> {
    static constexpr const char* kTypeName = "text";
    static std::string Write(const std::string& v) { return v; }
    static std::optional<std::string> Read(std::string_view t) { return std::string(t); }
};

}  // namespace tc
