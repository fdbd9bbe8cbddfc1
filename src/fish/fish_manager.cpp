#include "fish/fish_manager.h"

#include <algorithm>
#include <string>

#include "platform/log.h"
#include "progression/upgrade_manager.h"

TC_REGISTER_COMPONENT(FishManager);

void FishManager::Awake() {
    upgradeManager = world().FindObjectOfType<UpgradeManager>();
}

// The look-up is repeated when the upgrade manager was created after this component.
static UpgradeManager* Upgrades(FishManager& self) {
    if (!self.upgradeManager)
        self.upgradeManager = self.world().FindObjectOfType<UpgradeManager>();
    return self.upgradeManager.Get();
}

void FishManager::Upgrade() {
    if (!Upgrades(*this))
        return;
    countFish = std::max(upgradeManager->GetCapacity(), upgradeManager->GetVolumeFish());
    world().log().Error(std::to_string(countFish), &gameObject());
}

void FishManager::CapacityUpgrage() {
    if (!Upgrades(*this) || !capacityFish)
        return;
    capacityFish->text = "0/" + std::to_string(upgradeManager->GetCapacity());
}
