#include "core/number_text.h"

#include <cfenv>
#include <cmath>
#include <cstdio>

std::string RoundedNumberText(double value) {
    if (std::isnan(value))
        return "NaN";
    if (std::isinf(value))
        return value > 0 ? "Infinity" : "-Infinity";

    // nearbyint rounds in the current floating-point mode: hold it at round-to-nearest-even for
    // this call, so that a mode changed elsewhere can never change what the player reads.
    const int mode = std::fegetround();
    if (mode != FE_TONEAREST)
        std::fesetround(FE_TONEAREST);
    double rounded = std::nearbyint(value);
    if (mode != FE_TONEAREST)
        std::fesetround(mode);
    if (rounded == 0.0)
        rounded = 0.0;  // drops the sign of -0

    // A double of at most ~1.8e308 prints as at most 309 digits plus the sign.
    char buffer[320];
    std::snprintf(buffer, sizeof buffer, "%.0f", rounded);
    return buffer;
}
