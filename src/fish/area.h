#pragma once
// The swimming area: a box around the area's position from which fish take random points. Only
// the x and y of the corners bound the points; with isZ the depth is one of five lanes at
// offsets -4, -2, 0, 2 and 4 from the area's z, otherwise the area's z itself.

#include <glm/glm.hpp>

#include "platform/instance.h"
#include "platform/reflect.h"
#include "platform/scene.h"

class Area : public tc::Component, public tc::RegisteredInstance<Area> {
  public:
    TC_COMPONENT(Area)

    glm::vec3 minPosCoordinate{0.0f};
    glm::vec3 maxPosCoordinate{0.0f};

    void Awake() override;

    // A world point; draws x, then y, then (with isZ) the lane.
    glm::vec3 GetRandomPointInArea(bool isZ);

    static void Reflect(tc::Reflector& r) {
        r.Field("minPosCoordinate", &Area::minPosCoordinate);
        r.Field("maxPosCoordinate", &Area::maxPosCoordinate);
    }
};
