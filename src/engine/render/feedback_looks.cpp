// Implements platform/feedback_looks.h: the feedback looks, kept and checked, never drawn here.
#include "platform/feedback_looks.h"

#include <cmath>

namespace tc {

TC_REGISTER_COMPONENT(LookMotion);
TC_REGISTER_COMPONENT(FeedbackLooks);
TC_REGISTER_COMPONENT(LookReaction);
TC_REGISTER_COMPONENT(LookWorth);

namespace {

// Both ends are allowed; NaN and the infinities fail.
bool InRange(float v, float lo, float hi) {
    return std::isfinite(v) && v >= lo && v <= hi;
}

}  // namespace

// Stops at the first problem, so a bad bob hides a bad speed until bob is put right. An empty
// string means the values passed.
std::string LookMotion::ValidateContent() const {
    if (!InRange(bob, 0.0f, 10.0f))
        return "bob must be from 0 to 10 units";
    if (!InRange(roll, 0.0f, 45.0f) || !InRange(pitch, 0.0f, 45.0f))
        return "roll and pitch must be from 0 to 45 degrees";
    if (!InRange(pulse, 0.0f, 1.0f))
        return "pulse must be from 0 to 1";
    if (!InRange(speed, 0.0f, 10.0f))
        return "speed must be from 0 to 10 cycles per second";
    if (!InRange(phase, 0.0f, 1.0f))
        return "phase must be from 0 to 1";
    return {};
}

std::string LookReaction::ValidateContent() const {
    if (!InRange(pop, 0.0f, 2.0f))
        return "pop must be from 0 to 2";
    if (!InRange(shake, 0.0f, 200.0f))
        return "shake must be from 0 to 200 reference pixels";
    // The lower end is 0.01, so a reaction of no length is refused, while pop and shake may be 0
    // to leave that part out.
    if (!InRange(seconds, 0.01f, 5.0f))
        return "seconds must be from 0.01 to 5";
    return {};
}

std::string FeedbackLooks::ValidateContent() const {
    // The three times may be 0, but their upper ends differ: 6 is refused for burstSeconds and
    // accepted for summarySeconds.
    if (!InRange(burstSeconds, 0.0f, 5.0f) || !InRange(textSeconds, 0.0f, 5.0f) ||
        !InRange(summarySeconds, 0.0f, 10.0f))
        return "burstSeconds and textSeconds must be from 0 to 5, summarySeconds from 0 to 10";
    // Starts at 1, so a size of 0 cannot be used to hide the text.
    if (!InRange(textSize, 1.0f, 400.0f))
        return "textSize must be from 1 to 400 reference pixels";
    return {};
}

}  // namespace tc
