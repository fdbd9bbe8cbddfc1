// Implements GameObject of platform/scene.h and the activation rules of activation.h:
// activation state and component ownership.

#include <algorithm>

#include "engine/world/activation.h"
#include "engine/world/engine_state.h"
#include "engine/world/engine_world.h"
#include "platform/scene.h"

namespace tc {

namespace {

// An object whose components may get lifecycle calls right now.
bool IsLive(const GameObject& obj) {
    return obj.IsAlive() && !obj.isTemplate() && !obj.activationPending();
}

// Components of `objects`, copied so that callbacks may add or remove components freely.
std::vector<Component*> SnapshotComponents(const std::vector<GameObject*>& objects) {
    std::vector<Component*> all;
    for (GameObject* obj : objects)
        for (auto& c : obj->components())
            all.push_back(c.get());
    return all;
}

}  // namespace

namespace detail {

void Wake(Component& c) {
    ComponentEngineState& state = EngineState::Of(c);
    // The awoken flag limits Awake to one call; an inactive object returns before it is set, so a
    // later activation can still wake the component.
    if (!c.IsAlive() || state.awoken || !IsLive(c.gameObject()) ||
        !c.gameObject().activeInHierarchy())
        return;
    // Set before the call, so an Awake that switches its own object off and on cannot enter Awake
    // again.
    state.awoken = true;
    c.Awake();
}

void Enable(Component& c) {
    ComponentEngineState& state = EngineState::Of(c);
    // Needs awoken, so OnEnable never comes ahead of Awake; enabledCalled blocks a second OnEnable
    // until Disable clears it.
    if (!c.IsAlive() || !state.awoken || !c.enabled() || state.enabledCalled ||
        !IsLive(c.gameObject()) || !c.gameObject().activeInHierarchy())
        return;
    state.enabledCalled = true;
    c.OnEnable();
}

void Disable(Component& c) {
    ComponentEngineState& state = EngineState::Of(c);
    // A component that had no OnEnable gets no OnDisable either.
    if (!c.IsAlive() || !state.enabledCalled)
        return;
    state.enabledCalled = false;
    c.OnDisable();
}

// Appends root and its descendants breadth first, inactive ones included. If out already holds 3
// objects, root lands at index 3 and the walk starts there, so the earlier ones are not expanded.
void CollectHierarchy(GameObject& root, std::vector<GameObject*>& out) {
    out.push_back(&root);
    // Index loop: the children list of `out`'s objects is read, never changed, here.
    for (size_t i = out.size() - 1; i < out.size(); ++i)
        for (Transform* child : out[i]->transform().children())
            out.push_back(&child->gameObject());
}

void ActivateObjects(const std::vector<GameObject*>& objects) {
    std::vector<GameObject*> active;
    for (GameObject* obj : objects) {
        if (!IsLive(*obj) || !obj->activeInHierarchy())
            continue;
        EngineState::Of(*obj).everActivated = true;
        active.push_back(obj);
    }
    const std::vector<Component*> comps = SnapshotComponents(active);
    for (Component* c : comps)
        Wake(*c);
    // Enable tests the state afresh, so a component that an Awake above destroyed or switched off
    // is skipped; its pointer still holds because destroyed memory is kept until the end of the
    // frame.
    for (Component* c : comps)
        Enable(*c);
}

void HierarchyActiveChanged(GameObject& root, bool nowActive) {
    if (!IsLive(root))
        return;
    std::vector<GameObject*> subtree;
    // Only the part of the hierarchy whose own flags are on changes state with `root`.
    subtree.push_back(&root);
    // With root over A (flag off) over B (flag on), A is not added, so B is never reached: it was
    // inactive before and stays so.
    for (size_t i = 0; i < subtree.size(); ++i)
        for (Transform* child : subtree[i]->transform().children())
            if (child->gameObject().activeSelf())
                subtree.push_back(&child->gameObject());

    if (nowActive) {
        ActivateObjects(subtree);
        return;
    }
    const std::vector<Component*> comps = SnapshotComponents(subtree);
    for (Component* c : comps)
        Disable(*c);
    // Stopped after the OnDisable calls, so a routine that one of them starts on these components
    // ends too.
    RoutineScheduler& routines = EngineOf(root).routines();
    for (Component* c : comps)
        routines.StopAll(*c);
}

}  // namespace detail

GameObject::GameObject(World& world, std::string n)
    : name(std::move(n)), world_(&world), transform_(*this) {}

GameObject::~GameObject() = default;

bool GameObject::activeInHierarchy() const {
    for (const Transform* t = &transform_; t; t = t->parent())
        if (!t->gameObject().activeSelf_)
            return false;
    return true;
}

void GameObject::SetActive(bool active) {
    if (activeSelf_ == active)
        return;
    // Under an inactive parent the flag may go from false to true while was and now are both
    // false; then no lifecycle call is made.
    const bool was = activeInHierarchy();
    activeSelf_ = active;
    const bool now = activeInHierarchy();
    if (was != now)
        detail::HierarchyActiveChanged(*this, now);
}

void GameObject::Attach(std::unique_ptr<Component> c, std::uint8_t updatePhases) {
    TC_ASSERT(c, "Attach needs a component");
    // Taken before the move below, which leaves c empty.
    Component& comp = *c;
    EngineState::Of(comp).owner = this;
    EngineState::Of(comp).updatePhases = updatePhases;
    components_.push_back(std::move(c));
    EngineOf(*this).RegisterComponent(comp);
    if (!IsAlive()) {
        // Added to an object that is already gone: it is gone with it.
        ObjectLifetime::MarkDead(comp);
        return;
    }
    // On an inactive object, or one waiting in an activation batch, the component is only stored
    // and registered; Awake and OnEnable follow when the object is activated.
    if (!IsLive(*this) || !activeInHierarchy())
        return;
    engine_.everActivated = true;
    detail::Wake(comp);
    detail::Enable(comp);
}

// Passes ownership to the caller without calling OnDisable; null means the component is not in
// this object's list.
std::unique_ptr<Component> GameObject::Detach(Component& c) {
    auto it = std::find_if(components_.begin(), components_.end(),
                           [&](const std::unique_ptr<Component>& p) { return p.get() == &c; });
    if (it == components_.end())
        return nullptr;
    std::unique_ptr<Component> owned = std::move(*it);
    components_.erase(it);
    return owned;
}

}  // namespace tc
