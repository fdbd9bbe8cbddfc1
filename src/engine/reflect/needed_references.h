#pragma once
// The references a component declares it needs (Reflector::Needed) that are not set. The
// content check reports each as a content error; a scene load logs each once.

#include <string>
#include <vector>

#include "platform/scene.h"

namespace tc {

struct MissingReference {
    GameObject* object;
    std::string component;  // its type name
    std::string field;
    std::string fieldType;  // "Ref<Transform>"
};

// Every unset needed reference of the components of `roots` and everything below them, in
// hierarchy order.
std::vector<MissingReference> FindMissingReferences(const std::vector<GameObject*>& roots);

// "Ship/Diver" for an object named Diver under the root Ship.
std::string HierarchyPath(const GameObject& obj);

}  // namespace tc
