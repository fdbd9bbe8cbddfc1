#pragma once
// Deep copy of an object hierarchy for Instantiate. Copies every object (name, tag, layer,
// active flag, local pose) and every component with its reflected fields; Refs that point
// inside the copied hierarchy are remapped to the copies, Refs to anything else are kept.
// The copy is created under `parent` (or at the top level) with the original's local pose.
// Called inside an activation batch: the copies get Awake/OnEnable when the caller's batch
// closes. Implemented by the reflection module.

namespace tc {

class EngineWorld;
class GameObject;
class Transform;

GameObject& CloneHierarchy(const GameObject& original, EngineWorld& world, Transform* parent);

}  // namespace tc
