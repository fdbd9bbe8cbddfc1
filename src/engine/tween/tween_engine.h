#pragma once
// The tween engine behind World::tweens(): pooled tween slots stepped once per frame.
//
// Storage: slots live in fixed-size blocks that never move, so a callback running from inside a
// slot is never relocated by a tween it creates. A killed slot gets a new generation at once
// (its handles go stale) but is only recycled once no tween code is on the stack, so a callback
// may kill its own tween. Steady state allocates nothing: slots, their shake point buffers and
// id strings keep their capacity when reused; callbacks are std::function (captures of up to
// two pointers are stored inline). The one exception is the index from a target to its tweens
// (so destroying an object kills its tweens without a walk over all of them): its entry for an
// object comes and goes with the object's first and last tween.
//
// Order: tweens step in creation order; tweens created during a step first step next frame.
//
// Kinds: what a kind reads and writes lives in engine/tween/tween_kinds.h, which also says how
// to add one.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/tween/tween_kinds.h"
#include "engine/tween/tween_math.h"
#include "engine/tween/tween_slot.h"
#include "engine/world/engine_system.h"
#include "platform/ref.h"
#include "platform/transform.h"
#include "platform/tween.h"

namespace tc {

class EngineWorld;

class TweenEngine final : public Tweens, public EngineSystem {
  public:
    TweenEngine();
    ~TweenEngine() override;
    TweenEngine(const TweenEngine&) = delete;
    TweenEngine& operator=(const TweenEngine&) = delete;

    // Advances every playing tween by dt seconds and runs their callbacks.
    void Step(float dt);
    // Shakes draw from this generator; the same seed gives the same shakes.
    void Seed(std::uint64_t seed) { random_.Seed(seed); }
    // Tweens not yet killed (kept, finished ones included).
    int ActiveCount() const;
    // Kills every tween without completion (world teardown).
    void KillAll();

    // --- EngineSystem
    void OnTweens(float dt) override { Step(dt); }
    void OnObjectDestroyed(GameObject& obj) override;
    void OnComponentDestroyed(Component& c) override;

    // --- Tweens
    Tween Move(Transform& t, const glm::vec3& to, float duration) override;
    Tween LocalMove(Transform& t, const glm::vec3& to, float duration) override;
    Tween MoveAxis(Transform& t, Axis axis, float to, float duration) override;
    Tween LocalMoveAxis(Transform& t, Axis axis, float to, float duration) override;
    Tween Jump(Transform& t, const glm::vec3& to, float jumpPower, int numJumps,
               float duration) override;
    Tween Rotate(Transform& t, const glm::vec3& eulerDegrees, float duration) override;
    Tween LocalRotate(Transform& t, const glm::vec3& eulerDegrees, float duration) override;
    Tween LookAt(Transform& t, const glm::vec3& worldPoint, float duration) override;
    Tween Scale(Transform& t, const glm::vec3& to, float duration) override;
    using Tweens::Scale;
    Tween ShakePosition(Transform& t, float duration, const glm::vec3& strength, int vibrato = 10,
                        float randomness = 90.0f, bool fadeOut = true) override;
    Tween ShakeScale(Transform& t, float duration, const glm::vec3& strength, int vibrato = 10,
                     float randomness = 90.0f, bool fadeOut = true) override;
    Tween ShakeRotation(Transform& t, float duration, const glm::vec3& strength, int vibrato = 10,
                        float randomness = 90.0f, bool fadeOut = true) override;
    using Tweens::ShakePosition;
    using Tweens::ShakeRotation;
    using Tweens::ShakeScale;
    Tween To(const Object& lifeTarget, std::function<float()> get, std::function<void(float)> set,
             float to, float duration) override;
    Tween ToInt(const Object& lifeTarget, std::function<int()> get, std::function<void(int)> set,
                int to, float duration) override;
    Tween Fade(const Object& lifeTarget, std::function<float()> getAlpha,
               std::function<void(float)> setAlpha, float to, float duration) override;
    Tween Delay(const Object& lifeTarget, float seconds, std::function<void()> fn) override;

