#pragma once
// Value animations ("tweens") stepped by the frame loop once per frame, after the routines.
//
//   world().tweens().MoveY(rig, -20.0f, 2.0f).OnComplete([this] { ReachWorkingDepth(); });
//   world().tweens().Jump(t, to, 2.0f, 1, 1.0f).SetEase(Ease::InExpo);
//
// Rules the game relies on:
// - A tween reads its start value when it starts, that is at its first step after its delay;
//   delay time left over in that step carries into the first step of the value.
// - Each step writes the value, then calls on-update. The step that reaches the end writes the
//   exact end value, calls on-update, then on-complete, once. A finished tween is killed unless
//   SetAutoKill(false) keeps it for replay (PlayForward / PlayBackwards); a kept tween played
//   back to its start calls no on-complete, and completes again when played forwards to its end.
// - A tween dies with its target (the Transform's object, or the life target): it stops without
//   calling on-complete, and no callback of it runs after the target is destroyed.
// - A tween made in Update or a routine takes its first step in the same frame; one made during
//   the step (from a callback) or in LateUpdate, in the next. A callback may start or kill
//   tweens, its own included.
// - The default ease is OutQuad. Shakes ignore the ease and end exactly at their start value.
//
// A Tween is a small handle to a pooled slot; once its tween is killed or finished the handle
// goes stale and every call on it does nothing (IsActive() tells). Handles must not outlive the
// world whose tweens() made them.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include <glm/glm.hpp>

namespace tc {

class Object;
class Transform;
class Tweens;

// Every ease, once: the enum below, the names content files use ("ease": "OutQuad") and the
// name look-ups of engine/tween/eases.h are all made from this list. Adding an ease: add its
// name here and its curve to EaseValue in engine/tween/eases.cpp.
#define TC_EASE_NAMES                                                                              \
    Linear, InQuad, OutQuad, InOutQuad, InCubic, OutCubic, InOutCubic, InSine, OutSine, InOutSine, \
        InExpo, OutExpo, InOutExpo, InBack, OutBack, InOutBack

enum class Ease : std::uint8_t { TC_EASE_NAMES };

enum class Axis : std::uint8_t { X = 0, Y = 1, Z = 2 };

class Tween {
  public:
    Tween() = default;
    Tween(Tweens* owner, std::uint32_t index, std::uint32_t generation)
        : owner_(owner), index_(index), generation_(generation) {}

    // Setters return the handle so calls chain; they do nothing on a stale handle.
    inline Tween& SetEase(Ease ease);
    // Seconds before the tween starts; only counts before the first start.
    inline Tween& SetDelay(float seconds);
    inline Tween& OnComplete(std::function<void()> fn);
    inline Tween& OnUpdate(std::function<void()> fn);
    inline Tween& SetId(std::string id);
    // false keeps the tween after it finishes, so it can be played again (by handle or id).
    inline Tween& SetAutoKill(bool autoKill);
    // The tween also dies with `other` (e.g. the component whose callbacks it calls).
    inline Tween& SetLink(const Object& other);
    // Stops stepping (Pause) or resumes in the current direction (Play). A tween made paused
    // does not start, and so reads no start value, until it is played.
    inline Tween& Pause();
    inline Tween& Play();
    // Plays towards the end, or back towards the start values read when it first started.
    // Backwards from a tween that never started does nothing.
    inline Tween& PlayForward();
    inline Tween& PlayBackwards();

    // Ends the tween now; with complete = true it first jumps to the end value and calls
    // on-update and on-complete (as a normal end would).
    inline void Kill(bool complete = false);
    // Not yet killed (a kept, finished tween is still active).
    inline bool IsActive() const;
    // Active, not paused, not finished.
    inline bool IsPlaying() const;

    Tweens* owner() const { return owner_; }
    std::uint32_t index() const { return index_; }
    std::uint32_t generation() const { return generation_; }

  private:
    Tweens* owner_ = nullptr;
    std::uint32_t index_ = 0;
    std::uint32_t generation_ = 0;
};

class Tweens {
  public:
    virtual ~Tweens() = default;

