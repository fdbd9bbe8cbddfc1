#include "ui/haptic_manager.h"

#include "platform/haptics.h"
#include "ui/ui_manager.h"

namespace {

// The setting is read at every impulse, so a toggle takes effect at the next one.
void Impulse(int milliseconds) {
    UIManager* ui = UIManager::Instance.Get();
    if (!ui || !ui->isVibro)
        return;
    ui->world().haptics().Vibrate(milliseconds);
}

}  // namespace

void HapticManager::TriggerImpactLight() {
    Impulse(kLightMilliseconds);
}
void HapticManager::TriggerImpactMedium() {
    Impulse(kMediumMilliseconds);
}
void HapticManager::TriggerImpactHeavy() {
    Impulse(kHeavyMilliseconds);
}
