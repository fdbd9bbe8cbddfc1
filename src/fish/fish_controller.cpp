/*
 * Swims one fish by repeating three steps: aim, advance, aim again. Start makes the first GetPoint
 * call, which places the fish and stores its local height and depth in y and z, so spawnParent and
 * isNextRoom must be set by then. Later targets vary in x but reuse that y and z. Update advances
 * the fish and asks for a new target once it is within kArrivalDistance. isMove gates the loop,
 * and Stop or the loss of the area clears it.
 */
#include "fish/fish_controller.h"

#include <vector>

#include <glm/gtx/norm.hpp>

#include "dive/shake_camera.h"
#include "fish/area.h"
#include "platform/log.h"
#include "platform/physics.h"
#include "platform/tween.h"

TC_REGISTER_COMPONENT(FishController);

namespace {
constexpr float kShakeSeconds = 0.5f;
constexpr float kShakeRandomness = 90.0f;
constexpr float kCameraShakeIntensity = 0.3f;
constexpr float kCameraShakeSeconds = 0.5f;
constexpr float kFxSeconds = 5.0f;
constexpr float kFastFactor = 10.0f;
constexpr float kHalfTurn = 180.0f;
}  // namespace

void FishController::Start() {
    if (!Area::Instance) {
        world().log().Error("FishController: no Area in the scene, the fish cannot place itself",
                            &gameObject());
        return;
    }
    GetPoint(true);
    isMove = true;
}

void FishController::Update() {
    if (!isMove)
        return;
    // The step follows the present heading, not the straight line to the target; the LookAt tween
    // is still turning the fish for kLookSeconds, so its path curves.
    transform().localPosition += transform().forward() * speed * world().deltaTime();
    const float d = glm::distance(transform().position(), TargetInWorld());
    if (d <= kArrivalDistance)
        GetPoint(false);
}

glm::vec3 FishController::TargetInWorld() const {
    return spawnParent ? spawnParent->TransformPoint(target) : target;
}

void FishController::GetPoint(bool isZ) {
    Area* area = Area::Instance.Get();
    if (!area) {
        isMove = false;  // the area has gone with its scene: nowhere left to swim to
        return;
    }
    if (isZ) {
        glm::vec3 place = area->GetRandomPointInArea(true);
        if (isNextRoom)
            place.z += kNextRoomOffset;
        transform().SetPosition(place);
        // Read after SetPosition, which turns the world point into local coordinates under the
        // parent.
        z = transform().localPosition.z;
        y = transform().localPosition.y;
    }
    const glm::vec3 p = area->GetRandomPointInArea(false);
    const glm::vec3 q = spawnParent ? spawnParent->TransformPoint(p) : p;
    target = glm::vec3(q.x, y, z);
    world().tweens().LookAt(transform(), TargetInWorld(), kLookSeconds);
}

void FishController::Stop() {
    isHit = true;
    // Without its collider the fish meets neither the spear again nor the volumes.
    std::vector<tc::Collider*> colliders;
    // Colliders are gathered first and destroyed afterwards, so Destroy cannot disturb the
    // component list while it is being walked.
    for (const auto& c : gameObject().components())
        if (auto* collider = dynamic_cast<tc::Collider*>(c.get()); collider && collider->IsAlive())
            colliders.push_back(collider);
    for (tc::Collider* collider : colliders)
        world().Destroy(*collider);
    isMove = false;

    tc::Tweens& tweens = world().tweens();
    tweens.ShakePosition(transform(), kShakeSeconds, 1.0f, 10, kShakeRandomness, true);
    tweens.ShakeScale(transform(), kShakeSeconds, 0.1f, 30, kShakeRandomness, true);
    tweens.ShakeRotation(transform(), kShakeSeconds, 0.5f, 15, kShakeRandomness, true);

    if (ShakeCamera::Instance)
        ShakeCamera::Instance->CameraShake(kCameraShakeIntensity, kCameraShakeSeconds);

    if (fxCaught) {
        tc::GameObject& fx =
            world().Instantiate(*fxCaught, transform().position(), transform().rotation());
        world().Destroy(fx, kFxSeconds);
    }
}

void FishController::RotateFast() {
    transform().SetLocalEulerAngles(transform().localEulerAngles() +
                                    glm::vec3(0.0f, kHalfTurn, 0.0f));
    // The factor compounds: a second call would give 100 times the first speed and turn the fish
    // back again.
    speed *= kFastFactor;
}
