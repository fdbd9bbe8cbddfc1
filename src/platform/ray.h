#pragma once
// A half-line in world space, shared by the cameras (ray through a screen point) and the
// physics queries (ray casts).

#include <glm/glm.hpp>

namespace tc {

struct Ray {
    glm::vec3 origin{0.0f};
    // Unit length when made by the engine; ray casts normalise whatever they are given.
    glm::vec3 direction{0.0f, 0.0f, 1.0f};
};

}  // namespace tc
