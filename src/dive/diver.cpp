/*
 * Plays a dive from the press on the ship to the landing back on it, as a chain of timed steps.
 * Jump starts a leap and a camera flight; the flight's end, found in Update, leads to EnterWater
 * and the descent, whose end is passed on to the fish manager. Up, a coroutine, later raises the
 * diver and starts the camera's way back, which leads through LeaveWater to LandOnShip. isJump_
 * stays true throughout, so no press can start a second dive, and two camera flags choose which
 * way Update moves camPath_.
 */
#include "dive/diver.h"

#include <limits>

#include "core/data_loader_controller.h"
#include "core/event_manager.h"
#include "core/event_names.h"
#include "core/sound_names.h"
#include "dive/set_active.h"
#include "fish/fish_manager.h"
#include "platform/find_again.h"
#include "platform/input.h"
#include "platform/sound.h"
#include "platform/tween.h"
#include "telemetry/analytics_manager.h"
#include "ui/haptic_manager.h"
#include "ui/ui_manager.h"

TC_REGISTER_COMPONENT(Diver);

void Diver::Reflect(tc::Reflector& r) {
    r.Field("oneStPlayer", &Diver::oneStPlayer).Needed();
    r.Field("posJump", &Diver::posJump).Needed();
    r.Field("posShip", &Diver::posShip).Needed();
    r.Field("mainDiver", &Diver::mainDiver).Needed();
    r.Field("glide", &Diver::glide).Needed();
    r.Field("fog", &Diver::fog).Needed();
    r.Field("island", &Diver::island).Needed();
    r.Field("fxUnderWater", &Diver::fxUnderWater).Needed();
    r.Field("fxmainDiver", &Diver::fxmainDiver).Needed();
    r.Field("moodProfileUp", &Diver::moodProfileUp).Needed();
    r.Field("moodProfileDown", &Diver::moodProfileDown).Needed();
    r.Field("moodVolume", &Diver::moodVolume).Needed();
    r.Operation("AnimateCamera", &Diver::AnimateCamera);
    r.NeedsInScene<FishManager>();
    r.NeedsInScene<UIManager>();  // presses on the ship go through it
}

namespace {
constexpr const char* kDiveCountKey = "level_number";
// A count of dives: never negative, and it stops at the largest int rather than wrap.
const Data_LoaderController::RangeRegistration kDiveCountRange{
    kDiveCountKey, {0, std::numeric_limits<int>::max()}};
constexpr float kFlightInSeconds = 1.5f;  // the dive camera's whole path, ship to water
constexpr float kFlightBackSpeed = 3.0f;  // paths per second on the way back
constexpr float kTurnSeconds = 0.3f;
constexpr float kJumpHeight = 3.0f;
constexpr float kJumpInSeconds = 1.5f;
constexpr float kJumpOutSeconds = 1.0f;
constexpr float kWorkingDepth = -20.0f;
constexpr float kDescentSeconds = 2.0f;
constexpr float kSurfaceY = 0.0f;
constexpr float kRiseSeconds = 1.0f;
const glm::vec3 kHalfTurn{0.0f, 180.0f, 0.0f};
}  // namespace

void Diver::Start() {
    if (mainDiver)
        puppet_ = mainDiver->gameObject().GetComponent<tc::Animator>();
    fishManager_ = world().FindObjectOfType<FishManager>();
    world().sound().PlayMusic(tc::sounds::kUpWater);
    level_number_ = Data_LoaderController::GetInt(kDiveCountKey);
    SetActive(fxmainDiver, false);
}

void Diver::Update() {
    // Between dives, an inactive UI ends the frame here. A press that starts a dive falls through,
    // so the camera takes its first step in the same frame.
    if (!isJump_) {
        if (!UIManager::Instance || !UIManager::Instance->isActive)
            return;
        if (world().input().GetMouseButtonDown(0))
            Jump();
    }

    if (isAnimateCamera_) {
        // The path runs from 0 to 1: a 0.015 s frame adds 0.01, so about 100 such frames make the
        // 1.5 s flight.
        camPath_ += world().deltaTime() / kFlightInSeconds;
        if (glide)
            glide->pathPosition = camPath_;
        if (camPath_ >= 1.0f)
            EnterWater();
    }

    if (isAnimateCameraReturn_) {
        // Starts from where the flight stopped, at or just past 1, and needs about a third of a
        // second at 3 paths per second.
        camPath_ -= kFlightBackSpeed * world().deltaTime();
        if (glide)
            glide->pathPosition = camPath_;
        if (camPath_ <= 0.0f)
            LeaveWater();
    }
}

void Diver::Jump() {
    time_ = world().time();
    tc::Tweens& tweens = world().tweens();
    // Relative to the present angle: this half turn and the one in LandOnShip add up to a full
    // circle, so the diver faces the same way before each dive.
    if (mainDiver)
        tweens.LocalRotate(*mainDiver, mainDiver->localEulerAngles() + kHalfTurn, kTurnSeconds);
    // Kept for LandOnShip, because the dive moves this object to y -20 and then to 0.
    if (oneStPlayer)
        oneStPlayerPos_ = oneStPlayer->transform().position();

    isJump_ = true;
    if (puppet_)
        puppet_->SetTrigger("Jump");
    if (UIManager::Instance)
        UIManager::Instance->DisableStartScreen();
    if (FishManager* fish = tc::FindAgainIfMissing(world(), fishManager_))
        fish->AcivateFish();
    SetActive(fxmainDiver, true);

    if (mainDiver && posJump) {
        tweens.Jump(*mainDiver, posJump->position(), kJumpHeight, 1, kJumpInSeconds)
            .SetLink(*this)
            .OnComplete([this] { LandInWater(); });
    }
    AnimateCamera();

    // Counted and saved at the jump, so a dive that is broken off still counts. The test avoids
    // signed overflow, which is undefined in C++.
    if (level_number_ < std::numeric_limits<int>::max())
        ++level_number_;
    Data_LoaderController::SetInt(kDiveCountKey, level_number_);
    if (AnalyticsManager::Instance) {
        AnalyticsManager::Instance->SendLevelStart(level_number_, world().ActiveSceneName(),
                                                   level_number_, "easy", 1, false, "normal",
                                                   "classic");
    }
}

