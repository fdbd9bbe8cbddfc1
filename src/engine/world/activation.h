#pragma once
// The activation rules shared by GameObject, Transform and the world: what runs when an object
// becomes active or inactive in the hierarchy.
//
// Becoming active: Awake (once in a component's life) of every component of every object that
// is now active in the hierarchy, then OnEnable of each enabled one. Becoming inactive: OnDisable
// of each component that had OnEnable, then its routines stop. Template objects and objects
// still being built are skipped; their turn comes when the build's batch closes.

#include <vector>

namespace tc {

class GameObject;

namespace detail {

// Called after `root`'s activeInHierarchy changed to `nowActive`.
void HierarchyActiveChanged(GameObject& root, bool nowActive);
// Runs Awake of all, then OnEnable of all, over these objects' components (objects that are not
// active in the hierarchy are skipped).
void ActivateObjects(const std::vector<GameObject*>& objects);
// `root` and every descendant, parents before children.
void CollectHierarchy(GameObject& root, std::vector<GameObject*>& out);

}  // namespace detail
}  // namespace tc
