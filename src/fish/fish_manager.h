#pragma once
// The dive's fish: the one component that owns the fish of a dive, counts the catch, moves the
// dive from room to room, flies the caught fish to the counter, sells the catch and throws the
// caught fish onto the ship.
//
// Dive start (AcivateFish): platform back to the origin, chain rebuilt, the dive sized from the
// capacity C (rooms and per-room catch thresholds), the first room filled. Each fish's kind is
// drawn by weight from the location's table; until one succeeds in a dive, a fish becomes gold
// (x2, v <= 0.45) or diamond (x5, 0.45 < v < 0.7).
//
// At a hit (RemoveFishInList) the catch grows by one and the dive may change room: by the
// threshold rule (the catch reached the room's threshold, never in the last room) or by the
// empty-room rule (no live fish left in the room). A room change (NextRoom) takes 4 s and runs
// on this component. When a caught fish starts its flight (AddFishCapacity) it is recorded for
// the sale, and a full catch starts the diver's surfacing on this component.
//
// Also kept from before: Upgrade() sets countFish to the larger of GetCapacity() and
// GetVolumeFish(); CapacityUpgrage() writes "0/" and the capacity into the counter.
//
// Fish may be destroyed by others (a FishRemover): lists keep their dead references, and every
// walk that touches the objects skips them. A room with no live fish left is left or ends the
// dive even when only dead references remain in it.

#include <optional>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "core/event_listener.h"
#include "fish/caught_fish.h"
#include "platform/reflect.h"
#include "platform/routine.h"
#include "platform/scene.h"
#include "platform/ui.h"

class Diver;
class HarpoonController;
class LevelSetting;
class MoneyManager;
class PlatformController;
class UpgradeManager;

class FishManager : public tc::Component {
  public:
    TC_COMPONENT(FishManager)

    static constexpr float kGoldRoll = 0.45f;
    static constexpr float kDiamondRoll = 0.7f;
    static constexpr float kNextRoomSeconds = 4.0f;
    static constexpr float kFlightSeconds = 1.0f;
    static constexpr float kFlightGap = 0.2f;
    static constexpr float kCounterDepth = 5.0f;

    // What the others and the tests may read of the dive's state.
    int countFish() const { return countFish_; }  // fish a dive is sized for
    // The fish of the current room still in play (dead references stay until the room ends).
    const std::vector<tc::Ref<tc::GameObject>>& fish() const { return fish_; }
    const std::vector<CaughtFish>& fishIds() const { return fishIds_; }  // the catch of this dive
    const tc::Ref<tc::Text>& capacityFish() const { return capacityFish_; }  // the catch counter
    int capacity() const { return capacity_; }  // fish caught so far in this dive
    const tc::Ref<Diver>& diver() const { return diver_; }
    // A gold or diamond fish exists in this dive.
    bool isSpawnRareFish() const { return isSpawnRareFish_; }
    // Every fish hit in this dive.
    const std::vector<tc::Ref<tc::Transform>>& fishs() const { return fishs_; }
    // The fish of the latest shot, before their flight.
    const std::vector<tc::Ref<tc::Transform>>& fishsLast() const { return fishsLast_; }
    bool isUpDiver() const { return isUpDiver_; }  // surfacing started for this dive
    const tc::Ref<tc::GameObject>& spawnParent() const { return spawnParent_; }
    int countRoom() const { return countRoom_; }  // rooms of this dive, 1 to 5
    int countFishInRoom() const { return countFishInRoom_; }
    int currentRoom() const { return currentRoom_; }
    const tc::Ref<HarpoonController>& harpoonController() const { return harpoonController_; }
    float totalChanceSum() const { return totalChanceSum_; }  // upper bound of the kind draw
    const tc::RoutineHandle& haulRoutine() const { return haulRoutine_; }
    bool isAnimNextRoom() const { return isAnimNextRoom_; }  // a room change is under way
    // Catch thresholds, one per room.
    const std::vector<int>& roomFishCount() const { return roomFishCount_; }
    // The upgrade manager the dive is sized by, looked up again when it is gone.
    UpgradeManager* Upgrades();

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Start() override;
    void Update() override;

