#pragma once
// Reading and writing reflected values as JSON, for every field kind through one description.
//
// Reading checks the shape of every value and stops at the first problem, recording it as a
// ContentError (file, JSON pointer, problem). References are resolved through a
// ReferenceSource, which knows the scene being built and loads prefabs and assets.
//
// JSON forms: bool, numbers (int32 must be an integer), strings, enums by name, vec2/3/4 as
// arrays of numbers, rotations as [x, y, z] Euler degrees, lists as arrays, records as objects,
// {"ref": "Root/Child"} or {"prefab": "prefabs/x.json"} for Refs, {"asset": "fish/x.json"} for
// assets, null for an empty Ref or asset, and call lists as arrays of
// {"target": {"ref": ...}, "component": "Type", "operation": "Name"}.

#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "engine/content/content_error.h"
#include "platform/reflect.h"
#include "platform/result.h"

namespace tc {

using Json = nlohmann::ordered_json;

// What the reader asks of the loader while it reads references.
class ReferenceSource {
  public:
    virtual ~ReferenceSource() = default;
    // The object at a path from the scene (or prefab) root, or why there is none.
    virtual ResultOf<GameObject*> FindObject(std::string_view path) = 0;
    // The template root of a prefab file, loaded on first use. On failure fills `error`; an
    // error without a file is a problem at the referencing place (e.g. the file is missing).
    virtual GameObject* LoadPrefab(std::string_view contentPath, ContentError& error) = 0;
    virtual std::shared_ptr<const Asset> LoadAsset(std::string_view contentPath,
                                                   ContentError& error) = 0;
};

// The instance pointer reflection accessors expect (see FieldDesc::access).
inline void* InstanceOf(Component& c) {
    return static_cast<void*>(&c);
}
inline void* InstanceOf(Asset& a) {
    return static_cast<void*>(&a);
}
inline const void* InstanceOf(const Component& c) {
    return static_cast<const void*>(&c);
}
inline const void* InstanceOf(const Asset& a) {
    return static_cast<const void*>(&a);
}

class JsonFieldReader {
  public:
    JsonFieldReader(std::string file, ReferenceSource& refs)
        : file_(std::move(file)), refs_(refs) {}

    bool ReadValue(const TypeDesc& type, void* value, const Json& json, const std::string& pointer);
    // Reads every member of `object` into the field of that name. Members named in `skip` belong
    // to the caller; any other unknown member is an error naming `ownerName`'s known fields.
    bool ReadFields(const std::vector<FieldDesc>& fields, void* instance, const Json& object,
                    const std::string& pointer, std::span<const std::string_view> skip,
                    std::string_view ownerName);

    // Records a problem at `pointer` of this reader's file; always returns false.
    bool Fail(const std::string& pointer, std::string problem);
    const ContentError& error() const { return error_; }
    // Forgets the recorded problem, so a caller that lists every problem can read on.
    void ClearError() { error_ = {}; }
    const std::string& file() const { return file_; }

  private:
    bool ReadRef(const TypeDesc& type, void* value, const Json& json, const std::string& pointer);
    bool ReadAsset(const TypeDesc& type, void* value, const Json& json, const std::string& pointer);
    bool ReadCallList(CallList& list, const Json& json, const std::string& pointer);
    // A nested load failed: keep its error, or place it here when it has no file of its own.
    bool FailNested(ContentError nested, const std::string& pointer);

    std::string file_;
    ReferenceSource& refs_;
    ContentError error_;
    int depth_ = 0;
};

class JsonFieldWriter {
  public:
    // Names the prefab file of a template root, or returns empty for any other object.
    std::function<std::string(const GameObject&)> prefabPathOf;

    Json WriteValue(const TypeDesc& type, const void* value) const;
    Json WriteFields(const std::vector<FieldDesc>& fields, const void* instance) const;
    // {"type": Name, ...fields} of a registered component.
    Json WriteComponent(const Component& c) const;
    Json WriteAsset(const Asset& a) const;

  private:
    Json WriteRef(const Object* target) const;
    // {"type": typeName, ...fields}; just the type when it has no registered fields.
    Json WriteTyped(std::string_view typeName, const ReflectedType* type,
                    const void* instance) const;
};

// "Root/Child/Grandchild": the names from the top of the hierarchy down to `obj`.
std::string ObjectPath(const GameObject& obj);
// The object a Ref target belongs to (itself, a Transform's or a Component's object).
GameObject* OwnerObject(Object* target);
// A short description of a JSON value for messages: `a string "fast"`, `an array`, `null`.
std::string DescribeJson(const Json& json);

}  // namespace tc
