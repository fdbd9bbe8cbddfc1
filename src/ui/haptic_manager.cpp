#include "ui/haptic_manager.h"

void HapticManager::TriggerImpactLight() {}
void HapticManager::TriggerImpactMedium() {}
void HapticManager::TriggerImpactHeavy() {}
