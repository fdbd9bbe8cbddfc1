/*
 * Walks object trees depth first and lists, for live components of registered types, the needed
 * fields that hold nothing and the scene look-ups that nothing satisfies. FindMissingReferences
 * gives all the roots to one Collector, whose Collect appends to a single list as it descends. A
 * look-up searches every root, not only the tree being walked, and its answer is kept by type name
 * for the rest of the run.
 */
#include "engine/reflect/needed_references.h"

#include <map>
#include <string_view>

#include "engine/reflect/reflection_json.h"
#include "platform/reflect.h"

namespace tc {

namespace {

// Only object and asset references can be empty; a value of another kind counts as set.
bool IsSet(const FieldDesc& field, const Component& c) {
    void* value = field.access(const_cast<void*>(InstanceOf(c)));
    if (field.type->kind == FieldKind::ObjectRef)
        return field.type->refGet(value) != nullptr;
    if (field.type->kind == FieldKind::AssetRef)
        return field.type->assetGet(value) != nullptr;
    return true;
}

bool HasComponent(GameObject& obj, const SceneNeedDesc& need) {
    // A component that is no longer alive does not satisfy the need, so the search goes on into
    // the children.
    if (Component* c = need.findComponent(obj); c && c->IsAlive())
        return true;
    for (Transform* child : obj.transform().children())
        if (HasComponent(child->gameObject(), need))
            return true;
    return false;
}

class Collector {
  public:
    explicit Collector(const std::vector<GameObject*>& roots) : roots_(roots) {}

    void Collect(GameObject& obj) {
        for (const auto& c : obj.components()) {
            if (!c->IsAlive())
                continue;
            const ReflectedType* type = FindComponentType(c->TypeName());
            if (!type)
                continue;
            for (const FieldDesc& field : type->fields())
                if (field.needed && !IsSet(field, *c))
                    missing.push_back(
                        {&obj, std::string(type->name), field.name, field.type->name});
            // The empty field name marks the entry as a scene look-up: inScene() tests it and
            // Problem() picks its wording by it.
            for (const SceneNeedDesc& need : type->sceneNeeds())
                if (!InScene(need))
                    missing.push_back(
                        {&obj, std::string(type->name), "", std::string(need.typeName)});
        }
        for (Transform* child : obj.transform().children())
            Collect(child->gameObject());
    }

    std::vector<MissingReference> missing;

  private:
    bool InScene(const SceneNeedDesc& need) {
        // The entry goes in as false before the search, so a type that was not found is remembered
        // too and the trees are searched once per type name.
        auto [it, added] = found_.try_emplace(need.typeName, false);
        if (added)
            for (GameObject* root : roots_)
                if ((it->second = HasComponent(*root, need)))
                    break;
        return it->second;
    }

    const std::vector<GameObject*>& roots_;
    std::map<std::string_view, bool> found_;  // by the looked-up type's name
};

}  // namespace

std::string MissingReference::Problem() const {
    if (inScene())
        return component + " needs one " + fieldType + " in the scene and there is none";
    return component + "." + field + " needs a reference (" + fieldType + ") and none is set";
}

std::vector<MissingReference> FindMissingReferences(const std::vector<GameObject*>& roots) {
    Collector collector(roots);
    for (GameObject* root : roots)
        collector.Collect(*root);
    // A member of a local is not moved implicitly on return; without std::move the list would be
    // copied.
    return std::move(collector.missing);
}

std::string HierarchyPath(const GameObject& obj) {
    std::string path = obj.name;
    for (const Transform* t = obj.transform().parent(); t; t = t->parent())
        path = t->gameObject().name + "/" + path;
    return path;
}

}  // namespace tc
