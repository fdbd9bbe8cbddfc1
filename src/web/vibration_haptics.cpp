#include "web/vibration_haptics.h"

#include <emscripten.h>

namespace tc::web {

// clang-format off
EM_JS(void, tidecatch_vibrate, (int milliseconds), {
    // Browsers refuse (and some log) vibrations before the player has touched the page.
    if (Module.tidecatchTouched && navigator.vibrate)
        navigator.vibrate(milliseconds);
});
// clang-format on

void VibrationHaptics::Vibrate(int milliseconds) {
    if (milliseconds > 0)
        tidecatch_vibrate(milliseconds);
}

}  // namespace tc::web
