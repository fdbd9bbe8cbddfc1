/*
 * Finds the Refs inside a reflected value by recursing on its type description, and hands the
 * visitor each one's type and address, so the visitor can rewrite it in place. Records and lists
 * lead back into the same walk, while call lists are visited directly. Field copying is separate:
 * it goes field by field through each type's own copy function.
 */
#include "engine/reflect/reflection_walk.h"

namespace tc {

void ForEachRef(const TypeDesc& type, void* value, const RefVisitor& visit) {
    switch (type.kind) {
        case FieldKind::ObjectRef:
            visit(type, value);
            break;
        case FieldKind::List:
            // Only lists whose elements can hold Refs are walked element by element.
            if (type.element->kind == FieldKind::ObjectRef ||
                type.element->kind == FieldKind::Record || type.element->kind == FieldKind::List ||
                type.element->kind == FieldKind::CallList)
                for (std::size_t i = 0, n = type.listSize(value); i < n; ++i)
                    ForEachRef(*type.element, type.listAt(value, i), visit);
            break;
        case FieldKind::Record:
            ForEachRefInFields(type.fields(), value, visit);
            break;
        case FieldKind::CallList: {
            // A Call is not described by fields here, so its target gets this shared description,
            // looked up once.
            static const TypeDesc& targetType = detail::Describe<Ref<GameObject>>();
            for (Call& call : static_cast<CallList*>(value)->calls)
                visit(targetType, &call.target);
            break;
        }
        default:
            break;
    }
}

void ForEachRefInFields(const std::vector<FieldDesc>& fields, void* instance,
                        const RefVisitor& visit) {
    for (auto& f : fields)
        ForEachRef(*f.type, f.access(instance), visit);
}

void CopyFields(const std::vector<FieldDesc>& fields, void* dst, const void* src) {
    for (auto& f : fields)
        f.type->copy(f.access(dst), f.access(const_cast<void*>(src)));
}

}  // namespace tc
