#pragma once
// What each kind of tween does: what it reads when it starts and what it writes at each step.
//
// Adding a tween kind takes two things:
// 1. Its TweenKind, here and in tween_kinds.cpp: `begin` reads the start values into the slot
//    (from, fromRotation, the shake points, ...), `apply` writes the value at a progress in
//    [0, 1], which is eased unless `eased` is false (shakes run on linear time). A kind whose
//    begin or apply calls game code says so in `callsGameCode`.
// 2. Its factory: a function of Tweens (platform/tween.h) implemented by TweenEngine, which
//    makes the slot with TweenEngine::Create/CreateOn(kind, ...) and fills the kind's
//    parameters (to, axis, vibrato, the getter and setter, ...).
// Nothing else in the engine names the kinds.

#include "engine/tween/tween_math.h"
#include "engine/tween/tween_slot.h"

namespace tc {

struct TweenKind {
    const char* name;
    bool eased = true;
    void (*begin)(TweenSlot& s, TweenRandom& random) = nullptr;  // nullptr: reads nothing
    void (*apply)(TweenSlot& s, float progress) = nullptr;       // nullptr: writes nothing
    // Whether begin or apply call game code (a getter or setter), which may kill the tween or
    // destroy its target; the transform kinds only write the transform.
    bool callsGameCode = false;
};

namespace tween_kinds {
extern const TweenKind Move, LocalMove, MoveAxis, LocalMoveAxis, Jump, Rotate, LocalRotate, LookAt,
    Scale, ShakePosition, ShakeScale, ShakeRotation, Float, Int, Fade, Delay;
}  // namespace tween_kinds

}  // namespace tc
