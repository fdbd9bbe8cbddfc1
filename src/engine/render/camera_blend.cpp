// Implements the camera blends of platform/camera_blend.h: per-pair durations and the blender.

#include "platform/camera_blend.h"

#include <algorithm>

namespace tc {

// The clamp holds the result at 0 or 1 when t runs past either end. The slope is zero at both
// ends, so a blend starts and stops softly: t = 0.25 gives 0.0625 * 2.5 = 0.15625.
float EaseInOut(float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    return t * t * (3.0f - 2.0f * t);
}

CameraState Interpolate(const CameraState& from, const CameraState& to, float weight) {
    return {glm::mix(from.position, to.position, weight),
            glm::slerp(from.rotation, to.rotation, weight),
            glm::mix(from.fieldOfView, to.fieldOfView, weight)};
}

float BlendDurationFor(std::string_view from, std::string_view to, float defaultDuration,
                       std::span<const CameraBlendOverride> overrides) {
    auto find = [&](std::string_view f, std::string_view t) -> const CameraBlendOverride* {
        for (const CameraBlendOverride& o : overrides)
            if (o.from == f && o.to == t)
                return &o;
        return nullptr;
    };
    // An exact pair beats "*" to the new camera, which beats the old camera to "*". With both "*"
    // to B and A to "*" listed, a change from A to B takes the first. Within one rank the earliest
    // entry wins.
    if (auto* o = find(from, to))
        return o->duration;
    if (auto* o = find("*", to))
        return o->duration;
    if (auto* o = find(from, "*"))
        return o->duration;
    return defaultDuration;
}

float CameraBlender::blendWeight() const {
    // The division is reached only while blending_ is set, and Update sets that only for a
    // duration above 0.
    return blending_ ? EaseInOut(elapsed_ / duration_) : 1.0f;
}

std::optional<CameraState> CameraBlender::Update(float dt, std::span<const CameraShot> shots,
                                                 float defaultDuration,
                                                 std::span<const CameraBlendOverride> overrides) {
    const CameraShot* live = nullptr;
    // On equal priority the larger id wins, whatever the order of the shots.
    for (const CameraShot& s : shots)
        if (!live || s.priority > live->priority ||
            (s.priority == live->priority && s.id > live->id))
            live = &s;

    if (!live) {
        // Forgetting the live shot makes the next one cut in with duration 0 instead of blending
        // from an old picture.
        hasLive_ = false;
        blending_ = false;
        return std::nullopt;
    }

    if (!hasLive_ || live->id != liveId_) {
        const float duration =
            hasLive_ ? BlendDurationFor(liveName_, live->name, defaultDuration, overrides) : 0.0f;
        hasLive_ = true;
        liveId_ = live->id;
        liveName_ = std::string(live->name);
        blending_ = duration > 0.0f;
        from_ = shown_;  // mid-blend too: start from what is on screen now
        elapsed_ = 0.0f;
        duration_ = blending_ ? duration : 0.0f;
    } else if (blending_) {
        // Time counts from the update after the change, so the first blended frame has weight 0
        // and still shows from_.
        elapsed_ += dt;
        if (elapsed_ >= duration_)
            blending_ = false;
    }

    // from_ stays frozen while live->state is read anew, so the blend also lands correctly on a
    // moving shot.
    shown_ =
        blending_ ? Interpolate(from_, live->state, EaseInOut(elapsed_ / duration_)) : live->state;
    return shown_;
}

}  // namespace tc
