// Scene files name colliders and their fields; the three shapes must be known by those names.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/physics.h"
#include "platform/reflect.h"

namespace tc {
namespace {

// Looks up each collider type by the name a scene file would use, compares its reflected fields
// with a table, then creates one and checks that its kind and type name match the entry.
TEST(ColliderTypes, RegisteredWithTheirDesignerFields) {
    struct Expected {
        const char* type;
        std::vector<std::string> fields;
        Collider::Kind kind;
    };
    const Expected table[] = {
        {"SphereCollider", {"isTrigger", "center", "radius"}, Collider::Kind::Sphere},
        {"BoxCollider", {"isTrigger", "center", "size"}, Collider::Kind::Box},
        {"CapsuleCollider",
         {"isTrigger", "center", "radius", "height", "direction"},
         Collider::Kind::Capsule},
    };
    for (const Expected& e : table) {
        SCOPED_TRACE(e.type);
        const ReflectedType* type = FindComponentType(e.type);
        ASSERT_NE(type, nullptr);
        std::vector<std::string> names;
        for (const FieldDesc& f : type->fields())
            names.emplace_back(f.name);
        // Vector equality makes order count as well as content: a field added, dropped or moved
        // fails here.
        EXPECT_EQ(names, e.fields);
        ASSERT_TRUE(type->createComponent);
        auto made = type->createComponent();
        // The created component is still owned by made; this pointer is only valid within the loop
        // round.
        auto* collider = dynamic_cast<Collider*>(made.get());
        ASSERT_NE(collider, nullptr);
        EXPECT_EQ(collider->kind(), e.kind);
        EXPECT_EQ(collider->TypeName(), e.type);
    }
}

}  // namespace
}  // namespace tc
