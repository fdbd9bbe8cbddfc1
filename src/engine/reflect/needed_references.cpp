#include "engine/reflect/needed_references.h"

#include "engine/reflect/reflection_json.h"
#include "platform/reflect.h"

namespace tc {

namespace {

bool IsSet(const FieldDesc& field, const Component& c) {
    void* value = field.access(const_cast<void*>(InstanceOf(c)));
    if (field.type->kind == FieldKind::ObjectRef)
        return field.type->refGet(value) != nullptr;
    if (field.type->kind == FieldKind::AssetRef)
        return field.type->assetGet(value) != nullptr;
    return true;
}

void Collect(GameObject& obj, std::vector<MissingReference>& out) {
    for (const auto& c : obj.components()) {
        if (!c->IsAlive())
            continue;
        const ReflectedType* type = FindComponentType(c->TypeName());
        if (!type)
            continue;
        for (const FieldDesc& field : type->fields())
            if (field.needed && !IsSet(field, *c))
                out.push_back({&obj, std::string(type->name), field.name, field.type->name});
    }
    for (Transform* child : obj.transform().children())
        Collect(child->gameObject(), out);
}

}  // namespace

std::vector<MissingReference> FindMissingReferences(const std::vector<GameObject*>& roots) {
    std::vector<MissingReference> missing;
    for (GameObject* root : roots)
        Collect(*root, missing);
    return missing;
}

std::string HierarchyPath(const GameObject& obj) {
    std::string path = obj.name;
    for (const Transform* t = obj.transform().parent(); t; t = t->parent())
        path = t->gameObject().name + "/" + path;
    return path;
}

}  // namespace tc
