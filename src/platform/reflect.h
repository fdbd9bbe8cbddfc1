#pragma once
// Reflection of components, data assets and plain records: each type declares its designer
// fields and its button-callable operations once, in a static Reflect function. The same
// description drives the scene loader, Instantiate (cloning and Ref remapping), the inspector
// and tests.
//
//   class LevelManager : public tc::Component {
//   public:
//       TC_COMPONENT(LevelManager)
//       std::vector<std::string> levelNames;
//       void NextLevel();
//       static void Reflect(tc::Reflector& r) {
//           r.Field("levelNames", &LevelManager::levelNames);
//           r.Operation("NextLevel", &LevelManager::NextLevel);
//       }
//   };
//   TC_REGISTER_COMPONENT(LevelManager);   // once, in the .cpp
//
// Data assets derive from tc::Asset, say TC_ASSET(Type) in the class and
// TC_REGISTER_ASSET(Type) in the .cpp; the loader shares one read-only instance per file, held
// in fields as std::shared_ptr<const Type>.
//
// Plain records held in fields (e.g. a struct of widget Refs) declare the same static
// `Reflect(tc::Reflector&)` and are reflected recursively; they need no registration.
//
// Field types: bool, int32_t, float, double, std::string, enums named with TC_ENUM, glm::vec2,
// glm::vec3, glm::vec4, glm::quat, std::vector of any of these (not bool), plain records,
// Ref<GameObject>, Ref<Transform>, Ref<any component type>, std::shared_ptr<const AssetType>,
// tc::CallList, and value types with a file form of their own (below). Anything else fails to
// compile with a message naming the problem.
//
// A value type with its own file form (a curve written as a list of keys, say) declares
//   static std::string ReadJson(T& out, const nlohmann::ordered_json& j, std::string& where);
//   static void WriteJson(const T& value, nlohmann::ordered_json& out);
// ReadJson returns "" on success, else the problem, with `where` set to the JSON pointer of
// the bad part relative to the value ("" for the value itself). Such a type holds no Refs.
//
// A type that wants to check its own data after loading (for example the invariants of a table)
// declares `std::string ValidateContent() const`, returning an empty text when all is well or
// the problem otherwise; the loader reports it as a content error at that component or asset.
// A type that can say where the problem lies declares
// `std::string ValidateContent(std::string& where) const` instead, setting `where` to the JSON
// pointer of the bad part relative to the instance ("/levelFish/2/fishChances"), as ReadJson
// does; the error then points there.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <typeinfo>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <nlohmann/json_fwd.hpp>

#include "platform/call_list.h"
#include "platform/ref.h"
#include "platform/scene.h"
#include "platform/transform.h"
#include "platform/watched.h"

namespace tc {

class Reflector;

// Base of every data asset: shared, read-only, loaded once per content path.
class Asset : public Object {
  public:
    virtual std::string_view TypeName() const = 0;
    // The content path the asset was loaded from ("fish/tuna.json"); empty when made in code.
    const std::string& contentPath() const { return contentPath_; }

  private:
    friend class AssetPathAccess;
    std::string contentPath_;
};

// Lets the asset loader record where an asset came from.
class AssetPathAccess {
  public:
    static void Set(Asset& a, std::string path) { a.contentPath_ = std::move(path); }
};

enum class FieldKind {
    Bool,
    Int32,
    Float,
    Double,
    String,
    Enum,
    Vec2,
    Vec3,
    Vec4,
    Quat,
    List,
    Record,
    ObjectRef,
    AssetRef,
    CallList,
    Custom,
};

// What a Ref field may point at.
enum class RefTarget { GameObject, Transform, Component };

struct EnumValue {
    std::string_view name;
    std::int64_t value;
};

struct TypeDesc;

// One designer field: its name, its type and how to reach it from an instance. `access` takes
// the instance as the engine holds it (a Component*, an Asset* or a pointer to the record
// itself, passed as void*) and returns the field's address.
struct FieldDesc {
    std::string name;
    const TypeDesc* type;
    std::function<void*(void*)> access;
    // A reference the component cannot do without (Reflector::Needed).
    bool needed = false;
};

// A component of another type that a component looks up in its scene at run time
// (FindObjectOfType) rather than holding in a field (Reflector::NeedsInScene).
struct SceneNeedDesc {
    std::string_view typeName;                                    // its registered name
    Component* (*findComponent)(const GameObject& go) = nullptr;  // one on go, or null
};

// A public operation callable from buttons and call lists.
struct OperationDesc {
    std::string name;
    std::function<void(Component&)> call;
};

// The description of one C++ field type; one static instance per type. Only the members of the
// type's kind are set.
struct TypeDesc {
    FieldKind kind = FieldKind::Bool;
    std::string name;  // for messages: "int32", "list of float", "FishChance", "Ref<Diver>"
    void (*copy)(void* dst, const void* src) = nullptr;  // plain assignment

