/*
 * Walks a built scene for the pictures, locations and references its components name, and looks
 * the names up in the content folder. The scene's text is parsed again beside the built objects:
 * the objects give the values to check, and the JSON gives the place to report, found by matching
 * object names from the root down. The picture and sound checks need no scene and work on the
 * file's contents alone. Problems are gathered as finished messages, and an empty list means that
 * none was found. The scene and sound checks carry on after most problems, so one run can report
 * several.
 */
#include "app/content_rules.h"

#include <algorithm>
#include <functional>
#include <set>

#include <nlohmann/json.hpp>

#include "core/sound_names.h"
#include "engine/content/content_error.h"
#include "engine/content/content_files.h"
#include "engine/content/scene_file_source.h"
#include "engine/reflect/needed_references.h"
#include "engine/reflect/reflection_json.h"
#include "engine/ui/picture_description.h"
#include "engine/world/engine_world.h"
#include "platform/ui.h"
#include "progression/level_manager.h"
#include "progression/upgrade_manager.h"

#if TIDECATCH_HAS_DESKTOP
#include "renderer/picture_file.h"
#endif

namespace tc::app {
namespace {

using Json = nlohmann::ordered_json;

// The name an object of a file gets: its own, else (an instance) its prefab root's.
// (Only called on scenes that loaded, so no prefab here contains itself; the depth is a guard.)
std::string NameOf(const Json& item, const ContentFiles& files, int depth = 0) {
    if (item.contains("name") && item["name"].is_string())
        return item["name"].get<std::string>();
    // The prefab's root may itself be an instance with no name, so the search goes on through its
    // own prefab. A prefab that cannot be read or is not an object ends it with the default name
    // below.
    if (depth < 16 && item.contains("prefab") && item["prefab"].is_string()) {
        if (auto text = files.Read(item["prefab"].get<std::string>())) {
            const Json prefab = Json::parse(*text, nullptr, false);
            if (prefab.is_object())
                return NameOf(prefab, files, depth + 1);
        }
    }
    return "GameObject";
}

// The JSON pointer of a component of a built object in the scene file, found by the object's
// names; when the object lies inside a prefab instance, the pointer of that instance.
std::string PointerOfComponent(const Json& scene, const GameObject& go, std::string_view type,
                               const ContentFiles& files) {
    // The path from the top-level object down to go, each parent put in front of its child: a
    // button on a deck on a ship gives ship, deck, button. The search below goes down the JSON in
    // that order.
    std::vector<const GameObject*> chain;
    for (const GameObject* o = &go; o;
         o = o->transform().parent() ? &o->transform().parent()->gameObject() : nullptr)
        chain.insert(chain.begin(), o);
    // A scene that could not be read or parsed has no "objects", so the result is an empty
    // pointer. The key is tested first because the const operator[] of the JSON library needs it
    // to exist.
    const Json* list = scene.contains("objects") ? &scene["objects"] : nullptr;
    std::string pointer = "/objects";
    const Json* found = nullptr;
    for (const GameObject* o : chain) {
        if (!list || !list->is_array())
            return found ? pointer : std::string();
        const Json* next = nullptr;
        for (std::size_t i = 0; i < list->size(); ++i) {
            const Json& item = (*list)[i];
            // The first sibling with the name is taken, so objects of the same name under one
            // parent share a pointer. NameOf is used rather than the "name" field so that an
            // unnamed instance still matches the name it was built with.
            if (item.is_object() && NameOf(item, files) == o->name) {
                next = &item;
                pointer = PointerTo(pointer, i);
                break;
            }
        }
        if (!next)
            return found ? pointer : std::string();
        found = next;
        if (found->contains("prefab"))
            return pointer;  // inside an instance: its place in the scene
        // The next name in the chain is looked for among this object's children only. "children"
        // joins the pointer just when another level follows, so the last object's pointer ends at
        // its own index.
        list = found->contains("children") ? &(*found)["children"] : nullptr;
        if (o != chain.back())
            pointer = PointerTo(pointer, "children");
    }
    // The first component of the type gives the full pointer: the second component of the first
    // child of the third object is /objects/2/children/0/components/1. If none matches, the
    // object's own pointer is the nearest place to show.
    if (found && found->contains("components") && (*found)["components"].is_array()) {
        const Json& comps = (*found)["components"];
        for (std::size_t i = 0; i < comps.size(); ++i)
            if (comps[i].is_object() && comps[i].value("type", "") == type)
                return PointerTo(PointerTo(pointer, "components"), i);
    }
    return pointer;
}

// The cast also matches classes derived from T. The pointers do not own the components and are
// good only while the object keeps them.
template <class T>
std::vector<T*> ComponentsOf(const GameObject& go) {
    std::vector<T*> found;
    for (const auto& c : go.components())
        if (auto* t = dynamic_cast<T*>(c.get()))
            found.push_back(t);
    return found;
}

void ForEachObject(const std::vector<GameObject*>& roots,
                   const std::function<void(GameObject&)>& each) {
    // A std::function because the lambda has to call itself by name. A parent is visited before
    // its children, which puts the problems in the scene's own order.
    std::function<void(GameObject&)> walk = [&](GameObject& go) {
        each(go);
        for (Transform* child : go.transform().children())
            walk(child->gameObject());
    };
    for (GameObject* root : roots)
        walk(*root);
}

}  // namespace

std::vector<std::string> CheckSceneRules(const std::string& scenePath,
                                         const std::vector<GameObject*>& roots,
                                         const ContentFiles& files) {
    std::vector<std::string> problems;
    // Stays null when the file cannot be read, and parsing is told not to throw. The rules below
    // still run on the built objects then; only the pointers lose their detail.
    Json scene;
    if (auto text = files.Read(scenePath))
        scene = Json::parse(*text, nullptr, false);
    auto report = [&](std::string pointer, std::string problem) {
        problems.push_back(
            ContentError::At(scenePath, std::move(pointer), std::move(problem)).Message());
    };

    // Every interface picture a scene shows is a file of ui/ (generated or loaded).
    auto checkPicture = [&](const GameObject& go, std::string_view type, const std::string& field,
                            const std::string& name) {
        // An empty name asks for no picture and is no problem here.
        if (name.empty())
            return;
        std::string problem;
        // The form of the name is checked before a path is made from it, so a name with a slash is
        // reported as a bad name and not looked up as a file. Either of the two files is enough
        // for a good name.
        if (!EngineWorld::IsValidSceneName(name))
            problem = "picture name \"" + name + "\" must be letters, digits, '_' or '-'";
        else if (!files.Exists(PicturePath(name, ".json")) &&
                 !files.Exists(PicturePath(name, ".png")))
            problem = "missing picture \"" + name + "\": no " + PicturePath(name, ".json") +
                      " or " + PicturePath(name, ".png");
        // The pointer is worked out only for a problem, since finding it can mean reading prefab
        // files again.
        if (!problem.empty())
            report(PointerTo(PointerOfComponent(scene, go, type, files), field),
                   problem + " (shown by \"" + ObjectPath(go) + "\")");
    };

    ForEachObject(roots, [&](GameObject& go) {
        for (Image* image : ComponentsOf<Image>(go))
            checkPicture(go, "Image", "sprite", image->sprite);
        for (UpgradeManager* um : ComponentsOf<UpgradeManager>(go)) {
            checkPicture(go, "UpgradeManager", "activeBtn", um->activeBtn);
            checkPicture(go, "UpgradeManager", "disableBtn", um->disableBtn);
        }
        for (LevelManager* lm : ComponentsOf<LevelManager>(go)) {
            const std::string at =
                PointerTo(PointerOfComponent(scene, go, "LevelManager", files), "levelNames");
            if (lm->levelNames.empty())
                report(at, "LevelManager has no location names");
            // Every entry is checked on its own and reported at its index, so a bad third name
            // points to levelNames/2. An empty list skips this loop and has just the one report
            // above.
            for (std::size_t i = 0; i < lm->levelNames.size(); ++i) {
                const std::string& name = lm->levelNames[i];
                if (!EngineWorld::IsValidSceneName(name))
                    report(PointerTo(at, i),
                           "\"" + name +
                               "\" is not a scene name: use only letters, digits, '_' and '-' "
                               "(a name, not a path)");
                else if (!files.Exists(SceneFilePath(name)))
                    report(PointerTo(at, i), "no scene file \"" + SceneFilePath(name) +
                                                 "\" for the location \"" + name + "\"");
            }
        }
    });
    // A component that must exist somewhere in the scene has no field to fill in, so the report
    // points at the component that needs it. Otherwise it points at the unset field.
    for (const MissingReference& m : FindMissingReferences(roots)) {
        const std::string at = PointerOfComponent(scene, *m.object, m.component, files);
        const std::string on = " (on \"" + ObjectPath(*m.object) + "\")";
        if (m.inScene())
            report(at, m.component + " needs one " + m.fieldType +
                           " in the scene and there is none" + on);
        else
            report(PointerTo(at, m.field), m.component + " needs a reference here (" + m.fieldType +
                                               ") and none is set" + on);
    }
    return problems;
}

// The extension brings its own dot: "coin" and ".png" give ui/coin.png. The name goes in
// unchecked, so callers with a name from a scene test its form first.
std::string PicturePath(std::string_view name, std::string_view extension) {
    return "ui/" + std::string(name) + std::string(extension);
}

std::vector<std::string> CheckPicture(const std::string& path, const ContentFiles& files) {
    // The window's own reader, so that what passes here is what the window draws.
    const ContentRead read = files.ReadFile(path, kMaxPictureDescriptionBytes);
    if (read.kind == ContentRead::Kind::Failed)
        return {ContentError::At(path, "", read.error).Message()};
    GeneratedPicture picture;
    std::string pointer;
    // An empty result means the picture parsed. Otherwise the parser has also set the pointer to
    // the place in the file, and that one problem is all that is returned.
    const std::string problem = ParseGeneratedPicture(read.text, picture, pointer);
    if (problem.empty())
        return {};
    return {ContentError::At(path, pointer, problem).Message()};
}

// A picture file has no JSON inside, so its problems carry an empty pointer. In a build without
// the desktop part, reading it within the byte limit is the whole check.
std::vector<std::string> CheckPictureFile(const std::string& path, const ContentFiles& files) {
    const ContentRead read = files.ReadFile(path, kMaxPictureFileBytes);
    if (read.kind == ContentRead::Kind::Failed)
        return {ContentError::At(path, "", read.error).Message()};
#if TIDECATCH_HAS_DESKTOP
    // Decoded exactly as the window decodes it.
    renderer::DecodedPicture decoded;
    if (std::string problem = renderer::DecodePicture(read.text, decoded); !problem.empty())
        return {ContentError::At(path, "", problem).Message()};
#endif
    return {};
}

std::vector<std::string> CheckSounds(const ContentFiles& files) {
    std::vector<std::string> problems;
    auto report = [&](std::string pointer, std::string problem) {
        problems.push_back(
            ContentError::At(kSoundsFile, std::move(pointer), std::move(problem)).Message());
    };
    const ContentRead read = files.ReadFile(kSoundsFile, kMaxSoundListBytes);
    if (read.kind == ContentRead::Kind::Failed) {
        report("", "the sound list " + read.error);
        return problems;
    }
    if (read.kind == ContentRead::Kind::Missing) {
        report("", "missing sound list: it names every effect and music connection the game plays");
        return problems;
    }
    const std::optional<std::string> text = read.text;
    const Json json = Json::parse(*text, nullptr, false);
    if (json.is_discarded() || !json.is_object()) {
        report("", "expected {\"effects\": [...], \"music\": [...]}, not valid JSON of that form");
        return problems;
    }
    auto checkList = [&](const char* key, std::span<const std::string_view> needed) {
        const std::string at = PointerTo("", key);
        // Without its array this list is given up with one report, rather than one more for every
        // sound it should hold. The other list is still checked.
        if (!json.contains(key) || !json[key].is_array()) {
            report(at, std::string("expected an array of {\"name\": ...} under \"") + key + "\"");
            return;
        }
        std::set<std::string> names;
        const Json& list = json[key];
        for (std::size_t i = 0; i < list.size(); ++i) {
            // A malformed entry is skipped and adds no name, so a needed sound written that way is
            // also reported below as not listed.
            if (!list[i].is_object() || !list[i].contains("name") || !list[i]["name"].is_string()) {
                report(PointerTo(at, i), "expected an object with a \"name\" text");
                continue;
            }
            const std::string name = list[i]["name"].get<std::string>();
            // The insert fails for a name already seen, so the later entry is the one reported:
            // splash, bell, splash under "effects" points to /effects/2/name.
            if (!names.insert(name).second)
                report(PointerTo(PointerTo(at, i), "name"), "\"" + name + "\" is listed twice");
        }
        // Checked in one direction only: a listed name that the game does not need is not a
        // problem.
        for (std::string_view name : needed)
            if (!names.count(std::string(name)))
                report(at, "\"" + std::string(name) + "\" is played by the game but not listed");
    };
    // Each call has its own set of names, so one name may stand in both lists.
    checkList("effects", tc::sounds::kEffects);
    checkList("music", tc::sounds::kMusic);
    return problems;
}

}  // namespace tc::app
