/*
 * Turns a scene name into a path under scenes/ and has a ContentLoader create that file's objects
 * in the given world. Has and Build apply the same name check before forming a path, so a rejected
 * name never reaches the file layer. Build then looks through the loaded objects for missing
 * references and reports them without failing.
 */
#include "engine/content/scene_file_source.h"

#include "engine/reflect/needed_references.h"
#include "engine/world/engine_world.h"
#include "platform/assert.h"

namespace tc {

std::string SceneFilePath(std::string_view sceneName) {
    return "scenes/" + std::string(sceneName) + ".json";
}

FileSceneSource::FileSceneSource(std::shared_ptr<const ContentFiles> files)
    : files_(std::move(files)) {
    TC_ASSERT(files_, "FileSceneSource needs the content files to read from");
}

bool FileSceneSource::Has(std::string_view name) const {
    return EngineWorld::IsValidSceneName(name) && files_->Exists(SceneFilePath(name));
}

Result FileSceneSource::Build(std::string_view name, EngineWorld& world) {
    if (!EngineWorld::IsValidSceneName(name))
        return Result::Failed("invalid scene name \"" + std::string(name) +
                              "\": use [A-Za-z0-9_-] only");
    const std::string path = SceneFilePath(name);
    const ResultOf<std::vector<GameObject*>> loaded = LoaderFor(world).LoadScene(path);
    if (!loaded)
        return loaded.status();
    // The scene plays, but the part that lacks a reference will not: one line says where.
    for (const MissingReference& m : FindMissingReferences(loaded.value))
        world.ReportError(path + ": \"" + HierarchyPath(*m.object) + "\" " + m.Problem(), m.object);
    return Result::Ok();
}

ContentLoader& FileSceneSource::LoaderFor(EngineWorld& world) {
    // Only one loader is held: a call for a different world destroys the previous one, so a
    // reference returned earlier must not outlive that switch.
    if (!loader_ || &loader_->world() != &world)
        loader_ = std::make_unique<ContentLoader>(world, files_);
    return *loader_;
}

}  // namespace tc
