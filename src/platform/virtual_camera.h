#pragma once
// Virtual cameras are shots the designer places; the camera brain on the main camera shows the
// live one and blends between them (rules in platform/camera_blend.h).
//
// A virtual camera's pose, worked out after every component's LateUpdate:
//   position: on its dolly path at pathPosition when it has a path, else at follow + followOffset
//             when it follows something, else its own transform's; the camera's own transform is
//             moved there, so it can be seen and parented like any object;
//   rotation: facing lookAt when it has one, else along the path when faceAlongPath, else its
//             own transform's;
//   then the noise channel shakes the shown pose (not the transform) a little.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "platform/camera_blend.h"
#include "platform/dolly_path.h"
#include "platform/reflect.h"
#include "platform/scene.h"

namespace tc {

// Perlin shake. Offsets are amplitude x amplitudeGain x noise in about -1..1 per axis, so an
// amplitudeGain of 0 mutes the channel. Positions move along the camera's own right, up and
// forward axes; rotations are Euler degrees about its x (pitch), y (yaw) and z (roll) axes.
struct CameraNoise {
    float amplitudeGain = 0.0f;
    float frequencyGain = 1.0f;  // speeds up or slows the noise clock
    float frequency = 1.0f;      // noise cycles per second of the clock (about)
    glm::vec3 positionAmplitude{0.0f};
    glm::vec3 rotationAmplitude{0.0f};

    static void Reflect(Reflector& r) {
        r.Field("amplitudeGain", &CameraNoise::amplitudeGain);
        r.Field("frequencyGain", &CameraNoise::frequencyGain);
        r.Field("frequency", &CameraNoise::frequency);
        r.Field("positionAmplitude", &CameraNoise::positionAmplitude);
        r.Field("rotationAmplitude", &CameraNoise::rotationAmplitude);
    }
};

struct NoiseOffset {
    glm::vec3 position{0.0f};      // along the camera's right, up, forward
    glm::vec3 eulerDegrees{0.0f};  // pitch, yaw, roll
};

// The shake at a point of the noise clock (seconds scaled by frequencyGain). Each axis reads its
// own stretch of glm::perlin, so the axes wobble independently.
NoiseOffset SampleNoise(const CameraNoise& noise, float clock);

class VirtualCamera final : public Component {
  public:
    TC_COMPONENT(VirtualCamera)
    ~VirtualCamera() override;

    int priority = 10;
    float fieldOfView = 60.0f;  // vertical, degrees
    Ref<Transform> follow;
    glm::vec3 followOffset{0.0f};
    Ref<Transform> lookAt;
    Ref<DollyPath> path;
    float pathPosition = 0.0f;  // 0..1 by arc length; set by the game each frame it flies
    bool faceAlongPath = false;
    CameraNoise noise;

    static void Reflect(Reflector& r) {
        r.Field("priority", &VirtualCamera::priority);
        r.Field("fieldOfView", &VirtualCamera::fieldOfView);
        r.Field("follow", &VirtualCamera::follow);
        r.Field("followOffset", &VirtualCamera::followOffset);
        r.Field("lookAt", &VirtualCamera::lookAt);
        r.Field("path", &VirtualCamera::path);
        r.Field("pathPosition", &VirtualCamera::pathPosition);
        r.Field("faceAlongPath", &VirtualCamera::faceAlongPath);
        r.Field("noise", &VirtualCamera::noise);
    }
    // A path on the camera's own object (or below it) is a content error: the camera moves its
    // own transform onto the path, which would carry the path along with it, frame after frame.
    std::string ValidateContent(std::string& where) const;

    void OnEnable() override;

    // Engine use, once per frame after LateUpdate: places the camera (see the note at the top),
    // runs the noise clock by dt and stores the shot the brain reads.
    void UpdateState(float dt);
    // The pose and lens worked out by the last UpdateState, noise included.
    const CameraState& state() const { return state_; }
    // Set each time the camera is enabled; later activations get larger stamps.
    std::uint64_t activationStamp() const { return activationStamp_; }
    float noiseClock() const { return noiseClock_; }

  private:
    CameraState state_;
    std::uint64_t activationStamp_ = 0;
    float noiseClock_ = 0.0f;
};

// Drives the Camera on its own object from the live virtual camera.
class CameraBrain final : public Component {
  public:
    TC_COMPONENT(CameraBrain)
    ~CameraBrain() override;

    float defaultBlend = 2.0f;  // seconds of EaseInOut between shots; 0 cuts
    std::vector<CameraBlendOverride> customBlends;

    static void Reflect(Reflector& r) {
        r.Field("defaultBlend", &CameraBrain::defaultBlend);
        r.Field("customBlends", &CameraBrain::customBlends);
    }

    // Engine use, after every virtual camera's UpdateState: picks the live camera among the
    // active ones, blends, and writes the pose to this object and the fov to its Camera.
    void Step(float dt);
    // The same with the active virtual cameras given in creation order (what Step looks up).
    void Step(float dt, const std::vector<VirtualCamera*>& cameras);

    VirtualCamera* liveCamera() const { return live_.Get(); }
    bool isBlending() const { return blender_.isBlending(); }
    const CameraBlender& blender() const { return blender_; }

  private:
    CameraBlender blender_;
    Ref<VirtualCamera> live_;
};

}  // namespace tc
