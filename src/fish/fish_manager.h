#pragma once
// The dive's fish manager. So far it holds what the upgrade tracks talk to: the fish count of a
// dive and the catch counter text, both computed from UpgradeManager and already final:
//   Upgrade()          countFish = the larger of GetCapacity() and GetVolumeFish(), logged;
//   CapacityUpgrage()  counter text "0/" + GetCapacity().
// The dive itself (rooms, fish population, catch, room change, haul) is still to come.

#include <string>

#include "platform/reflect.h"
#include "platform/scene.h"
#include "platform/ui.h"

class UpgradeManager;

class FishManager : public tc::Component {
  public:
    TC_COMPONENT(FishManager)

    int countFish = 0;               // fish of one dive
    tc::Ref<tc::Text> capacityFish;  // the catch counter
    tc::Ref<UpgradeManager> upgradeManager;

    void Awake() override;

    void Upgrade();
    void CapacityUpgrage();

    static void Reflect(tc::Reflector& r) {
        r.Field("capacityFish", &FishManager::capacityFish);
        r.Operation("Upgrade", &FishManager::Upgrade);
        r.Operation("CapacityUpgrage", &FishManager::CapacityUpgrage);
    }
};