tc::Routine Diver::Up() {
    // Runs on the fish manager: it tests that this diver is still there after every wait.
    const tc::Ref<Diver> self = this;
    // level_number_ is unchanged since Jump, so start and finish carry the same number; time_ was
    // set there too, so the seconds include the flight down.
    if (AnalyticsManager::Instance) {
        const int seconds = static_cast<int>(world().time() - time_);  // truncated toward zero
        AnalyticsManager::Instance->SendLevelFinish(level_number_, world().ActiveSceneName(),
                                                    level_number_, "easy", 1, false, "normal",
                                                    "classic", "win", seconds, 100, 0);
    }
    isUnderWater_ = false;

    co_await tc::Wait(1.0f);
    if (!self)
        co_return;
    if (fishManager_)
        fishManager_->DiactivateCapacityText();
    // The rise takes as long as the wait after it, so the diver is at the surface when the camera
    // turns back; change kRiseSeconds and that wait together.
    if (oneStPlayer)
        world().tweens().MoveY(oneStPlayer->transform(), kSurfaceY, kRiseSeconds);

    co_await tc::Wait(1.0f);
    if (!self)
        co_return;
    SetActive(fxUnderWater, false);
    isAnimateCameraReturn_ = true;
    // LandInWater switched the glide off; it has to be on again for the way back.
    SetGlideActive(true);
    if (moodVolume)
        moodVolume->SetProfile(moodProfileUp);
}

void Diver::AnimateCamera() {
    SetGlideActive(true);
    isAnimateCamera_ = true;
}

void Diver::EnterWater() {
    // Cleared first, so Update calls this once per flight and camPath_ stops advancing.
    isAnimateCamera_ = false;
    if (UIManager::Instance)
        UIManager::Instance->ActivateDepthAnimation();
    world().sound().PlayMusic(tc::sounds::kUnderWater);
    world().sound().PlayEffect(tc::sounds::kStartJumpInWater);
    if (oneStPlayer) {
        world()
            .tweens()
            .MoveY(oneStPlayer->transform(), kWorkingDepth, kDescentSeconds)
            .SetLink(*this)
            .OnComplete([this] { ReachWorkingDepth(); });
    }
    if (moodVolume)
        moodVolume->SetProfile(moodProfileDown);
    SetActive(fog, true);
    SetActive(island, false);
}

void Diver::LeaveWater() {
    isAnimateCameraReturn_ = false;
    SetActive(fog, false);
    SetActive(island, true);
    SetActive(oneStPlayer, false);
    if (mainDiver)
        mainDiver->gameObject().SetActive(true);
    SetGlideActive(false);
    if (puppet_)
        puppet_->SetTrigger("up");
    world().sound().PlayMusic(tc::sounds::kUpWater);
    if (mainDiver && posShip) {
        world()
            .tweens()
            .Jump(*mainDiver, posShip->position(), kJumpHeight, 1, kJumpOutSeconds)
            .SetEase(tc::Ease::InExpo)
            .SetLink(*this)
            .OnComplete([this] { LandOnShip(); });
    }
}

// Runs when the leap's tween ends, not when the camera's path does. Both last 1.5 s but are timed
// separately, so do not count on whether this or EnterWater comes first.
void Diver::LandInWater() {
    SetActive(oneStPlayer, true);
    SetActive(fxmainDiver, false);
    if (mainDiver)
        mainDiver->gameObject().SetActive(false);
    HapticManager::TriggerImpactMedium();
    SetGlideActive(false);
    if (fishManager_)
        fishManager_->ActivateCapacityText();
}

// Follows EnterWater by the 2 s of the descent. isUnderWater_ is true from here until Up begins.
void Diver::ReachWorkingDepth() {
    SetActive(fxUnderWater, true);
    isUnderWater_ = true;
    if (fishManager_)
        fishManager_->DiverReachedWorkingDepth();
}

void Diver::LandOnShip() {
    if (mainDiver) {
        world().tweens().LocalRotate(*mainDiver, mainDiver->localEulerAngles() + kHalfTurn,
                                     kTurnSeconds);
    }
    if (UIManager::Instance)
        UIManager::Instance->ActivateStartScreen();
    if (oneStPlayer)
        oneStPlayer->transform().SetPosition(oneStPlayerPos_);
    // Lets Update accept the next press. oneStPlayer is back in its place by then, as Jump stores
    // whatever position it finds.
    isJump_ = false;
    if (fishManager_)
        fishManager_->ClearCapacity();
    HapticManager::TriggerImpactMedium();
    if (mainDiver)
        EventManager::SendEvent(tc::events::kFinisAnimFish, mainDiver->position());
}

void Diver::SetGlideActive(bool active) {
    if (glide)
        glide->gameObject().SetActive(active);
}