    // List
    const TypeDesc* element = nullptr;
    std::size_t (*listSize)(const void* list) = nullptr;
    void (*listResize)(void* list, std::size_t n) = nullptr;
    void* (*listAt)(void* list, std::size_t i) = nullptr;

    // Enum
    std::span<const EnumValue> (*enumValues)() = nullptr;
    std::int64_t (*enumGet)(const void* e) = nullptr;
    void (*enumSet)(void* e, std::int64_t v) = nullptr;

    // Record: fields are described on first use, so a record may hold a list of itself.
    void (*reflect)(Reflector&) = nullptr;
    const std::vector<FieldDesc>& fields() const;
    // Optional ValidateContent; `where` is set to the bad part's pointer relative to the record.
    std::string (*validate)(const void* record, std::string& where) = nullptr;

    // ObjectRef
    RefTarget refTarget = RefTarget::GameObject;
    std::string_view targetTypeName;                      // the component's registered name, if any
    Object* (*refGet)(const void* ref) = nullptr;         // the live target, or null
    bool (*refSet)(void* ref, Object* target) = nullptr;  // false when target is of another type
    Component* (*findComponent)(const GameObject& go) = nullptr;  // RefTarget::Component

    // AssetRef
    std::string_view assetTypeName;
    std::shared_ptr<const Asset> (*assetGet)(const void* ptr) = nullptr;
    bool (*assetSet)(void* ptr, std::shared_ptr<const Asset> a) = nullptr;  // false: wrong type

    // Custom: the type's own ReadJson / WriteJson.
    std::string (*customRead)(void* value, const nlohmann::ordered_json& j,
                              std::string& where) = nullptr;
    void (*customWrite)(const void* value, nlohmann::ordered_json& out) = nullptr;

  private:
    mutable std::shared_ptr<const std::vector<FieldDesc>> fields_;
};

// Collects the fields and operations a type's Reflect declares.
class Reflector {
  public:
    template <class C, class F>
    Reflector& Field(std::string_view name, F C::*member);
    template <class C>
    Reflector& Operation(std::string_view name, void (C::*fn)());
    // Marks the field declared just before as a reference the component needs: a scene that
    // leaves it unset is a content error of the check, and its load logs one error naming the
    // file, the object and the field.
    //   r.Field("posJump", &Diver::posJump).Needed();
    Reflector& Needed();
    // Declares a component of type T that this one looks up in its scene by type at run time
    // and cannot do without: a scene without one is a content error of the check, and its load
    // logs one error naming the file, the object, this component and T.
    //   r.NeedsInScene<FishManager>();   // Diver::Start finds it with FindObjectOfType
    template <class T>
    Reflector& NeedsInScene();

    const std::vector<FieldDesc>& fields() const { return fields_; }
    const std::vector<SceneNeedDesc>& sceneNeeds() const { return sceneNeeds_; }
    const std::vector<OperationDesc>& operations() const { return operations_; }
    std::vector<FieldDesc> TakeFields() { return std::move(fields_); }

  private:
    void AddField(FieldDesc f);
    void AddOperation(OperationDesc op);

    std::vector<FieldDesc> fields_;
    std::vector<OperationDesc> operations_;
    std::vector<SceneNeedDesc> sceneNeeds_;
};

// A registered component or asset type.
struct ReflectedType {
    std::string_view name;
    std::type_index type = typeid(void);
    void (*reflect)(Reflector&) = nullptr;
    // Optional ValidateContent of a Component* or Asset*; `where` as for records.
    std::string (*validate)(const void* instance, std::string& where) = nullptr;
    // Components
    std::unique_ptr<Component> (*createComponent)() = nullptr;
    Component* (*findComponent)(const GameObject& go) = nullptr;
    std::uint8_t updatePhases = kAllUpdatePhases;  // the update phases the type overrides
    // Assets
    std::unique_ptr<Asset> (*createAsset)() = nullptr;

