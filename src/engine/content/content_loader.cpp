// ContentLoader of content_loader.h. Sections, in file order:
//   helpers              key lists, the texts of syntax and number errors
//   AssetReferences      references from inside an asset file
//   ContentLoader::Build one file's build: scopes, objects, prefab instances, fields, checks,
//                        finding objects by path
//   ContentLoader        batches, failures, loading scenes and prefabs, the prefab and asset
//                        caches, the writer

#include "engine/content/content_loader.h"

#include <algorithm>
#include <optional>
#include <set>
#include <unordered_map>
#include <vector>

#include "engine/world/engine_world.h"
#include "platform/log.h"

namespace tc {
namespace {

// "prefab" is not listed because an object with that key goes to CreateInstance before these keys
// are checked.
constexpr std::string_view kObjectKeys[] = {"name",      "tag",        "layer",   "active",
                                            "transform", "components", "children"};
// "components" and "children" are left out, so an instance that writes them is refused; it changes
// the prefab's components through "overrides".
constexpr std::string_view kInstanceKeys[] = {"prefab", "name",      "tag",      "layer",
                                              "active", "transform", "overrides"};
constexpr std::string_view kTransformKeys[] = {"position", "rotation", "scale"};
// Deeper hierarchies than this are taken for broken (or hostile) files, not scenes.
constexpr int kMaxObjectDepth = 128;
// The most objects one load (a scene, a prefab, with every instance inside) may build. A few
// prefabs that each hold several instances of the next multiply into millions; the shipped
// scenes build a few hundred.
constexpr int kMaxObjectsPerLoad = 20000;

std::string KnownKeys(std::span<const std::string_view> keys) {
    std::string s;
    for (auto k : keys)
        s += (s.empty() ? "" : ", ") + std::string(k);
    return s;
}

bool IsOneOf(std::string_view key, std::span<const std::string_view> keys) {
    return std::find(keys.begin(), keys.end(), key) != keys.end();
}

// nlohmann reports the 1-based index of the last byte it read; turn it into line and column.
void LineAndColumn(const std::string& text, std::size_t byte, std::size_t& line,
                   std::size_t& column) {
    line = 1;
    column = 0;
    // For input that ends too early the reported byte can lie past the text, so it is clamped.
    const std::size_t end = std::min(byte, text.size());
    for (std::size_t i = 0; i < end; ++i) {
        if (text[i] == '\n') {
            ++line;
            column = 0;
        } else {
            ++column;
        }
    }
    // The last byte counted was a newline, or there was none; columns start at 1.
    if (column == 0)
        column = 1;
}

// The reason without nlohmann's own prefix ("[json.exception.parse_error.101] parse error at
// line 1, column 2: ").
std::string SyntaxReason(const std::string& what) {
    // Searching for the colon only after "column " skips any colon earlier in the prefix. Text
    // without this pattern is returned whole.
    std::size_t at = what.find("column ");
    if (at != std::string::npos) {
        std::size_t colon = what.find(": ", at);
        if (colon != std::string::npos)
            return what.substr(colon + 2);
    }
    return what;
}

// "number overflow parsing '1e400'" without nlohmann's "[json.exception.out_of_range.406] ".
std::string NumberOverflowReason(const std::string& what) {
    const std::size_t at = what.find("] ");
    return at == std::string::npos ? what : what.substr(at + 2);
}

// References inside an asset file: prefabs and other assets, never scene objects.
class AssetReferences final : public ReferenceSource {
  public:
    using PrefabFn = std::function<GameObject*(std::string_view, ContentError&)>;
    using AssetFn = std::function<std::shared_ptr<const Asset>(std::string_view, ContentError&)>;
    AssetReferences(PrefabFn prefab, AssetFn asset)
        : prefab_(std::move(prefab)), asset_(std::move(asset)) {}
    // An asset is cached by path and shared between loads, so it has no scene in which an object
    // path could be looked up.
    ResultOf<GameObject*> FindObject(std::string_view) override {
        return ResultOf<GameObject*>::Failed(
            "asset files cannot refer to scene objects; name a template with "
            "{\"prefab\": \"prefabs/file.json\"}");
    }
    GameObject* LoadPrefab(std::string_view path, ContentError& error) override {
        return prefab_(path, error);
    }
    std::shared_ptr<const Asset> LoadAsset(std::string_view path, ContentError& error) override {
        return asset_(path, error);
    }

  private:
    PrefabFn prefab_;
    AssetFn asset_;
};

}  // namespace

// Builds the objects of one scene or prefab file, pass by pass. Prefab instances inside it are
// built from their prefab files in the same passes; each file being read is a Scope with its
// own reader, so every problem names the file and pointer it lies in.
class ContentLoader::Build final : public ReferenceSource {
  public:
    // The first scope is the file being built, and it stays at the front of scopes_ for the whole
    // build. Its null parent ends each walk outwards through the scopes.
    Build(ContentLoader& loader, std::string file) : loader_(loader) {
        scopes_.push_back(std::make_unique<Scope>(*this, std::move(file), nullptr));
        current_ = scopes_.back().get();
    }

    // Pass 1: the object, its components (empty) and its children.
    GameObject* CreateObject(const Json& json, const std::string& pointer, Transform* parent,
                             bool templateRoot, int depth);
    // Pass 2: every component's fields, with references resolved, then the instances'
    // overrides (inner instances first, so the outer file has the last word).
    bool ReadFields();
    // Pass 3: the types' own checks of their data.
    bool Validate();

    // The problem that stopped the build, with the instances it lies inside.
    ContentError error() const;
    // Every problem found, when the loader keeps going past the first; else the one.
    std::vector<ContentError> errors() const;
    // Top-level objects in file order, including the roots of top-level instances. A prefab file
    // yields one.
    std::vector<GameObject*> roots;

