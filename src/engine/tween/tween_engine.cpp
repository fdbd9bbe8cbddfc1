// TweenEngine of tween_engine.h. Sections, in file order: slots (the pooled storage), stepping,
// handle calls, by id, destruction of targets, kinds (what each kind writes per step).

#include "engine/tween/tween_engine.h"

#include <algorithm>
#include <cmath>

#include "engine/tween/eases.h"
#include "engine/world/engine_world.h"
#include "platform/assert.h"
#include "platform/scene.h"

namespace tc {
namespace {

// Durations and delays that are negative or NaN count as zero.
float NonNegative(float seconds) {
    // NaN fails every comparison, so testing `seconds > 0.0f` sends it to zero along with the
    // negatives; a test for `seconds < 0.0f` would let it through.
    return seconds > 0.0f ? seconds : 0.0f;
}

// Moves a callback out of its slot for the call, so that the callback may replace it or kill its
// tween while it runs; puts it back afterwards unless something took its place.
template <class Fn, class Still>
void CallDetached(Fn& slotFn, Still&& stillOurs) {
    if (!slotFn)
        return;
    Fn fn = std::move(slotFn);
    // A moved-from std::function is valid but in an unspecified state, so the slot is emptied
    // explicitly. Until the call returns, an empty slot also means that a nested pass over the
    // same tween finds nothing to call.
    slotFn = nullptr;
    fn();
    if (stillOurs() && !slotFn)
        slotFn = std::move(fn);
}

}  // namespace

TweenEngine::TweenEngine() = default;
TweenEngine::~TweenEngine() = default;

// --- slots

TweenEngine::Slot* TweenEngine::Find(const Tween& h) const {
    // The index is checked before At, which would otherwise read past blocks_. The generation
    // check then turns away a handle to an earlier tween of the same slot, even when the slot is
    // live again for a new one.
    if (h.owner() != this || h.index() >= capacity_)
        return nullptr;
    Slot& s = At(h.index());
    return s.state == State::Live && s.generation == h.generation() ? &s : nullptr;
}

// Takes the most recently freed slot if there is one, else the next one never used. The tween
// starts out playing, but no value is read or written yet: the first step does that, so the caller
// still has time to set ease, delay, id and callbacks through the handle.
Tween TweenEngine::Create(const TweenKind& kind, const Object& lifeTarget, Transform* transform,
                          float duration) {
    std::uint32_t index;
    if (!free_.empty()) {
        index = free_.back();
        free_.pop_back();
    } else {
        // capacity_ only grows, so a multiple of the block size means that the existing blocks are
        // full. At 256 a second block is added, and index 300 is then entry 44 of block 1.
        if (capacity_ % kBlockSize == 0)
            blocks_.push_back(std::make_unique<Slot[]>(kBlockSize));
        index = capacity_++;
    }
    Slot& s = At(index);
    // Reset field by field: the shake buffer and the id keep their capacity for reuse.
    s.state = State::Live;
    // Slot indices are reused in any order, so they say nothing about age; the serial does, and
    // MarkTweensOfDead sorts by it.
    s.serial = nextSerial_++;
    s.kind = &kind;
    s.ease = Ease::OutQuad;
    s.axis = Axis::X;
    s.autoKill = true;
    s.playing = true;
    s.backwards = false;
    s.started = false;
    s.completed = false;
    s.duration = NonNegative(duration);
    s.delayLeft = 0.0f;
    s.elapsed = 0.0f;
    s.transform = transform;
    s.life.Set(lifeTarget);
    s.link.Reset();
    // Pairs with the Unindex of the life target in ReleaseDead. Without this entry the destruction
    // of the target would not find the tween.
    Index(&lifeTarget, index);
    s.from = s.to = s.delta = glm::vec3(0.0f);
    s.fromRotation = s.toRotation = glm::quat(1, 0, 0, 0);
    s.jumpPower = 0.0f;
    s.numJumps = 1;
    s.vibrato = 0;
    s.randomness = 0.0f;
    s.fadeOut = true;
    s.fromInt = s.toInt = 0;
    s.shake.clear();
    s.id.clear();
    // Appending is what keeps active_ in creation order, even when the slot is an old one. The
    // index must not be listed already, or the tween would step twice per frame.
    active_.push_back(index);
    return Tween(this, index, s.generation);
}

// A null link object means that no link was set, and then the life target alone decides. With a
// link, the death of either one ends the tween.
inline bool TweenEngine::TargetsAlive(const Slot& s) const {
    // A Transform dies with its object, whose token is the life of the transform kinds.
    return s.life.Alive() && (!s.link.object || s.link.Alive());
}

// Makes the handles stale and queues the slot, but touches neither callbacks nor index, so it runs
// no game code and is harmless on a slot already dead. The caller sees to it that ReleaseDead
// follows.
void TweenEngine::MarkDead(std::uint32_t index) {
    Slot& s = At(index);
    if (s.state != State::Live)
        return;
    s.state = State::Dead;
    // The generation moves on at death, not at reuse, so code further up the stack that holds the
    // old number learns through IsCurrent that its tween is gone. A wrap goes to 1 and skips 0.
    if (++s.generation == 0)
        s.generation = 1;
    dead_.push_back(index);
}

void TweenEngine::ReleaseDead() {
    if (busy_ > 0)
        return;
    // Destroying callbacks can run the destructors of their captures, which may reach back into
    // the engine; keep recycling deferred meanwhile and loop until nothing new died.
    ++busy_;
    while (!dead_.empty()) {
        // Swapping gives the loop a list that stays still while destructors add new deaths to
        // dead_; both vectors keep their capacity for the next round.
        releasing_.swap(dead_);
        for (std::uint32_t index : releasing_) {
            Slot& s = At(index);
            // Must come before the two Resets below, since the object pointers are the keys to the
            // index entries. They serve only as keys here, as the objects may already be
            // destroyed.
            Unindex(s.life.object, index);
            Unindex(s.link.object, index);
            s.getFloat = nullptr;
            s.setFloat = nullptr;
            s.getInt = nullptr;
            s.setInt = nullptr;
            s.onUpdate = nullptr;
            s.onComplete = nullptr;
            s.transform = nullptr;
            s.life.Reset();
            s.link.Reset();
            s.state = State::Free;
            retired_.push_back(index);
        }
        releasing_.clear();
    }
    // A released slot stays in the list of active ones (skipped, as it is no longer live) until
    // they make up half of it; only then is the list swept and the slots reused. Killing the
    // tweens of n objects one by one is so linear in n, not quadratic.
    if (retired_.size() * 2 > active_.size()) {
        std::erase_if(active_, [this](std::uint32_t i) { return At(i).state != State::Live; });
        // Indices become reusable only after the sweep has taken them out of active_. Handing one
        // out earlier would list it twice and let the old entry step the new tween.
        free_.insert(free_.end(), retired_.begin(), retired_.end());
        retired_.clear();
    }
    --busy_;
}

void TweenEngine::Index(const Object* target, std::uint32_t index) {
    byTarget_[target].push_back(index);
}

void TweenEngine::Unindex(const Object* target, std::uint32_t index) {
    if (!target)
        return;
    const auto it = byTarget_.find(target);
    if (it == byTarget_.end())
        return;
    std::vector<std::uint32_t>& slots = it->second;
    // Filling the gap with the last entry avoids shifting the rest, but loses the creation order
    // within the list. A target that is both life and link of a tween has two entries, and each
    // call removes one.
    if (const auto at = std::find(slots.begin(), slots.end(), index); at != slots.end()) {
        *at = slots.back();
        slots.pop_back();
    }
    if (slots.empty())
        byTarget_.erase(it);
}

void TweenEngine::MarkTweensOfDead(const Object* target) {
    const auto it = byTarget_.find(target);
    if (it == byTarget_.end())
        return;
    // Killed in creation order, as a walk over the active list would; MarkDead leaves the
    // index as it is (the slots leave it when released).
    marking_.assign(it->second.begin(), it->second.end());
    std::sort(marking_.begin(), marking_.end(),
              [this](std::uint32_t a, std::uint32_t b) { return At(a).serial < At(b).serial; });
    for (std::uint32_t i : marking_) {
        const Slot& s = At(i);
        // Checks the slot itself as well as the index entry; a tween found twice, as life and as
        // link, is already dead the second time.
        if (s.state == State::Live && (s.life.object == target || s.link.object == target))
            MarkDead(i);
    }
}

// Tells whether there is time left in the current direction. Backwards, that takes a tween that
// has begun and is past 0; forwards, a tween that has not begun can go even with a duration of
// zero.
bool TweenEngine::CanAdvance(const Slot& s) const {
    if (s.backwards)
        return s.started && s.elapsed > 0.0f;
    return !(s.started && s.elapsed >= s.duration);
}

// Counts instead of returning the size of active_, which may still list dead and released slots.
int TweenEngine::ActiveCount() const {
    int n = 0;
    for (std::uint32_t i : active_)
        if (At(i).state == State::Live)
            ++n;
    return n;
}

// No on-complete runs. Called from inside a callback it only marks, and the slots are released
// once the outermost tween code has finished.
void TweenEngine::KillAll() {
    for (std::uint32_t i : active_)
        MarkDead(i);
    ReleaseDead();
}

// --- stepping

void TweenEngine::Step(float dt) {
    TC_ASSERT(!stepping_,
              "tweens stepped from inside a tween callback: the frame loop steps them once a "
              "frame");
    dt = NonNegative(dt);
    stepping_ = true;
    // While busy_ is above zero ReleaseDead returns at once, so a kill from a callback can neither
    // sweep active_ under this loop nor recycle the slot being stepped.
    ++busy_;
    // Tweens created by callbacks land behind `count` and wait for the next frame.
    const size_t count = active_.size();
    for (size_t i = 0; i < count; ++i) {
        // Read by position each time, because a callback that creates a tween may make active_
        // reallocate, which would invalidate iterators.
        std::uint32_t index = active_[i];
        if (At(index).state == State::Live)
            StepOne(index, dt);
    }
    --busy_;
    stepping_ = false;
    ReleaseDead();
}

// Clears away a tween with a dead target, uses up the delay, lets the kind read its start values,
// then advances the time and writes the value. The generation is noted first, so that after game
// code has run it can tell whether the slot still holds the same tween.
inline void TweenEngine::StepOne(std::uint32_t index, float dt) {
    Slot& s = At(index);
    const std::uint32_t generation = s.generation;
    // Comes before the playing check so that paused tweens of dead targets are cleared away too.
    if (!TargetsAlive(s)) {
        MarkDead(index);
        return;
    }
    if (!s.playing)
        return;
    float t = dt;
    if (!s.started) {
        if (s.backwards) {
            s.playing = false;
            return;
        }
        // The part of the step beyond the delay counts towards the tween. With a delay of 0.25 and
        // steps of 0.1, the first two leave 0.15 and 0.05, and the third begins the tween with
        // 0.05 already elapsed.
        if (s.delayLeft > t) {
            s.delayLeft -= t;
            return;
        }
        t -= s.delayLeft;
        s.delayLeft = 0.0f;
        // Set before Begin, so a getter that kills its own tween with completion does not make
        // KillOf begin it a second time.
        s.started = true;
        Begin(s);
        // A getter is game code: it may have killed the tween or destroyed the target.
        if (!IsCurrent(index, generation))
            return;
        if (!TargetsAlive(s)) {
            MarkDead(index);
            return;
        }
    }
    if (s.backwards) {
        s.elapsed = std::max(0.0f, s.elapsed - t);
        // Once it runs back, the tween may reach its end again, and on-complete is then due again.
        s.completed = false;
    } else {
        s.elapsed = std::min(s.duration, s.elapsed + t);
    }
    // A duration of zero cannot be divided by: such a tween jumps straight to its end forwards, or
    // to its start backwards.
    float linear = s.duration > 0.0f ? s.elapsed / s.duration : (s.backwards ? 0.0f : 1.0f);
    Apply(s, linear);
    // The common step: no game code ran, so nothing can have killed the tween or its target,
    // and the tween is not at its end; AfterApply would find nothing to do.
    if (!s.kind->callsGameCode && !s.onUpdate &&
        (s.backwards ? s.elapsed > 0.0f : s.elapsed < s.duration))
        return;
    AfterApply(index, generation);
}

void TweenEngine::Begin(Slot& s) {
    if (s.kind->begin)
        s.kind->begin(s, random_);
}

inline void TweenEngine::Apply(Slot& s, float linear) {
    // Kinds that are not eased, such as the shakes, get the plain share of time that has passed.
    // Delay has no apply at all.
    if (s.kind->apply)
        s.kind->apply(s, s.kind->eased ? EaseValue(s.ease, linear) : linear);
}

bool TweenEngine::AfterApply(std::uint32_t index, std::uint32_t generation) {
    auto current = [this, index, generation] { return IsCurrent(index, generation); };
    // Setters are game code too: a destroyed target gets no callback.
    if (!current())
        return false;
    if (!TargetsAlive(At(index))) {
        MarkDead(index);
        return false;
    }
    // The on-update callback may kill the tween or destroy its target, so both checks are repeated
    // after it before the end is handled.
    CallDetached(At(index).onUpdate, current);
    if (!current())
        return false;
    Slot& s = At(index);
    if (!TargetsAlive(s)) {
        MarkDead(index);
        return false;
    }
    // Only the forward end completes. Running back to 0 just stops the tween, which stays live
    // even with autoKill set and can be played forward again.
    if (s.backwards && s.elapsed <= 0.0f) {
        s.playing = false;
    } else if (!s.backwards && s.elapsed >= s.duration) {
        s.playing = false;
        Complete(index, generation);
    }
    return current();
}

void TweenEngine::Complete(std::uint32_t index, std::uint32_t generation) {
    Slot& s = At(index);
    if (s.completed)
        return;
    // Set before the callback, so that a kill with completion from inside on-complete does not run
    // it again.
    s.completed = true;
    CallDetached(s.onComplete, [this, index, generation] { return IsCurrent(index, generation); });
    if (IsCurrent(index, generation) && At(index).autoKill)
        MarkDead(index);
}

// --- handle calls

void TweenEngine::SetEaseOf(const Tween& h, Ease ease) {
    if (Slot* s = Find(h))
        s->ease = ease;
}

void TweenEngine::SetDelayOf(const Tween& h, float seconds) {
    // Replaces what is left of the delay and does not add to it. Once the tween has begun, the
    // call has no effect.
    if (Slot* s = Find(h); s && !s->started)
        s->delayLeft = NonNegative(seconds);
}

void TweenEngine::SetOnCompleteOf(const Tween& h, std::function<void()> fn) {
    if (Slot* s = Find(h))
        s->onComplete = std::move(fn);
}

void TweenEngine::SetOnUpdateOf(const Tween& h, std::function<void()> fn) {
    if (Slot* s = Find(h))
        s->onUpdate = std::move(fn);
}

void TweenEngine::SetIdOf(const Tween& h, std::string id) {
    if (Slot* s = Find(h))
        s->id = std::move(id);
}

void TweenEngine::SetAutoKillOf(const Tween& h, bool autoKill) {
    if (Slot* s = Find(h))
        s->autoKill = autoKill;
}

void TweenEngine::SetLinkOf(const Tween& h, const Object& other) {
    if (Slot* s = Find(h)) {
        // A tween has one link at a time, so the entry under the old one goes first; left in
        // place, it would outlive the release, which removes only the entry of the current link.
        Unindex(s->link.object, h.index());
        s->link.Set(other);
        Index(&other, h.index());
    }
}

void TweenEngine::SetPlayingOf(const Tween& h, bool playing) {
    // Asking a tween to play that is already at its end in its direction leaves it stopped.
    if (Slot* s = Find(h))
        s->playing = playing && CanAdvance(*s);
}

// Elapsed time is kept, so a tween turned round 0.3 seconds in needs 0.3 seconds to get back. One
// that has not begun stops when sent backwards, and resumes with its remaining delay when sent
// forwards.
void TweenEngine::SetDirectionOf(const Tween& h, bool backwards) {
    if (Slot* s = Find(h)) {
        s->backwards = backwards;
        s->playing = CanAdvance(*s);
    }
}

// With `complete`, the tween is taken to its end value and on-update and on-complete run before it
// dies, even if it was paused or still delayed. A kept tween that has already completed, or one
// whose target is dead, is just killed.
void TweenEngine::KillOf(const Tween& h, bool complete) {
    Slot* s = Find(h);
    if (!s)
        return;
    const std::uint32_t index = h.index();
    const std::uint32_t generation = h.generation();
    if (complete && !s->completed && TargetsAlive(*s)) {
        // Keeps the slot from being recycled while getters, setters and callbacks run, so `s`
        // stays usable even if they kill this tween.
        ++busy_;
        if (!s->started) {
            s->started = true;
            s->delayLeft = 0.0f;
            // Needed even when jumping to the end, as some kinds work out what they write there:
            // LookAt finds its target rotation in begin, and the shakes their points.
            Begin(*s);
        }
        if (IsCurrent(index, generation) && TargetsAlive(*s)) {
            s->backwards = false;
            s->elapsed = s->duration;
            Apply(*s, 1.0f);
            AfterApply(index, generation);
        }
        --busy_;
    }
    // Still live here if completion was not asked for, or if autoKill is off.
    if (IsCurrent(index, generation))
        MarkDead(index);
    ReleaseDead();
}

// A tween whose target has died is over, even before the next step clears it away.
bool TweenEngine::IsActiveOf(const Tween& h) const {
    const Slot* s = Find(h);
    return s && TargetsAlive(*s);
}

// Also true while a tween waits out its delay, since it counts as playing from its creation.
bool TweenEngine::IsPlayingOf(const Tween& h) const {
    const Slot* s = Find(h);
    return s && s->playing && TargetsAlive(*s);
}

// --- by id

void TweenEngine::PlayForward(std::string_view id) {
    // Iterating directly is fine here, because SetDirectionOf calls no game code and leaves
    // active_ alone.
    for (std::uint32_t i : active_)
        if (Slot& s = At(i); s.state == State::Live && s.id == id)
            SetDirectionOf(Tween(this, i, s.generation), false);
}

void TweenEngine::PlayBackwards(std::string_view id) {
    for (std::uint32_t i : active_)
        if (Slot& s = At(i); s.state == State::Live && s.id == id)
            SetDirectionOf(Tween(this, i, s.generation), true);
}

void TweenEngine::Kill(std::string_view id, bool complete) {
    // Each KillOf ends in ReleaseDead; holding busy_ here puts off the sweep of active_ until the
    // loop is over.
    ++busy_;
    // Completions may create tweens (appended behind `count`) or kill others.
    const size_t count = active_.size();
    for (size_t k = 0; k < count; ++k) {
        std::uint32_t i = active_[k];
        if (Slot& s = At(i); s.state == State::Live && s.id == id)
            KillOf(Tween(this, i, s.generation), complete);
    }
    --busy_;
    ReleaseDead();
}

// --- destruction of targets

void TweenEngine::OnObjectDestroyed(GameObject& obj) {
    MarkTweensOfDead(&obj);
    MarkTweensOfDead(&obj.transform());
    ReleaseDead();
}

void TweenEngine::OnComponentDestroyed(Component& c) {
    MarkTweensOfDead(&c);
    ReleaseDead();
}

// --- kinds

Tween TweenEngine::CreateOn(const TweenKind& kind, Transform& t, const glm::vec3& to,
                            float duration) {
    Tween h = Create(kind, t.gameObject(), &t, duration);
    // Has to follow Create, which zeroes `to`.
    At(h.index()).to = to;
    return h;
}

Tween TweenEngine::Move(Transform& t, const glm::vec3& to, float duration) {
    return CreateOn(tween_kinds::Move, t, to, duration);
}

Tween TweenEngine::LocalMove(Transform& t, const glm::vec3& to, float duration) {
    return CreateOn(tween_kinds::LocalMove, t, to, duration);
}

Tween TweenEngine::MoveAxis(Transform& t, Axis axis, float to, float duration) {
    // The goal sits in `x` whichever axis is moved; `axis` alone picks the component that is
    // written.
    Tween h = CreateOn(tween_kinds::MoveAxis, t, glm::vec3(to, 0.0f, 0.0f), duration);
    At(h.index()).axis = axis;
    return h;
}

Tween TweenEngine::LocalMoveAxis(Transform& t, Axis axis, float to, float duration) {
    Tween h = CreateOn(tween_kinds::LocalMoveAxis, t, glm::vec3(to, 0.0f, 0.0f), duration);
    At(h.index()).axis = axis;
    return h;
}

Tween TweenEngine::Jump(Transform& t, const glm::vec3& to, float jumpPower, int numJumps,
                        float duration) {
    Tween h = CreateOn(tween_kinds::Jump, t, to, duration);
    Slot& s = At(h.index());
    s.jumpPower = jumpPower;
    // Zero or negative counts become a single jump.
    s.numJumps = std::max(numJumps, 1);
    return h;
}

Tween TweenEngine::Rotate(Transform& t, const glm::vec3& eulerDegrees, float duration) {
    return CreateOn(tween_kinds::Rotate, t, eulerDegrees, duration);
}

Tween TweenEngine::LocalRotate(Transform& t, const glm::vec3& eulerDegrees, float duration) {
    return CreateOn(tween_kinds::LocalRotate, t, eulerDegrees, duration);
}

Tween TweenEngine::LookAt(Transform& t, const glm::vec3& worldPoint, float duration) {
    return CreateOn(tween_kinds::LookAt, t, worldPoint, duration);
}

Tween TweenEngine::Scale(Transform& t, const glm::vec3& to, float duration) {
    return CreateOn(tween_kinds::Scale, t, to, duration);
}

// The shake kinds have no goal: `to` carries the strength, which begin hands to BuildShakePoints.
Tween TweenEngine::CreateShake(const TweenKind& kind, Transform& t, float duration,
                               const glm::vec3& strength, int vibrato, float randomness,
                               bool fadeOut) {
    Tween h = CreateOn(kind, t, strength, duration);
    Slot& s = At(h.index());
    s.vibrato = vibrato;
    s.randomness = randomness;
    s.fadeOut = fadeOut;
    return h;
}

Tween TweenEngine::ShakePosition(Transform& t, float duration, const glm::vec3& strength,
                                 int vibrato, float randomness, bool fadeOut) {
    return CreateShake(tween_kinds::ShakePosition, t, duration, strength, vibrato, randomness,
                       fadeOut);
}

Tween TweenEngine::ShakeScale(Transform& t, float duration, const glm::vec3& strength, int vibrato,
                              float randomness, bool fadeOut) {
    return CreateShake(tween_kinds::ShakeScale, t, duration, strength, vibrato, randomness,
                       fadeOut);
}

Tween TweenEngine::ShakeRotation(Transform& t, float duration, const glm::vec3& strength,
                                 int vibrato, float randomness, bool fadeOut) {
    return CreateShake(tween_kinds::ShakeRotation, t, duration, strength, vibrato, randomness,
                       fadeOut);
}

// The getter is not called here but when the tween begins, so a delayed tween starts from the
// value at that time.
Tween TweenEngine::To(const Object& lifeTarget, std::function<float()> get,
                      std::function<void(float)> set, float to, float duration) {
    TC_ASSERT(get && set, "a value tween needs both a getter and a setter");
    Tween h = Create(tween_kinds::Float, lifeTarget, nullptr, duration);
    Slot& s = At(h.index());
    s.getFloat = std::move(get);
    s.setFloat = std::move(set);
    s.to.x = to;
    return h;
}

Tween TweenEngine::ToInt(const Object& lifeTarget, std::function<int()> get,
                         std::function<void(int)> set, int to, float duration) {
    TC_ASSERT(get && set, "an int tween needs both a getter and a setter");
    Tween h = Create(tween_kinds::Int, lifeTarget, nullptr, duration);
    Slot& s = At(h.index());
    s.getInt = std::move(get);
    s.setInt = std::move(set);
    s.toInt = to;
    return h;
}

Tween TweenEngine::Fade(const Object& lifeTarget, std::function<float()> getAlpha,
                        std::function<void(float)> setAlpha, float to, float duration) {
    TC_ASSERT(getAlpha && setAlpha, "a fade needs both an alpha getter and an alpha setter");
    Tween h = Create(tween_kinds::Fade, lifeTarget, nullptr, duration);
    Slot& s = At(h.index());
    s.getFloat = std::move(getAlpha);
    s.setFloat = std::move(setAlpha);
    s.to.x = std::clamp(to, 0.0f, 1.0f);
    return h;
}

// The wait is the duration of a tween that writes nothing, and `fn` is its on-complete; setting
// another on-complete on the handle therefore replaces `fn`. With zero seconds it runs in the next
// step that reaches the tween, not at once.
Tween TweenEngine::Delay(const Object& lifeTarget, float seconds, std::function<void()> fn) {
    Tween h = Create(tween_kinds::Delay, lifeTarget, nullptr, seconds);
    At(h.index()).onComplete = std::move(fn);
    return h;
}

// The same engine is both the service that game code creates tweens through and the system that
// the world steps and tells about destroyed objects.
std::shared_ptr<TweenEngine> InstallTweenEngine(EngineWorld& world) {
    auto engine = std::make_shared<TweenEngine>();
    world.servicesToInstall().tweens = engine;
    world.AddSystem(engine);
    return engine;
}

}  // namespace tc
