#include "engine/services/shared_random.h"

#include <algorithm>

namespace tc {

float SharedRandom::Range(float min, float max) {
    const float u = pcg_.UnitInclusive();
    // In double, so that even -FLT_MAX..FLT_MAX cannot overflow; the ends come out exactly.
    const double v = static_cast<double>(min) +
                     (static_cast<double>(max) - static_cast<double>(min)) * static_cast<double>(u);
    const float lo = std::min(min, max), hi = std::max(min, max);
    return std::clamp(static_cast<float>(v), lo, hi);
}

}  // namespace tc
