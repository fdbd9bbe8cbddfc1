#pragma once
// The spear. It rests on the harpoon; Fire launches it in a straight line at constant speed
// towards the aim point and on beyond it, moved in the physics step. The first fish it touches
// is speared, and with it every further fish within distanceForwardFish ahead along its forward
// axis; then it flies back to its rest pose carrying them (0.5 s), and only when it is back does
// the haul of the shot's fish into the catch counter begin. A spear that touches nothing is
// called back by the harpoon as a miss (0.1 s, no haul).
//
// The spear is fast: its trigger contacts come from the engine's swept colliders, so it cannot
// pass through a fish between two physics steps. A contact is taken only while it flies, and
// isMove is cleared first, so a second contact in the same step is ignored.

#include <glm/glm.hpp>

#include "platform/physics.h"
#include "platform/reflect.h"
#include "platform/scene.h"

class FishManager;
class HarpoonController;

class Projectile : public tc::Component {
  public:
    TC_COMPONENT(Projectile)

    float speed = 0.0f;                // world units per second
    float distanceForwardFish = 1.0f;  // length of the look-ahead ray at a hit
    bool isMove = false;               // flying
    bool isHit = false;                // bringing speared fish back
    glm::vec3 startPos{0.0f};          // rest position, local to the parent
    glm::vec3 startRot{0.0f};          // rest local Euler angles
    tc::Ref<tc::Transform> parentProjectile;
    glm::vec3 target{0.0f};
    tc::Ref<FishManager> fishManager;
    tc::Ref<HarpoonController> harpoonController;
    glm::vec3 dir{0.0f};  // unit flight direction
    glm::vec3 rot{0.0f};  // facing: aim point minus the launch position, not normalised

    void Start() override;
    void FixedUpdate() override;
    void OnTriggerEnter(tc::Collider& other) override;

    void Fire(const glm::vec3& pos);
    void ReturnToWeapon(bool isFish);

    // In the .cpp, where the types it looks up in the scene are complete.
    static void Reflect(tc::Reflector& r);

  private:
    void CheckForwardFish();
};
