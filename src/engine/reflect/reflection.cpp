// Implements platform/reflect.h: type registries and the lazily built descriptions of reflected
// types.
//
// Registration happens from static initialisers in many translation units, so the registries
// live in function-local statics (constructed on first use, whatever the initialisation order).

#include <cxxabi.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>

#include "platform/assert.h"
#include "platform/reflect.h"

namespace tc {
namespace {

using Registry = std::map<std::string, ReflectedType, std::less<>>;

Registry& ComponentRegistry() {
    static Registry registry;
    return registry;
}

Registry& AssetRegistry() {
    static Registry registry;
    return registry;
}

// Adds a type under its name, or returns the entry already there when the same C++ type registers
// again, dropping the new description. Map nodes stay put on insertion, so the returned pointer
// remains good while later types register.
const ReflectedType* Register(Registry& registry, ReflectedType t, const char* what) {
    // Read before t is moved into the map, because the comparison below needs it afterwards.
    const std::type_index type = t.type;
    auto [it, inserted] = registry.emplace(std::string(t.name), std::move(t));
    if (!inserted && it->second.type != type) {
        std::fprintf(stderr, "two %s types registered under the name '%s'\n", what,
                     it->first.c_str());
        TC_ASSERT(false, "give every registered type its own TC_COMPONENT/TC_ASSET name");
    }
    return &it->second;
}

// The registry's std::less<> lets a string_view be looked up without building a std::string first.
// An unknown name gives null.
const ReflectedType* Find(const Registry& registry, std::string_view name) {
    auto it = registry.find(name);
    return it == registry.end() ? nullptr : &it->second;
}

// The result follows the map's order, so it is sorted by type name and does not depend on which
// static initialiser ran first.
std::vector<const ReflectedType*> All(const Registry& registry) {
    std::vector<const ReflectedType*> all;
    for (auto& [name, t] : registry)
        all.push_back(&t);
    return all;
}

}  // namespace

const ReflectedType* RegisterComponentType(ReflectedType t) {
    return Register(ComponentRegistry(), std::move(t), "component");
}
const ReflectedType* RegisterAssetType(ReflectedType t) {
    return Register(AssetRegistry(), std::move(t), "asset");
}
const ReflectedType* FindComponentType(std::string_view name) {
    return Find(ComponentRegistry(), name);
}
const ReflectedType* FindAssetType(std::string_view name) {
    return Find(AssetRegistry(), name);
}
std::vector<const ReflectedType*> ComponentTypes() {
    return All(ComponentRegistry());
}
std::vector<const ReflectedType*> AssetTypes() {
    return All(AssetRegistry());
}

void Reflector::AddField(FieldDesc f) {
    // Names are the JSON keys and the look-up keys of fields, so a second field of the same name
    // could not be told from the first.
    for (auto& existing : fields_)
        TC_ASSERT(existing.name != f.name, "a Reflect function names the same field twice");
    fields_.push_back(std::move(f));
}

// Marks the field added last, which ties the call to its place in the chain: it has to come
// directly after the Field() it is meant for.
Reflector& Reflector::Needed() {
    TC_ASSERT(!fields_.empty() && (fields_.back().type->kind == FieldKind::ObjectRef ||
                                   fields_.back().type->kind == FieldKind::AssetRef),
              "Needed() follows the Field() of a reference: r.Field(\"x\", &T::x).Needed()");
    fields_.back().needed = true;
    return *this;
}

void Reflector::AddOperation(OperationDesc op) {
    for (auto& existing : operations_)
        TC_ASSERT(existing.name != op.name, "a Reflect function names the same operation twice");
    operations_.push_back(std::move(op));
}

// Runs reflect on the first call and keeps the resulting list, so later calls return the same
// vector. A type without a reflect function shares one static empty list.
const std::vector<FieldDesc>& TypeDesc::fields() const {
    static const std::vector<FieldDesc> none;
    if (!reflect)
        return none;
    if (!fields_) {
        Reflector r;
        reflect(r);
        TC_ASSERT(r.operations().empty(),
                  "plain records have no operations: move them to a component");
        TC_ASSERT(r.sceneNeeds().empty(),
                  "plain records look nothing up in the scene: declare it on the component");
        fields_ = std::make_shared<const std::vector<FieldDesc>>(r.TakeFields());
    }
    return *fields_;
}

// Runs reflect once and keeps the whole Reflector. The three accessors below call this first, so a
// registered type is not described until somebody asks for its fields, operations or scene needs.
void ReflectedType::Describe() const {
    if (described_)
        return;
    auto r = std::make_shared<Reflector>();
    reflect(*r);
    // JsonFieldWriter::WriteTyped stores the type name under this key and then merges the fields
    // over it, so a field called "type" would replace the name.
    for (auto& f : r->fields())
        TC_ASSERT(f.name != "type",
                  "a component or asset field may not be called \"type\": content files use it "
                  "for the type name");
    described_ = std::move(r);
}

const std::vector<FieldDesc>& ReflectedType::fields() const {
    Describe();
    return described_->fields();
}

const std::vector<OperationDesc>& ReflectedType::operations() const {
    Describe();
    return described_->operations();
}

const std::vector<SceneNeedDesc>& ReflectedType::sceneNeeds() const {
    Describe();
    return described_->sceneNeeds();
}

// Searches in declaration order and returns a pointer into the kept description, which is not
// rebuilt. An unknown name gives null.
const FieldDesc* ReflectedType::FindField(std::string_view fieldName) const {
    for (auto& f : fields())
        if (f.name == fieldName)
            return &f;
    return nullptr;
}

const OperationDesc* ReflectedType::FindOperation(std::string_view opName) const {
    for (auto& op : operations())
        if (op.name == opName)
            return &op;
    return nullptr;
}

namespace detail {

// Demangles a type's name and strips its outer qualifiers. For "tc::Ref<tc::Transform>" the "::"
// at index 2 sets cut to 4; the second one is met with angle at 1 and ignored, leaving
// "Ref<tc::Transform>". If demangling fails, the raw name goes through the same steps.
std::string ReadableTypeName(const std::type_info& type) {
    int status = 0;
    char* demangled = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
    std::string name = status == 0 && demangled ? demangled : type.name();
    // The demangler allocates its result with malloc, so it is freed here, after name has copied
    // it. On failure the pointer is null and free does nothing.
    std::free(demangled);
    // Drop namespaces and enclosing classes, but not inside template arguments.
    std::size_t cut = 0;
    int angle = 0;
    // Written as i + 1 < size() because the body reads name[i + 1], and because size() - 1 would
    // wrap around for an empty name.
    for (std::size_t i = 0; i + 1 < name.size(); ++i) {
        if (name[i] == '<')
            ++angle;
        if (name[i] == '>')
            --angle;
        if (angle == 0 && name[i] == ':' && name[i + 1] == ':')
            cut = i + 2;
    }
    return name.substr(cut);
}

// Pairs comma-separated names with values by position: "Red, Green" with {0, 5} gives Red = 0 and
// Green = 5. Spaces around a name are trimmed. Pairing stops when either side runs out, and a
// trailing comma adds no entry.
std::vector<EnumValue> ParseEnumNames(std::string_view list, std::span<const std::int64_t> values) {
    std::vector<EnumValue> out;
    std::size_t i = 0;
    while (!list.empty() && i < values.size()) {
        std::size_t comma = list.find(',');
        std::string_view name = list.substr(0, comma);
        while (!name.empty() && name.front() == ' ')
            name.remove_prefix(1);
        while (!name.empty() && name.back() == ' ')
            name.remove_suffix(1);
        out.push_back({name, values[i++]});
        if (comma == std::string_view::npos)
            break;
        list.remove_prefix(comma + 1);
    }
    return out;
}

}  // namespace detail
}  // namespace tc
