#pragma once
// A small animation state machine: clips are curves over local transform values, triggers
// switch between them.
//
// Each Update, in this order:
//   1. The first transition (in list order) whose trigger is set and whose `from` matches the
//      current state (empty or "*" matches any state) is taken: its trigger is consumed and its
//      clip starts from 0. At most one transition per step.
//   2. The clip's clock advances by the frame time. A looping clip wraps; a clip with `next`
//      goes on into that clip with the time left over; any other clip stops on its last frame
//      (IsPlaying() turns false, the state stays).
//   3. Every channel of the current clip is sampled at the clock and written to its transform.
// A trigger that no transition takes stays set until one does, or until ResetTrigger.
// Before the first step the state is the entry clip (entryState, else the first clip) at 0.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/curve.h"
#include "platform/reflect.h"
#include "platform/scene.h"

namespace tc {

// What a channel writes, on the local transform of its target.
enum class AnimatedProperty {
    PositionX,
    PositionY,
    PositionZ,
    EulerX,  // local Euler angles, degrees
    EulerY,
    EulerZ,
    ScaleX,
    ScaleY,
    ScaleZ,
};
TC_ENUM(AnimatedProperty, PositionX, PositionY, PositionZ, EulerX, EulerY, EulerZ, ScaleX, ScaleY,
        ScaleZ);

struct AnimationChannel {
    // Target, as child names from the animator's object joined by '/'; empty is the object itself.
    std::string path;
    AnimatedProperty property = AnimatedProperty::PositionX;
    AnimationCurve curve;  // clip seconds -> value

    static void Reflect(Reflector& r) {
        r.Field("path", &AnimationChannel::path);
        r.Field("property", &AnimationChannel::property);
        r.Field("curve", &AnimationChannel::curve);
    }
};

struct AnimationClip {
    std::string name;
    float duration = 1.0f;  // seconds
    bool loop = false;
    std::string next;  // the clip that follows when this one ends (empty: hold the last frame)
    std::vector<AnimationChannel> channels;

    static void Reflect(Reflector& r) {
        r.Field("name", &AnimationClip::name);
        r.Field("duration", &AnimationClip::duration);
        r.Field("loop", &AnimationClip::loop);
        r.Field("next", &AnimationClip::next);
        r.Field("channels", &AnimationClip::channels);
    }
};

struct AnimatorTransition {
    std::string trigger;
    std::string from;  // state name; empty or "*" for any state
    std::string to;    // clip name

    static void Reflect(Reflector& r) {
        r.Field("trigger", &AnimatorTransition::trigger);
        r.Field("from", &AnimatorTransition::from);
        r.Field("to", &AnimatorTransition::to);
    }
};

struct AnimatorController {
    std::string entryState;  // empty: the first clip
    std::vector<AnimationClip> clips;
    std::vector<AnimatorTransition> transitions;

    static void Reflect(Reflector& r) {
        r.Field("entryState", &AnimatorController::entryState);
        r.Field("clips", &AnimatorController::clips);
        r.Field("transitions", &AnimatorController::transitions);
    }

    const AnimationClip* FindClip(std::string_view name) const;
    // Problems a designer must fix (unknown clip names, duplicate names, negative durations),
    // one line each; empty when the controller is sound.
    std::vector<std::string> Validate() const;
};

// The state machine alone, stepped by hand; the Animator component wraps it.
class AnimatorPlayer {
  public:
    void SetTrigger(std::string_view name);
    void ResetTrigger(std::string_view name);
    bool IsTriggerSet(std::string_view name) const;

    // Steps 1 and 2 of the note at the top. Transitions or `next` names that name no clip are
    // skipped (Validate reports them).
    void Step(const AnimatorController& controller, float dt);
    // Calls `write` with every channel of the current clip and its value at the clock.
    void Sample(const AnimatorController& controller,
                const std::function<void(const AnimationChannel&, float)>& write) const;

    // Empty until the first step when the controller has no clips.
    const std::string& currentState() const { return state_; }
    float time() const { return time_; }
    // The clock as a share of the clip's duration (1 at the end of a stopped clip).
    float normalizedTime(const AnimatorController& controller) const;
    bool IsPlaying() const { return playing_; }

  private:
    void Enter(const AnimationClip& clip, float time);
    void EnterEntryState(const AnimatorController& controller);

    bool started_ = false;
    std::string state_;
    float time_ = 0.0f;
    bool playing_ = false;
    std::vector<std::string> triggers_;
};

class Animator : public Component {
  public:
    TC_COMPONENT(Animator)
    ~Animator() override;

    AnimatorController controller;

    static void Reflect(Reflector& r) { r.Field("controller", &Animator::controller); }

    void SetTrigger(std::string_view name) { player_.SetTrigger(name); }
    void ResetTrigger(std::string_view name) { player_.ResetTrigger(name); }
    bool IsPlaying() const { return player_.IsPlaying(); }
    const std::string& currentState() const { return player_.currentState(); }
    bool IsInState(std::string_view name) const { return player_.currentState() == name; }
    float normalizedTime() const { return player_.normalizedTime(controller); }

    void Awake() override;
    void Update() override;
    // One step by `dt` and a write of the sampled values (what Update does with the frame time).
    void Step(float dt);

  private:
    Transform* FindTarget(const std::string& path);

    AnimatorPlayer player_;
    std::vector<std::string> reportedPaths_;
};

}  // namespace tc
