#pragma once
// Scene objects, components and the world they live in.
//
// Rules the game relies on (the engine implements them):
// - Creating an active object (scene load or Instantiate) runs Awake then OnEnable of each
//   component inside the call; an inactive one gets them when first activated. Start runs once,
//   just before the component's first Update, in the next update phase.
// - Destroy is deferred to the end of the frame; Refs test false after that pass. OnDisable then
//   OnDestroy run (OnDestroy only if the object was ever active).
// - Deactivating an object calls OnDisable, stops its Updates and stops every Routine running on
//   its components. Disabling one component (enabled = false) does not stop its Routines.
// - Find-by-type returns the first active, enabled component in creation order; objects pending
//   destruction are still found in the frame of the destroy call.

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <typeinfo>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/ref.h"
#include "platform/routine.h"
#include "platform/services.h"
#include "platform/transform.h"

namespace tc {

class Collider;
class World;
class Component;

enum class Layer { Default = 0, IgnoreRaycast = 2 };

// The engine's bookkeeping of an object and of a component. Game code reads what it may through
// the getters of GameObject and Component and writes none of it; the engine reaches it through
// EngineState (engine/world/engine_state.h), the way ObjectLifetime grants ending a life.
struct GameObjectEngineState {
    bool everActivated = false;
    bool pendingDestroy = false;
    bool surviveSceneLoads = false;
    bool isTemplate = false;         // lives in the template library: never activated or updated
    bool activationPending = false;  // built by a scene load or Instantiate, not yet activated
    std::uint64_t creationIndex = 0;
};

// The update phases a component type overrides. A phase it leaves to Component's empty hook
// costs it nothing in the frame loop: the world does not visit it there.
enum UpdatePhase : std::uint8_t {
    kFixedUpdatePhase = 1,
    kUpdatePhase = 2,
    kLateUpdatePhase = 4,
    kAllUpdatePhases = 7,
};

struct ComponentEngineState {
    GameObject* owner = nullptr;
    std::uint8_t updatePhases = kAllUpdatePhases;
    bool awoken = false;
    bool started = false;
    bool enabledCalled = false;   // OnEnable ran and no OnDisable since
    bool pendingDestroy = false;  // Destroy(component) was called; it goes at the end of the frame
    std::uint64_t creationIndex = 0;
};

class EngineState;

namespace detail {
// The phases T overrides, from the types of its hooks (a hook inherited unchanged from
// Component has the type `void (Component::*)()`); one not visible from here counts as
// overridden.
template <class T>
constexpr std::uint8_t UpdatePhasesOf();
}  // namespace detail

class GameObject final : public Object {
  public:
    GameObject(World& world, std::string name);
    ~GameObject() override;

    std::string name;
    std::string tag = "Untagged";
    Watched<Layer> layer = Layer::Default;

    World& world() const { return *world_; }
    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }

    // Own flag, and the flag combined with every parent's.
    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const;
    void SetActive(bool active);
    bool CompareTag(std::string_view t) const { return tag == t; }

    // Adds a component; for an active object its Awake and OnEnable run inside the call.
    template <class T, class... Args>
    T& AddComponent(Args&&... args) {
        auto c = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *c;
        Attach(std::move(c), detail::UpdatePhasesOf<T>());
        return ref;
    }
    // First component of type T (or derived) on this object, or nullptr.
    template <class T>
    T* GetComponent() const;
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    // Engine use: takes ownership and runs the creation calls if the object is active.
    // `updatePhases` are the phases the component's type overrides (detail::UpdatePhasesOf).
    void Attach(std::unique_ptr<Component> c, std::uint8_t updatePhases = kAllUpdatePhases);
    // Engine use: removes a destroyed component's storage.
    std::unique_ptr<Component> Detach(Component& c);

    // Read-only views of the engine's bookkeeping.
    bool isTemplate() const { return engine_.isTemplate; }
    // Destroy was called on it; it goes at the end of the frame.
    bool pendingDestroy() const { return engine_.pendingDestroy; }
    bool surviveSceneLoads() const { return engine_.surviveSceneLoads; }
    bool activationPending() const { return engine_.activationPending; }

