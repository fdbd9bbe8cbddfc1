/*
 * Turns a press under water into a rope throw and a delayed spear launch, one shot at a time.
 * Update reads the spear's isMove and isHit to tell whether it is flying or bringing fish back;
 * the spear answers through SetLookProjectile, which makes the rope's end follow it. Lock sets
 * isLock_ and Idle clears it, while Swiming changes just the pose, the effects and the view.
 */
#include "dive/harpoon_controller.h"

#include "core/sound_names.h"
#include "dive/diver.h"
#include "dive/set_active.h"
#include "platform/input.h"
#include "platform/physics.h"
#include "platform/random.h"
#include "platform/sound.h"
#include "platform/tween.h"
#include "ui/ui_manager.h"

TC_REGISTER_COMPONENT(HarpoonController);

void HarpoonController::Reflect(tc::Reflector& r) {
    r.Field("projectile", &HarpoonController::projectile).Needed();
    r.Field("delayFire", &HarpoonController::delayFire);
    r.Field("grappleEffect", &HarpoonController::grappleEffect).Needed();
    r.Field("diverHand", &HarpoonController::diverHand).Needed();
    r.Field("fxIdle", &HarpoonController::fxIdle).Needed();
    r.Field("fxIdle2", &HarpoonController::fxIdle2).Needed();
    r.Field("fxSwiming", &HarpoonController::fxSwiming).Needed();
    r.Field("camDiver", &HarpoonController::camDiver).Needed();
    r.Operation("Lock", &HarpoonController::Lock);
    r.Operation("Swiming", &HarpoonController::Swiming);
    r.Operation("Idle", &HarpoonController::Idle);
    r.NeedsInScene<Diver>();
    r.NeedsInScene<UIManager>();  // presses under water go through it
}

namespace {
constexpr float kSwimFieldOfView = 70.0f;
constexpr float kSwimWidenSeconds = 1.5f;
constexpr float kIdleFieldOfView = 60.0f;
constexpr float kSwimSettleSeconds = 0.5f;
constexpr int kBubbleMinSeconds = 1;
constexpr int kBubbleMaxSecondsExclusive = 4;
}  // namespace

void HarpoonController::Start() {
    cam_ = world().cameras().main();
    diver_ = world().FindObjectOfType<Diver>();
    if (!grappleEffect)
        grappleEffect = gameObject().GetComponent<GrappleEffect>();
}

void HarpoonController::OnEnable() {
    buble_ = StartRoutine(BubleSound());
}

void HarpoonController::OnDisable() {
    StopRoutine(buble_);
}

tc::Routine HarpoonController::BubleSound() {
    const int seconds = world().random().Range(kBubbleMinSeconds, kBubbleMaxSecondsExclusive);
    co_await tc::Wait(static_cast<float>(seconds));
    world().sound().PlayEffect(tc::sounds::kBubbleStart);
    // Each sound starts a fresh routine, and buble_ has to move on to it: OnDisable would
    // otherwise stop the finished one and leave the new one running.
    buble_ = StartRoutine(BubleSound());
}

// Both flags are needed: ReturnToWeapon sets isLookProjectile_ for a miss too, and isHit is what
// marks a catch.
bool HarpoonController::RopeRidesReturningSpear() const {
    return isLookProjectile_ && projectile && projectile->isHit;
}

void HarpoonController::Update() {
    // Tested before the under-water check, so the rope of a last catch is still carried home and
    // hidden after the diver has left working depth.
    if (isLock_) {
        // Locked with the spear still coming back: the rope follows it home, then goes.
        if (grappleEffect && grappleEffect->gameObject().activeSelf()) {
            if (RopeRidesReturningSpear())
                grappleEffect->SetGrapplePoint(projectile->transform().position());
            else
                grappleEffect->gameObject().SetActive(false);
        }
        return;
    }
    if (!diver_ || !diver_->isUnderWater() || !projectile)
        return;

    if (isLookProjectile_ && grappleEffect)
        grappleEffect->SetGrapplePoint(projectile->transform().position());

    // A spear in flight ends the frame here, so presses are not looked at until it has struck a
    // fish or been called back. At 24.9 units it flies on, at 25 it returns.
    if (projectile->isMove) {
        const float away =
            glm::distance(transform().position(), projectile->transform().position());
        if (away >= kMissDistance)
            projectile->ReturnToWeapon(false);
        return;
    }

    if (!world().input().GetMouseButtonDown(0) || !UIManager::Instance ||
        !UIManager::Instance->isActive || projectile->isHit) {
        return;
    }
    if (!cam_)
        cam_ = world().cameras().main();
    if (!cam_)
        return;
    const tc::Ray ray = cam_->ScreenPointToRay(world().input().mousePosition());
    tc::RaycastHit hit;
    // Open water: aim at a point as far out as a spear may fly, so the shot still goes.
    const glm::vec3 aim =
        world().physics().Raycast(ray, hit) ? hit.point : ray.GetPoint(kMissDistance);
    // The rope leaves at once and the spear follows after delayFire; both get the same aim, so
    // they head for one point.
    if (grappleEffect)
        grappleEffect->DoGrapple(aim);
    StartRoutine(Fire(aim));
}

// pos is taken by value because the routine outlives the Update that started it; a reference to
// the local aim would dangle after the wait.
tc::Routine HarpoonController::Fire(glm::vec3 pos) {
    co_await tc::Wait(delayFire);
    if (projectile)
        projectile->Fire(pos);
}

void HarpoonController::Lock() {
    isLock_ = true;
    // A rope still riding on a returning spear is left visible here; Update hides it once the
    // spear has finished its return.
    if (grappleEffect && !RopeRidesReturningSpear())
        grappleEffect->gameObject().SetActive(false);
}

void HarpoonController::Swiming() {
    if (projectile)
        projectile->gameObject().SetActive(false);
    if (grappleEffect)  // with the spear put away, nothing is left for the rope to follow
        grappleEffect->gameObject().SetActive(false);
    SetActive(diverHand, true);
    SetActive(fxIdle, false);
    SetActive(fxIdle2, false);
    SetActive(fxSwiming, true);
    if (!camDiver)
        return;
    tc::VirtualCamera& view = *camDiver;
    // The accessors hold the camera itself rather than the camDiver field, so assigning another
    // camera during the swim does not redirect the running tweens.
    auto get = [&view] { return view.fieldOfView; };
    auto set = [&view](float v) { view.fieldOfView = v; };
    world().tweens().To(view, get, set, kSwimFieldOfView, kSwimWidenSeconds);
    // The delay equals the length of the first tween, so the two never write the field of view in
    // opposite directions: 70 is reached at 1.5 s and 60 at 2 s.
    world()
        .tweens()
        .To(view, get, set, kIdleFieldOfView, kSwimSettleSeconds)
        .SetDelay(kSwimWidenSeconds);
}

// Undoes both Lock and Swiming: each object they switch is switched back here, so one added there
// needs its counterpart here.
void HarpoonController::Idle() {
    isLock_ = false;
    if (grappleEffect)
        grappleEffect->gameObject().SetActive(true);
    if (projectile)
        projectile->gameObject().SetActive(true);
    SetActive(diverHand, false);
    SetActive(fxIdle, true);
    SetActive(fxIdle2, true);
    SetActive(fxSwiming, false);
}
