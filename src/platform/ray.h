#pragma once
// A half-line in world space, as used by ray casts and by a camera's ray through a screen point.

#include <glm/glm.hpp>

namespace tc {

struct Ray {
    Ray() = default;
    // The direction is normalised here; a zero direction stays zero and hits nothing.
    Ray(const glm::vec3& origin_, const glm::vec3& direction_) : origin(origin_) {
        const float len = glm::length(direction_);
        direction = len > 0.0f ? direction_ / len : glm::vec3(0.0f);
    }

    glm::vec3 GetPoint(float distance) const { return origin + direction * distance; }

    glm::vec3 origin{0.0f};
    glm::vec3 direction{0.0f, 0.0f, 1.0f};
};

}  // namespace tc