  private:
    friend class EngineState;
    GameObjectEngineState engine_;
    World* world_;
    Transform transform_;
    bool activeSelf_ = true;
    std::vector<std::unique_ptr<Component>> components_;
};

class Collider;

class Component : public Object {
  public:
    Component() = default;
    ~Component() override;

    GameObject& gameObject() const { return *engine_.owner; }
    Transform& transform() const { return engine_.owner->transform(); }
    World& world() const { return engine_.owner->world(); }

    // A disabled component gets no Update calls; its Routines keep running.
    bool enabled() const { return enabled_; }
    void SetEnabled(bool e);
    bool isActiveAndEnabled() const { return enabled_ && engine_.owner->activeInHierarchy(); }

    // Lifecycle calls made by the engine.
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void FixedUpdate() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnTriggerEnter(Collider& /*other*/) {}
    virtual void OnApplicationFocus(bool /*hasFocus*/) {}
    virtual void OnApplicationQuit() {}

    // Lower values update first; equal values update in creation order.
    virtual int ExecutionOrder() const { return 0; }
    // The registered type name (used by scene files, the inspector and log lines).
    virtual std::string_view TypeName() const = 0;

    // Starts a timed sequence on this component: its first step runs inside this call, up to its
    // first wait. The sequence never outlives the component.
    RoutineHandle StartRoutine(Routine routine);
    void StopRoutine(RoutineHandle& handle);
    void StopAllRoutines();

  private:
    friend class EngineState;
    ComponentEngineState engine_;
    bool enabled_ = true;
};

// Everything a component can ask of the world it lives in. The engine implements it.
namespace detail {
// The component as a T, or null. A dynamic_cast that fails walks the component's class chain
// comparing type names, and most components a look-up meets are not a T; so a final T that
// names itself with TC_COMPONENT (its TypeName() is then its own name) is told by that name
// first (a length compare rules out nearly every other component) and confirmed by its type.
template <class T>
constexpr bool NamesItselfFinal() {
    if constexpr (requires { typename T::TcNamedType; })
        return std::is_final_v<T> && std::is_same_v<typename T::TcNamedType, T>;
    return false;
}
template <class T>
T* ComponentAs(Component& c) {
    if constexpr (NamesItselfFinal<T>()) {
        if (c.TypeName() != T::StaticTypeName())
            return nullptr;
        return typeid(c) == typeid(T) ? static_cast<T*>(&c) : nullptr;
    } else {
        return dynamic_cast<T*>(&c);
    }
}
}  // namespace detail

namespace detail {
template <class T>
T& Installed(const std::shared_ptr<T>& service, const char* slot) {
    if (!service) {
        std::fprintf(stderr,
                     "no %s service in this world's Services: set the slot before its first use\n",
                     slot);
        std::abort();
    }
    return *service;
}
}  // namespace detail

class World {
  public:
    virtual ~World() = default;

    // --- objects
    virtual GameObject& CreateGameObject(std::string name, Transform* parent = nullptr) = 0;
    // Deep-copies `original` with its hierarchy; Refs that point inside the copied hierarchy are
    // remapped to the copy, Refs to outside objects stay. Active copies get Awake/OnEnable at once.
    virtual GameObject& Instantiate(const GameObject& original, Transform* parent = nullptr) = 0;
    virtual GameObject& Instantiate(const GameObject& original, const glm::vec3& position,
                                    const glm::quat& rotation, Transform* parent = nullptr) = 0;
    // Deferred to the end of the frame (or after `delaySeconds` of game time).
    virtual void Destroy(GameObject& obj, float delaySeconds = 0.0f) = 0;
    // Removes one component at the end of the frame.
    virtual void Destroy(Component& c) = 0;
    // Engine's own immediate destroy: Refs test false when it returns.
    virtual void DestroyImmediate(GameObject& obj) = 0;
    virtual void DestroyImmediate(Component& c) = 0;
    virtual void DontDestroyOnLoad(GameObject& obj) = 0;

    // Every live component in creation order (inactive ones too); stop by returning false.
    virtual void ForEachComponent(const std::function<bool(Component&)>& fn) const = 0;

