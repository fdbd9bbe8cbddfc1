#pragma once
// Easing curves: each maps the linear progress t of a tween in [0, 1] to an eased progress.
// Every curve gives exactly 0 at t <= 0 and exactly 1 at t >= 1 (Back overshoots in between).

#include <optional>
#include <string_view>

#include "platform/tween.h"

namespace tc {

float EaseValue(Ease ease, float t);

// The curve's name as level data writes it ("Linear", "OutQuad", "InOutBack", ...).
std::string_view EaseName(Ease ease);
std::optional<Ease> EaseFromName(std::string_view name);

}  // namespace tc
