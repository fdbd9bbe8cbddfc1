#pragma once
// The references a component declares it needs that are missing: fields left unset
// (Reflector::Needed) and components of a type it looks up in its scene of which the scene has
// none (Reflector::NeedsInScene). The content check reports each as a content error; a scene
// load logs each once.

#include <string>
#include <vector>

#include "platform/scene.h"

namespace tc {

struct MissingReference {
    GameObject* object;
    std::string component;  // its type name
    std::string field;      // empty for a component looked up in the scene
    std::string fieldType;  // "Ref<Transform>"; for a scene look-up, the type looked up
    bool inScene() const { return field.empty(); }
    // What is missing, for messages: "Diver.posJump needs a reference (Ref<Transform>) and none
    // is set" or "Diver needs one FishManager in the scene and there is none".
    std::string Problem() const;
};

// Every missing needed reference of the components of `roots` and everything below them, in
// hierarchy order (of one component: its fields, then its look-ups). A look-up is satisfied by
// a component of that type anywhere under `roots`, active or not.
std::vector<MissingReference> FindMissingReferences(const std::vector<GameObject*>& roots);

// "Ship/Diver" for an object named Diver under the root Ship.
std::string HierarchyPath(const GameObject& obj);

}  // namespace tc