    // --- position (world unless Local; durations in seconds of game time)
    virtual Tween Move(Transform& t, const glm::vec3& to, float duration) = 0;
    virtual Tween LocalMove(Transform& t, const glm::vec3& to, float duration) = 0;
    // One world (or local) coordinate; the other two are left as they are at every step, so
    // someone else may move them meanwhile.
    virtual Tween MoveAxis(Transform& t, Axis axis, float to, float duration) = 0;
    virtual Tween LocalMoveAxis(Transform& t, Axis axis, float to, float duration) = 0;
    Tween MoveX(Transform& t, float to, float duration) {
        return MoveAxis(t, Axis::X, to, duration);
    }
    Tween MoveY(Transform& t, float to, float duration) {
        return MoveAxis(t, Axis::Y, to, duration);
    }
    Tween MoveZ(Transform& t, float to, float duration) {
        return MoveAxis(t, Axis::Z, to, duration);
    }
    Tween LocalMoveX(Transform& t, float to, float duration) {
        return LocalMoveAxis(t, Axis::X, to, duration);
    }
    Tween LocalMoveY(Transform& t, float to, float duration) {
        return LocalMoveAxis(t, Axis::Y, to, duration);
    }
    Tween LocalMoveZ(Transform& t, float to, float duration) {
        return LocalMoveAxis(t, Axis::Z, to, duration);
    }
    // To a world point: x and z go straight to the end, y rises by `jumpPower` and falls back
    // `numJumps` times on its way; the tween's ease shapes the whole. Lands exactly at `to`.
    virtual Tween Jump(Transform& t, const glm::vec3& to, float jumpPower, int numJumps,
                       float duration) = 0;

    // --- rotation: to Euler angles in degrees, each axis the shortest way (350 -> 10 is +20);
    // exactly half a turn goes the way it is asked (0 -> 180 the positive way, 0 -> -180 back)
    virtual Tween Rotate(Transform& t, const glm::vec3& eulerDegrees, float duration) = 0;
    virtual Tween LocalRotate(Transform& t, const glm::vec3& eulerDegrees, float duration) = 0;
    // Turns the forward axis towards a world point; the direction is fixed when it starts.
    virtual Tween LookAt(Transform& t, const glm::vec3& worldPoint, float duration) = 0;

    // --- local scale
    virtual Tween Scale(Transform& t, const glm::vec3& to, float duration) = 0;
    Tween Scale(Transform& t, float uniform, float duration) {
        return Scale(t, glm::vec3(uniform), duration);
    }

    // --- shakes of the local position, scale or rotation (strength in degrees for rotation).
    // vibrato = shakes per second: max(2, int(vibrato * duration)) equal segments in all, the
    // last one ending exactly at the start value; randomness in degrees (0 shakes back and forth
    // along one line, 180 in any direction); fadeOut shrinks the shakes towards the end. The
    // ease is ignored.
    virtual Tween ShakePosition(Transform& t, float duration, const glm::vec3& strength,
                                int vibrato = 10, float randomness = 90.0f,
                                bool fadeOut = true) = 0;
    virtual Tween ShakeScale(Transform& t, float duration, const glm::vec3& strength,
                             int vibrato = 10, float randomness = 90.0f, bool fadeOut = true) = 0;
    virtual Tween ShakeRotation(Transform& t, float duration, const glm::vec3& strength,
                                int vibrato = 10, float randomness = 90.0f,
                                bool fadeOut = true) = 0;
    Tween ShakePosition(Transform& t, float duration, float strength, int vibrato = 10,
                        float randomness = 90.0f, bool fadeOut = true) {
        return ShakePosition(t, duration, glm::vec3(strength), vibrato, randomness, fadeOut);
    }
    Tween ShakeScale(Transform& t, float duration, float strength, int vibrato = 10,
                     float randomness = 90.0f, bool fadeOut = true) {
        return ShakeScale(t, duration, glm::vec3(strength), vibrato, randomness, fadeOut);
    }
    Tween ShakeRotation(Transform& t, float duration, float strength, int vibrato = 10,
                        float randomness = 90.0f, bool fadeOut = true) {
        return ShakeRotation(t, duration, glm::vec3(strength), vibrato, randomness, fadeOut);
    }

