#pragma once
// Easing curves: each maps the linear progress t of a tween in [0, 1] to an eased progress.
// Every curve gives exactly 0 at t <= 0 and exactly 1 at t >= 1 (Back overshoots in between).

#include <cmath>
#include <numbers>
#include <optional>
#include <string_view>

#include "platform/tween.h"

namespace tc {
namespace ease_curves {

constexpr float kPi = std::numbers::pi_v<float>;
// The classic overshoot of the Back curves (about 10 % past the end).
constexpr float kBack = 1.70158f;
constexpr float kBackInOut = kBack * 1.525f;

inline float InQuad(float t) {
    return t * t;
}
inline float OutQuad(float t) {
    return t * (2.0f - t);
}
inline float InOutQuad(float t) {
    return t < 0.5f ? 2.0f * t * t : 1.0f - 2.0f * (1.0f - t) * (1.0f - t);
}

inline float InCubic(float t) {
    return t * t * t;
}
inline float OutCubic(float t) {
    float u = 1.0f - t;
    return 1.0f - u * u * u;
}
inline float InOutCubic(float t) {
    if (t < 0.5f)
        return 4.0f * t * t * t;
    float u = 1.0f - t;
    return 1.0f - 4.0f * u * u * u;
}

inline float InSine(float t) {
    return 1.0f - std::cos(t * kPi * 0.5f);
}
inline float OutSine(float t) {
    return std::sin(t * kPi * 0.5f);
}
inline float InOutSine(float t) {
    return 0.5f * (1.0f - std::cos(kPi * t));
}

inline float InExpo(float t) {
    return std::exp2(10.0f * (t - 1.0f));
}
inline float OutExpo(float t) {
    return 1.0f - std::exp2(-10.0f * t);
}
inline float InOutExpo(float t) {
    return t < 0.5f ? 0.5f * std::exp2(20.0f * t - 10.0f)
                    : 1.0f - 0.5f * std::exp2(10.0f - 20.0f * t);
}

inline float InBack(float t) {
    return t * t * ((kBack + 1.0f) * t - kBack);
}
inline float OutBack(float t) {
    float u = t - 1.0f;
    return 1.0f + u * u * ((kBack + 1.0f) * u + kBack);
}
inline float InOutBack(float t) {
    float u = 2.0f * t;
    if (u < 1.0f)
        return 0.5f * u * u * ((kBackInOut + 1.0f) * u - kBackInOut);
    u -= 2.0f;
    return 0.5f * (u * u * ((kBackInOut + 1.0f) * u + kBackInOut) + 2.0f);
}

}  // namespace ease_curves

// Inline, always: the tween step calls it for every eased tween of every frame.
[[gnu::always_inline]] inline float EaseValue(Ease ease, float t) {
    using namespace ease_curves;
    // The ends are pinned rather than computed: exp2, cos and the Back polynomials are a few
    // ulps off there, and a tween must land exactly on its end value. NaN counts as the start.
    if (!(t > 0.0f))
        return 0.0f;
    if (t >= 1.0f)
        return 1.0f;
    switch (ease) {
        case Ease::Linear:
            return t;
        case Ease::InQuad:
            return InQuad(t);
        case Ease::OutQuad:
            return OutQuad(t);
        case Ease::InOutQuad:
            return InOutQuad(t);
        case Ease::InCubic:
            return InCubic(t);
        case Ease::OutCubic:
            return OutCubic(t);
        case Ease::InOutCubic:
            return InOutCubic(t);
        case Ease::InSine:
            return InSine(t);
        case Ease::OutSine:
            return OutSine(t);
        case Ease::InOutSine:
            return InOutSine(t);
        case Ease::InExpo:
            return InExpo(t);
        case Ease::OutExpo:
            return OutExpo(t);
        case Ease::InOutExpo:
            return InOutExpo(t);
        case Ease::InBack:
            return InBack(t);
        case Ease::OutBack:
            return OutBack(t);
        case Ease::InOutBack:
            return InOutBack(t);
    }
    return t;
}

// The curve's name as level data writes it ("Linear", "OutQuad", "InOutBack", ...).
std::string_view EaseName(Ease ease);
std::optional<Ease> EaseFromName(std::string_view name);

}  // namespace tc
