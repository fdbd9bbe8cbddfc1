#pragma once
// The scene source of the game: LoadScene("Dive") builds content/scenes/Dive.json.
//
//   auto files = std::make_shared<tc::DiskContentFiles>(contentDir);
//   auto source = std::make_shared<tc::FileSceneSource>(files);
//   world.SetSceneSource(source);
//   world.LoadScene("Startup");
//
// The source keeps one ContentLoader per world, so prefabs and assets are loaded once and
// shared across scene loads.

#include <memory>
#include <string>
#include <string_view>

#include "engine/content/content_files.h"
#include "engine/content/content_loader.h"
#include "engine/content/scene_source.h"

namespace tc {

// "scenes/<name>.json"
std::string SceneFilePath(std::string_view sceneName);

class FileSceneSource final : public SceneSource {
  public:
    explicit FileSceneSource(std::shared_ptr<const ContentFiles> files);
    // A valid scene name ([A-Za-z0-9_-]+) whose file exists.
    bool Has(std::string_view name) const override;
    Result Build(std::string_view name, EngineWorld& world) override;
    // The loader this source uses for `world` (made on first use).
    ContentLoader& LoaderFor(EngineWorld& world);

  private:
    std::shared_ptr<const ContentFiles> files_;
    std::unique_ptr<ContentLoader> loader_;
};

}  // namespace tc