    // --- scenes
    // Replaces every loaded object except those marked to survive loads, at the end of this frame.
    // Names must match [A-Za-z0-9_-]+; an unknown or invalid name is logged and ignored.
    virtual void LoadScene(std::string_view name) = 0;
    virtual std::string_view ActiveSceneName() const = 0;

    // --- time (game time, seconds)
    virtual float deltaTime() const = 0;
    virtual float fixedDeltaTime() const = 0;
    virtual float time() const = 0;
    virtual void SetTargetFrameRate(int fps) = 0;
    virtual int targetFrameRate() const = 0;

    // --- services: the run's one bundle (platform/services.h); a read of an empty slot asserts
    virtual const Services& services() const = 0;
    Log& log() const { return detail::Installed(services().log, "log"); }
    Clock& clock() const { return detail::Installed(services().clock, "clock"); }
    Random& random() const { return detail::Installed(services().random, "random"); }
    Sound& sound() const { return detail::Installed(services().sound, "sound"); }
    Haptics& haptics() const { return detail::Installed(services().haptics, "haptics"); }
    AnalyticsEvents& analyticsEvents() const {
        return detail::Installed(services().analyticsEvents, "analyticsEvents");
    }
    AnalyticsProgression& analyticsProgression() const {
        return detail::Installed(services().analyticsProgression, "analyticsProgression");
    }
    Input& input() const { return detail::Installed(services().input, "input"); }
    Physics& physics() const { return detail::Installed(services().physics, "physics"); }
    Tweens& tweens() const { return detail::Installed(services().tweens, "tweens"); }
    UiSystem& ui() const { return detail::Installed(services().ui, "ui"); }
    CameraSystem& cameras() const { return detail::Installed(services().cameras, "cameras"); }

    // --- look-ups by type
    // Every live T in creation order, active and enabled ones only unless asked; `fn(T&)` returns
    // false to stop.
    template <class T, class Fn>
    void ForEachObjectOfType(bool includeInactive, Fn&& fn) const {
        ForEachComponent([&](Component& c) {
            T* t = detail::ComponentAs<T>(c);
            if (t && (includeInactive || c.isActiveAndEnabled()))
                return static_cast<bool>(fn(*t));
            return true;
        });
    }
    template <class T>
    T* FindObjectOfType(bool includeInactive = false) const {
        T* found = nullptr;
        ForEachObjectOfType<T>(includeInactive, [&](T& t) {
            found = &t;
            return false;
        });
        return found;
    }
    template <class T>
    std::vector<T*> FindObjectsOfType(bool includeInactive = false) const {
        std::vector<T*> all;
        ForEachObjectOfType<T>(includeInactive, [&](T& t) {
            all.push_back(&t);
            return true;
        });
        return all;
    }
};

namespace detail {
template <class T>
constexpr std::uint8_t UpdatePhasesOf() {
    std::uint8_t phases = 0;
    if constexpr (requires { &T::FixedUpdate; }) {
        if constexpr (!std::is_same_v<decltype(&T::FixedUpdate), void (Component::*)()>)
            phases |= kFixedUpdatePhase;
    } else {
        phases |= kFixedUpdatePhase;
    }
    if constexpr (requires { &T::Update; }) {
        if constexpr (!std::is_same_v<decltype(&T::Update), void (Component::*)()>)
            phases |= kUpdatePhase;
    } else {
        phases |= kUpdatePhase;
    }
    if constexpr (requires { &T::LateUpdate; }) {
        if constexpr (!std::is_same_v<decltype(&T::LateUpdate), void (Component::*)()>)
            phases |= kLateUpdatePhase;
    } else {
        phases |= kLateUpdatePhase;
    }
    return phases;
}
}  // namespace detail

template <class T>
T* GameObject::GetComponent() const {
    for (auto& c : components_)
        if (T* t = detail::ComponentAs<T>(*c); t && c->IsAlive())
            return t;
    return nullptr;
}

template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
    if (includeInactive || activeInHierarchy())
        if (T* t = GetComponent<T>())
            return t;
    for (Transform* child : transform_.children())
        if (T* t = child->gameObject().template GetComponentInChildren<T>(includeInactive))
            return t;
    return nullptr;
}

}  // namespace tc
