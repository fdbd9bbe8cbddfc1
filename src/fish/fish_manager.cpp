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

void FishManager::OnEnable() {}
void FishManager::OnDisable() {}
void FishManager::Start() {}
void FishManager::Update() {}

void FishManager::AcivateFish() {}
void FishManager::SpawnFish(bool) {}
void FishManager::CountRoomFish() {}
void FishManager::ClearFish() {}
void FishManager::FindTotalChanceSum() {}

void FishManager::Upgrade() {
    if (!Upgrades(*this))
        return;
    countFish = std::max(upgradeManager->GetCapacity(), upgradeManager->GetVolumeFish());
    world().log().Debug(std::to_string(countFish), &gameObject());
}

void FishManager::CapacityUpgrage() {
    if (!Upgrades(*this) || !capacityFish)
        return;
    capacityFish->text = "0/" + std::to_string(upgradeManager->GetCapacity());
}

void FishManager::ActivateCapacityText() {}
void FishManager::DiactivateCapacityText() {}
glm::vec3 FishManager::GetPosCapacityText() const {
    return glm::vec3(0.0f);
}
glm::vec3 FishManager::GetPosCapacityText(bool) const {
    return glm::vec3(0.0f);
}
void FishManager::RemoveFishInList(tc::GameObject&) {}
void FishManager::AddFishCapacity(const std::string&, int) {}
tc::Routine FishManager::NextRoom() {
    co_return;
}
void FishManager::ScareFish() {}

tc::Routine FishManager::AnimationFishInCapacity() {
    co_return;
}
void FishManager::FinisAnimFish(const EventParam&) {}
tc::Routine FishManager::ClearFishCaroutine(glm::vec3) {
    co_return;
}
void FishManager::ClearCapacity() {}

int FishManager::LiveFishInRoom() const {
    return 0;
}
void FishManager::StartRoomChange(const char*) {}
void FishManager::StartSurfacing() {}
void FishManager::LeaveEmptyRoom() {}
