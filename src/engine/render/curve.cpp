// Implements AnimationCurve of platform/curve.h: keys and evaluation.

#include "platform/curve.h"

#include <algorithm>
#include <cmath>

namespace tc {

AnimationCurve AnimationCurve::Linear(float t0, float v0, float t1, float v1) {
    // Two keys at the same time get slope 0 instead of a division by zero. Otherwise, from (0, 1)
    // to (2, 5) the slope is 2, and using it at both ends reduces the cubic to a straight line.
    const float slope = t1 != t0 ? (v1 - v0) / (t1 - t0) : 0.0f;
    return AnimationCurve({{t0, v0, slope, slope}, {t1, v1, slope, slope}});
}

AnimationCurve AnimationCurve::EaseInOut(float t0, float v0, float t1, float v1) {
    return AnimationCurve({{t0, v0, 0.0f, 0.0f}, {t1, v1, 0.0f, 0.0f}});
}

void AnimationCurve::SetKeys(std::vector<Keyframe> keys) {
    // Evaluate searches by binary search, so keys must stay sorted; stability keeps keys that
    // share a time in the order given.
    std::stable_sort(keys.begin(), keys.end(),
                     [](const Keyframe& a, const Keyframe& b) { return a.time < b.time; });
    keys_ = std::move(keys);
}

void AnimationCurve::AddKey(const Keyframe& key) {
    // Lands after existing keys of equal time, the same order SetKeys gives.
    auto at = std::upper_bound(keys_.begin(), keys_.end(), key.time,
                               [](float t, const Keyframe& k) { return t < k.time; });
    keys_.insert(at, key);
}

float AnimationCurve::Evaluate(float time) const {
    if (keys_.empty())
        return 0.0f;
    if (!(time > keys_.front().time))
        return keys_.front().value;  // also catches NaN
    if (time >= keys_.back().time)
        return keys_.back().value;

    // First key strictly after `time`; the segment is [next - 1, next].
    auto next = std::upper_bound(keys_.begin(), keys_.end(), time,
                                 [](float t, const Keyframe& k) { return t < k.time; });
    // The early returns above ensure next is neither begin() nor end(), so both neighbours exist.
    const Keyframe& a = *(next - 1);
    const Keyframe& b = *next;
    const float span = b.time - a.time;  // > 0: equal times never bracket `time`
    // A non-finite tangent on either side makes the segment a step: it holds a's value until b's
    // time.
    if (!std::isfinite(a.outTangent) || !std::isfinite(b.inTangent))
        return a.value;

    const float s = (time - a.time) / span;
    const float s2 = s * s;
    const float s3 = s2 * s;
    const float h00 = 2.0f * s3 - 3.0f * s2 + 1.0f;
    const float h10 = s3 - 2.0f * s2 + s;
    const float h01 = -2.0f * s3 + 3.0f * s2;
    const float h11 = s3 - s2;
    // Tangents are slopes per unit of time, hence the factor span. EaseInOut(0, 0, 2, 10) at 0.5
    // has s = 0.25 and h01 = 0.15625, giving 1.5625.
    return h00 * a.value + h10 * span * a.outTangent + h01 * b.value + h11 * span * b.inTangent;
}

bool AnimationCurve::operator==(const AnimationCurve& other) const {
    // Comparison is exact, so a NaN in a key makes a curve unequal even to its own copy.
    return std::equal(keys_.begin(), keys_.end(), other.keys_.begin(), other.keys_.end(),
                      [](const Keyframe& a, const Keyframe& b) {
                          return a.time == b.time && a.value == b.value &&
                                 a.inTangent == b.inTangent && a.outTangent == b.outTangent;
                      });
}

}  // namespace tc
