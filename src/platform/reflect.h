#pragma once
// Reflection of components: each component type declares its designer fields and its
// button-callable operations once, in a static Reflect function. The same description drives
// the scene loader, Instantiate (cloning and Ref remapping), the inspector and tests.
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
// Plain records held in fields (e.g. a struct of widget Refs) declare the same static
// `Reflect(tc::Reflector&)` and are reflected recursively.
//
// NOTE: this is the contract; the engine's reflection module provides the implementation.

#include <string_view>

namespace tc {

class Reflector {
public:
    template <class C, class F>
    Reflector& Field(std::string_view /*name*/, F C::* /*member*/) {
        return *this;
    }
    template <class C>
    Reflector& Operation(std::string_view /*name*/, void (C::* /*fn*/)()) {
        return *this;
    }
};

}  // namespace tc

#define TC_COMPONENT(Type) \
    std::string_view TypeName() const override { return #Type; }

#define TC_REGISTER_COMPONENT(Type) static_assert(true, "")
