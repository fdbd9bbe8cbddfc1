#pragma once
// The diver's cycle: on the ship -> jumping in -> descending -> under water -> surfacing ->
// camera return -> jumping out -> on the ship. The flags isJump, isAnimateCamera, isUnderWater
// and isAnimateCameraReturn tell the phase:
//   on the ship      no  no  no  no     jumping in    yes yes no  no
//   descending       yes no  no  no     under water   yes no  yes no
//   surfacing        yes no  no  no     camera return yes no  no  yes
//   jumping out      yes no  no  no
// A press on the ship (one that did not land on an interface control) starts the jump; presses
// during a dive start nothing. The dive camera flies its path in 1.5 s into the water and in a
// third of a second back; camPath is handed to the camera as it is, never clamped. The fish
// manager runs the surfacing sequence Up() once per dive, when the catch is full.
//
// The dive count is kept under the store key "level_number", written at every jump, and every
// dive reports its start and its finish to the analytics manager when there is one.

#include <glm/glm.hpp>

#include "platform/animator.h"
#include "platform/post_process.h"
#include "platform/reflect.h"
#include "platform/routine.h"
#include "platform/scene.h"
#include "platform/virtual_camera.h"

class FishManager;

class Diver final : public tc::Component {
  public:
    TC_COMPONENT(Diver)

    tc::Ref<tc::GameObject> oneStPlayer;  // the underwater rig
    tc::Ref<tc::Transform> posJump;       // landing point in the water
    tc::Ref<tc::Transform> posShip;       // landing point on the ship
    tc::Ref<tc::Transform> mainDiver;     // the diver model on the ship, with its animator
    tc::Ref<tc::VirtualCamera> glide;     // the dive camera on its path
    tc::Ref<tc::GameObject> fog;
    tc::Ref<tc::GameObject> island;
    tc::Ref<tc::GameObject> fxUnderWater;
    tc::Ref<tc::GameObject> fxmainDiver;
    tc::PostProcessProfileAsset moodProfileUp;
    tc::PostProcessProfileAsset moodProfileDown;
    tc::Ref<tc::PostProcessVolume> moodVolume;
    // The phase of the dive, as the header's list tells it.
    bool isJump() const { return isJump_; }
    bool isAnimateCamera() const { return isAnimateCamera_; }
    bool isAnimateCameraReturn() const { return isAnimateCameraReturn_; }
    // 0 at the ship end of the dive camera's path, 1 at the water end.
    float camPath() const { return camPath_; }
    // At working depth: the harpoon may fire.
    bool isUnderWater() const { return isUnderWater_; }
    // Game time at the jump.
    float time() const { return time_; }
    // Dives started so far.
    int level_number() const { return level_number_; }

    // After UIManager, so a press sets isActive in the frame in which the diver reads it.
    static constexpr int kExecutionOrder = 100;
    int ExecutionOrder() const override { return kExecutionOrder; }

    void Start() override;
    void Update() override;

    void Jump();
    // The surfacing sequence; the caller runs it (calling Up does not start it).
    tc::Routine Up();
    void AnimateCamera();

    // In the .cpp, where the types it looks up in the scene are complete.
    static void Reflect(tc::Reflector& r);

  private:
    bool isJump_ = false;
    bool isAnimateCamera_ = false;
    bool isAnimateCameraReturn_ = false;
    bool isUnderWater_ = false;
    float time_ = 0.0f;
    tc::Ref<tc::Animator> puppet_;
    float camPath_ = 0.0f;
    tc::Ref<FishManager> fishManager_;
    glm::vec3 oneStPlayerPos_{0.0f};
    int level_number_ = 0;

    void EnterWater();
    void LeaveWater();
    void LandInWater();
    void ReachWorkingDepth();
    void LandOnShip();
    void SetGlideActive(bool active);
};
