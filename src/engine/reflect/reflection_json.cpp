// The JSON reader and writer of reflected values (reflection_json.h). Sections, in file order:
//   helpers           names of kinds, enums and fields for the error texts
//   JsonFieldReader   failures, fields, values, references, assets, call lists
//   JsonFieldWriter   references, values, fields, components and assets

#include "engine/reflect/reflection_json.h"

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <limits>

namespace tc {
namespace {

constexpr std::string_view kRefForms =
    "expected {\"ref\": \"Root/Child\"}, {\"prefab\": \"prefabs/file.json\"} or null";
// The depth limit of ReadValue: level 64 is still read, level 65 fails. A list takes one level and
// its elements the next.
constexpr int kMaxValueDepth = 64;
constexpr std::string_view kAssetForm = "expected {\"asset\": \"folder/file.json\"} or null";

// Gives the number of JSON array elements a kind is read from, not the floats it stores: a
// quaternion is written as three Euler angles, so it counts 3. Kinds that are not vectors give 0.
std::size_t VecSize(FieldKind k) {
    switch (k) {
        case FieldKind::Vec2:
            return 2;
        case FieldKind::Vec3:
        case FieldKind::Quat:
            return 3;
        case FieldKind::Vec4:
            return 4;
        default:
            return 0;
    }
}

std::string EnumNames(const TypeDesc& type) {
    std::string names;
    for (auto& v : type.enumValues()) {
        if (!names.empty())
            names += ", ";
        names += v.name;
    }
    return names;
}

std::string FieldNames(const std::vector<FieldDesc>& fields) {
    if (fields.empty())
        return "it has no fields";
    std::string names = "known fields: ";
    for (std::size_t i = 0; i < fields.size(); ++i) {
        if (i)
            names += ", ";
        names += fields[i].name;
    }
    return names;
}

// A one-member object {"<key>": "<text>"}; returns the key and text, or false.
bool SingleStringMember(const Json& json, std::string& key, std::string& text) {
    // The size is tested before begin() is dereferenced, so an empty object fails here. Both
    // outputs are written only after the member has proved to be a string; a false return leaves
    // them as they were.
    if (!json.is_object() || json.size() != 1)
        return false;
    auto it = json.begin();
    if (!it.value().is_string())
        return false;
    key = it.key();
    text = it.value().get<std::string>();
    return true;
}

}  // namespace

// Supplies the "got ..." half of error messages. Booleans, numbers and strings appear with their
// value, arrays only with their length and objects with no detail, which keeps messages short
// however large the value is.
std::string DescribeJson(const Json& json) {
    switch (json.type()) {
        case Json::value_t::null:
            return "null";
        case Json::value_t::boolean:
            return json.get<bool>() ? "true" : "false";
        case Json::value_t::string: {
            std::string s = json.get<std::string>();
            // A string of exactly 40 bytes is shown whole; from 41 on, the first 40 are followed
            // by dots.
            if (s.size() > 40)
                s = s.substr(0, 40) + "...";
            return "a string \"" + s + "\"";
        }
        case Json::value_t::number_integer:
        case Json::value_t::number_unsigned:
        case Json::value_t::number_float:
            return "the number " + json.dump();
        case Json::value_t::array:
            return json.empty() ? "an empty array"
                                : "an array of " + std::to_string(json.size()) +
                                      (json.size() == 1 ? " value" : " values");
        case Json::value_t::object:
            return "an object";
        default:
            return "an unsupported value";
    }
}

// Builds the path from the object upwards by putting each parent's name in front: "Hand", then
// "Arm/Hand", then "Robot/Arm/Hand". WriteRef stores this text under "ref".
std::string ObjectPath(const GameObject& obj) {
    std::string path = obj.name;
    for (const Transform* t = obj.transform().parent(); t; t = t->parent())
        path = t->gameObject().name + "/" + path;
    return path;
}

// Reduces any reference target to the object that carries it, since the JSON forms name objects
// and not transforms or components. Null, or a target of some other class, gives null.
GameObject* OwnerObject(Object* target) {
    if (!target)
        return nullptr;
    if (auto* go = dynamic_cast<GameObject*>(target))
        return go;
    if (auto* t = dynamic_cast<Transform*>(target))
        return &t->gameObject();
    if (auto* c = dynamic_cast<Component*>(target))
        return &c->gameObject();
    return nullptr;
}

// Records the problem with its place and returns false, so a reader can write "return Fail(...)".
// A later failure replaces an earlier one.
bool JsonFieldReader::Fail(const std::string& pointer, std::string problem) {
    error_ = ContentError::At(file_, pointer, std::move(problem));
    return false;
}

// Passes on a failure met while loading something this file refers to. The nested error keeps its
// own file, and this place is appended to its chain of referrers, innermost first: "b.json at
// /x/prefab, a.json at /y/prefab". An error that names no file is reported as a problem of this
// place instead.
bool JsonFieldReader::FailNested(ContentError nested, const std::string& pointer) {
    if (nested.file.empty())
        return Fail(pointer, std::move(nested.problem));
    std::string here = file_ + " at " + (pointer.empty() ? std::string("the top level") : pointer);
    nested.referencedFrom =
        nested.referencedFrom.empty() ? here : nested.referencedFrom + ", " + here;
    error_ = std::move(nested);
    return false;
}

// Walks the members of the JSON object, not the list of fields: a field the JSON leaves out keeps
// the value the instance already had, and a key that matches no field is an error. The first
// failure ends the reading, and fields read before it stay changed.
bool JsonFieldReader::ReadFields(const std::vector<FieldDesc>& fields, void* instance,
                                 const Json& object, const std::string& pointer,
                                 std::span<const std::string_view> skip,
                                 std::string_view ownerName) {
    if (!object.is_object())
        return Fail(pointer, "expected an object of " + std::string(ownerName) + ", got " +
                                 DescribeJson(object));
    for (auto it = object.begin(); it != object.end(); ++it) {
        const std::string& key = it.key();
        // Keys in skip are left to the caller: they are neither read nor reported as unknown.
        bool skipped = false;
        for (auto s : skip)
            skipped = skipped || s == key;
        if (skipped)
            continue;
        const FieldDesc* field = nullptr;
        // The loop needs no early exit, because Reflector::AddField asserts that names are unique
        // and so one field at most can match.
        for (auto& f : fields)
            if (f.name == key)
                field = &f;
        std::string where = PointerTo(pointer, key);
        if (!field)
            return Fail(where, "unknown field \"" + key + "\" of " + std::string(ownerName) + " (" +
                                   FieldNames(fields) + ")");
        if (!ReadValue(*field->type, field->access(instance), it.value(), where))
            return false;
    }
    return true;
}

// Reads one JSON value into the storage at value, which must really hold the kind that type names,
// since the casts below are unchecked. On false, error_ tells why, and a list or record may be
// left partly read.
bool JsonFieldReader::ReadValue(const TypeDesc& type, void* value, const Json& json,
                                const std::string& pointer) {
    // Records may hold lists of themselves; a file nested absurdly deep is refused, not
    // followed to the end of the stack.
    struct Depth {
        // Refers to depth_ itself, as the pre-increment yields the member and not a copy. The
        // destructor takes the level back on every return path, so depth_ counts nesting and not
        // values: a list of 100 numbers only reaches level 2 from the top.
        int& d;
        ~Depth() { --d; }
    } depth{++depth_};
    if (depth_ > kMaxValueDepth)
        return Fail(pointer, "values are nested more than " + std::to_string(kMaxValueDepth) +
                                 " levels deep");
    auto wrong = [&](std::string_view expected) {
        return Fail(pointer, "wrong value type: expected " + std::string(expected) + ", got " +
                                 DescribeJson(json));
    };
    switch (type.kind) {
        case FieldKind::Bool:
            if (!json.is_boolean())
                return wrong("true or false");
            *static_cast<bool*>(value) = json.get<bool>();
            return true;
        case FieldKind::Int32: {
            // True for signed and unsigned integers but not for a number written with a fraction,
            // so 3.0 is refused.
            if (!json.is_number_integer())
                return wrong("an integer");
            // Each signedness is tested in its own type. Read as int64, the unsigned
            // 18446744073709551615 would become -1 and pass; compared as uint64 it is refused.
            // 2147483647 fits and 2147483648 does not.
            bool fits =
                json.is_number_unsigned()
                    ? json.get<std::uint64_t>() <=
                          std::uint64_t(std::numeric_limits<std::int32_t>::max())
                    : json.get<std::int64_t>() >= std::numeric_limits<std::int32_t>::min() &&
                          json.get<std::int64_t>() <= std::numeric_limits<std::int32_t>::max();
            if (!fits)
                return Fail(pointer, json.dump() + " is out of range for an int32");
            *static_cast<std::int32_t*>(value) =
                static_cast<std::int32_t>(json.get<std::int64_t>());
            return true;
        }
        case FieldKind::Float: {
            if (!json.is_number())
                return wrong("a number");
            // Taken as a double first so that the range can be tested before narrowing: 1e39 is a
            // valid double but lies beyond FLT_MAX, about 3.4e38. Integers are accepted too.
            double d = json.get<double>();
            if (std::fabs(d) > double(FLT_MAX))
                return Fail(pointer, json.dump() + " is out of range for a float");
            *static_cast<float*>(value) = static_cast<float>(d);
            return true;
        }
        case FieldKind::Double:
            if (!json.is_number())
                return wrong("a number");
            *static_cast<double*>(value) = json.get<double>();
            return true;
        case FieldKind::String:
            if (!json.is_string())
                return wrong("a string");
            *static_cast<std::string*>(value) = json.get<std::string>();
            return true;
        case FieldKind::Enum: {
            if (!json.is_string())
                return wrong("one of " + EnumNames(type));
            std::string name = json.get<std::string>();
            // Names are compared exactly, including upper and lower case.
            for (auto& v : type.enumValues())
                if (v.name == name) {
                    type.enumSet(value, v.value);
                    return true;
                }
            return Fail(pointer,
                        "unknown value \"" + name + "\" (expected one of " + EnumNames(type) + ")");
        }
        case FieldKind::Vec2:
        case FieldKind::Vec3:
        case FieldKind::Vec4:
        case FieldKind::Quat: {
            std::size_t n = VecSize(type.kind);
            std::string expected = "an array of " + std::to_string(n) + " numbers" +
                                   (type.kind == FieldKind::Quat ? " (Euler degrees)" : "");
            if (!json.is_array() || json.size() != n)
                return wrong(expected);
            // The numbers are gathered here and stored only after all have passed, so a bad
            // element leaves the target vector or quaternion unchanged.
            float v[4] = {};
            for (std::size_t i = 0; i < n; ++i) {
                const Json& e = json[i];
                if (!e.is_number())
                    return Fail(PointerTo(pointer, i),
                                "wrong value type: expected a number, got " + DescribeJson(e));
                double d = e.get<double>();
                if (std::fabs(d) > double(FLT_MAX))
                    return Fail(PointerTo(pointer, i), e.dump() + " is out of range for a float");
                v[i] = static_cast<float>(d);
            }
            if (type.kind == FieldKind::Vec2)
                *static_cast<glm::vec2*>(value) = {v[0], v[1]};
            else if (type.kind == FieldKind::Vec3)
                *static_cast<glm::vec3*>(value) = {v[0], v[1], v[2]};
            else if (type.kind == FieldKind::Vec4)
                *static_cast<glm::vec4*>(value) = {v[0], v[1], v[2], v[3]};
            else
                *static_cast<glm::quat*>(value) = EulerToQuat({v[0], v[1], v[2]});
            return true;
        }
        case FieldKind::List: {
            if (!json.is_array())
                return wrong("an array (" + type.name + ")");
            // The list gets its final length before any element is read, so that listAt has an
            // element to give for each index. An empty array therefore empties the list.
            type.listResize(value, json.size());
            for (std::size_t i = 0; i < json.size(); ++i)
                if (!ReadValue(*type.element, type.listAt(value, i), json[i],
                               PointerTo(pointer, i)))
                    return false;
            return true;
        }
        case FieldKind::Record: {
            if (!json.is_object())
                return wrong("an object (" + type.name + ")");
            // Nothing is skipped inside a record, so every key must be one of its fields. "type"
            // has no special meaning here, and the check in ReflectedType::Describe does not apply
            // to records.
            if (!ReadFields(type.fields(), value, json, pointer, {}, type.name))
                return false;
            // Runs after all the fields are in, so it can judge them together. It may set where to
            // a path below the record, which is appended to the record's own: "/spawn" and "/min"
            // give "/spawn/min".
            if (type.validate) {
                std::string where;
                std::string problem = type.validate(value, where);
                if (!problem.empty())
                    return Fail(pointer + where, problem);
            }
            return true;
        }
        case FieldKind::ObjectRef:
            return ReadRef(type, value, json, pointer);
        case FieldKind::AssetRef:
            return ReadAsset(type, value, json, pointer);
        case FieldKind::CallList:
            return ReadCallList(*static_cast<CallList*>(value), json, pointer);
        case FieldKind::Custom: {
            // Same convention as a record's validate: an empty problem means success, and where is
            // the path below this value.
            std::string where;
            std::string problem = type.customRead(value, json, where);
            if (!problem.empty())
                return Fail(pointer + where, problem);
            return true;
        }
    }
    // Every case above returns, so only a kind without a case gets here.
    return Fail(pointer, "unsupported field kind");
}

// Resolves the path to an object first and then steps from it to what the reference type holds:
// the object, its transform or one of its components. The reference is written only at the end, so
// a failed look-up leaves it as it was.
bool JsonFieldReader::ReadRef(const TypeDesc& type, void* value, const Json& json,
                              const std::string& pointer) {
    if (json.is_null()) {
        type.refSet(value, nullptr);
        return true;
    }
    std::string key, path;
    // An object with both "ref" and "prefab" is refused as well, because exactly one member is
    // allowed.
    if (!SingleStringMember(json, key, path) || (key != "ref" && key != "prefab"))
        return Fail(pointer, "wrong value type for " + type.name + ": " + std::string(kRefForms) +
                                 ", got " + DescribeJson(json));
    GameObject* go = nullptr;
    const std::string where = PointerTo(pointer, key);
    if (key == "ref") {
        const ResultOf<GameObject*> found = refs_.FindObject(path);
        if (!found)
            return Fail(where, "dangling reference \"" + path + "\": " + found.error);
        go = found.value;
    } else {
        ContentError nested;
        // Loading may fail inside the prefab's own file, so the error goes through FailNested,
        // which keeps that file's place and adds this one.
        go = refs_.LoadPrefab(path, nested);
        if (!go)
            return FailNested(std::move(nested), where);
    }
    Object* target = go;
    switch (type.refTarget) {
        case RefTarget::GameObject:
            break;
        case RefTarget::Transform:
            target = &go->transform();
            break;
        case RefTarget::Component:
            // The JSON names only the object; which component is meant follows from the declared
            // type of the reference.
            target = type.findComponent(*go);
            if (!target)
                return Fail(where, "\"" + path + "\" has no " + std::string(type.targetTypeName) +
                                       " component (needed by " + type.name + ")");
            break;
    }
    // refSet has the last word on whether the target suits the reference; its refusal becomes an
    // error at the path's place.
    if (!type.refSet(value, target))
        return Fail(where, "\"" + path + "\" is not a " + std::string(type.targetTypeName));
    return true;
}

// Works as ReadRef does, with a single accepted form: null clears the reference, and a path is
// loaded through refs_.
bool JsonFieldReader::ReadAsset(const TypeDesc& type, void* value, const Json& json,
                                const std::string& pointer) {
    if (json.is_null()) {
        type.assetSet(value, nullptr);
        return true;
    }
    std::string key, path;
    if (!SingleStringMember(json, key, path) || key != "asset")
        return Fail(pointer, "wrong value type for " + type.name + ": " + std::string(kAssetForm) +
                                 ", got " + DescribeJson(json));
    const std::string where = PointerTo(pointer, "asset");
    ContentError nested;
    std::shared_ptr<const Asset> asset = refs_.LoadAsset(path, nested);
    if (!asset)
        return FailNested(std::move(nested), where);
    // The asset itself loaded without error here, so a mismatch is blamed on the place that refers
    // to it and not on the asset's file. The message gives both type names.
    if (!type.assetSet(value, asset))
        return Fail(where, "asset \"" + path + "\" is of the wrong type: it is a " +
                               std::string(asset->TypeName()) + ", expected a " +
                               std::string(type.assetTypeName));
    return true;
}

// Replaces the list with the calls in the array. Each call is checked for its form, then its
// target, component and operation, and is appended only when all of them hold. If the third call
// is bad, the list ends up with the first two.
bool JsonFieldReader::ReadCallList(CallList& list, const Json& json, const std::string& pointer) {
    if (!json.is_array())
        return Fail(pointer,
                    "wrong value type: expected an array of calls, got " + DescribeJson(json));
    // Done after the array test, so a value of the wrong type leaves the old calls in place.
    list.calls.clear();
    for (std::size_t i = 0; i < json.size(); ++i) {
        const Json& c = json[i];
        const std::string at = PointerTo(pointer, i);
        if (!c.is_object())
            return Fail(at,
                        "wrong value type: expected a call {\"target\", \"component\", "
                        "\"operation\"}, got " +
                            DescribeJson(c));
        // Unknown members are looked for before missing ones, so a misspelt "operaton" is reported
        // by that name and not as a call without "operation".
        for (auto it = c.begin(); it != c.end(); ++it)
            if (it.key() != "target" && it.key() != "component" && it.key() != "operation")
                return Fail(PointerTo(at, it.key()),
                            "unknown field \"" + it.key() +
                                "\" of a call (known fields: target, component, operation)");
        // Reading an absent key through [] on a const Json is undefined, so all three must be
        // known to exist before the look-ups below.
        for (const char* member : {"target", "component", "operation"})
            if (!c.contains(member))
                return Fail(at, std::string("call without \"") + member + "\"");
        const Json& target = c["target"];
        std::string key, path;
        // A call accepts only the "ref" form as its target; the "prefab" form that ReadRef takes
        // is refused.
        if (!SingleStringMember(target, key, path) || key != "ref")
            return Fail(PointerTo(at, "target"),
                        "wrong value type: expected {\"ref\": \"Root/Child\"}, got " +
                            DescribeJson(target));
        if (!c["component"].is_string())
            return Fail(PointerTo(at, "component"),
                        "wrong value type: expected a component type name, got " +
                            DescribeJson(c["component"]));
        if (!c["operation"].is_string())
            return Fail(PointerTo(at, "operation"),
                        "wrong value type: expected an operation name, got " +
                            DescribeJson(c["operation"]));
        Call call;
        call.component = c["component"].get<std::string>();
        call.operation = c["operation"].get<std::string>();

        const ResultOf<GameObject*> found = refs_.FindObject(path);
        if (!found)
            return Fail(PointerTo(PointerTo(at, "target"), "ref"),
                        "missing call target \"" + path + "\": " + found.error);
        GameObject* go = found.value;
        // The component type, its presence on the target and the operation are checked while
        // reading, so a wrong name is reported with its place in the file. The call itself keeps
        // the names as text.
        const ReflectedType* t = FindComponentType(call.component);
        if (!t)
            return Fail(PointerTo(at, "component"),
                        "unknown component type \"" + call.component + "\"");
        // The component found is only tested for, not stored: the call holds the object and finds
        // its way by names.
        if (!t->findComponent(*go))
            return Fail(PointerTo(at, "component"),
                        "call target \"" + path + "\" has no " + call.component + " component");
        if (!t->FindOperation(call.operation)) {
            // Lists the type's operations for the message; it stays empty when there are none,
            // which selects the other wording below.
            std::string known;
            for (auto& op : t->operations())
                known += (known.empty() ? "" : ", ") + op.name;
            return Fail(
                PointerTo(at, "operation"),
                "unknown operation \"" + call.operation + "\" of " + call.component +
                    (known.empty() ? " (it has none)" : " (known operations: " + known + ")"));
        }
        call.target = go;
        list.calls.push_back(std::move(call));
    }
    return true;
}

// The reverse of ReadRef. A reference to a transform or component is written as its object, and
// the reference's type leads back to the part when it is read. A null target becomes JSON null.
Json JsonFieldWriter::WriteRef(const Object* target) const {
    GameObject* go = OwnerObject(const_cast<Object*>(target));
    if (!go)
        return nullptr;
    // prefabPathOf is optional. When it is set and gives a path, the prefab form wins; an empty
    // answer means the object is written by its path in the hierarchy.
    if (prefabPathOf) {
        std::string prefab = prefabPathOf(*go);
        if (!prefab.empty())
            return Json{{"prefab", prefab}};
    }
    return Json{{"ref", ObjectPath(*go)}};
}

// Mirrors ReadValue kind by kind, with the same condition that value must point to storage of the
// kind type names. Nothing is reported as an error here.
Json JsonFieldWriter::WriteValue(const TypeDesc& type, const void* value) const {
    switch (type.kind) {
        case FieldKind::Bool:
            return *static_cast<const bool*>(value);
        case FieldKind::Int32:
            return *static_cast<const std::int32_t*>(value);
        case FieldKind::Float:
            return *static_cast<const float*>(value);
        case FieldKind::Double:
            return *static_cast<const double*>(value);
        case FieldKind::String:
            return *static_cast<const std::string*>(value);
        case FieldKind::Enum: {
            std::int64_t v = type.enumGet(value);
            // If two names share a value, the first in the list is written.
            for (auto& e : type.enumValues())
                if (e.value == v)
                    return std::string(e.name);
            return v;  // a value without a name: keep the number rather than lose it
        }
        case FieldKind::Vec2: {
            auto& v = *static_cast<const glm::vec2*>(value);
            return Json::array({v.x, v.y});
        }
        case FieldKind::Vec3: {
            auto& v = *static_cast<const glm::vec3*>(value);
            return Json::array({v.x, v.y, v.z});
        }
        case FieldKind::Vec4: {
            auto& v = *static_cast<const glm::vec4*>(value);
            return Json::array({v.x, v.y, v.z, v.w});
        }
        case FieldKind::Quat: {
            // Three angles, matching the count VecSize gives for reading a quaternion.
            glm::vec3 e = QuatToEuler(*static_cast<const glm::quat*>(value));
            return Json::array({e.x, e.y, e.z});
        }
        case FieldKind::List: {
            Json arr = Json::array();
            // listAt takes a non-const list; the elements are only read here.
            void* list = const_cast<void*>(value);
            for (std::size_t i = 0, n = type.listSize(value); i < n; ++i)
                arr.push_back(WriteValue(*type.element, type.listAt(list, i)));
            return arr;
        }
        case FieldKind::Record:
            return WriteFields(type.fields(), value);
        case FieldKind::ObjectRef:
            return WriteRef(type.refGet(value));
        case FieldKind::AssetRef: {
            auto asset = type.assetGet(value);
            if (!asset)
                return nullptr;
            return Json{{"asset", asset->contentPath()}};
        }
        case FieldKind::CallList: {
            Json arr = Json::array();
            for (auto& call : static_cast<const CallList*>(value)->calls)
                arr.push_back(Json{{"target", WriteRef(call.target.Get())},
                                   {"component", call.component},
                                   {"operation", call.operation}});
            return arr;
        }
        case FieldKind::Custom: {
            // Starts as JSON null, which is what gets written if customWrite leaves it alone.
            Json out;
            type.customWrite(value, out);
            return out;
        }
    }
    return nullptr;
}

// Writes every field, including those still at their default value, under the names ReadFields
// looks up.
Json JsonFieldWriter::WriteFields(const std::vector<FieldDesc>& fields,
                                  const void* instance) const {
    Json obj = Json::object();
    for (auto& f : fields)
        obj[f.name] = WriteValue(*f.type, f.access(const_cast<void*>(instance)));
    return obj;
}

Json JsonFieldWriter::WriteTyped(std::string_view typeName, const ReflectedType* type,
                                 const void* instance) const {
    Json obj = Json::object();
    obj["type"] = std::string(typeName);
    // An unregistered type has no field descriptions, so only its name is written.
    if (!type)
        return obj;
    // update() overwrites keys that exist already, which is why Describe asserts that no field is
    // called "type".
    obj.update(WriteFields(type->fields(), instance));
    return obj;
}

Json JsonFieldWriter::WriteComponent(const Component& c) const {
    return WriteTyped(c.TypeName(), FindComponentType(c.TypeName()), InstanceOf(c));
}

// Assets are looked up in their own registry, so an asset type and a component type may share a
// name without being confused.
Json JsonFieldWriter::WriteAsset(const Asset& a) const {
    return WriteTyped(a.TypeName(), FindAssetType(a.TypeName()), InstanceOf(a));
}

}  // namespace tc
