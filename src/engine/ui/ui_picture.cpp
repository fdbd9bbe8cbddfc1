// Implements platform/ui_picture.h: the generated interface picture as checked data.
#include "platform/ui_picture.h"

#include <cmath>

namespace tc {

// Registers the picture asset type and checks its three numeric fields in turn, returning a
// message for the first one out of range and an empty string when they all pass.
TC_REGISTER_ASSET(UiPicture);

UiPicture::~UiPicture() = default;

std::string UiPicture::ValidateContent() const {
    auto inRange = [](float v, float lo, float hi) {
        // Both bounds are allowed, so a radius of exactly 0.5 passes, while NaN and infinities
        // fail.
        return std::isfinite(v) && v >= lo && v <= hi;
    };
    if (!inRange(radius, 0.0f, 0.5f))
        return "radius must be from 0 to 0.5 (a share of the shorter side)";
    if (!inRange(border, 0.0f, 200.0f))
        return "border must be from 0 to 200 reference pixels";
    if (!inRange(shade, 0.0f, 1.0f))
        return "shade must be from 0 to 1";
    return {};
}

}  // namespace tc
