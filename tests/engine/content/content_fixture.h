/*
 * Gives loader tests a world whose content is held in memory, so that they need no files on disk.
 * The constructor supplies a small set of files that refer to each other, and a test adds its own
 * before it asks the loader for a scene, asset or prefab. The loader puts what it builds into the
 * same world, where the lookups here find it by name or count it.
 */
#pragma once
// A world with an in-memory content folder and its loader, plus a few well-formed files that
// the broken ones refer to.

#include <memory>
#include <string>

#include "engine/content/content_files.h"
#include "engine/content/content_loader.h"
#include "engine/reflect/reflection_test_types.h"
#include "engine/world/engine_world.h"

namespace tc::test {

struct ContentWorld {
    ContentWorld() {
        files->Add("fish/tuna.json",
                   R"({"type": "RtFishKind", "fishID": "tuna", "earned": 7,
                       "pattern": {"prefab": "prefabs/fish.json"}})");
        files->Add("fish/cod.json", R"({"type": "RtFishKind", "fishID": "cod", "earned": 3})");
        files->Add("levels/table.json",
                   R"({"type": "RtKindTable", "kinds": [{"asset": "fish/tuna.json"}]})");
        files->Add("prefabs/fish.json",
                   R"({"name": "Fish", "tag": "Fish",
                       "components": [{"type": "RtTarget", "label": "fish"}],
                       "children": [{"name": "Body"}]})");
    }

    int LiveObjects() const {
        int n = 0;
        world.ForEachObject([&](GameObject&) {
            ++n;
            return true;
        });
        return n;
    }
    // The live scene object at a '/' path of names from the top level, or null.
    GameObject* Find(const std::string& path) const {
        GameObject* found = nullptr;
        std::size_t start = 0;
        // For "Fish/Body" the first pass takes characters 0 to 4 and the second starts at 5, ends
        // at 9 and sets start to 10, which ends the loop. With <= an empty path or a trailing
        // slash still looks for an object with an empty name.
        while (start <= path.size()) {
            std::size_t end = path.find('/', start);
            if (end == std::string::npos)
                end = path.size();
            const std::string part = path.substr(start, end - start);
            GameObject* next = nullptr;
            if (!found) {
                world.ForEachObject([&](GameObject& o) {
                    // Returning true continues the visit and false ends it, so the first top-level
                    // match is taken.
                    if (o.transform().parent() || o.name != part)
                        return true;
                    next = &o;
                    return false;
                });
            } else {
                // There is no break here, so among live children of the same name the last one is
                // taken.
                for (Transform* c : found->transform().children())
                    if (c->gameObject().IsAlive() && c->gameObject().name == part)
                        next = &c->gameObject();
            }
            if (!next)
                return nullptr;
            found = next;
            start = end + 1;
        }
        return found;
    }

    // Members are built in this order and destroyed in reverse, so the world and the files exist
    // before the loader and outlive it.
    EngineWorld world;
    std::shared_ptr<MemoryContentFiles> files = std::make_shared<MemoryContentFiles>();
    ContentLoader loader{world, files};
};

}  // namespace tc::test