    // Described on first use, then kept.
    const std::vector<FieldDesc>& fields() const;
    const std::vector<OperationDesc>& operations() const;
    // The components of other types it looks up in its scene (Reflector::NeedsInScene).
    const std::vector<SceneNeedDesc>& sceneNeeds() const;
    const FieldDesc* FindField(std::string_view fieldName) const;
    const OperationDesc* FindOperation(std::string_view opName) const;

  private:
    void Describe() const;
    mutable std::shared_ptr<const Reflector> described_;
};

// The registries (filled by static registration before main).
const ReflectedType* RegisterComponentType(ReflectedType t);
const ReflectedType* RegisterAssetType(ReflectedType t);
const ReflectedType* FindComponentType(std::string_view name);
const ReflectedType* FindAssetType(std::string_view name);
// Every registered component / asset type, sorted by name.
std::vector<const ReflectedType*> ComponentTypes();
std::vector<const ReflectedType*> AssetTypes();

namespace detail {

template <class T>
concept HasReflect = requires(Reflector& r) {
    T::Reflect(r);
};
template <class T>
concept HasStaticTypeName = requires {
    { T::StaticTypeName() } -> std::convertible_to<std::string_view>;
};
template <class T>
concept HasValidateAt = requires(const T& t, std::string& where) {
    { t.ValidateContent(where) } -> std::convertible_to<std::string>;
};
template <class T>
concept HasValidate = HasValidateAt<T> || requires(const T& t) {
    { t.ValidateContent() } -> std::convertible_to<std::string>;
};
// Runs either form of ValidateContent.
template <class T>
std::string RunValidate(const T& t, std::string& where) {
    if constexpr (HasValidateAt<T>)
        return std::string(t.ValidateContent(where));
    else
        return std::string(t.ValidateContent());
}
template <class T>
concept HasCustomJson = requires(T& t, const T& c, const nlohmann::ordered_json& j,
                                 nlohmann::ordered_json& out, std::string& where) {
    { T::ReadJson(t, j, where) } -> std::convertible_to<std::string>;
    T::WriteJson(c, out);
};
template <class E>
concept NamedEnum = std::is_enum_v<E> && requires {
    TcEnumValues(static_cast<E*>(nullptr));
};

template <class T>
struct IsVector : std::false_type {};
template <class T, class A>
struct IsVector<std::vector<T, A>> : std::true_type {
    using Element = T;
};
template <class T>
struct IsRef : std::false_type {};
template <class T>
struct IsRef<Ref<T>> : std::true_type {
    using Target = T;
};
template <class T>
struct IsSharedPtr : std::false_type {};
template <class T>
struct IsSharedPtr<std::shared_ptr<T>> : std::true_type {
    using Pointee = T;
};

template <class T>
inline constexpr bool kAlwaysFalse = false;

// From the instance pointer the engine holds to the class that declared the field.
template <class C>
C* FromInstance(void* instance) {
    if constexpr (std::is_base_of_v<Component, C>)
        return static_cast<C*>(static_cast<Component*>(instance));
    else if constexpr (std::is_base_of_v<Asset, C>)
        return static_cast<C*>(static_cast<Asset*>(instance));
    else
        return static_cast<C*>(instance);
}

template <class T>
std::string_view TargetName() {
    if constexpr (std::is_same_v<T, GameObject>)
        return "GameObject";
    else if constexpr (std::is_same_v<T, Transform>)
        return "Transform";
    else if constexpr (HasStaticTypeName<T>)
        return T::StaticTypeName();
    else
        return "Component";
}

// The class name without its namespaces ("RtRoute" for tc::test::RtRoute), for messages.
std::string ReadableTypeName(const std::type_info& type);

std::vector<EnumValue> ParseEnumNames(std::string_view commaSeparated,
                                      std::span<const std::int64_t> values);

template <class T>
const TypeDesc& Describe();

template <class T>
TypeDesc MakeDesc() {
    TypeDesc d;
    d.copy = [](void* dst, const void* src) {
        *static_cast<T*>(dst) = *static_cast<const T*>(src);
    };
    if constexpr (std::is_same_v<T, bool>) {
        d.kind = FieldKind::Bool;
        d.name = "bool";
    } else if constexpr (std::is_same_v<T, std::int32_t>) {
        d.kind = FieldKind::Int32;
        d.name = "int32";
    } else if constexpr (std::is_same_v<T, float>) {
        d.kind = FieldKind::Float;
        d.name = "float";
    } else if constexpr (std::is_same_v<T, double>) {
        d.kind = FieldKind::Double;
        d.name = "double";
    } else if constexpr (std::is_same_v<T, std::string>) {
        d.kind = FieldKind::String;
        d.name = "string";
    } else if constexpr (std::is_same_v<T, glm::vec2>) {
        d.kind = FieldKind::Vec2;
        d.name = "vec2";
    } else if constexpr (std::is_same_v<T, glm::vec3>) {
        d.kind = FieldKind::Vec3;
        d.name = "vec3";
    } else if constexpr (std::is_same_v<T, glm::vec4>) {
        d.kind = FieldKind::Vec4;
        d.name = "vec4";
    } else if constexpr (std::is_same_v<T, glm::quat>) {
        d.kind = FieldKind::Quat;
        d.name = "rotation";
    } else if constexpr (std::is_same_v<T, CallList>) {
        d.kind = FieldKind::CallList;
        d.name = "call list";
    } else if constexpr (std::is_enum_v<T>) {
        static_assert(NamedEnum<T>,
                      "enum field without names: declare them with TC_ENUM(Type, Value, ...) "
                      "in the enum's namespace");
        d.kind = FieldKind::Enum;
        d.name = "enum";
        d.enumValues = []() { return TcEnumValues(static_cast<T*>(nullptr)); };
        d.enumGet = [](const void* e) {
            return static_cast<std::int64_t>(*static_cast<const T*>(e));
        };
        d.enumSet = [](void* e, std::int64_t v) { *static_cast<T*>(e) = static_cast<T>(v); };
    } else if constexpr (IsVector<T>::value) {
        using E = typename IsVector<T>::Element;
        static_assert(!std::is_same_v<E, bool>,
                      "std::vector<bool> fields are not supported: use std::vector<int32_t>");
        d.kind = FieldKind::List;
        d.element = &Describe<E>();
        d.name = "list of " + d.element->name;
        d.listSize = [](const void* v) { return static_cast<const T*>(v)->size(); };
        d.listResize = [](void* v, std::size_t n) { static_cast<T*>(v)->resize(n); };
        d.listAt = [](void* v, std::size_t i) -> void* { return &(*static_cast<T*>(v))[i]; };
    } else if constexpr (IsRef<T>::value) {
        using Target = typename IsRef<T>::Target;
        static_assert(std::is_same_v<Target, GameObject> || std::is_same_v<Target, Transform> ||
                          std::is_base_of_v<Component, Target>,
                      "Ref fields must point at GameObject, Transform or a component type");
        d.kind = FieldKind::ObjectRef;
        d.targetTypeName = TargetName<Target>();
        d.name = "Ref<" + std::string(d.targetTypeName) + ">";
        d.refGet = [](const void* r) -> Object* { return static_cast<const T*>(r)->Get(); };
        d.refSet = [](void* r, Object* o) {
            auto* t = dynamic_cast<Target*>(o);
            if (o && !t)
                return false;
            *static_cast<T*>(r) = T(t);
            return true;
        };
        if constexpr (std::is_same_v<Target, GameObject>) {
            d.refTarget = RefTarget::GameObject;
        } else if constexpr (std::is_same_v<Target, Transform>) {
            d.refTarget = RefTarget::Transform;
        } else {
            d.refTarget = RefTarget::Component;
            d.findComponent = [](const GameObject& go) -> Component* {
                return go.GetComponent<Target>();
            };
        }
    } else if constexpr (IsSharedPtr<T>::value) {
        using P = typename IsSharedPtr<T>::Pointee;
        static_assert(std::is_const_v<P>,
                      "asset fields are read-only: hold them as std::shared_ptr<const Type>");
        using A = std::remove_const_t<P>;
        static_assert(std::is_base_of_v<Asset, A>, "shared_ptr fields must hold a tc::Asset type");
        d.kind = FieldKind::AssetRef;
        if constexpr (HasStaticTypeName<A>)
            d.assetTypeName = A::StaticTypeName();
        else
            d.assetTypeName = "Asset";
        d.name = "asset " + std::string(d.assetTypeName);
        d.assetGet = [](const void* p) -> std::shared_ptr<const Asset> {
            return *static_cast<const T*>(p);
        };
        d.assetSet = [](void* p, std::shared_ptr<const Asset> a) {
            auto typed = std::dynamic_pointer_cast<const A>(a);
            if (a && !typed)
                return false;
            *static_cast<T*>(p) = std::move(typed);
            return true;
        };
    } else if constexpr (std::is_class_v<T> && HasCustomJson<T>) {
        d.kind = FieldKind::Custom;
        if constexpr (HasStaticTypeName<T>)
            d.name = std::string(T::StaticTypeName());
        else
            d.name = "value";
        d.customRead = [](void* v, const nlohmann::ordered_json& j, std::string& where) {
            return std::string(T::ReadJson(*static_cast<T*>(v), j, where));
        };
        d.customWrite = [](const void* v, nlohmann::ordered_json& out) {
            T::WriteJson(*static_cast<const T*>(v), out);
        };
    } else if constexpr (std::is_class_v<T> && HasReflect<T>) {
        static_assert(!std::is_base_of_v<Object, T>,
                      "components, objects and assets cannot be held by value: use a Ref or a "
                      "std::shared_ptr<const Asset type>");
        d.kind = FieldKind::Record;
        d.name = ReadableTypeName(typeid(T));
        d.reflect = [](Reflector& r) { T::Reflect(r); };
        if constexpr (HasValidate<T>)
            d.validate = [](const void* p, std::string& where) {
                return RunValidate(*static_cast<const T*>(p), where);
            };
    } else {
        static_assert(kAlwaysFalse<T>,
                      "unsupported field type: use bool, int32_t, float, double, std::string, a "
                      "TC_ENUM enum, glm::vec2/3/4, glm::quat, std::vector, a record with a "
                      "static Reflect, a Ref, a shared_ptr<const Asset type>, tc::CallList or a "
                      "type with static ReadJson/WriteJson");
    }
    return d;
}

template <class T>
const TypeDesc& Describe() {
    static const TypeDesc desc = MakeDesc<T>();
    return desc;
}

template <class T>
ReflectedType MakeReflectedType(std::string_view name) {
    ReflectedType t;
    t.name = name;
    t.type = typeid(T);
    t.reflect = [](Reflector& r) { T::Reflect(r); };
    if constexpr (HasValidate<T>) {
        if constexpr (std::is_base_of_v<Component, T>)
            t.validate = [](const void* p, std::string& where) {
                return RunValidate(*static_cast<const T*>(static_cast<const Component*>(p)), where);
            };
        else
            t.validate = [](const void* p, std::string& where) {
                return RunValidate(*static_cast<const T*>(static_cast<const Asset*>(p)), where);
            };
    }
    return t;
}

template <class T>
const ReflectedType* RegisterComponent(std::string_view name) {
    static_assert(std::is_base_of_v<Component, T>, "TC_REGISTER_COMPONENT needs a Component type");
    static_assert(HasReflect<T>, "a registered component needs `static void Reflect(Reflector&)`");
    static_assert(std::is_default_constructible_v<T>,
                  "a registered component needs a default constructor (the loader makes it)");
    ReflectedType t = MakeReflectedType<T>(name);
    t.createComponent = []() -> std::unique_ptr<Component> { return std::make_unique<T>(); };
    t.findComponent = [](const GameObject& go) -> Component* { return go.GetComponent<T>(); };
    t.updatePhases = detail::UpdatePhasesOf<T>();
    return RegisterComponentType(std::move(t));
}

template <class T>
const ReflectedType* RegisterAsset(std::string_view name) {
    static_assert(std::is_base_of_v<Asset, T>, "TC_REGISTER_ASSET needs a tc::Asset type");
    static_assert(HasReflect<T>, "a registered asset needs `static void Reflect(Reflector&)`");
    ReflectedType t = MakeReflectedType<T>(name);
    t.createAsset = []() -> std::unique_ptr<Asset> { return std::make_unique<T>(); };
    return RegisterAssetType(std::move(t));
}

}  // namespace detail

template <class C, class F>
Reflector& Reflector::Field(std::string_view name, F C::*member) {
    if constexpr (IsWatched<F>::value) {
        // Described as the value it holds; every access counts as an edit (it may write).
        AddField({std::string(name), &detail::Describe<typename F::value_type>(),
                  [member](void* instance) -> void* {
                      return detail::WatchedValue(detail::FromInstance<C>(instance)->*member);
                  }});
    } else {
        AddField({std::string(name), &detail::Describe<F>(), [member](void* instance) -> void* {
                      return &(detail::FromInstance<C>(instance)->*member);
                  }});
    }
    return *this;
}

template <class T>
Reflector& Reflector::NeedsInScene() {
    static_assert(std::is_base_of_v<Component, T>, "a scene need names a component type");
    for (const SceneNeedDesc& n : sceneNeeds_)
        if (n.typeName == T::StaticTypeName())
            return *this;
    sceneNeeds_.push_back({T::StaticTypeName(), [](const GameObject& go) -> Component* {
                               return go.GetComponent<T>();
                           }});
    return *this;
}

template <class C>
Reflector& Reflector::Operation(std::string_view name, void (C::*fn)()) {
    static_assert(std::is_base_of_v<Component, C>, "only components have operations");
    AddOperation({std::string(name), [fn](Component& c) { (static_cast<C&>(c).*fn)(); }});
    return *this;
}

}  // namespace tc

