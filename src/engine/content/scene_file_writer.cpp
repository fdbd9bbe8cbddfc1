/*
 * Walks live objects depth first and turns each into a JSON object holding its own fields, its
 * components and, nested inside, its children. SceneToJson starts the walk at the roots,
 * ObjectToJson recurses through the transforms, and the caller's JsonFieldWriter encodes the
 * reflected values. Dead objects and components are left out, and a dead object takes its whole
 * subtree with it.
 */
#include "engine/content/scene_file_writer.h"

namespace tc {

Json ObjectToJson(const GameObject& obj, const JsonFieldWriter& writer) {
    Json j = Json::object();
    j["name"] = obj.name;
    j["tag"] = obj.tag;
    j["layer"] = writer.WriteValue(detail::Describe<Layer>(), &obj.layer.get());
    j["active"] = obj.activeSelf();
    const Transform& t = obj.transform();
    j["transform"] =
        Json{{"position", writer.WriteValue(detail::Describe<glm::vec3>(), &t.localPosition.get())},
             {"rotation", writer.WriteValue(detail::Describe<glm::quat>(), &t.localRotation.get())},
             {"scale", writer.WriteValue(detail::Describe<glm::vec3>(), &t.localScale.get())}};
    Json comps = Json::array();
    for (auto& c : obj.components()) {
        if (!c->IsAlive())
            continue;
        Json cj = writer.WriteComponent(*c);
        const ReflectedType* type = FindComponentType(c->TypeName());
        // Adds the flag only for a disabled component whose type is not found or has no reflected
        // field of that name; an enabled one gets no key here.
        if (!c->enabled() && !(type && type->FindField("enabled")))
            cj["enabled"] = false;
        comps.push_back(std::move(cj));
    }
    j["components"] = std::move(comps);
    Json children = Json::array();
    for (const Transform* child : t.children())
        if (child->gameObject().IsAlive())
            children.push_back(ObjectToJson(child->gameObject(), writer));
    j["children"] = std::move(children);
    return j;
}

Json SceneToJson(const std::vector<GameObject*>& roots, const JsonFieldWriter& writer) {
    Json objects = Json::array();
    for (const GameObject* root : roots)
        if (root && root->IsAlive())
            objects.push_back(ObjectToJson(*root, writer));
    return Json{{"objects", std::move(objects)}};
}

}  // namespace tc
