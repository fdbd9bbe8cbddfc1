#include "engine/reflect/live_references.h"

#include "engine/world/engine_world.h"

namespace tc {

GameObject* LiveReferences::FindObject(std::string_view path, std::string& problem) {
    std::vector<GameObject*> roots;
    loader_.world().ForEachObject([&](GameObject& o) {
        if (!o.transform().parent())
            roots.push_back(&o);
        return true;
    });
    return FindObjectByPath(roots, path, problem);
}

GameObject* LiveReferences::LoadPrefab(std::string_view contentPath, ContentError& error) {
    std::string message;
    GameObject* root = loader_.LoadPrefab(contentPath, message);
    if (!root)
        error = loader_.lastError();
    return root;
}

std::shared_ptr<const Asset> LiveReferences::LoadAsset(std::string_view contentPath,
                                                       ContentError& error) {
    std::string message;
    auto asset = loader_.LoadAsset(contentPath, message);
    if (!asset)
        error = loader_.lastError();
    return asset;
}

}  // namespace tc