    // --- values through a getter and a setter; the tween lives as long as `lifeTarget`.
    virtual Tween To(const Object& lifeTarget, std::function<float()> get,
                     std::function<void(float)> set, float to, float duration) = 0;
    // Every step sets the value rounded to the nearest int, a half to the even neighbour.
    virtual Tween ToInt(const Object& lifeTarget, std::function<int()> get,
                        std::function<void(int)> set, int to, float duration) = 0;
    // An alpha in [0, 1]: like To, but the value never leaves [0, 1] (Back eases overshoot).
    virtual Tween Fade(const Object& lifeTarget, std::function<float()> getAlpha,
                       std::function<void(float)> setAlpha, float to, float duration) = 0;
    // Calls `fn` once, `seconds` from now (its on-complete).
    virtual Tween Delay(const Object& lifeTarget, float seconds, std::function<void()> fn) = 0;

    // --- by id: every live tween with that id (kept ones included)
    virtual void PlayForward(std::string_view id) = 0;
    virtual void PlayBackwards(std::string_view id) = 0;
    virtual void Kill(std::string_view id, bool complete = false) = 0;

  protected:
    // The handle's calls; the engine checks the handle's generation in each.
    friend class Tween;
    virtual void SetEaseOf(const Tween& h, Ease ease) = 0;
    virtual void SetDelayOf(const Tween& h, float seconds) = 0;
    virtual void SetOnCompleteOf(const Tween& h, std::function<void()> fn) = 0;
    virtual void SetOnUpdateOf(const Tween& h, std::function<void()> fn) = 0;
    virtual void SetIdOf(const Tween& h, std::string id) = 0;
    virtual void SetAutoKillOf(const Tween& h, bool autoKill) = 0;
    virtual void SetLinkOf(const Tween& h, const Object& other) = 0;
    virtual void SetPlayingOf(const Tween& h, bool playing) = 0;
    virtual void SetDirectionOf(const Tween& h, bool backwards) = 0;
    virtual void KillOf(const Tween& h, bool complete) = 0;
    virtual bool IsActiveOf(const Tween& h) const = 0;
    virtual bool IsPlayingOf(const Tween& h) const = 0;
};

inline Tween& Tween::SetEase(Ease ease) {
    if (owner_)
        owner_->SetEaseOf(*this, ease);
    return *this;
}
inline Tween& Tween::SetDelay(float seconds) {
    if (owner_)
        owner_->SetDelayOf(*this, seconds);
    return *this;
}
inline Tween& Tween::OnComplete(std::function<void()> fn) {
    if (owner_)
        owner_->SetOnCompleteOf(*this, std::move(fn));
    return *this;
}
inline Tween& Tween::OnUpdate(std::function<void()> fn) {
    if (owner_)
        owner_->SetOnUpdateOf(*this, std::move(fn));
    return *this;
}
inline Tween& Tween::SetId(std::string id) {
    if (owner_)
        owner_->SetIdOf(*this, std::move(id));
    return *this;
}
inline Tween& Tween::SetAutoKill(bool autoKill) {
    if (owner_)
        owner_->SetAutoKillOf(*this, autoKill);
    return *this;
}
inline Tween& Tween::SetLink(const Object& other) {
    if (owner_)
        owner_->SetLinkOf(*this, other);
    return *this;
}
inline Tween& Tween::Pause() {
    if (owner_)
        owner_->SetPlayingOf(*this, false);
    return *this;
}
inline Tween& Tween::Play() {
    if (owner_)
        owner_->SetPlayingOf(*this, true);
    return *this;
}
inline Tween& Tween::PlayForward() {
    if (owner_)
        owner_->SetDirectionOf(*this, false);
    return *this;
}
inline Tween& Tween::PlayBackwards() {
    if (owner_)
        owner_->SetDirectionOf(*this, true);
    return *this;
}
inline void Tween::Kill(bool complete) {
    if (owner_)
        owner_->KillOf(*this, complete);
}
inline bool Tween::IsActive() const {
    return owner_ && owner_->IsActiveOf(*this);
}
inline bool Tween::IsPlaying() const {
    return owner_ && owner_->IsPlayingOf(*this);
}

}  // namespace tc
