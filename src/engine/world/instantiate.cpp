// Implements World::Instantiate of platform/scene.h. The copy is made by CloneHierarchy (reflection
// module) inside an activation batch, so the copies' Awake and OnEnable run together once the whole
// hierarchy exists, with the requested pose already applied, and still inside the Instantiate call.

#include "engine/reflect/clone.h"
#include "engine/world/engine_world.h"

namespace tc {

GameObject& EngineWorld::Instantiate(const GameObject& original, Transform* parent) {
    ActivationBatch batch(*this);
    return CloneHierarchy(original, *this, parent);
}

GameObject& EngineWorld::Instantiate(const GameObject& original, const glm::vec3& position,
                                     const glm::quat& rotation, Transform* parent) {
    ActivationBatch batch(*this);
    GameObject& copy = CloneHierarchy(original, *this, parent);
    copy.transform().SetPosition(position);
    copy.transform().SetRotation(rotation);
    return copy;
}

}  // namespace tc
