#pragma once
// One fish: placed at a random point of the swimming area before its first frame, then swims
// forward towards random targets in its own height and depth lane, read in the frame of
// `spawnParent` (the room platform's fish parent), and plays the hit reaction when speared.
//
// The creator (FishManager::SpawnFish) sets idFish, multipleCoin, spawnParent and isNextRoom
// before the fish's first frame. A fish of the next room is placed 60 units further along +z,
// where the room platform is about to bring the next room.

#include <string>

#include <glm/glm.hpp>

#include "platform/reflect.h"
#include "platform/scene.h"

class FishController final : public tc::Component {
  public:
    TC_COMPONENT(FishController)

    static constexpr float kArrivalDistance = 2.0f;
    static constexpr float kLookSeconds = 0.5f;
    static constexpr float kNextRoomOffset = 60.0f;

    std::string idFish;
    int multipleCoin = 1;              // 1 normal, 2 gold, 5 diamond
    float speed = 0.0f;                // forward speed, units per second
    glm::vec3 target{0.0f};            // in the frame of spawnParent
    tc::Ref<tc::GameObject> fxCaught;  // hit effect template, may be empty
    float z = 0.0f;                    // depth lane: local z when placed
    float y = 0.0f;                    // height lane: local y when placed
    bool isMove = false;
    bool isHit = false;  // the spear skips fish already hit
    tc::Ref<tc::Transform> spawnParent;
    bool isNextRoom = false;

    void Start() override;
    void Update() override;

    // Picks a new target in the lane; with isZ it first places the fish in the area.
    void GetPoint(bool isZ);
    // The hit reaction: no more contacts or swimming, three shakes, a camera shake, the effect.
    void Stop();
    // Half a turn about the up axis and ten times the speed.
    void RotateFast();

    // The world point `target` names in the frame of spawnParent.
    glm::vec3 TargetInWorld() const;

    static void Reflect(tc::Reflector& r) {
        r.Field("speed", &FishController::speed);
        r.Field("fxCaught", &FishController::fxCaught).Needed();
        r.Operation("Stop", &FishController::Stop);
        r.Operation("RotateFast", &FishController::RotateFast);
    }
};
