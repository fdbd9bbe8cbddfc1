#pragma once
// Walks over reflected values: every Ref inside a value, however deeply nested in records,
// lists and call lists. Cloning uses it to remap Refs into a copied hierarchy.

#include <functional>

#include "platform/reflect.h"

namespace tc {

// `refType` describes the Ref found at `ref` (a call's target is a Ref<GameObject>).
using RefVisitor = std::function<void(const TypeDesc& refType, void* ref)>;

void ForEachRef(const TypeDesc& type, void* value, const RefVisitor& visit);
void ForEachRefInFields(const std::vector<FieldDesc>& fields, void* instance,
                        const RefVisitor& visit);
// Copies every reflected field from one instance to another of the same type.
void CopyFields(const std::vector<FieldDesc>& fields, void* dst, const void* src);

}  // namespace tc