    void PlayForward(std::string_view id) override;
    void PlayBackwards(std::string_view id) override;
    void Kill(std::string_view id, bool complete = false) override;

  protected:
    void SetEaseOf(const Tween& h, Ease ease) override;
    void SetDelayOf(const Tween& h, float seconds) override;
    void SetOnCompleteOf(const Tween& h, std::function<void()> fn) override;
    void SetOnUpdateOf(const Tween& h, std::function<void()> fn) override;
    void SetIdOf(const Tween& h, std::string id) override;
    void SetAutoKillOf(const Tween& h, bool autoKill) override;
    void SetLinkOf(const Tween& h, const Object& other) override;
    void SetPlayingOf(const Tween& h, bool playing) override;
    void SetDirectionOf(const Tween& h, bool backwards) override;
    void KillOf(const Tween& h, bool complete) override;
    bool IsActiveOf(const Tween& h) const override;
    bool IsPlayingOf(const Tween& h) const override;

  private:
    using Slot = TweenSlot;
    using State = TweenSlot::State;

    static constexpr std::uint32_t kBlockShift = 8;
    static constexpr std::uint32_t kBlockSize = 1u << kBlockShift;

    Slot& At(std::uint32_t index) const {
        return blocks_[index >> kBlockShift][index & (kBlockSize - 1)];
    }
    Slot* Find(const Tween& h) const;
    bool IsCurrent(std::uint32_t index, std::uint32_t generation) const {
        const Slot& s = At(index);
        return s.state == State::Live && s.generation == generation;
    }

    // The factories' one way to make a tween of a kind (engine/tween/tween_kinds.h).
    Tween Create(const TweenKind& kind, const Object& lifeTarget, Transform* transform,
                 float duration);
    // A tween of `t` (which also bounds its life) heading for `to`.
    Tween CreateOn(const TweenKind& kind, Transform& t, const glm::vec3& to, float duration);
    Tween CreateShake(const TweenKind& kind, Transform& t, float duration,
                      const glm::vec3& strength, int vibrato, float randomness, bool fadeOut);
    [[gnu::always_inline]] bool TargetsAlive(const Slot& s) const;
    [[gnu::always_inline]] void StepOne(std::uint32_t index, float dt);
    [[gnu::noinline]] void Begin(Slot& s);
    [[gnu::always_inline]] void Apply(Slot& s, float linear);
    // Runs on-update then, if the tween reached its end going forwards, on-complete and the
    // auto-kill. Returns false once the tween is gone.
    bool AfterApply(std::uint32_t index, std::uint32_t generation);
    void Complete(std::uint32_t index, std::uint32_t generation);
    void MarkDead(std::uint32_t index);
    void ReleaseDead();
    // The index from each life target and link to the slots that name it.
    void Index(const Object* target, std::uint32_t index);
    void Unindex(const Object* target, std::uint32_t index);
    void MarkTweensOfDead(const Object* target);
    bool CanAdvance(const Slot& s) const;

    std::vector<std::unique_ptr<Slot[]>> blocks_;
    std::uint32_t capacity_ = 0;
    std::vector<std::uint32_t> free_;
    std::vector<std::uint32_t> active_;  // live (and not yet released dead) slots, creation order
    std::vector<std::uint32_t> dead_;
    std::vector<std::uint32_t> releasing_;
    std::vector<std::uint32_t> retired_;  // released, still listed in active_
    std::vector<std::uint32_t> marking_;
    std::unordered_map<const Object*, std::vector<std::uint32_t>> byTarget_;
    std::uint64_t nextSerial_ = 0;
    int busy_ = 0;  // > 0 while tween code that calls out to the game is on the stack
    bool stepping_ = false;
    TweenRandom random_;
};

// Makes a tween engine, serves it as the world's tweens() and hooks it into the frame loop.
std::shared_ptr<TweenEngine> InstallTweenEngine(EngineWorld& world);

}  // namespace tc
