// Instantiate's deep copy, driven by reflection.
//
// 1. Copy the hierarchy: objects (name, tag, layer, active flag, local pose) parents first, and
//    for each component a new one from the registry's factory with its reflected fields copied
//    and its enabled flag. Unreflected state starts fresh, as in a newly loaded object.
// 2. Remap: every Ref inside the copies (fields, records, lists, call-list targets) that points
//    at an original object, transform or component of the copied hierarchy now points at its
//    copy; Refs to anything outside, and Refs already dead, stay as they were.

#include "engine/reflect/clone.h"

#include <string>
#include <typeinfo>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/reflect/reflection_json.h"
#include "engine/reflect/reflection_walk.h"
#include "engine/world/engine_world.h"
#include "platform/assert.h"
#include "platform/reflect.h"

namespace tc {
namespace {

struct ClonedComponent {
    Component* copy;
    const ReflectedType* type;
};

class Cloner {
  public:
    // The hierarchy is taken as it stands before the first copy is made: a copy placed under
    // the original or under one of its descendants is not copied again.
    Cloner(EngineWorld& world, const GameObject& original) : world_(world) {
        std::vector<const GameObject*> open = {&original};
        while (!open.empty()) {
            const GameObject* obj = open.back();
            open.pop_back();
            originals_.insert(obj);
            for (const Transform* child : obj->transform().children())
                open.push_back(&child->gameObject());
        }
    }

    GameObject& CopyObject(const GameObject& original, Transform* parent) {
        GameObject& copy = world_.CreateGameObject(original.name, parent);
        map_[&original] = &copy;
        map_[&original.transform()] = &copy.transform();
        copy.tag = original.tag;
        copy.layer = original.layer;
        copy.transform().localPosition = original.transform().localPosition;
        copy.transform().localRotation = original.transform().localRotation;
        copy.transform().localScale = original.transform().localScale;
        copy.SetActive(original.activeSelf());

        for (auto& c : original.components()) {
            if (!c->IsAlive())
                continue;
            const ReflectedType* type = FindComponentType(c->TypeName());
            if (!type) {
                std::fprintf(stderr,
                             "Instantiate: component type \"%.*s\" on \"%s\" is not "
                             "registered\n",
                             static_cast<int>(c->TypeName().size()), c->TypeName().data(),
                             original.name.c_str());
                TC_ASSERT(false,
                          "register every component type that templates carry with "
                          "TC_REGISTER_COMPONENT");
            }
            std::unique_ptr<Component> made = type->createComponent();
            const Component& madeRef = *made;
            const Component& originalRef = *c;
            TC_ASSERT(typeid(madeRef) == typeid(originalRef),
                      "Instantiate made a component of another class: declare TC_COMPONENT in "
                      "every component class, derived ones too");
            Component& fresh = *made;
            CopyFields(type->fields(), InstanceOf(fresh), InstanceOf(*c));
            fresh.SetEnabled(c->enabled());
            copy.Attach(std::move(made), type->updatePhases);
            map_[c.get()] = &fresh;
            components_.push_back({&fresh, type});
        }

        const std::vector<Transform*> children = original.transform().children();
        for (const Transform* child : children)
            if (child->gameObject().IsAlive() && originals_.count(&child->gameObject()))
                CopyObject(child->gameObject(), &copy.transform());
        return copy;
    }

    void RemapRefs() {
        auto remap = [this](const TypeDesc& refType, void* ref) {
            Object* target = refType.refGet(ref);
            if (!target)
                return;
            auto it = map_.find(target);
            if (it != map_.end())
                refType.refSet(ref, it->second);
        };
        for (auto& c : components_)
            ForEachRefInFields(c.type->fields(), InstanceOf(*c.copy), remap);
    }

  private:
    EngineWorld& world_;
    std::unordered_set<const GameObject*> originals_;
    std::unordered_map<const Object*, Object*> map_;
    std::vector<ClonedComponent> components_;
};

}  // namespace

GameObject& CloneHierarchy(const GameObject& original, EngineWorld& world, Transform* parent) {
    TC_ASSERT(original.IsAlive(), "Instantiate of a destroyed object: test its Ref first");
    EngineWorld::ActivationBatch batch(world);
    Cloner cloner(world, original);
    GameObject& copy = cloner.CopyObject(original, parent);
    cloner.RemapRefs();
    return copy;
}

}  // namespace tc
