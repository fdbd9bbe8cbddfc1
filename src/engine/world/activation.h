#pragma once
// The activation rules shared by GameObject, Transform and the world: what runs when an object
// becomes active or inactive in the hierarchy.
//
// Becoming active: Awake (once in a component's life) of every component of every object that
// is now active in the hierarchy, then OnEnable of each enabled one. Becoming inactive: OnDisable
// of each component that had OnEnable, then its routines stop. Template objects and objects
// still being built are skipped; their turn comes when the build's batch closes.
//
// Each transition of one component has one function here, and every caller goes through it:
// Awake runs once in a component's life, OnEnable and OnDisable alternate (never twice in a
// row), and none runs on a destroyed component or on an object that is a template, still being
// built or inactive in the hierarchy (OnDisable excepted: it follows an OnEnable wherever that
// object is now).

#include <vector>

namespace tc {

class Component;
class GameObject;

namespace detail {

// Awake, when the component has not had it and its object is live and active.
void Wake(Component& c);
// OnEnable, when the component is awake and enabled, has not had OnEnable since its last
// OnDisable, and its object is live and active.
void Enable(Component& c);
// OnDisable, when the component is alive and had OnEnable.
void Disable(Component& c);

// Called after `root`'s activeInHierarchy changed to `nowActive`.
void HierarchyActiveChanged(GameObject& root, bool nowActive);
// Runs Awake of all, then OnEnable of all, over these objects' components (objects that are not
// active in the hierarchy are skipped).
void ActivateObjects(const std::vector<GameObject*>& objects);
// `root` and every descendant, parents before children.
void CollectHierarchy(GameObject& root, std::vector<GameObject*>& out);

}  // namespace detail
}  // namespace tc
