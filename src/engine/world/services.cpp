// Implements WithDefaults of platform/services.h.

#include "platform/services.h"

namespace tc {

namespace {

template <class T>
void FillIfEmpty(std::shared_ptr<T>& slot, const std::shared_ptr<T>& fallback) {
    // Copies the pointer, not the service, so both bundles then share one object.
    if (!slot)
        slot = fallback;
}

}  // namespace

// Works on its own copy of the bundle. With log set and clock empty in chosen, the result keeps
// that log and takes the clock of defaults; a slot empty in both stays null.
Services WithDefaults(Services chosen, const Services& defaults) {
    FillIfEmpty(chosen.log, defaults.log);
    FillIfEmpty(chosen.clock, defaults.clock);
    FillIfEmpty(chosen.random, defaults.random);
    FillIfEmpty(chosen.sound, defaults.sound);
    FillIfEmpty(chosen.haptics, defaults.haptics);
    FillIfEmpty(chosen.analyticsEvents, defaults.analyticsEvents);
    FillIfEmpty(chosen.analyticsProgression, defaults.analyticsProgression);
    FillIfEmpty(chosen.input, defaults.input);
    FillIfEmpty(chosen.physics, defaults.physics);
    FillIfEmpty(chosen.tweens, defaults.tweens);
    FillIfEmpty(chosen.ui, defaults.ui);
    FillIfEmpty(chosen.cameras, defaults.cameras);
    return chosen;
}

}  // namespace tc