    // --- population
    void AcivateFish();
    // Creates at most one fish of a kind drawn by weight.
    void SpawnFish(bool isNextRoom);
    void CountRoomFish();
    void ClearFish();
    void FindTotalChanceSum();

    // --- catch, counter and room advance
    void Upgrade();
    void CapacityUpgrage();
    void ActivateCapacityText();
    void DiactivateCapacityText();
    // The world point 5 units in front of the main camera under the counter.
    glm::vec3 GetPosCapacityText() const;
    // The counter's screen position (the argument is not read).
    glm::vec3 GetPosCapacityText(bool isCanvasPos) const;
    // The spear struck this fish: it joins the dive's hits and the latest shot's.
    void AddHitFish(tc::Transform& struck) {
        fishs_.push_back(&struck);
        fishsLast_.push_back(&struck);
    }
    // At a hit, for every struck fish, after its Stop().
    void RemoveFishInList(tc::GameObject& gm);
    // When a caught fish starts its flight to the counter.
    void AddFishCapacity(const std::string& fishId, int multipleCoin);
    tc::Routine NextRoom();
    void ScareFish();
    // The diver is at working depth: this dive's surfacing has not started, and a full catch (or
    // an empty room) starts it.
    void DiverReachedWorkingDepth() { isUpDiver_ = false; }

    // --- haul and sale
    // Flies the fish of the latest shot to the counter; the spear starts it on itself.
    tc::Routine AnimationFishInCapacity();
    // Handler of the bus event "FinisAnimFish", which carries the diver's world position.
    void FinisAnimFish(const EventParam& spPos);
    tc::Routine ClearFishCaroutine(glm::vec3 spPos);
    // Sells the catch and resets the counter.
    void ClearCapacity();

    // In the .cpp, where the types it looks up in the scene are complete.
    static void Reflect(tc::Reflector& r);

  private:
    // Designer fields.
    int countFish_ = 0;
    tc::Ref<tc::Text> capacityFish_;
    tc::Ref<tc::GameObject> spawnParent_;  // parent and frame of the fish

    // The dive's state.
    std::vector<tc::Ref<tc::GameObject>> fish_;
    std::vector<CaughtFish> fishIds_;
    int capacity_ = 0;
    tc::Ref<Diver> diver_;
    bool isSpawnRareFish_ = false;
    std::vector<tc::Ref<tc::Transform>> fishs_;
    std::vector<tc::Ref<tc::Transform>> fishsLast_;
    bool isUpDiver_ = false;
    int countRoom_ = 0;
    int countFishInRoom_ = 0;
    int currentRoom_ = 0;

    tc::Ref<LevelSetting> levelSetting_;
    tc::Ref<UpgradeManager> upgradeManager_;
    tc::Ref<HarpoonController> harpoonController_;
    float totalChanceSum_ = 0.0f;  // upper bound of the kind draw
    tc::Ref<MoneyManager> moneyManager_;
    tc::Ref<PlatformController> platformController_;
    tc::RoutineHandle haulRoutine_;
    bool isAnimNextRoom_ = false;     // a room change is under way
    std::vector<int> roomFishCount_;  // catch thresholds, one per room

    // Creates one fish of a kind: the rare roll, the template, the copy under spawnParent.
    void CreateFish(const std::string& id, bool isNextRoom);
    // The coins of one caught fish, or nothing when its kind cannot be found (logged).
    std::optional<int> PriceOf(const std::string& fishId, int multipleCoin) const;
    // The floating "+$" price text at the counter.
    void ShowPrice(const std::string& fishId, int multipleCoin);
    // The live fish of the current room.
    int LiveFishInRoom() const;
    // Starts a room change: one more room at the far end, then the 4 s sequence.
    void StartRoomChange(const char* why);
    // The diver's surfacing sequence, once per dive.
    void StartSurfacing();
    // A room with no live fish left: the next room, or surfacing when the room was filled with
    // no fish at all.
    void LeaveEmptyRoom();

    bool inWater_ = false;           // between ActivateCapacityText and DiactivateCapacityText
    bool roomReceivedFish_ = false;  // the current room was filled with at least one fish
};
