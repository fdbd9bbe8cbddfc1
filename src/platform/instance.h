#pragma once
// The game's one idiom for a scene manager that other components reach through its static
// `Instance` field:
//
//   class LevelSpawner : public tc::Component, public tc::RegisteredInstance<LevelSpawner> {...};
//   void LevelSpawner::Awake() { RegisterInstance(); }     // the last one created wins
//   if (LevelSpawner::Instance) LevelSpawner::Instance->Init();
//
// A manager of which the first one stays (a sender that must not restart) registers with
// RegisterFirstInstance() and removes itself when that returns false. `Instance` is a Ref: it
// tests false once its component is destroyed, so a caller always tests it before use.
// (core/singleton.h is the generic find-or-make base the game's toolbox also offers; the
// managers use this one.)

#include "platform/ref.h"

namespace tc {

template <class T>
class RegisteredInstance {
  public:
    static inline Ref<T> Instance;

  protected:
    // Registers this component, replacing any earlier value.
    void RegisterInstance() { Instance = static_cast<T*>(this); }
    // Registers this component unless a live one is registered already; false in that case.
    bool RegisterFirstInstance() {
        if (Instance)
            return false;
        Instance = static_cast<T*>(this);
        return true;
    }
};

}  // namespace tc
