// Implements the look-motion pose: bob, roll and pitch as gentle waves, the pulse of a widget.
#include "renderer/look_motion_pose.h"

#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/feedback_looks.h"
#include "platform/scene.h"

namespace tc::renderer {

namespace {

constexpr float kTurn = 6.2831853f;

const LookMotion* ActiveMotion(GameObject& obj) {
    const LookMotion* m = obj.GetComponent<LookMotion>();
    return m && m->enabled() ? m : nullptr;
}

float Wave(const LookMotion& m, float time) {
    return kTurn * (m.speed * time + m.phase);
}

// The turn about the object's own axes: the roll a quarter-wave behind the bob and the pitch
// at its own slower rate, as a hull rides a swell.
glm::mat4 LocalTurn(const LookMotion& m, float time) {
    const float a = Wave(m, time);
    glm::mat4 o(1.0f);
    o = glm::rotate(o, glm::radians(m.roll * std::sin(a - kTurn * 0.25f)), glm::vec3(0, 0, 1));
    o = glm::rotate(o, glm::radians(m.pitch * std::sin(a * 0.7f)), glm::vec3(1, 0, 0));
    return o;
}

}  // namespace

glm::mat4 MotionOf(Transform& t, float time) {
    glm::mat4 motion(1.0f);
    for (Transform* node = &t; node; node = node->parent()) {
        const LookMotion* m = ActiveMotion(node->gameObject());
        if (!m)
            continue;
        // Turned about the object's own origin and axes, then lifted along world up.
        const glm::mat4 frame = node->localToWorldMatrix();
        const glm::mat4 lift = glm::translate(
            glm::mat4(1.0f), glm::vec3(0.0f, m->bob * std::sin(Wave(*m, time)), 0.0f));
        motion = lift * frame * LocalTurn(*m, time) * glm::inverse(frame) * motion;
    }
    return motion;
}

float PulseOf(GameObject& obj, float time) {
    const LookMotion* m = ActiveMotion(obj);
    if (!m || m->pulse <= 0.0f)
        return 1.0f;
    return 1.0f + m->pulse * 0.5f * (1.0f + std::sin(kTurn * (m->speed * time + m->phase)));
}

}  // namespace tc::renderer
