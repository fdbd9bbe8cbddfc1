/*
 * Serves path look-ups from the objects now in the loader's world, and prefab and asset look-ups
 * from the loader itself, copying the loader's last error to the caller when a load fails.
 */
#include "engine/reflect/live_references.h"

#include "engine/world/engine_world.h"

namespace tc {

ResultOf<GameObject*> LiveReferences::FindObject(std::string_view path) {
    std::vector<GameObject*> roots;
    loader_.world().ForEachObject([&](GameObject& o) {
        // A path starts with a top-level name, so only objects without a parent may begin one.
        if (!o.transform().parent())
            roots.push_back(&o);
        return true;
    });
    return FindObjectByPath(roots, path);
}

GameObject* LiveReferences::LoadPrefab(std::string_view contentPath, ContentError& error) {
    const ResultOf<GameObject*> root = loader_.LoadPrefab(contentPath);
    if (!root)
        error = loader_.lastError();
    return root.value;
}

std::shared_ptr<const Asset> LiveReferences::LoadAsset(std::string_view contentPath,
                                                       ContentError& error) {
    ResultOf<std::shared_ptr<const Asset>> asset = loader_.LoadAsset(contentPath);
    if (!asset)
        error = loader_.lastError();
    return std::move(asset.value);
}

}  // namespace tc
