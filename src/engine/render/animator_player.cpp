// Implements AnimatorPlayer and AnimatorController of platform/animator.h.

#include <algorithm>
#include <cmath>

#include "platform/animator.h"

namespace tc {
namespace {

bool MatchesAny(const std::string& from) {
    return from.empty() || from == "*";
}

}  // namespace

// Returns the first clip of that name, so a later duplicate can't be reached. The pointer goes
// into `clips` and is valid only while that vector is unchanged.
const AnimationClip* AnimatorController::FindClip(std::string_view name) const {
    for (const AnimationClip& c : clips)
        if (c.name == name)
            return &c;
    return nullptr;
}

std::vector<std::string> AnimatorController::Validate() const {
    std::vector<std::string> problems;
    for (std::size_t i = 0; i < clips.size(); ++i) {
        const AnimationClip& c = clips[i];
        const std::string where = "clip " + std::to_string(i) + " \"" + c.name + "\"";
        if (c.name.empty())
            problems.push_back(where + ": has no name");
        // Comparing only with earlier clips puts the report on the later duplicate.
        for (std::size_t j = 0; j < i; ++j)
            if (clips[j].name == c.name)
                problems.push_back(where + ": name used twice");
        // The negated comparison also catches NaN, for which every ordered comparison is false.
        if (!(c.duration >= 0.0f) || !std::isfinite(c.duration))
            problems.push_back(where + ": duration must be a finite number >= 0");
        if (!c.next.empty() && !FindClip(c.next))
            problems.push_back(where + ": next clip \"" + c.next + "\" does not exist");
    }
    if (!entryState.empty() && !FindClip(entryState))
        problems.push_back("entry state \"" + entryState + "\" is not a clip");
    for (std::size_t i = 0; i < transitions.size(); ++i) {
        const AnimatorTransition& t = transitions[i];
        const std::string where = "transition " + std::to_string(i);
        if (t.trigger.empty())
            problems.push_back(where + ": has no trigger");
        if (!FindClip(t.to))
            problems.push_back(where + ": clip \"" + t.to + "\" does not exist");
        if (!MatchesAny(t.from) && !FindClip(t.from))
            problems.push_back(where + ": state \"" + t.from + "\" does not exist");
    }
    return problems;
}

void AnimatorPlayer::SetTrigger(std::string_view name) {
    // A trigger is either set or not: setting it twice before it is consumed fires one transition.
    if (!IsTriggerSet(name))
        triggers_.emplace_back(name);
}

void AnimatorPlayer::ResetTrigger(std::string_view name) {
    std::erase(triggers_, name);
}

bool AnimatorPlayer::IsTriggerSet(std::string_view name) const {
    return std::find(triggers_.begin(), triggers_.end(), name) != triggers_.end();
}

// Keeps the clip's name rather than a pointer, so the clip is looked up again in the controller on
// each use.
void AnimatorPlayer::Enter(const AnimationClip& clip, float time) {
    state_ = clip.name;
    time_ = time;
    playing_ = true;
}

// An empty entry state means the first clip. A named one that doesn't exist enters nothing; there
// is no fallback to the first clip.
void AnimatorPlayer::EnterEntryState(const AnimatorController& controller) {
    const AnimationClip* entry = controller.entryState.empty()
                                     ? (controller.clips.empty() ? nullptr : &controller.clips[0])
                                     : controller.FindClip(controller.entryState);
    if (entry)
        Enter(*entry, 0.0f);
}

// Takes at most one transition, then advances time. A clip entered by a transition already
// receives this step's full dt.
void AnimatorPlayer::Step(const AnimatorController& controller, float dt) {
    if (!started_) {
        started_ = true;
        EnterEntryState(controller);
    }

    // List order is priority. A trigger is consumed only when its transition is taken; otherwise
    // it stays set and can fire in a later step, once its `from` state is reached.
    for (const AnimatorTransition& t : controller.transitions) {
        if (!IsTriggerSet(t.trigger))
            continue;
        if (!MatchesAny(t.from) && t.from != state_)
            continue;
        const AnimationClip* to = controller.FindClip(t.to);
        if (!to)
            continue;
        ResetTrigger(t.trigger);
        Enter(*to, 0.0f);
        break;
    }

    const AnimationClip* clip = controller.FindClip(state_);
    // Checked after the transitions, so a trigger can still leave a clip that has finished.
    if (!clip || !playing_)
        return;
    // A negative dt counts as zero, so time never runs backwards.
    time_ += std::max(dt, 0.0f);

    // A chain of `next` clips can be passed in one long step; the bound stops a cycle of
    // zero-length clips from spinning.
    for (std::size_t hops = 0; hops <= controller.clips.size(); ++hops) {
        const float duration = std::max(clip->duration, 0.0f);
        if (time_ < duration)
            return;
        if (clip->loop) {
            // Wraps by the remainder, so 2.5 s in a 1 s loop gives 0.5. A zero duration must skip
            // fmod, which would return NaN.
            time_ = duration > 0.0f ? std::fmod(time_, duration) : 0.0f;
            return;
        }
        const AnimationClip* next = clip->next.empty() ? nullptr : controller.FindClip(clip->next);
        if (!next) {
            // Without a next clip, or with one that doesn't exist, time rests exactly at the end
            // and Sample keeps giving the final pose.
            time_ = duration;
            playing_ = false;
            return;
        }
        // The time left over carries into the next clip: 1.3 s into a 1 s clip enters the next at
        // 0.3, and the loop then tests that against the new duration.
        Enter(*next, time_ - duration);
        clip = next;
    }
    // Only zero-length clips cycling into each other get here: rest in the one reached.
    time_ = 0.0f;
}

// Evaluates the current clip at the time Step left behind and changes no state. With no current
// clip, `write` is never called.
void AnimatorPlayer::Sample(
    const AnimatorController& controller,
    const std::function<void(const AnimationChannel&, float)>& write) const {
    const AnimationClip* clip = controller.FindClip(state_);
    if (!clip)
        return;
    for (const AnimationChannel& ch : clip->channels)
        write(ch, ch.curve.Evaluate(time_));
}

// Gives 0 with no clip and 1 for a zero-length one, which avoids dividing by zero. A finished clip
// gives 1, while a loop wraps before reaching it.
float AnimatorPlayer::normalizedTime(const AnimatorController& controller) const {
    const AnimationClip* clip = controller.FindClip(state_);
    if (!clip)
        return 0.0f;
    if (clip->duration <= 0.0f)
        return 1.0f;
    return time_ / clip->duration;
}

}  // namespace tc
