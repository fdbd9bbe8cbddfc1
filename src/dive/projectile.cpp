/*
 * Flies the spear, catches fish and brings it home. Start records the resting pose, Fire sets
 * isMove, and FixedUpdate moves the spear until OnTriggerEnter meets a fish or the harpoon calls
 * ReturnToWeapon for a miss. A catch sets isHit, which keeps the harpoon from firing until the
 * return tween completes and the haul is handed to the fish manager.
 */
#include "dive/projectile.h"

#include <algorithm>
#include <vector>

#include "core/sound_names.h"
#include "dive/harpoon_controller.h"
#include "dive/shake_camera.h"
#include "fish/fish_controller.h"
#include "fish/fish_manager.h"
#include "platform/sound.h"
#include "platform/tween.h"
#include "ui/haptic_manager.h"

TC_REGISTER_COMPONENT(Projectile);

void Projectile::Reflect(tc::Reflector& r) {
    r.Field("speed", &Projectile::speed);
    r.Field("distanceForwardFish", &Projectile::distanceForwardFish);
    r.NeedsInScene<HarpoonController>();
    r.NeedsInScene<FishManager>();
}

namespace {
constexpr float kShakeIntensity = 0.3f;
constexpr float kShakeSeconds = 0.5f;
constexpr float kReturnWithFishSeconds = 0.5f;
constexpr float kReturnEmptySeconds = 0.1f;
constexpr const char* kFishTag = "Fish";

bool Holds(const std::vector<tc::Ref<tc::Transform>>& list, const tc::Transform& t) {
    return std::any_of(list.begin(), list.end(),
                       [&](const tc::Ref<tc::Transform>& r) { return r.Raw() == &t; });
}
}  // namespace

void Projectile::Start() {
    harpoonController = world().FindObjectOfType<HarpoonController>();
    fishManager = world().FindObjectOfType<FishManager>();
    parentProjectile = transform().parent();
    // Kept in the parent's space, so the spear returns to its place on the weapon wherever the
    // diver has moved since.
    startPos = transform().localPosition;
    startRot = transform().localEulerAngles();
}

void Projectile::Fire(const glm::vec3& pos) {
    if (ShakeCamera::Instance)
        ShakeCamera::Instance->CameraShake(kShakeIntensity, kShakeSeconds);
    HapticManager::TriggerImpactLight();
    target = pos;
    isMove = true;
    isHit = false;
    dir = glm::normalize(pos - transform().position());
    // Normalizing a zero vector gives NaN, and every comparison with NaN is false. A length is
    // never negative, so the negated test holds for NaN alone; a plain "< 0" would let it through.
    if (!(glm::length(dir) >= 0.0f))  // an aim point at the spear itself: nowhere to go
        dir = glm::vec3(0.0f);
    // A direction and not a set of angles, fixed at launch: FixedUpdate turns the spear along it
    // and skips the turn when it is zero.
    rot = target - transform().position();
    world().sound().PlayEffect(tc::sounds::kFireSpear);
}

void Projectile::FixedUpdate() {
    if (!isMove)
        return;
    if (glm::length(rot) > 0.0f)
        transform().SetRotation(tc::LookRotation(rot, {0.0f, 1.0f, 0.0f}));
    transform().SetPosition(transform().position() + dir * speed * world().fixedDeltaTime());
}

void Projectile::OnTriggerEnter(tc::Collider& other) {
    if (!isMove)
        return;
    tc::GameObject& hitObject = other.gameObject();
    if (!hitObject.CompareTag(kFishTag))
        return;
    // An object tagged "Fish" that carries no fish (a scenery piece tagged by mistake) is not
    // speared: there is nothing to stop or to count.
    FishController* fish = hitObject.GetComponent<FishController>();
    if (!fish || fish->isHit)
        return;

    // Clearing isMove first makes later trigger calls return early, so further fish come from
    // CheckForwardFish alone.
    isMove = false;
    isHit = true;
    // The return tween moves just the spear; the fish comes along because it is now its child.
    hitObject.transform().SetParent(&transform(), true);
    fish->Stop();
    if (fishManager)
        fishManager->AddHitFish(hitObject.transform());
    // Runs before the return, so the ray starts where the spear struck and not on its way home.
    CheckForwardFish();
    HapticManager::TriggerImpactHeavy();
    ReturnToWeapon(true);
    world().sound().PlayEffect(tc::sounds::kHitFish);
    if (fishManager)
        fishManager->RemoveFishInList(hitObject);
}

// Lets one shot take several fish in line, up to distanceForwardFish ahead of the spear. A fish
// already in fishs() or marked isHit is passed over, which guards against counting it twice.
void Projectile::CheckForwardFish() {
    const tc::Ray ray(transform().position(), transform().forward());
    std::vector<tc::RaycastHit> hits;
    world().physics().RaycastAll(ray, hits, distanceForwardFish);
    for (const tc::RaycastHit& hit : hits) {
        if (!hit.transform)
            continue;
        tc::Ref<tc::Transform> fishTransform = hit.transform;
        if (!fishTransform || !fishTransform->gameObject().CompareTag(kFishTag))
            continue;
        if (fishManager && Holds(fishManager->fishs(), *fishTransform))
            continue;
        FishController* fish = fishTransform->gameObject().GetComponent<FishController>();
        if (!fish || fish->isHit)
            continue;
        fish->Stop();
        HapticManager::TriggerImpactHeavy();
        if (fishManager)
            fishManager->AddHitFish(*fishTransform);
        // Tested again because AddHitFish runs the manager's code in between, and the lines below
        // dereference the fish.
        if (!fishTransform)
            continue;
        fishTransform->SetParent(&transform(), true);
        if (fishManager)
            fishManager->RemoveFishInList(fishTransform->gameObject());
    }
}

void Projectile::ReturnToWeapon(bool isFish) {
    if (harpoonController)
        harpoonController->SetLookProjectile(true);
    // Stops FixedUpdate from pushing the spear on while the tweens pull it back.
    isMove = false;
    // Must precede the tweens: startPos and startRot are local to this parent.
    transform().SetParent(parentProjectile.Get(), true);
    world().sound().PlayEffect(tc::sounds::kReturnSpear);

    const float seconds = isFish ? kReturnWithFishSeconds : kReturnEmptySeconds;
    tc::Tweens& tweens = world().tweens();
    tweens.LocalMove(transform(), startPos, seconds);
    tc::Tween turn = tweens.LocalRotate(transform(), startRot, seconds);
    // A miss needs no completion step: Fire cleared isHit, and there is no catch to haul.
    if (!isFish)
        return;
    // Hung on the turn, which lasts as long as the move, so it runs when the spear is home, 0.5 s
    // after the hit.
    turn.SetLink(*this).OnComplete([this] {
        // The haul runs on the fish manager rather than on the spear: the spear's object is
        // switched off while the diver swims to the next room, and a haul running on it would
        // stop there, leaving the rest of the shot's fish in fishsLast to be counted again.
        if (fishManager)
            fishManager->StartRoutine(fishManager->AnimationFishInCapacity());
        isHit = false;
        if (harpoonController)
            harpoonController->SetLookProjectile(false);
    });
}
