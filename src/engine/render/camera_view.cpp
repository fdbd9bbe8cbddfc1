// Projection maths of a camera, kept apart from the scene so it can be checked on its own.

#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/camera.h"

namespace tc {
namespace {

// Screen pixels -> normalised device coordinates (-1..1 across the screen).
glm::vec2 ToNdc(const glm::vec2& screen, const glm::vec2& size) {
    return {2.0f * screen.x / size.x - 1.0f, 2.0f * screen.y / size.y - 1.0f};
}

glm::vec2 SafeSize(const glm::vec2& size) {
    return size.x > 0.0f && size.y > 0.0f ? size : kFallbackScreenSize;
}

}  // namespace

float CameraView::aspect() const {
    const glm::vec2 size = SafeSize(screenSize);
    return size.x / size.y;
}

glm::mat4 CameraView::ViewMatrix() const {
    // Into the camera's own (left-handed, looking along +z) frame: the inverse of its rigid pose.
    const glm::mat4 worldToCamera =
        glm::mat4_cast(glm::conjugate(rotation)) * glm::translate(glm::mat4(1.0f), -position);
    // Mirror z: OpenGL's eye space looks down -z.
    return glm::scale(glm::mat4(1.0f), glm::vec3(1.0f, 1.0f, -1.0f)) * worldToCamera;
}

glm::mat4 CameraView::ProjectionMatrix() const {
    return glm::perspectiveRH_NO(glm::radians(fieldOfView), aspect(), nearClipPlane, farClipPlane);
}

glm::vec3 CameraView::ScreenToWorldPoint(const glm::vec3& screenAndDepth) const {
    // Inverse of the pinhole projection: at depth d the visible half-height is d * tan(fov / 2).
    const glm::vec2 ndc = ToNdc(glm::vec2(screenAndDepth), SafeSize(screenSize));
    const float depth = screenAndDepth.z;
    const float halfHeight = std::tan(glm::radians(fieldOfView) * 0.5f);
    const glm::vec3 local(ndc.x * depth * halfHeight * aspect(), ndc.y * depth * halfHeight, depth);
    return position + rotation * local;
}

glm::vec3 CameraView::WorldToScreenPoint(const glm::vec3& world) const {
    return Projector()(world);
}

CameraView::ScreenProjector CameraView::Projector() const {
    return {ProjectionMatrix() * ViewMatrix(), SafeSize(screenSize)};
}

glm::vec3 CameraView::ScreenProjector::operator()(const glm::vec3& world) const {
    const glm::vec4 clip = worldToClip * glm::vec4(world, 1.0f);
    // clip.w is the distance along the forward axis; keep it away from 0 for points in the
    // camera's own plane so the division stays finite.
    float w = clip.w;
    if (std::abs(w) < 1e-6f)
        w = w < 0.0f ? -1e-6f : 1e-6f;
    const glm::vec2 ndc(clip.x / w, clip.y / w);
    return {(ndc.x + 1.0f) * 0.5f * size.x, (ndc.y + 1.0f) * 0.5f * size.y, clip.w};
}

Ray CameraView::ScreenPointToRay(const glm::vec2& screen) const {
    const glm::vec3 nearPoint = ScreenToWorldPoint({screen, nearClipPlane});
    const glm::vec3 farPoint = ScreenToWorldPoint({screen, nearClipPlane + 1.0f});
    return {nearPoint, glm::normalize(farPoint - nearPoint)};
}

}  // namespace tc
