#pragma once
// Generic base for a scene component of which exactly one may exist, kept across scene loads.
//
//   class Jukebox : public Singleton<Jukebox> { public: TC_COMPONENT(Jukebox) ... };
//   Jukebox* j = Jukebox::Instance(world);   // finds or makes the one Jukebox
//
// - A component created while a live one is registered logs an error and removes itself at once
//   (its object stays); otherwise it registers, survives scene loads and runs Initialization.
// - The getter returns the registered component while it lives; otherwise it adopts the only
//   component of the class in the loaded scenes, or, when there are several, logs an error,
//   destroys all their objects and makes a fresh one, as it does when there is none.
// - `alive` turns false when the component is destroyed or the application quits.
//
// The getter takes the world to search because a static has no scene of its own.

#include <string>
#include <string_view>
#include <vector>

#include "platform/log.h"
#include "platform/scene.h"

template <class T>
class Singleton : public tc::Component {
  public:
    // The registered component; tests false once it has been destroyed.
    static inline tc::Ref<T> instance;

    // True from construction until the component is destroyed or the application quits.
    bool alive = true;

    static T* Instance(tc::World& world) {
        if (T* live = instance.Get())
            return live;

        std::vector<T*> found = world.template FindObjectsOfType<T>();
        if (found.size() == 1) {
            instance = found.front();
            world.DontDestroyOnLoad(found.front()->gameObject());
            return found.front();
        }
        if (found.size() > 1) {
            world.log().Error(DuplicateMessage(T::StaticTypeName()), &found.front()->gameObject());
            for (T* each : found)
                world.Destroy(each->gameObject());
        }

        tc::GameObject& object = world.CreateGameObject(std::string(T::StaticTypeName()));
        T& made = object.AddComponent<T>();  // its Awake registers it
        instance = &made;
        static_cast<Singleton&>(made).Initialization();
        world.DontDestroyOnLoad(object);
        return &made;
    }
    static void Instance(T* value) { instance = value; }

    // False when no live component is registered, else that component's `alive`.
    static bool IsAlive() {
        T* live = instance.Get();
        return live && static_cast<Singleton*>(live)->alive;
    }

    void Awake() override {
        if (!instance) {
            world().DontDestroyOnLoad(gameObject());
            instance = static_cast<T*>(this);
            Initialization();
        } else if (instance.Get() != this) {
            world().log().Error(DuplicateMessage(T::StaticTypeName()), &gameObject());
            world().DestroyImmediate(*this);
        }
    }
    void OnDestroy() override { alive = false; }
    void OnApplicationQuit() override { alive = false; }

  protected:
    // Runs when this component becomes the registered one.
    virtual void Initialization() {}

  private:
    static std::string DuplicateMessage(std::string_view typeName) {
        return "Have more that one " + std::string(typeName) +
               " in scene. But this is Singleton! Check project.";
    }
};
