/*
 * Defines what each sort of tween reads when it begins and writes at each step. A kind is a
 * constant record with no state of its own: its begin function stores start values in the slot,
 * and its apply function turns those and a progress value into a write to the transform or a
 * setter call. Begin runs once, after any delay, and must come before apply. Eased kinds receive
 * progress after the ease curve, the shakes receive plain time. The kinds that end in an extra
 * `true` call game code, which makes the engine check after every step whether the tween survived.
 */
#include "engine/tween/tween_kinds.h"

#include <algorithm>
#include <cmath>

#include "platform/transform.h"

namespace tc {
namespace {

// a..b at p, exactly b at p == 1 (a + (b - a) * 1 can miss b by an ulp).
float Mix(float a, float b, float p) {
    return p == 1.0f ? b : a + (b - a) * p;
}
glm::vec3 Mix(const glm::vec3& a, const glm::vec3& b, float p) {
    return p == 1.0f ? b : a + (b - a) * p;
}

void BeginFromPosition(TweenSlot& s, TweenRandom&) {
    s.from = s.transform->position();
}
void BeginFromLocalPosition(TweenSlot& s, TweenRandom&) {
    s.from = s.transform->localPosition;
}
// Uses `s.to` as strength, not as a goal. All shakes of an engine share one generator, so the
// points a shake gets depend on which shakes began before it.
void BeginShakePoints(TweenSlot& s, TweenRandom& random) {
    BuildShakePoints(s.shake, s.duration, s.to, s.vibrato, s.randomness, s.fadeOut, random);
}

}  // namespace

namespace tween_kinds {

const TweenKind Move{"Move", true, BeginFromPosition,
                     [](TweenSlot& s, float p) { s.transform->SetPosition(Mix(s.from, s.to, p)); }};

const TweenKind LocalMove{"LocalMove", true, BeginFromLocalPosition, [](TweenSlot& s, float p) {
                              s.transform->localPosition = Mix(s.from, s.to, p);
                          }};

// Reads the position afresh at every step and replaces one component, so tweens on different axes
// of the same transform can run side by side.
const TweenKind MoveAxis{"MoveAxis", true,
                         [](TweenSlot& s, TweenRandom&) {
                             s.from.x = s.transform->position()[static_cast<int>(s.axis)];
                         },
                         [](TweenSlot& s, float p) {
                             glm::vec3 pos = s.transform->position();
                             pos[static_cast<int>(s.axis)] = Mix(s.from.x, s.to.x, p);
                             s.transform->SetPosition(pos);
                         }};

// Works like MoveAxis but in local space, where the one component can be written directly without
// fetching the whole position.
const TweenKind LocalMoveAxis{"LocalMoveAxis", true,
                              [](TweenSlot& s, TweenRandom&) {
                                  s.from.x = s.transform->localPosition[static_cast<int>(s.axis)];
                              },
                              [](TweenSlot& s, float p) {
                                  s.transform->localPosition.SetAt(static_cast<int>(s.axis),
                                                                   Mix(s.from.x, s.to.x, p));
                              }};

const TweenKind Jump{
    "Jump", true, BeginFromPosition, [](TweenSlot& s, float p) {
        s.transform->SetPosition(JumpPoint(s.from, s.to, s.jumpPower, s.numJumps, p));
    }};

// The delta is worked out once, at the start, and the last step writes the goal itself, because
// start plus delta may name the same angle differently. With a delta of 20 from 350 towards 10,
// halfway is 360, and the end is written as 10, not 370.
const TweenKind Rotate{"Rotate", true,
                       [](TweenSlot& s, TweenRandom&) {
                           s.from = s.transform->eulerAngles();
                           s.delta = ShortestEulerDelta(s.from, s.to);
                       },
                       [](TweenSlot& s, float p) {
                           s.transform->SetEulerAngles(p == 1.0f ? s.to : s.from + s.delta * p);
                       }};

const TweenKind LocalRotate{
    "LocalRotate", true,
    [](TweenSlot& s, TweenRandom&) {
        s.from = s.transform->localEulerAngles();
        s.delta = ShortestEulerDelta(s.from, s.to);
    },
    [](TweenSlot& s, float p) {
        s.transform->SetLocalEulerAngles(p == 1.0f ? s.to : s.from + s.delta * p);
    }};

// The direction is taken once, from where the object stands when the tween begins; if it moves
// meanwhile, the target rotation is not updated.
const TweenKind LookAt{
    "LookAt", true,
    [](TweenSlot& s, TweenRandom&) {
        s.fromRotation = s.transform->rotation();
        glm::vec3 dir = s.to - s.transform->position();
        // Looking at its own position leaves the object as it is.
        s.toRotation =
            glm::dot(dir, dir) > 1e-12f ? LookRotation(glm::normalize(dir)) : s.fromRotation;
    },
    [](TweenSlot& s, float p) {
        // glm::slerp takes the shorter arc and may end at the negated quaternion, the same
        // rotation with other numbers; writing the target itself at the end avoids that.
        s.transform->SetRotation(p == 1.0f ? s.toRotation
                                           : glm::slerp(s.fromRotation, s.toRotation, p));
    }};

const TweenKind Scale{
    "Scale", true, [](TweenSlot& s, TweenRandom&) { s.from = s.transform->localScale; },
    [](TweenSlot& s, float p) { s.transform->localScale = Mix(s.from, s.to, p); }};

// Each step adds its offset to the stored start and not to the current position, so offsets never
// pile up. Anything else that writes the local position during the shake is overwritten.
const TweenKind ShakePosition{
    "ShakePosition", false,
    [](TweenSlot& s, TweenRandom& random) {
        s.from = s.transform->localPosition;
        BeginShakePoints(s, random);
    },
    [](TweenSlot& s, float t) { s.transform->localPosition = s.from + ShakeOffset(s.shake, t); }};

const TweenKind ShakeScale{
    "ShakeScale", false,
    [](TweenSlot& s, TweenRandom& random) {
        s.from = s.transform->localScale;
        BeginShakePoints(s, random);
    },
    [](TweenSlot& s, float t) { s.transform->localScale = s.from + ShakeOffset(s.shake, t); }};

const TweenKind ShakeRotation{
    "ShakeRotation", false,
    [](TweenSlot& s, TweenRandom& random) {
        s.fromRotation = s.transform->localRotation;
        BeginShakePoints(s, random);
    },
    [](TweenSlot& s, float t) {
        glm::vec3 offset = ShakeOffset(s.shake, t);
        // Multiplying on the right turns the object about its own axes as they stood at the start.
        // A zero offset writes the starting rotation back unchanged, free of rounding from the
        // product.
        s.transform->localRotation =
            offset == glm::vec3(0.0f) ? s.fromRotation : s.fromRotation * EulerToQuat(offset);
    }};

// Only the `x` of `from` and `to` is used, as for the single-axis moves.
const TweenKind Float{"Float", true, [](TweenSlot& s, TweenRandom&) { s.from.x = s.getFloat(); },
                      [](TweenSlot& s, float p) { s.setFloat(Mix(s.from.x, s.to.x, p)); }, true};

const TweenKind Fade{
    "Fade", true, [](TweenSlot& s, TweenRandom&) { s.from.x = s.getFloat(); },
    [](TweenSlot& s, float p) { s.setFloat(std::clamp(Mix(s.from.x, s.to.x, p), 0.0f, 1.0f)); },
    true};

const TweenKind Int{"Int", true, [](TweenSlot& s, TweenRandom&) { s.fromInt = s.getInt(); },
                    [](TweenSlot& s, float p) {
                        // Computed in double, since the difference of two ints may not fit an int:
                        // from 2000000000 to -2000000000 it is -4000000000. Float would also lose
                        // whole numbers above 16777216. From 0 to 10 at 0.26 the value is 2.6, and
                        // the setter gets 3.
                        s.setInt(p == 1.0f
                                     ? s.toInt
                                     : RoundHalfEven(s.fromInt + (static_cast<double>(s.toInt) -
                                                                  static_cast<double>(s.fromInt)) *
                                                                     static_cast<double>(p)));
                    },
                    true};

// Has nothing to read or write, so both functions are null, which Begin and Apply in the engine
// check for; the tween just lets time pass until its on-complete.
const TweenKind Delay{"Delay", true, nullptr, nullptr};

}  // namespace tween_kinds
}  // namespace tc
