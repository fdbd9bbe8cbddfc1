#include "engine/tween/eases.h"

#include <cmath>
#include <cstdint>
#include <numbers>

#include "platform/tween_reflect.h"

namespace tc {
namespace {

constexpr float kPi = std::numbers::pi_v<float>;
// The classic overshoot of the Back curves (about 10 % past the end).
constexpr float kBack = 1.70158f;
constexpr float kBackInOut = kBack * 1.525f;

float InQuad(float t) {
    return t * t;
}
float OutQuad(float t) {
    return t * (2.0f - t);
}
float InOutQuad(float t) {
    return t < 0.5f ? 2.0f * t * t : 1.0f - 2.0f * (1.0f - t) * (1.0f - t);
}

float InCubic(float t) {
    return t * t * t;
}
float OutCubic(float t) {
    float u = 1.0f - t;
    return 1.0f - u * u * u;
}
float InOutCubic(float t) {
    if (t < 0.5f)
        return 4.0f * t * t * t;
    float u = 1.0f - t;
    return 1.0f - 4.0f * u * u * u;
}

float InSine(float t) {
    return 1.0f - std::cos(t * kPi * 0.5f);
}
float OutSine(float t) {
    return std::sin(t * kPi * 0.5f);
}
float InOutSine(float t) {
    return 0.5f * (1.0f - std::cos(kPi * t));
}

float InExpo(float t) {
    return std::exp2(10.0f * (t - 1.0f));
}
float OutExpo(float t) {
    return 1.0f - std::exp2(-10.0f * t);
}
float InOutExpo(float t) {
    return t < 0.5f ? 0.5f * std::exp2(20.0f * t - 10.0f)
                    : 1.0f - 0.5f * std::exp2(10.0f - 20.0f * t);
}

float InBack(float t) {
    return t * t * ((kBack + 1.0f) * t - kBack);
}
float OutBack(float t) {
    float u = t - 1.0f;
    return 1.0f + u * u * ((kBack + 1.0f) * u + kBack);
}
float InOutBack(float t) {
    float u = 2.0f * t;
    if (u < 1.0f)
        return 0.5f * u * u * ((kBackInOut + 1.0f) * u - kBackInOut);
    u -= 2.0f;
    return 0.5f * (u * u * ((kBackInOut + 1.0f) * u + kBackInOut) + 2.0f);
}

}  // namespace

float EaseValue(Ease ease, float t) {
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

// The names are the reflected enum's (platform/tween_reflect.h), made from TC_EASE_NAMES.
std::string_view EaseName(Ease ease) {
    for (const EnumValue& v : TcEnumValues(static_cast<Ease*>(nullptr)))
        if (v.value == static_cast<std::int64_t>(ease))
            return v.name;
    return "Linear";
}

std::optional<Ease> EaseFromName(std::string_view name) {
    for (const EnumValue& v : TcEnumValues(static_cast<Ease*>(nullptr)))
        if (v.name == name)
            return static_cast<Ease>(v.value);
    return std::nullopt;
}

}  // namespace tc
