// Implements VirtualCamera and CameraBrain of platform/virtual_camera.h.

#include "platform/virtual_camera.h"

#include "platform/camera.h"

namespace tc {

TC_REGISTER_COMPONENT(VirtualCamera);
TC_REGISTER_COMPONENT(CameraBrain);

VirtualCamera::~VirtualCamera() = default;
CameraBrain::~CameraBrain() = default;

std::string VirtualCamera::ValidateContent(std::string& where) const {
    const DollyPath* track = path.Get();
    if (!track)
        return {};
    // The climb starts at the track's own transform, so it catches a path on the camera's object
    // as well as one on a child at any depth.
    for (const Transform* t = &track->transform(); t; t = t->parent()) {
        if (t == &transform()) {
            where = "/path";
            return "the path lies on the camera's own object or below it, so the camera would "
                   "drag its own track along as it moves; put the path on an object of its own";
        }
    }
    return {};
}

void VirtualCamera::OnEnable() {
    // The stamp grows with each call, so the camera enabled last wins a tie in priority. Enabling
    // again gives a new stamp, which the blender sees as a new shot.
    activationStamp_ = world().cameras().NextActivationStamp();
}

void VirtualCamera::UpdateState(float dt) {
    Transform& t = transform();
    glm::vec3 position = t.position();
    glm::quat rotation = t.rotation();
    bool placed = false;
    bool turned = false;

    // A path takes precedence: while one is set, the follow target is ignored.
    if (const DollyPath* track = path.Get()) {
        position = track->EvaluatePosition(pathPosition);
        placed = true;
        if (faceAlongPath) {
            rotation = LookRotation(track->EvaluateTangent(pathPosition));
            turned = true;
        }
    } else if (const Transform* target = follow.Get()) {
        position = target->position() + followOffset;
        placed = true;
    }
    if (const Transform* target = lookAt.Get()) {
        // Measured from the position just worked out, not from the transform, which still holds
        // the old one.
        const glm::vec3 towards = target->position() - position;
        // Within a millionth of a unit there is no usable direction, so the rotation from the path
        // or the transform stays.
        if (glm::dot(towards, towards) > 1e-12f) {
            rotation = LookRotation(towards);
            turned = true;
        }
    }
    // Written only when a path or target decided it, so a camera without them keeps the pose given
    // to it elsewhere.
    if (placed)
        t.SetPosition(position);
    if (turned)
        t.SetRotation(rotation);

    // The gain scales the step, not the total, so changing it alters the pace without a jump: dt
    // 0.02 at gain 2 adds 0.04.
    noiseClock_ += dt * noise.frequencyGain;
    const NoiseOffset shake = SampleNoise(noise, noiseClock_);
    // The shake goes into state_ alone. Written to the transform, it would be read back next frame
    // and the camera would drift. The rotation turns the offset into the camera's own axes.
    state_.position = position + rotation * shake.position;
    state_.rotation = rotation * EulerToQuat(shake.eulerDegrees);
    state_.fieldOfView = fieldOfView;
}

void CameraBrain::Step(float dt) {
    Step(dt, world().FindObjectsOfType<VirtualCamera>());
}

void CameraBrain::Step(float dt, const std::vector<VirtualCamera*>& cameras) {
    std::vector<CameraShot> shots;
    shots.reserve(cameras.size());
    // The activation stamp serves as the shot's id, which is how the live camera is found again
    // below.
    for (VirtualCamera* c : cameras)
        shots.push_back({c->activationStamp(), c->gameObject().name, c->priority, c->state()});

    const std::optional<CameraState> shown = blender_.Update(dt, shots, defaultBlend, customBlends);
    live_ = nullptr;
    if (blender_.hasLive())
        for (VirtualCamera* c : cameras)
            if (c->activationStamp() == blender_.liveId())
                live_ = c;
    // With no shot to show, the object stays where the last step left it.
    if (!shown)
        return;

    transform().SetPosition(shown->position);
    transform().SetRotation(shown->rotation);
    if (Camera* camera = gameObject().GetComponent<Camera>())
        camera->fieldOfView = shown->fieldOfView;
}

}  // namespace tc
