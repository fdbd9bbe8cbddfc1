#pragma once
// Floating-point number text without the locale: std::to_chars / std::from_chars where the
// standard library has them for floating types, and the C library's "%g" and strtod otherwise
// (the browser build's library lacks them; its C library always runs in the "C" locale, so the
// two give the same text).

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <system_error>

namespace tc::float_chars {

// The C library's forms, used where the standard ones are missing (and compared with them by
// the tests where both exist).
namespace fallback {

template <class F>
char* WriteGeneral(char* first, char* last, F value, int precision) {
    const int n = std::snprintf(first, static_cast<std::size_t>(last - first), "%.*g", precision,
                                static_cast<double>(value));
    return n > 0 && n < last - first ? first + n : first;
}

// As std::to_chars(value): the fewest significant digits that read back as `value`, written
// plainly or with an exponent, whichever is shorter (plainly on a tie).
template <class F>
char* WriteShortest(char* first, char* last, F value) {
    if (!std::isfinite(value))
        return WriteGeneral(first, last, value, 1);  // "inf", "-inf", "nan"
    const int most = sizeof(F) == sizeof(float) ? 9 : 17;
    char scientific[48];
    for (int digits = 1; digits <= most; ++digits) {
        std::snprintf(scientific, sizeof scientific, "%.*e", digits - 1,
                      static_cast<double>(value));
        const F back = sizeof(F) == sizeof(float)
                           ? static_cast<F>(std::strtof(scientific, nullptr))
                           : static_cast<F>(std::strtod(scientific, nullptr));
        if (back == value || digits == most)
            break;
    }
    // "-d.ddde+XX": the sign, the significant digits and the exponent.
    const std::string sci = scientific;
    const bool negative = sci[0] == '-';
    const std::size_t e = sci.find('e');
    std::string mantissa;
    for (std::size_t i = negative ? 1 : 0; i < e; ++i) {
        if (sci[i] != '.')
            mantissa += sci[i];
    }
    const int exponent = std::atoi(sci.c_str() + e + 1);
    const int count = static_cast<int>(mantissa.size());
    std::string plain = negative ? "-" : "";
    if (exponent >= count - 1) {
        // A whole number: of the texts of this length, the exact one is the closest.
        char whole[320];
        std::snprintf(whole, sizeof whole, "%.0f", static_cast<double>(value));
        plain = whole;
    } else if (exponent >= 0) {
        plain += mantissa.substr(0, static_cast<std::size_t>(exponent + 1)) + "." +
                 mantissa.substr(static_cast<std::size_t>(exponent + 1));
    } else {
        plain += "0." + std::string(static_cast<std::size_t>(-exponent - 1), '0') + mantissa;
    }
    const std::string& chosen = plain.size() <= sci.size() ? plain : sci;
    if (chosen.size() > static_cast<std::size_t>(last - first))
        return first;
    return std::copy(chosen.begin(), chosen.end(), first);
}

template <class F>
std::from_chars_result ReadGeneral(const char* first, const char* last, F& value) {
    const std::string text(first, last);
    char* stop = nullptr;
    errno = 0;
    // Straight to the type asked for: through double, a float could be rounded twice.
    const F read = sizeof(F) == sizeof(float) ? static_cast<F>(std::strtof(text.c_str(), &stop))
                                              : static_cast<F>(std::strtod(text.c_str(), &stop));
    const auto used = stop - text.c_str();
    if (used == 0)
        return {first, std::errc::invalid_argument};
    if (errno == ERANGE)
        return {first + used, std::errc::result_out_of_range};
    value = read;
    return {first + used, std::errc{}};
}

}  // namespace fallback

// The "%.{precision}g" text of `value` into [first, last); returns its end, or `first` when it
// does not fit.
template <class F>
char* WriteGeneral(char* first, char* last, F value, int precision) {
#if defined(__cpp_lib_to_chars) && __cpp_lib_to_chars >= 201611L
    auto [end, ec] = std::to_chars(first, last, value, std::chars_format::general, precision);
    return ec == std::errc{} ? end : first;
#else
    return fallback::WriteGeneral(first, last, value, precision);
#endif
}

// The shortest text that reads back as exactly `value`; returns its end, or `first`.
template <class F>
char* WriteShortest(char* first, char* last, F value) {
#if defined(__cpp_lib_to_chars) && __cpp_lib_to_chars >= 201611L
    auto [end, ec] = std::to_chars(first, last, value);
    return ec == std::errc{} ? end : first;
#else
    return fallback::WriteShortest(first, last, value);
#endif
}

// Reads a decimal number in the general format (no leading "+"), as std::from_chars does,
// result_out_of_range included for numbers too large or too small for F.
template <class F>
std::from_chars_result ReadGeneral(const char* first, const char* last, F& value) {
#if defined(__cpp_lib_to_chars) && __cpp_lib_to_chars >= 201611L
    return std::from_chars(first, last, value, std::chars_format::general);
#else
    return fallback::ReadGeneral(first, last, value);
#endif
}

}  // namespace tc::float_chars