#define TC_REFLECT_CONCAT_INNER(a, b) a##b
#define TC_REFLECT_CONCAT(a, b) TC_REFLECT_CONCAT_INNER(a, b)

// Inside a component class: its registered name.
#define TC_COMPONENT(Type)                               \
    using TcNamedType = Type;                            \
    static constexpr std::string_view StaticTypeName() { \
        return #Type;                                    \
    }                                                    \
    std::string_view TypeName() const override {         \
        return #Type;                                    \
    }

// Inside an asset class: its registered name, as written in asset files' "type".
#define TC_ASSET(Type)                                   \
    static constexpr std::string_view StaticTypeName() { \
        return #Type;                                    \
    }                                                    \
    std::string_view TypeName() const override {         \
        return #Type;                                    \
    }

// Once per type at namespace scope in a .cpp. The type is named by its TC_COMPONENT/TC_ASSET.
#define TC_REGISTER_COMPONENT(Type)                                                             \
    namespace {                                                                                 \
    [[maybe_unused]] const ::tc::ReflectedType* const TC_REFLECT_CONCAT(tcRegisteredComponent_, \
                                                                        __LINE__) =             \
        ::tc::detail::RegisterComponent<Type>(Type::StaticTypeName());                          \
    }                                                                                           \
    static_assert(true, "")

