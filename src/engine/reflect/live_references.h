#pragma once
// References typed in while the game runs (the inspector's live edits, tests): {"ref": path}
// names an object by its names from the world's top level down; prefabs and assets come from
// the loader's caches, loading them on first use.

#include "engine/content/content_loader.h"
#include "engine/reflect/reflection_json.h"

namespace tc {

class LiveReferences final : public ReferenceSource {
  public:
    explicit LiveReferences(ContentLoader& loader) : loader_(loader) {}
    ResultOf<GameObject*> FindObject(std::string_view path) override;
    GameObject* LoadPrefab(std::string_view contentPath, ContentError& error) override;
    std::shared_ptr<const Asset> LoadAsset(std::string_view contentPath,
                                           ContentError& error) override;

  private:
    ContentLoader& loader_;
};

}  // namespace tc
