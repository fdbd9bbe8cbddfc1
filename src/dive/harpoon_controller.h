#pragma once
// The harpoon. Each frame, unless it is locked or the diver is not at working depth: the rope's
// end follows the spear while isLookProjectile is set; a flying spear 25 units or more away is
// called back as a miss; otherwise a press that did not land on an interface control, with the
// spear not carrying fish, casts a ray from the main camera through the pointer, throws the rope
// at the aim point and, delayFire seconds later, fires the spear at it.
//
// A ray that hits nothing aims at the point 25 units along it, so a press at open water still
// throws (and the spear comes back as a miss).
//
// Between rooms the fish manager calls Lock (no shots, rope hidden), Swiming (swimming pose, the
// view widens to 70 degrees over 1.5 s and settles to 60 over the next 0.5 s) and Idle (ready
// again). A hit that starts a room change locks the harpoon while the spear is still bringing
// its fish back: the rope then stays on the spear until it is home, and goes only then, so the
// spear never flies back without it. While enabled it plays "bubbleStart" every 1, 2 or 3 whole
// seconds.

#include <glm/glm.hpp>

#include "dive/grapple_effect.h"
#include "dive/projectile.h"
#include "platform/camera.h"
#include "platform/reflect.h"
#include "platform/routine.h"
#include "platform/scene.h"
#include "platform/virtual_camera.h"

class Diver;

class HarpoonController final : public tc::Component {
  public:
    TC_COMPONENT(HarpoonController)

    tc::Ref<Projectile> projectile;
    float delayFire = 0.05f;  // seconds from the press to the launch
    tc::Ref<GrappleEffect> grappleEffect;
    tc::Ref<tc::GameObject> diverHand;
    tc::Ref<tc::GameObject> fxIdle;
    tc::Ref<tc::GameObject> fxIdle2;
    tc::Ref<tc::GameObject> fxSwiming;
    tc::Ref<tc::VirtualCamera> camDiver;

    // The harpoon is locked (a room change, the surfacing): presses do not fire.
    bool isLock() const { return isLock_; }
    // The spear is flying back with a catch: the grapple rope follows it.
    bool isLookProjectile() const { return isLookProjectile_; }
    // The spear tells the harpoon when it starts and ends its flight back with a catch.
    void SetLookProjectile(bool looking) { isLookProjectile_ = looking; }

    // Distance at which a flying spear is called back, and at which a ray that hits nothing aims.
    static constexpr float kMissDistance = 25.0f;

    // After UIManager (which sets isActive on a press) and Diver in the same frame.
    static constexpr int kExecutionOrder = 110;
    int ExecutionOrder() const override { return kExecutionOrder; }

    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

    void Lock();
    void Swiming();
    // The spear is on its way back with fish and the rope's end rides on it.
    bool RopeRidesReturningSpear() const;
    void Idle();
    // Waits delayFire seconds, then fires the spear at `pos`.
    tc::Routine Fire(glm::vec3 pos);
    // Waits 1, 2 or 3 seconds, plays "bubbleStart" and starts the next one.
    tc::Routine BubleSound();

    // In the .cpp, where the types it looks up in the scene are complete.
    static void Reflect(tc::Reflector& r);

  private:
    tc::Ref<tc::Camera> cam_;  // the main camera
    tc::Ref<Diver> diver_;
    tc::RoutineHandle buble_;  // the bubble-sound sequence running now
    bool isLock_ = false;
    bool isLookProjectile_ = false;
};