    ResultOf<GameObject*> FindObject(std::string_view path) override;
    // The object at a path from the file's top-level objects.
    ResultOf<GameObject*> FindInRoots(std::string_view path);
    GameObject* LoadPrefab(std::string_view path, ContentError& error) override {
        return loader_.PrefabFor(path, error);
    }
    std::shared_ptr<const Asset> LoadAsset(std::string_view path, ContentError& error) override {
        return loader_.AssetFor(path, error);
    }

    // The problem is recorded in the file that current_ names, so during pass 1 current_ has to
    // match the file whose JSON is being walked. The result is passed on by callers as their own
    // failure.
    bool Fail(const std::string& pointer, std::string problem) {
        return reader().Fail(pointer, std::move(problem));
    }
    // Runs `each(item, itsPointer)` over `list`, which must be an array of `what` at `pointer`;
    // stops at the first item that fails.
    bool ForEachItem(const Json& list, const std::string& pointer, std::string_view what,
                     const std::function<bool(const Json&, const std::string&)>& each) {
        if (!list.is_array())
            return Fail(pointer, "wrong value type: expected an array of " + std::string(what) +
                                     ", got " + DescribeJson(list));
        for (std::size_t i = 0; i < list.size(); ++i)
            if (!each(list[i], PointerTo(pointer, i)))
                return false;
        return true;
    }
    JsonFieldReader& reader() { return current_->reader; }

  private:
    // One file being read: the scene or prefab itself, or a prefab file instanced inside it.
    struct Scope final : public ReferenceSource {
        Scope(Build& b, std::string f, Scope* up)
            : build(b), reader(std::move(f), *this), parent(up) {}
        // References from inside an instance: a path that starts with the prefab root's name
        // stays inside the instance, any other path is looked up where the instance stands.
        ResultOf<GameObject*> FindObject(std::string_view path) override;
        GameObject* LoadPrefab(std::string_view path, ContentError& error) override {
            return build.LoadPrefab(path, error);
        }
        std::shared_ptr<const Asset> LoadAsset(std::string_view path,
                                               ContentError& error) override {
            return build.LoadAsset(path, error);
        }

        Build& build;
        JsonFieldReader reader;
        Scope* parent;                     // null for the file being built
        std::shared_ptr<const Json> json;  // an instanced prefab's parsed file
        GameObject* root = nullptr;        // the instance's root object
        std::string rootName;              // the root's name in the prefab file
        std::string referencedFrom;        // "scenes/s.json at /objects/2" (outermost last)
        ContentError parseError;           // the prefab file could not be parsed
    };
    // The top-level objects by name, so that each reference of a big scene finds its first
    // name at once instead of walking every top-level object; grown as roots are added.
    std::unordered_map<std::string, std::vector<GameObject*>> rootsByName_;
    // How many entries of `roots` are already in rootsByName_; FindInRoots continues from here.
    std::size_t rootsIndexed_ = 0;

    // A component made in pass 1, with what passes 2 and 3 need to fill and check it. `json`
    // points into the parsed file, so that document has to outlive the Build: an instanced
    // prefab's is kept by its Scope, the main file's by the function that creates the Build.
    struct Built {
        Component* component;
        GameObject* owner;
        const ReflectedType* type;
        const Json* json;
        std::string pointer;
        Scope* scope;
    };
    // Override fields waiting for pass 2. `scope` is the file that wrote the override, not the
    // prefab it changes, so its errors and references belong to the outer file.
    struct Override {
        std::size_t built;  // index into components_
        const Json* fields;
        std::string pointer;
        Scope* scope;
    };

    bool ReadTransform(GameObject& go, const Json& json, const std::string& pointer);
    bool CreateComponent(GameObject& go, const Json& json, const std::string& pointer);
    GameObject* CreateInstance(const Json& json, const std::string& pointer, Transform* parent,
                               bool templateRoot, int depth);
    bool ReadObjectSettings(GameObject& go, const Json& json, const std::string& pointer);
    bool ReadOverrides(GameObject& root, const Scope& inner, const Json& json,
                       const std::string& pointer);
    bool ReadComponentFields(const Built& b, const Json& json, const std::string& pointer,
                             JsonFieldReader& reader);

