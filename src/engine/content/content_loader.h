#pragma once
// Loads scene files, prefab files and data assets from the content folder into a world.
//
//   scene  {"objects": [object, ...]}
//   prefab  object                                  (becomes a template object)
//   asset  {"type": "FishSO", ...fields}            (one shared read-only instance per path)
//   object {"name", "tag", "layer": "Default"|"IgnoreRaycast", "active",
//           "transform": {"position", "rotation" (Euler degrees), "scale"},
//           "components": [{"type": "Name", "enabled"?, ...fields}], "children": [object, ...]}
//   instance {"prefab": "prefabs/x.json", "name", "tag", "layer", "active", "transform",
//             "overrides": {"Path/Inside": {"ComponentType": {"field": value}}}}
//
// An instance is the prefab file's objects built in place (no template is kept), with the
// instance's name, settings and transform members over the prefab root's, then the overrides
// read over the prefab's values ("" names the root; paths are child names below it). Inside the
// instance, a {"ref"} that starts with the prefab root's name stays in this instance; any other
// path is looked up where the instance stands (the scene), so a prefab may refer out to the
// scene's objects. Problems name the file they lie in: the prefab's own data in the prefab file,
// referenced from the instance's place; the instance's members and overrides in the scene.
//
// A scene or prefab is built in passes: every object and component is created (inside an
// activation batch, so no lifecycle call runs yet), then every field is read and every
// reference resolved ({"ref": "Root/Child"} by names from the file's top level; in a prefab the
// root's own name comes first), then call lists and ValidateContent checks run. Awake/OnEnable
// come when the outermost activation batch closes, after everything is wired.
//
// Bounds: each kind of file has a size limit (content_files.h), a key may appear once in one
// object, and one load builds at most a fixed number of objects, so that prefabs holding
// instances of each other cannot multiply into millions.
//
// Errors: the first problem stops the load with one message naming the file, the JSON pointer
// and the problem (ContentError::Message). A failed load leaves nothing behind: the objects it
// built are destroyed and prefabs and assets first loaded by it are dropped from the caches.
//
// Caches: a prefab or asset path is loaded once and shared by every later reference while this
// loader lives; templates are kept across scene loads by the world.

#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/content/content_error.h"
#include "engine/content/content_files.h"
#include "engine/reflect/reflection_json.h"
#include "platform/reflect.h"
#include "platform/result.h"

namespace tc {

class EngineWorld;

// The object at "Root/Child/Grandchild": the first name among `roots`, each further name among
// the children of the one before. Fails, saying which name, when a name matches no object or
// more than one.
ResultOf<GameObject*> FindObjectByPath(const std::vector<GameObject*>& roots,
                                       std::string_view path);

class ContentLoader {
  public:
    ContentLoader(EngineWorld& world, std::shared_ptr<const ContentFiles> files);
    ~ContentLoader();
    ContentLoader(const ContentLoader&) = delete;
    ContentLoader& operator=(const ContentLoader&) = delete;

    // Builds the objects of a scene file (e.g. "scenes/Dive.json") into the world and hands
    // back its top-level objects; on failure nothing is built and the error names the file,
    // the place in it and what is wrong.
    ResultOf<std::vector<GameObject*>> LoadScene(std::string_view contentPath);
    // The template root of a prefab file, loaded on first use (never null on success).
    ResultOf<GameObject*> LoadPrefab(std::string_view contentPath);
    // A data asset, loaded on first use (never null on success).
    ResultOf<std::shared_ptr<const Asset>> LoadAsset(std::string_view contentPath);
    template <class T>
    ResultOf<std::shared_ptr<const T>> LoadAsset(std::string_view contentPath);

    // Already loaded, or null.
    GameObject* CachedPrefab(std::string_view contentPath) const;
    std::shared_ptr<const Asset> CachedAsset(std::string_view contentPath) const;
    // Every prefab file some scene or prefab has used as an instance (kept after failed loads
    // too), so a checker knows which prefabs are meant to be read inside a scene.
    const std::set<std::string, std::less<>>& InstancedPrefabs() const { return instanced_; }
    // The prefab path of a template root this loader made, or empty.
    std::string PrefabPathOf(const GameObject& obj) const;
    // A writer that names prefabs by their files (for the inspector and tests).
    JsonFieldWriter Writer() const;

    EngineWorld& world() const { return world_; }
    const ContentFiles& files() const { return *files_; }

    // Engine use: the ContentError behind the last failure, for callers that want its parts.
    const ContentError& lastError() const { return lastError_; }

    // With keepGoing, a scene load that fails in its components' fields or checks reads on past
    // the first problem and lists every one in lastErrors() (the content checker uses it); the
    // load fails all the same and leaves nothing behind. Problems in the files' structure
    // (pass 1) still stop at the first. lastErrors() holds the failure's one problem otherwise.
    void SetKeepGoing(bool keepGoing) { keepGoing_ = keepGoing; }
    const std::vector<ContentError>& lastErrors() const { return lastErrors_; }

  private:
    class Build;

    bool ParseFile(std::string_view path, const char* what, Json& out, ContentError& error);
    GameObject* PrefabFor(std::string_view path, ContentError& error);
    std::shared_ptr<const Asset> AssetFor(std::string_view path, ContentError& error);
    void Begin();
    void End(bool ok);
    // Runs `load(ContentError&)`, which returns what it made or an empty value, as one outermost
    // load in one activation batch; a failure is kept in lastError() and named in `contentPath`
    // unless the fault lies in a file it refers to.
    template <class Made, class Load>
    ResultOf<Made> LoadInBatch(std::string_view contentPath, Load&& load);

    EngineWorld& world_;
    std::shared_ptr<const ContentFiles> files_;
    std::map<std::string, Ref<GameObject>, std::less<>> prefabs_;
    std::map<std::string, std::shared_ptr<const Asset>, std::less<>> assets_;
    std::set<std::string, std::less<>> assetsLoading_;
    std::set<std::string, std::less<>> instanced_;

    // The outermost load in progress: what it added, so a failure can take it back.
    int depth_ = 0;
    int objectsBuilt_ = 0;
    std::vector<std::string> newPrefabs_;
    std::vector<std::string> newAssets_;
    std::vector<Ref<GameObject>> builtRoots_;
    ContentError lastError_;
    std::vector<ContentError> lastErrors_;
    bool keepGoing_ = false;
};

template <class T>
ResultOf<std::shared_ptr<const T>> ContentLoader::LoadAsset(std::string_view contentPath) {
    ResultOf<std::shared_ptr<const Asset>> a = LoadAsset(contentPath);
    if (!a)
        return ResultOf<std::shared_ptr<const T>>::Failed(std::move(a.error));
    auto typed = std::dynamic_pointer_cast<const T>(a.value);
    if (!typed)
        return ResultOf<std::shared_ptr<const T>>::Failed(
            std::string(contentPath) + " at /type: asset of the wrong type: it is a " +
            std::string(a.value->TypeName()) + ", expected a " + std::string(T::StaticTypeName()));
    return ResultOf<std::shared_ptr<const T>>::Ok(std::move(typed));
}

}  // namespace tc
