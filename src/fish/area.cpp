#include "fish/area.h"

#include "platform/random.h"

TC_REGISTER_COMPONENT(Area);

namespace {
// The five depth lanes: offsets 2 x K for K in [-2, 3).
constexpr int kLaneMin = -2;
constexpr int kLaneEnd = 3;
constexpr float kLaneStep = 2.0f;
}  // namespace

void Area::Awake() {
    RegisterInstance();  // the last one created wins
}

glm::vec3 Area::GetRandomPointInArea(bool isZ) {
    tc::Random& random = world().random();
    const glm::vec3 p = transform().position();
    const float x = p.x + random.Range(minPosCoordinate.x, maxPosCoordinate.x);
    const float y = p.y + random.Range(minPosCoordinate.y, maxPosCoordinate.y);
    float z = p.z;
    if (isZ)
        z += kLaneStep * static_cast<float>(random.Range(kLaneMin, kLaneEnd));
    return {x, y, z};
}
