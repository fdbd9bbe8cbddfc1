#pragma once
// Choosing the live virtual camera and blending between shots, without the scene.
//
// Each frame the brain hands the blender every active shot (a virtual camera's pose and lens).
// The live shot is the one with the highest priority; equal priorities go to the shot with the
// larger id, and ids are activation stamps, so the most recently activated camera wins.
// When the live shot changes the blender eases from the pose shown last frame to the new shot
// (EaseInOut, i.e. smoothstep) over the duration the rules give for that pair of camera names;
// a duration of 0 or less cuts. The very first shot, and the first after a time with no shot at
// all, is a cut. A change in the middle of a blend starts a fresh blend from the pose then shown.
//
// The frame in which the live shot changes still shows the old pose (weight 0); each later
// frame adds its time, so a 1-second blend stepped at 0.5 s shows the halfway pose one step
// after the switch.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/reflect.h"

namespace tc {

struct CameraState {
    glm::vec3 position{0.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    float fieldOfView = 60.0f;
};

// Smoothstep on [0, 1]: 0 and 1 at the ends, flat there, 0.5 at the middle.
float EaseInOut(float t);
// Position and field of view linear, rotation along the shorter arc.
CameraState Interpolate(const CameraState& from, const CameraState& to, float weight);

// A blend time for one pair of cameras, by object name; "*" stands for any camera.
struct CameraBlendOverride {
    std::string from;
    std::string to;
    float duration = 0.0f;

    static void Reflect(Reflector& r) {
        r.Field("from", &CameraBlendOverride::from);
        r.Field("to", &CameraBlendOverride::to);
        r.Field("duration", &CameraBlendOverride::duration);
    }
};

// The most specific rule wins: from->to, then *->to, then from->*, else the default.
float BlendDurationFor(std::string_view from, std::string_view to, float defaultDuration,
                       std::span<const CameraBlendOverride> overrides);

struct CameraShot {
    std::uint64_t id = 0;  // activation stamp: unique, larger = activated later
    std::string_view name;
    int priority = 0;
    CameraState state;
};

class CameraBlender {
  public:
    // Picks the live shot and returns the pose to show this frame, or nothing when there is no
    // shot (the camera then keeps its own pose).
    std::optional<CameraState> Update(float dt, std::span<const CameraShot> shots,
                                      float defaultDuration,
                                      std::span<const CameraBlendOverride> overrides);

    bool hasLive() const { return hasLive_; }
    std::uint64_t liveId() const { return liveId_; }
    const std::string& liveName() const { return liveName_; }
    bool isBlending() const { return blending_; }
    // 0..1 of the running blend (after easing); 1 when not blending.
    float blendWeight() const;
    float blendDuration() const { return duration_; }
    void Reset() { *this = CameraBlender(); }

  private:
    bool hasLive_ = false;
    std::uint64_t liveId_ = 0;
    std::string liveName_;
    bool blending_ = false;
    float elapsed_ = 0.0f;
    float duration_ = 0.0f;
    CameraState from_;
    CameraState shown_;
};

}  // namespace tc