    ContentLoader& loader_;
    // Held through pointers so that a Scope keeps its address as the list grows; components,
    // overrides and inner scopes refer to it. Scopes remain here after their instance is built,
    // because the later passes still read through them.
    std::vector<std::unique_ptr<Scope>> scopes_;
    // The file pass 1 is reading now. CreateInstance switches it to the prefab file and back
    // again.
    Scope* current_ = nullptr;
    std::vector<Built> components_;
    std::vector<Override> overrides_;
    // With the loader's keepGoing: the problems read past, and the components they lie in.
    std::vector<ContentError> collected_;
    // One flag per entry of components_, at the same index; Validate passes over the flagged ones.
    std::vector<bool> failed_;
    // Records the problem of `scope` and clears it so reading can go on; false when the loader
    // stops at the first problem.
    bool ReadOn(Scope& scope, std::size_t built);
    ContentError ErrorOf(const Scope& scope) const;
};

// Resolves a path as the file that wrote it sees it. Suppose a prefab root is named "Fish" in its
// file and the instance is named "Tuna1": "Fish/Mouth" is searched as "Tuna1/Mouth" from the
// instance root, while "Boat/Deck" goes to the enclosing file and from there outwards until the
// top-level objects are reached.
ResultOf<GameObject*> ContentLoader::Build::Scope::FindObject(std::string_view path) {
    if (!parent)
        return build.FindInRoots(path);
    const std::string_view first = path.substr(0, path.find('/'));
    // `root` is null until the whole instance has been created, so references can be resolved only
    // after pass 1.
    if (first == rootName && root)
        return FindObjectByPath({root}, root->name + std::string(path.substr(first.size())));
    return parent->FindObject(path);
}

// The scope's own chain is added after any chain the error already carries, which keeps the
// outermost file last.
ContentError ContentLoader::Build::ErrorOf(const Scope& scope) const {
    ContentError e = scope.parseError.empty() ? scope.reader.error() : scope.parseError;
    if (!e.empty() && !scope.referencedFrom.empty())
        e.referencedFrom = e.referencedFrom.empty()
                               ? scope.referencedFrom
                               : e.referencedFrom + ", " + scope.referencedFrom;
    return e;
}

// Scopes are searched in the order they were created, so an enclosing file comes before the
// prefabs instanced in it.
ContentError ContentLoader::Build::error() const {
    if (!collected_.empty())
        return collected_.front();
    for (const auto& scope : scopes_)
        if (ContentError e = ErrorOf(*scope); !e.empty())
            return e;
    return {};
}

std::vector<ContentError> ContentLoader::Build::errors() const {
    if (!collected_.empty())
        return collected_;
    ContentError e = error();
    return e.empty() ? std::vector<ContentError>{} : std::vector<ContentError>{e};
}

// A true result tells the caller to go on with the next component. The error has to be copied
// before ClearError, which empties the reader for the next problem.
bool ContentLoader::Build::ReadOn(Scope& scope, std::size_t built) {
    if (!loader_.keepGoing_)
        return false;
    collected_.push_back(ErrorOf(scope));
    scope.reader.ClearError();
    failed_[built] = true;
    return true;
}

// Creates one object and everything below it, and returns null once a problem is recorded. Objects
// made before the failure are left in the world; ContentLoader::End destroys them through
// builtRoots_.
GameObject* ContentLoader::Build::CreateObject(const Json& json, const std::string& pointer,
                                               Transform* parent, bool templateRoot, int depth) {
    // The top level is depth 0, so 128 passes and 129 is refused. An instance uses two levels, one
    // for its entry in the outer file and one for the prefab's root.
    if (depth > kMaxObjectDepth) {
        Fail(pointer,
             "objects are nested more than " + std::to_string(kMaxObjectDepth) + " levels deep");
        return nullptr;
    }
    if (!json.is_object()) {
        Fail(pointer, "wrong value type: expected an object, got " + DescribeJson(json));
        return nullptr;
    }
    // This comes before the count below because CreateInstance calls back here for the prefab's
    // root, which would otherwise be counted twice.
    if (json.contains("prefab"))
        return CreateInstance(json, pointer, parent, templateRoot, depth);
    // The counter belongs to the loader and is reset only by the outermost Begin, so prefabs
    // loaded through references during the same load count too. Object 20000 is built and object
    // 20001 is refused.
    if (++loader_.objectsBuilt_ > kMaxObjectsPerLoad) {
        Fail(pointer, scopes_.front()->reader.file() + " would build more than " +
                          std::to_string(kMaxObjectsPerLoad) +
                          " objects (prefab instances inside prefab instances multiply); the "
                          "limit is reached here");
        return nullptr;
    }
    for (auto it = json.begin(); it != json.end(); ++it)
        if (!IsOneOf(it.key(), kObjectKeys)) {
            Fail(PointerTo(pointer, it.key()),
                 "unknown field \"" + it.key() +
                     "\" of an object (known fields: " + KnownKeys(kObjectKeys) + ")");
            return nullptr;
        }

    // CreateInstance uses the same default for rootName; the two have to agree, or references
    // through the root of an unnamed prefab would not be found.
    std::string name = "GameObject";
    if (json.contains("name") && !reader().ReadValue(detail::Describe<std::string>(), &name,
                                                     json["name"], PointerTo(pointer, "name")))
        return nullptr;

    EngineWorld& world = loader_.world_;
    // templateRoot is passed as true only together with a null parent. Children get false and hang
    // below the template by their parent.
    GameObject& go =
        templateRoot ? world.CreateTemplateObject(name) : world.CreateGameObject(name, parent);
    // Recorded as soon as the object exists, so a failure in any later step can still find and
    // destroy it. Children are reached through their root.
    if (!parent) {
        roots.push_back(&go);
        loader_.builtRoots_.emplace_back(&go);
    }

    if (!ReadObjectSettings(go, json, pointer))
        return nullptr;

    // Components are only created here. Their fields wait until the whole file has been walked,
    // because a reference may name an object that comes later in it.
    if (json.contains("components") &&
        !ForEachItem(
            json["components"], PointerTo(pointer, "components"), "components",
            [&](const Json& item, const std::string& at) { return CreateComponent(go, item, at); }))
        return nullptr;
    if (json.contains("children") &&
        !ForEachItem(json["children"], PointerTo(pointer, "children"), "objects",
                     [&](const Json& item, const std::string& at) {
                         return CreateObject(item, at, &go.transform(), false, depth + 1) !=
                                nullptr;
                     }))
        return nullptr;
    return &go;
}

// Applies only the keys that are present. On an instance this runs a second time on the same root,
// after the prefab's own settings, so a key the instance leaves out keeps the prefab's value.
bool ContentLoader::Build::ReadObjectSettings(GameObject& go, const Json& json,
                                              const std::string& pointer) {
    JsonFieldReader& r = reader();
    if (json.contains("tag") && !r.ReadValue(detail::Describe<std::string>(), &go.tag, json["tag"],
                                             PointerTo(pointer, "tag")))
        return false;
    if (json.contains("layer") &&
        !r.ReadValue(detail::Describe<Layer>(), detail::WatchedValue(go.layer), json["layer"],
                     PointerTo(pointer, "layer")))
        return false;
    if (json.contains("active")) {
        // Read into a local first, so that SetActive runs only with a value that was read
        // successfully.
        bool active = true;
        if (!r.ReadValue(detail::Describe<bool>(), &active, json["active"],
                         PointerTo(pointer, "active")))
            return false;
        go.SetActive(active);
    }
    if (json.contains("transform") &&
        !ReadTransform(go, json["transform"], PointerTo(pointer, "transform")))
        return false;
    return true;
}

// {"prefab": "prefabs/x.json", "name", "tag", "layer", "active", "transform", "overrides"}: the
// prefab file's objects built here, then this object's own settings over the instance root's.
GameObject* ContentLoader::Build::CreateInstance(const Json& json, const std::string& pointer,
                                                 Transform* parent, bool templateRoot, int depth) {
    for (auto it = json.begin(); it != json.end(); ++it)
        if (!IsOneOf(it.key(), kInstanceKeys)) {
            Fail(PointerTo(pointer, it.key()),
                 "unknown field \"" + it.key() +
                     "\" of a prefab instance (known fields: " + KnownKeys(kInstanceKeys) + ")");
            return nullptr;
        }
    const std::string prefabAt = PointerTo(pointer, "prefab");
    std::string path;
    if (!reader().ReadValue(detail::Describe<std::string>(), &path, json["prefab"], prefabAt))
        return nullptr;
    if (const Result valid = CheckContentPath(path); !valid) {
        Fail(prefabAt, valid.error);
        return nullptr;
    }
    // Only the enclosing files are compared, so two instances of one prefab side by side are fine.
    // A loop through several files is caught as well: if a.json holds b.json and b.json holds
    // a.json, the second a.json finds the first one on the way out.
    for (const Scope* s = current_; s; s = s->parent)
        if (s->reader.file() == path) {
            Fail(prefabAt, "prefab \"" + path + "\" contains an instance of itself");
            return nullptr;
        }

    // Noted before the file is parsed, so a prefab that then fails to load is noted too.
    loader_.instanced_.insert(path);
    // Each instance parses the file for itself. The document is shared with the Scope, since the
    // components created from it keep pointers into it until the checks are done.
    auto parsed = std::make_shared<Json>();
    ContentError parseError;
    if (!loader_.ParseFile(path, "prefab", *parsed, parseError)) {
        // ParseFile leaves the file empty when the prefab does not exist. The mistake is then in
        // the reference, so it is reported at the "prefab" value of the outer file.
        if (parseError.file.empty()) {
            Fail(prefabAt, parseError.problem);
        } else {
            // A syntax error of the prefab file: recorded in the scope of that file.
            scopes_.push_back(std::make_unique<Scope>(*this, path, current_));
            Scope& broken = *scopes_.back();
            // The nearest reference comes first. A broken fish file inside a boat prefab could
            // read "prefabs/boat.json at /children/1/prefab, scenes/Dive.json at /objects/0".
            broken.referencedFrom =
                current_->reader.file() + " at " + prefabAt +
                (current_->referencedFrom.empty() ? "" : ", " + current_->referencedFrom);
            broken.parseError = parseError;
        }
        return nullptr;
    }

    Scope* outer = current_;
    scopes_.push_back(std::make_unique<Scope>(*this, path, outer));
    Scope& inner = *scopes_.back();
    inner.json = parsed;
    inner.referencedFrom = outer->reader.file() + " at " + pointer +
                           (outer->referencedFrom.empty() ? "" : ", " + outer->referencedFrom);
    // The name as the prefab file writes it, kept because the instance may rename its root below.
    // A "name" that is not a string leaves the default here, and CreateObject reports it.
    inner.rootName = "GameObject";
    if (parsed->is_object() && parsed->contains("name") && (*parsed)["name"].is_string())
        inner.rootName = (*parsed)["name"].get<std::string>();

    // While current_ is the inner scope, problems and new components are assigned to the prefab
    // file, with pointers starting at its own top (""). It is restored before the result is
    // tested, so that what follows is reported in the outer file on either path.
    current_ = &inner;
    GameObject* root = CreateObject(*inner.json, "", parent, templateRoot, depth + 1);
    current_ = outer;
    if (!root)
        return nullptr;
    inner.root = root;

    // Has to run before the overrides, whose paths are built from the root's new name.
    if (json.contains("name") && !reader().ReadValue(detail::Describe<std::string>(), &root->name,
                                                     json["name"], PointerTo(pointer, "name")))
        return nullptr;
    if (!ReadObjectSettings(*root, json, pointer))
        return nullptr;
    // Overrides are matched to their components now, which needs the instance's objects to exist,
    // but their values are stored for pass 2.
    if (json.contains("overrides") &&
        !ReadOverrides(*root, inner, json["overrides"], PointerTo(pointer, "overrides")))
        return nullptr;
    return root;
}

// {"Path/Inside": {"ComponentType": {"field": value}}}, paths from the instance root ("" is the
// root itself). The values are read in pass 2, in this file, after the prefab's own.
bool ContentLoader::Build::ReadOverrides(GameObject& root, const Scope& inner, const Json& json,
                                         const std::string& pointer) {
    if (!json.is_object())
        return Fail(pointer,
                    "wrong value type: expected {\"Path/Inside\": {\"ComponentType\": {fields}}}, "
                    "got " +
                        DescribeJson(json));
    for (auto it = json.begin(); it != json.end(); ++it) {
        const std::string at = PointerTo(pointer, it.key());
        GameObject* target = &root;
        // FindObjectByPath expects the path to begin with a root's name, so that name is put in
        // front: "Body/Fin" in an instance named "Tuna1" is looked up as "Tuna1/Body/Fin".
        if (!it.key().empty()) {
            const ResultOf<GameObject*> found =
                FindObjectByPath({&root}, root.name + "/" + it.key());
            if (!found)
                return Fail(at, "bad override path \"" + it.key() + "\" in prefab \"" +
                                    inner.reader.file() + "\": " + found.error);
            target = found.value;
        }
        const Json& byType = it.value();
        if (!byType.is_object())
            return Fail(at, "wrong value type: expected {\"ComponentType\": {fields}}, got " +
                                DescribeJson(byType));
        for (auto c = byType.begin(); c != byType.end(); ++c) {
            const std::string typeAt = PointerTo(at, c.key());
            // Tested apart from the search below, so that a misspelt type gets a different message
            // from a known type the object does not have.
            if (!FindComponentType(c.key()))
                return Fail(typeAt, "unknown component type \"" + c.key() + "\"");
            // The prefab's components are all in the list by now, because its pass 1 has finished.
            // Exactly one may match: an override names a type, which cannot choose between two
            // components of that type on one object.
            std::vector<std::size_t> matches;
            for (std::size_t i = 0; i < components_.size(); ++i)
                if (components_[i].owner == target && components_[i].type->name == c.key())
                    matches.push_back(i);
            const std::string where =
                it.key().empty() ? "the instance root" : "\"" + it.key() + "\"";
            if (matches.empty())
                return Fail(typeAt, "bad override: " + where + " of prefab \"" +
                                        inner.reader.file() + "\" has no " + c.key() +
                                        " component");
            if (matches.size() > 1)
                return Fail(typeAt, "ambiguous override: " + where + " of prefab \"" +
                                        inner.reader.file() + "\" has " +
                                        std::to_string(matches.size()) + " " + c.key() +
                                        " components");
            if (!c.value().is_object())
                return Fail(typeAt, "wrong value type: expected an object of " + c.key() +
                                        " fields, got " + DescribeJson(c.value()));
            // The index stays valid while components_ grows, where a pointer to the element would
            // not. An inner prefab finishes its own overrides before the enclosing file adds any,
            // so the list runs from inner to outer and the outer values are written last.
            overrides_.push_back({matches.front(), &c.value(), typeAt, current_});
        }
    }
    return true;
}

bool ContentLoader::Build::ReadTransform(GameObject& go, const Json& json,
                                         const std::string& pointer) {
    if (!json.is_object())
        return Fail(pointer,
                    "wrong value type: expected an object {position, rotation, scale}, "
                    "got " +
                        DescribeJson(json));
    for (auto it = json.begin(); it != json.end(); ++it)
        if (!IsOneOf(it.key(), kTransformKeys))
            return Fail(PointerTo(pointer, it.key()),
                        "unknown field \"" + it.key() +
                            "\" of a transform (known fields: position, rotation, scale)");
    // Each part is read only when present, so an instance that gives just "position" keeps the
    // rotation and scale of the prefab's root.
    Transform& t = go.transform();
    JsonFieldReader& reader_ = reader();
    if (json.contains("position") &&
        !reader_.ReadValue(detail::Describe<glm::vec3>(), detail::WatchedValue(t.localPosition),
                           json["position"], PointerTo(pointer, "position")))
        return false;
    if (json.contains("rotation") &&
        !reader_.ReadValue(detail::Describe<glm::quat>(), detail::WatchedValue(t.localRotation),
                           json["rotation"], PointerTo(pointer, "rotation")))
        return false;
    if (json.contains("scale") &&
        !reader_.ReadValue(detail::Describe<glm::vec3>(), detail::WatchedValue(t.localScale),
                           json["scale"], PointerTo(pointer, "scale")))
        return false;
    return true;
}

bool ContentLoader::Build::CreateComponent(GameObject& go, const Json& json,
                                           const std::string& pointer) {
    if (!json.is_object())
        return Fail(pointer, "wrong value type: expected a component {\"type\": ...}, got " +
                                 DescribeJson(json));
    if (!json.contains("type"))
        return Fail(pointer, "component without \"type\"");
    const Json& typeName = json["type"];
    if (!typeName.is_string())
        return Fail(
            PointerTo(pointer, "type"),
            "wrong value type: expected a component type name, got " + DescribeJson(typeName));
    const ReflectedType* type = FindComponentType(typeName.get<std::string>());
    if (!type)
        return Fail(PointerTo(pointer, "type"),
                    "unknown component type \"" + typeName.get<std::string>() + "\"");
    std::unique_ptr<Component> c = type->createComponent();
    // The plain pointer is taken before ownership moves to the object; the later passes reach the
    // component through it.
    Component* component = c.get();
    go.Attach(std::move(c), type->updatePhases);
    components_.push_back({component, &go, type, &json, pointer, current_});
    return true;
}

// Serves both a component's own JSON and an override of it. For an override, `b` names the
// component to change, while `json`, `pointer` and `reader` belong to the file that wrote the
// override.
bool ContentLoader::Build::ReadComponentFields(const Built& b, const Json& json,
                                               const std::string& pointer,
                                               JsonFieldReader& reader) {
    // "enabled" is the component's own flag unless the type reflects a field of that name.
    const bool ownEnabledField = b.type->FindField("enabled") != nullptr;
    // Keys dealt with outside the reflected fields. "enabled" joins them only when it was handled
    // here; otherwise the reader takes it as an ordinary field.
    std::vector<std::string_view> skip = {"type"};
    if (!ownEnabledField && json.contains("enabled")) {
        bool enabled = true;
        if (!reader.ReadValue(detail::Describe<bool>(), &enabled, json["enabled"],
                              PointerTo(pointer, "enabled")))
            return false;
        b.component->SetEnabled(enabled);
        skip.push_back("enabled");
    }
    return reader.ReadFields(b.type->fields(), InstanceOf(*b.component), json, pointer, skip,
                             b.type->name);
}

// First gives every component the values of its own file, then applies the overrides in their
// stored order. Fields that an override does not mention keep the values from the first loop.
bool ContentLoader::Build::ReadFields() {
    failed_.assign(components_.size(), false);
    for (std::size_t i = 0; i < components_.size(); ++i) {
        const Built& b = components_[i];
        // ReadOn is asked only after a failure, and its answer decides between going on and
        // stopping.
        if (!ReadComponentFields(b, *b.json, b.pointer, b.scope->reader) && !ReadOn(*b.scope, i))
            return false;
    }
    for (const Override& o : overrides_)
        if (!ReadComponentFields(components_[o.built], *o.fields, o.pointer, o.scope->reader) &&
            !ReadOn(*o.scope, o.built))
            return false;
    // When reading went on past problems, both loops reach their end, so the result has to come
    // from the collected problems.
    return collected_.empty();
}

// Runs after the overrides, so each check sees the component's final values.
bool ContentLoader::Build::Validate() {
    // resize keeps the marks ReadFields has set; assign would clear them.
    failed_.resize(components_.size(), false);
    for (std::size_t i = 0; i < components_.size(); ++i) {
        const Built& b = components_[i];
        // A component whose fields did not read would only add problems that follow from it.
        if (!b.type->validate || failed_[i])
            continue;
        // The check may set this to the place of the problem inside the component, and it is
        // appended to the component's pointer as it stands: "/objects/3/components/1" and "/speed"
        // give "/objects/3/components/1/speed". The problem is reported where the component is
        // declared, even if an override supplied the value.
        std::string where;
        std::string problem = b.type->validate(InstanceOf(*b.component), where);
        if (!problem.empty() &&
            !(b.scope->reader.Fail(b.pointer + where, std::move(problem)) || ReadOn(*b.scope, i)))
            return false;
    }
    return collected_.empty();
}

ResultOf<GameObject*> ContentLoader::Build::FindObject(std::string_view path) {
    return current_->FindObject(path);
}

ResultOf<GameObject*> ContentLoader::Build::FindInRoots(std::string_view path) {
    // Each root is entered once, under the name it has at that moment. Lookups therefore have to
    // wait until pass 1 has applied the instances' names.
    for (; rootsIndexed_ < roots.size(); ++rootsIndexed_)
        rootsByName_[roots[rootsIndexed_]->name].push_back(roots[rootsIndexed_]);
    // The roots of that first name, in the order of `roots`: the same matches a walk finds.
    auto it = rootsByName_.find(std::string(path.substr(0, path.find('/'))));
    // With no roots the search fails at its first step and supplies the usual "no object named"
    // message.
    if (it == rootsByName_.end())
        return FindObjectByPath({}, path);
    return FindObjectByPath(it->second, path);
}

// Walks the path one name at a time and needs exactly one living match at each step. It does not
// try alternatives: with two roots named "Boat", "Boat/Deck" is ambiguous even if only one of them
// has a "Deck".
ResultOf<GameObject*> FindObjectByPath(const std::vector<GameObject*>& roots,
                                       std::string_view path) {
    GameObject* found = nullptr;
    std::string walked;
    std::size_t start = 0;
    // The body runs at least once, so a successful result is not null. An empty path, or the end
    // of "Boat/", asks for an object with an empty name.
    while (start <= path.size()) {
        std::size_t end = path.find('/', start);
        if (end == std::string_view::npos)
            end = path.size();
        const std::string_view part = path.substr(start, end - start);
        std::vector<GameObject*> matches;
        if (!found) {
            for (GameObject* r : roots)
                if (r->IsAlive() && r->name == part)
                    matches.push_back(r);
        } else {
            for (Transform* child : found->transform().children())
                if (child->gameObject().IsAlive() && child->gameObject().name == part)
                    matches.push_back(&child->gameObject());
        }
        const std::string where = found ? "under \"" + walked + "\"" : "at the top level";
        if (matches.empty())
            return ResultOf<GameObject*>::Failed("no object named \"" + std::string(part) + "\" " +
                                                 where);
        if (matches.size() > 1)
            return ResultOf<GameObject*>::Failed("ambiguous: " + std::to_string(matches.size()) +
                                                 " objects named \"" + std::string(part) + "\" " +
                                                 where);
        found = matches.front();
        // The part of the path found so far, kept for the next step's error message.
        walked += (walked.empty() ? "" : "/") + std::string(part);
        start = end + 1;
    }
    return ResultOf<GameObject*>::Ok(found);
}

// --- ContentLoader

ContentLoader::ContentLoader(EngineWorld& world, std::shared_ptr<const ContentFiles> files)
    : world_(world), files_(std::move(files)) {
    TC_ASSERT(files_, "ContentLoader needs the content files to read from");
}

ContentLoader::~ContentLoader() = default;

// Calls may nest. Only the outermost one starts new records, so a nested load adds to those of the
// load it is part of.
void ContentLoader::Begin() {
    if (depth_++ == 0) {
        objectsBuilt_ = 0;
        newPrefabs_.clear();
        newAssets_.clear();
        builtRoots_.clear();
    }
}

// Closes one level. The result of a nested level is not looked at: only the outermost End keeps or
// undoes the work, and it undoes everything recorded since the matching Begin.
void ContentLoader::End(bool ok) {
    if (--depth_ > 0)
        return;
    if (!ok) {
        // Templates are among builtRoots_ and are destroyed below, so their cache entries have to
        // go as well. Assets from this load go too, since they may refer to those templates.
        // Entries from earlier loads stay.
        for (auto& path : newPrefabs_)
            prefabs_.erase(path);
        for (auto& path : newAssets_)
            assets_.erase(path);
        // Get gives null for a root that is already gone, and it is skipped.
        for (auto& root : builtRoots_)
            if (GameObject* go = root.Get())
                world_.DestroyImmediate(*go);
    }
    assetsLoading_.clear();
    newPrefabs_.clear();
    newAssets_.clear();
    builtRoots_.clear();
}

bool ContentLoader::ParseFile(std::string_view path, const char* what, Json& out,
                              ContentError& error) {
    const std::string_view kind(what);
    // A kind other than "scene" or "prefab" gets the asset limit.
    const std::size_t limit = kind == "scene"    ? kMaxSceneFileBytes
                              : kind == "prefab" ? kMaxPrefabFileBytes
                                                 : kMaxAssetFileBytes;
    ContentRead read = files_->ReadFile(path, limit);
    if (read.kind == ContentRead::Kind::Missing) {
        // The file is left empty on purpose: callers then report the problem at the reference, or
        // LoadInBatch fills in the requested path. The failures below name the file, because the
        // problem lies in it.
        error = ContentError::At(
            "", "", std::string("missing ") + what + " file \"" + std::string(path) + "\"");
        return false;
    }
    if (read.kind == ContentRead::Kind::Failed) {
        error = ContentError::At(std::string(path), "", std::string(what) + " file " + read.error);
        return false;
    }
    const std::optional<std::string> text = std::move(read.text);
    // A key written twice in one object would silently lose the first value.
    std::vector<std::set<std::string>> keys;
    std::string repeated;
    // Keeps one set of keys for each object that is still open, so the same key in two different
    // objects is not a repeat: {"a": {"x": 1}, "b": {"x": 2}} passes. Only the first repeat is
    // remembered, and returning true keeps every value in the result.
    const Json::parser_callback_t noteKeys = [&](int, Json::parse_event_t event, Json& parsed) {
        if (event == Json::parse_event_t::object_start) {
            keys.emplace_back();
        } else if (event == Json::parse_event_t::object_end) {
            keys.pop_back();
        } else if (event == Json::parse_event_t::key && !keys.empty() &&
                   !keys.back().insert(parsed.get<std::string>()).second && repeated.empty()) {
            repeated = parsed.get<std::string>();
        }
        return true;
    };
    try {
        out = Json::parse(*text, noteKeys);
        // A repeated key does not stop the parser, so it is tested once the whole text has been
        // read.
        if (!repeated.empty()) {
            error = ContentError::At(std::string(path), "",
                                     "the key \"" + OnOneLine(repeated) +
                                         "\" appears more than once in one object (only the last "
                                         "would count): write it once");
            return false;
        }
    } catch (const Json::parse_error& e) {
        std::size_t line = 0, column = 0;
        LineAndColumn(*text, e.byte, line, column);
        error = ContentError::InText(std::string(path), line, column,
                                     "JSON syntax error: " + SyntaxReason(e.what()));
        return false;
    } catch (const Json::out_of_range& e) {
        // A number beyond a double ("1e400"). nlohmann names the number but not its place, so
        // the place is where that number first appears in the text.
        const std::string reason = NumberOverflowReason(e.what());
        // Both remain 0 if the number cannot be found; a line of 0 means that the place is
        // unknown.
        std::size_t line = 0, column = 0;
        const std::size_t quote = reason.find('\'');
        if (quote != std::string::npos && reason.size() > quote + 2) {
            // Cuts out the text between the quotes. In "number overflow parsing '1e400'" the first
            // quote is at 24 and the size is 31, so 31 - 24 - 2 = 5 characters are taken: 1e400.
            const std::string number = reason.substr(quote + 1, reason.size() - quote - 2);
            if (std::size_t at = text->find(number); at != std::string::npos)
                LineAndColumn(*text, at + 1, line, column);
        }
        error = ContentError::InText(std::string(path), line, column,
                                     "JSON number out of range: " + reason);
        return false;
    }
    return true;
}

// The frame around each public load: it opens a batch, runs `load`, and turns a false or null
// result into lastError_ and a message. `load` has to fill in the error it is given before it
// returns such a value.
template <class Made, class Load>
ResultOf<Made> ContentLoader::LoadInBatch(std::string_view contentPath, Load&& load) {
    ContentError e;
    Made made{};
    {
        // End runs while the batch is still open, so the objects of a failed load are destroyed
        // before the batch closes.
        EngineWorld::ActivationBatch batch(world_);
        Begin();
        made = load(e);
        // An empty file means that the problem concerns the requested path itself, such as a bad
        // form or a missing file.
        if (!made && e.file.empty())
            e.file = std::string(contentPath);
        End(static_cast<bool>(made));
    }
    if (!made) {
        lastError_ = std::move(e);
        return ResultOf<Made>::Failed(lastError_.Message());
    }
    return ResultOf<Made>::Ok(std::move(made));
}

ResultOf<std::vector<GameObject*>> ContentLoader::LoadScene(std::string_view contentPath) {
    std::vector<GameObject*> built;
    lastErrors_.clear();
    const ResultOf<bool> ok = LoadInBatch<bool>(contentPath, [&](ContentError& e) {
        if (const Result valid = CheckContentPath(contentPath); !valid) {
            e = ContentError::At("", "", valid.error);
            return false;
        }
        // Declared before the Build, which keeps pointers into it, and so destroyed after it.
        Json json;
        if (!ParseFile(contentPath, "scene", json, e))
            return false;
        Build b(*this, std::string(contentPath));
        // Copies the problems out while the Build still exists.
        auto done = [&](bool result) {
            if (!result) {
                e = b.error();
                lastErrors_ = b.errors();
            }
            return result;
        };
        if (!json.is_object())
            return done(b.Fail("",
                               "wrong value type: a scene file holds {\"objects\": [...]}, "
                               "got " +
                                   DescribeJson(json)));
        for (auto it = json.begin(); it != json.end(); ++it)
            if (it.key() != "objects")
                return done(b.Fail(
                    PointerTo("", it.key()),
                    "unknown field \"" + it.key() + "\" of a scene (known fields: objects)"));
        if (!json.contains("objects"))
            return done(b.Fail("", "a scene file needs \"objects\": [...]"));
        // A problem in the structure ends the load at once, even with keepGoing_; only passes 2
        // and 3 go on past one.
        if (!b.ForEachItem(json["objects"], "/objects", "objects",
                           [&](const Json& item, const std::string& at) {
                               return b.CreateObject(item, at, nullptr, false, 0) != nullptr;
                           }))
            return done(false);
        const bool read = b.ReadFields();
        // Reading on past problems, the checks of the components that did read still run.
        if (!read && !keepGoing_)
            return done(false);
        // Validate stands first so that it also runs when reading has failed; its problems then
        // join those collected by ReadFields.
        if (!b.Validate() || !read)
            return done(false);
        built = b.roots;
        return true;
    });
    // Without entries the failure came before any Build existed: a bad path, a missing file or a
    // syntax error. The list then gets that one error, so it is not empty after a failed load.
    if (!ok && lastErrors_.empty())
        lastErrors_.push_back(lastError_);
    if (!ok)
        return ResultOf<std::vector<GameObject*>>::Failed(ok.error);
    return ResultOf<std::vector<GameObject*>>::Ok(std::move(built));
}

// Returns the template for a path, building it at the first request. It neither begins nor ends a
// batch itself, so it has to be called during one; End then keeps or drops what it made.
GameObject* ContentLoader::PrefabFor(std::string_view path, ContentError& error) {
    if (const Result valid = CheckContentPath(path); !valid) {
        error = ContentError::At("", "", valid.error);
        return nullptr;
    }
    // While a prefab's fields are being read, a reference back to it finds the template here, with
    // its fields possibly still incomplete.
    if (auto it = prefabs_.find(path); it != prefabs_.end()) {
        if (GameObject* root = it->second.Get())
            return root;
        prefabs_.erase(it);  // its template was destroyed: load it afresh
    }
    Json json;
    if (!ParseFile(path, "prefab", json, error))
        return nullptr;
    Build b(*this, std::string(path));
    GameObject* root = b.CreateObject(json, "", nullptr, true, 0);
    if (!root) {
        error = b.error();
        return nullptr;
    }
    // Cached before its fields are read, so the prefab may refer to itself.
    prefabs_.emplace(std::string(path), Ref<GameObject>(root));
    // If the steps below fail, the entry stays in the cache until the outermost End removes it by
    // this record.
    newPrefabs_.push_back(std::string(path));
    if (!b.ReadFields() || !b.Validate()) {
        error = b.error();
        return nullptr;
    }
    return root;
}

// Returns the shared asset for a path. It enters the cache only after its fields and its check
// have succeeded, so an asset found there is complete.
std::shared_ptr<const Asset> ContentLoader::AssetFor(std::string_view path, ContentError& error) {
    error = ContentError{};
    if (const Result valid = CheckContentPath(path); !valid) {
        error = ContentError::At("", "", valid.error);
        return nullptr;
    }
    if (auto it = assets_.find(path); it != assets_.end())
        return it->second;
    // Catches loops such as a.json naming b.json, which names a.json. A prefab may refer to itself
    // because its template is cached early; an asset has nothing to hand out until it is finished.
    if (assetsLoading_.count(path)) {
        error =
            ContentError::At("", "", "asset \"" + std::string(path) + "\" refers back to itself");
        return nullptr;
    }
    Json json;
    if (!ParseFile(path, "asset", json, error))
        return nullptr;
    auto fail = [&](std::string pointer, std::string why) -> std::shared_ptr<const Asset> {
        error = ContentError::At(std::string(path), std::move(pointer), std::move(why));
        return nullptr;
    };
    if (!json.is_object())
        return fail("", "wrong value type: an asset file holds {\"type\": ..., fields}, got " +
                            DescribeJson(json));
    if (!json.contains("type"))
        return fail("", "asset file without \"type\"");
    if (!json["type"].is_string())
        return fail("/type", "wrong value type: expected an asset type name, got " +
                                 DescribeJson(json["type"]));
    const std::string typeName = json["type"].get<std::string>();
    const ReflectedType* type = FindAssetType(typeName);
    if (!type)
        return fail("/type", "unknown asset type \"" + typeName + "\"");

    std::unique_ptr<Asset> asset = type->createAsset();
    AssetPathAccess::Set(*asset, std::string(path));
    assetsLoading_.insert(std::string(path));
    // Nested references come back through this loader, so they use the same caches and the same
    // test for loops.
    AssetReferences refs([this](std::string_view p, ContentError& e) { return PrefabFor(p, e); },
                         [this](std::string_view p, ContentError& e) { return AssetFor(p, e); });
    JsonFieldReader reader{std::string(path), refs};
    const std::string_view skip[] = {"type"};
    const bool ok =
        reader.ReadFields(type->fields(), InstanceOf(*asset), json, "", skip, type->name);
    // Removed on success and on failure alike, before either return, or a later request would be
    // taken for a loop.
    assetsLoading_.erase(std::string(path));
    if (!ok) {
        error = reader.error();
        return nullptr;
    }
    if (type->validate) {
        std::string where;
        std::string why = type->validate(InstanceOf(*asset), where);
        // The asset is the whole document, so `where` serves as the full pointer, with nothing in
        // front of it.
        if (!why.empty())
            return fail(std::move(where), why);
    }
    std::shared_ptr<const Asset> shared = std::move(asset);
    assets_.emplace(std::string(path), shared);
    newAssets_.push_back(std::string(path));
    return shared;
}

// Gives the cached template itself, not a new copy: two calls for one path return the same object
// while it lives.
ResultOf<GameObject*> ContentLoader::LoadPrefab(std::string_view contentPath) {
    return LoadInBatch<GameObject*>(contentPath,
                                    [&](ContentError& e) { return PrefabFor(contentPath, e); });
}

ResultOf<std::shared_ptr<const Asset>> ContentLoader::LoadAsset(std::string_view contentPath) {
    return LoadInBatch<std::shared_ptr<const Asset>>(
        contentPath, [&](ContentError& e) { return AssetFor(contentPath, e); });
}

GameObject* ContentLoader::CachedPrefab(std::string_view contentPath) const {
    auto it = prefabs_.find(contentPath);
    // Null both for a path that was not loaded and for a template destroyed since.
    return it == prefabs_.end() ? nullptr : it->second.Get();
}

std::shared_ptr<const Asset> ContentLoader::CachedAsset(std::string_view contentPath) const {
    auto it = assets_.find(contentPath);
    return it == assets_.end() ? nullptr : it->second;
}

std::string ContentLoader::PrefabPathOf(const GameObject& obj) const {
    // Compares root objects only, so a child of a template gives an empty path, as does an object
    // that is not a cached template.
    for (auto& [path, root] : prefabs_)
        if (root.Get() == &obj)
            return path;
    return {};
}

JsonFieldWriter ContentLoader::Writer() const {
    JsonFieldWriter w;
    // The function captures this loader, so the writer must not be used after the loader is gone.
    w.prefabPathOf = [this](const GameObject& go) { return PrefabPathOf(go); };
    return w;
}

}  // namespace tc
