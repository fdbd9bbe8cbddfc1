// Implements Component of platform/scene.h: the enable flag and routines. The lifecycle calls
// come from the world (engine_world.cpp) and the activation rules (game_object.cpp).

#include "engine/world/activation.h"
#include "engine/world/engine_world.h"
#include "platform/assert.h"
#include "platform/scene.h"

namespace tc {

// Keeps a component's enable flag and starts and stops its routines, leaving the OnEnable and
// OnDisable calls to the activation rules and the routines to the world reached through the owner.
Component::~Component() = default;

void Component::SetEnabled(bool e) {
    if (enabled_ == e)
        return;
    enabled_ = e;
    GameObject* owner = engine_.owner;
    // The flag is stored even when no callback may run yet; Enable reads it once the object's turn
    // comes.
    if (!IsAlive() || !owner || !engine_.awoken || owner->isTemplate() ||
        owner->activationPending() || !owner->activeInHierarchy())
        return;
    if (e)
        detail::Enable(*this);
    else
        detail::Disable(*this);
}

RoutineHandle Component::StartRoutine(Routine routine) {
    GameObject* owner = engine_.owner;
    TC_ASSERT(owner, "StartRoutine on a component that is not attached to an object");
    EngineWorld& world = EngineOf(*owner);
    if (!IsAlive() || owner->isTemplate() || !owner->activeInHierarchy()) {
        world.ReportError(std::string("routine not started: object \"") + owner->name +
                              "\" is inactive or destroyed",
                          owner);
        return {};
    }
    return world.routines().Start(*this, std::move(routine));
}

void Component::StopRoutine(RoutineHandle& handle) {
    // Only the component that owns a routine can stop it; a handle to another component's routine,
    // or to one that is gone, is merely cleared.
    if (auto state = handle.state().lock(); state && state->owner == this && engine_.owner)
        EngineOf(*engine_.owner).routines().Stop(*state);
    handle = RoutineHandle();
}

void Component::StopAllRoutines() {
    if (engine_.owner)
        EngineOf(*engine_.owner).routines().StopAll(*this);
}

}  // namespace tc