#define TC_REGISTER_ASSET(Type)                                                                    \
    namespace {                                                                                    \
    [[maybe_unused]] const ::tc::ReflectedType* const TC_REFLECT_CONCAT(                           \
        tcRegisteredAsset_, __LINE__) = ::tc::detail::RegisterAsset<Type>(Type::StaticTypeName()); \
    }                                                                                              \
    static_assert(true, "")

// At namespace scope next to an enum: the names its fields use in content files, in the
// enum's own spelling. `TC_ENUM(Ease, Linear, OutQuad, InOutSine);`
#define TC_ENUM(Type, ...)                                                         \
    [[maybe_unused]] inline std::span<const ::tc::EnumValue> TcEnumValues(Type*) { \
        using enum Type;                                                           \
        static const Type values[] = {__VA_ARGS__};                                \
        static const std::vector<::tc::EnumValue> table = [] {                     \
            std::vector<std::int64_t> raw;                                         \
            for (Type v : values)                                                  \
                raw.push_back(static_cast<std::int64_t>(v));                       \
            return ::tc::detail::ParseEnumNames(#__VA_ARGS__, raw);                \
        }();                                                                       \
        return table;                                                              \
    }                                                                              \
    static_assert(true, "")

namespace tc {
TC_ENUM(Layer, Default, IgnoreRaycast);
}  // namespace tc
