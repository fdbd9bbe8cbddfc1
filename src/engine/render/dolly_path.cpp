// Implements DollyPath of platform/dolly_path.h: its path and the points along it.

#include "platform/dolly_path.h"

namespace tc {

TC_REGISTER_COMPONENT(DollyPath);

DollyPath::~DollyPath() = default;

const CatmullRomPath& DollyPath::path() const {
    if (waypoints != cachedWaypoints_ || looped != cachedLooped_ ||
        resolution != cachedResolution_) {
        cache_ = CatmullRomPath(waypoints, looped, resolution);
        cachedWaypoints_ = waypoints;
        cachedLooped_ = looped;
        cachedResolution_ = resolution;
    }
    return cache_;
}

glm::vec3 DollyPath::EvaluatePosition(float pathPosition) const {
    return transform().TransformPoint(path().EvaluatePosition(pathPosition));
}

glm::vec3 DollyPath::EvaluateTangent(float pathPosition) const {
    // Through the full matrix, so a scaled path object bends the direction as it bends the path.
    const glm::vec3 d =
        glm::mat3(transform().localToWorldMatrix()) * path().EvaluateTangent(pathPosition);
    const float len = glm::length(d);
    return len > 0.0f ? d / len : glm::vec3(0.0f, 0.0f, 1.0f);
}

}  // namespace tc
