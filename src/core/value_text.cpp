#include "core/value_text.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <system_error>

#include "engine/services/float_chars.h"

namespace tc {
namespace {

template <class F>
std::string GeneralText(F value, int significantDigits) {
    if (std::isnan(value)) {
        return "NaN";
    }
    if (std::isinf(value)) {
        return value > 0 ? "Infinity" : "-Infinity";
    }
    if (value == 0) {
        return "0";  // both zeros
    }
    // Shortest general form with the given precision: the printf "%.Ng" rules, which are the
    // ones the record wants, but without the locale.
    char buf[64];
    char* end = float_chars::WriteGeneral(buf, buf + sizeof buf, value, significantDigits);
    std::string text(buf, end);
    std::replace(text.begin(), text.end(), 'e', 'E');
    return text;
}

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// Checks the number grammar the writer produces (sign, digits, optional "." fraction, optional
// exponent) so that from_chars' wider grammar ("inf", "nan(...)") does not slip through.
bool IsDecimalNumber(std::string_view t) {
    std::size_t i = 0;
    if (i < t.size() && (t[i] == '+' || t[i] == '-')) {
        ++i;
    }
    std::size_t mantissaDigits = 0;
    while (i < t.size() && IsDigit(t[i])) {
        ++i, ++mantissaDigits;
    }
    if (i < t.size() && t[i] == '.') {
        ++i;
        while (i < t.size() && IsDigit(t[i])) {
            ++i, ++mantissaDigits;
        }
    }
    if (mantissaDigits == 0) {
        return false;
    }
    if (i < t.size() && (t[i] == 'E' || t[i] == 'e')) {
        ++i;
        if (i < t.size() && (t[i] == '+' || t[i] == '-')) {
            ++i;
        }
        std::size_t exponentDigits = 0;
        while (i < t.size() && IsDigit(t[i])) {
            ++i, ++exponentDigits;
        }
        if (exponentDigits == 0) {
            return false;
        }
    }
    return i == t.size();
}

// For a valid decimal text whose value is out of the type's range: true when it is too large
// (as opposed to too small). Looks at the decimal exponent of the first non-zero digit.
bool IsTooLarge(std::string_view t) {
    std::size_t i = (t[0] == '+' || t[0] == '-') ? 1 : 0;
    std::int64_t leadingExponent = 0;
    bool seenNonZero = false, seenPoint = false;
    std::int64_t digitsBeforePoint = 0, zerosAfterPoint = 0;
    for (; i < t.size() && t[i] != 'E' && t[i] != 'e'; ++i) {
        if (t[i] == '.') {
            seenPoint = true;
            continue;
        }
        if (!seenNonZero && t[i] != '0') {
            seenNonZero = true;
            leadingExponent = seenPoint ? -(zerosAfterPoint + 1) : 0;
        }
        if (!seenPoint && seenNonZero) {
            ++digitsBeforePoint;
        }
        if (seenPoint && !seenNonZero) {
            ++zerosAfterPoint;
        }
    }
    if (!seenNonZero) {
        return false;
    }
    if (digitsBeforePoint > 0) {
        leadingExponent = digitsBeforePoint - 1;
    }
    std::int64_t exponent = 0;
    if (i < t.size()) {
        std::size_t e = i + 1;
        bool negative = false;
        if (t[e] == '+' || t[e] == '-') {
            negative = t[e] == '-';
            ++e;
        }
        // Saturate: any exponent past a few thousand decides the matter on its own.
        for (; e < t.size(); ++e) {
            exponent = std::min<std::int64_t>(exponent * 10 + (t[e] - '0'), 1'000'000);
        }
        if (negative) {
            exponent = -exponent;
        }
    }
    return leadingExponent + exponent >= 0;
}

template <class F>
std::optional<F> ParseGeneral(std::string_view t) {
    if (t == "NaN") {
        return std::numeric_limits<F>::quiet_NaN();
    }
    if (t == "Infinity" || t == "+Infinity") {
        return std::numeric_limits<F>::infinity();
    }
    if (t == "-Infinity") {
        return -std::numeric_limits<F>::infinity();
    }
    if (!IsDecimalNumber(t)) {
        return std::nullopt;
    }
    const bool negative = t[0] == '-';
    std::string_view digits = t[0] == '+' ? t.substr(1) : t;  // from_chars takes no "+"
    F value{};
    auto [end, ec] = float_chars::ReadGeneral(digits.data(), digits.data() + digits.size(), value);
    if (ec == std::errc::result_out_of_range) {
        F magnitude = IsTooLarge(t) ? std::numeric_limits<F>::max() : F(0);
        return negative ? -magnitude : magnitude;
    }
    if (ec != std::errc{} || end != digits.data() + digits.size()) {
        return std::nullopt;
    }
    return value;
}

}  // namespace

std::string IntToText(int value) {
    char buf[16];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value);
    return std::string(buf, ec == std::errc{} ? end : buf);
}

std::string FloatToText(float value) {
    return GeneralText(value, 7);
}
std::string DoubleToText(double value) {
    return GeneralText(value, 15);
}

std::optional<int> ParseIntText(std::string_view t) {
    std::string_view digits = !t.empty() && t[0] == '+' ? t.substr(1) : t;
    if (digits.empty() || !(IsDigit(digits[0]) || (digits[0] == '-' && t[0] != '+'))) {
        return std::nullopt;
    }
    int value = 0;
    auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    if (ec != std::errc{} || end != digits.data() + digits.size()) {
        return std::nullopt;
    }
    return value;
}

std::optional<float> ParseFloatText(std::string_view text) {
    return ParseGeneral<float>(text);
}
std::optional<double> ParseDoubleText(std::string_view text) {
    return ParseGeneral<double>(text);
}

}  // namespace tc
