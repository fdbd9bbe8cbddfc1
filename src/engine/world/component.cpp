// Component: enable flag and routines. Lifecycle calls come from the world and activation.cpp.

#include "engine/world/engine_world.h"
#include "platform/scene.h"

namespace tc {

Component::~Component() = default;

void Component::SetEnabled(bool e) {
    if (enabled_ == e)
        return;
    enabled_ = e;
    if (!IsAlive() || !owner_ || !awoken || owner_->isTemplate || owner_->activationPending ||
        !owner_->activeInHierarchy())
        return;
    if (e && !enabledCalled) {
        enabledCalled = true;
        OnEnable();
    } else if (!e && enabledCalled) {
        enabledCalled = false;
        OnDisable();
    }
}

RoutineHandle Component::StartRoutine(Routine routine) {
    TC_ASSERT(owner_, "StartRoutine on a component that is not attached to an object");
    EngineWorld& world = EngineOf(*owner_);
    if (!IsAlive() || owner_->isTemplate || !owner_->activeInHierarchy()) {
        world.ReportError(std::string("routine not started: object \"") + owner_->name +
                              "\" is inactive or destroyed",
                          owner_);
        return {};
    }
    return world.routines().Start(*this, std::move(routine));
}

void Component::StopRoutine(RoutineHandle& handle) {
    if (auto state = handle.state().lock(); state && state->owner == this && owner_)
        EngineOf(*owner_).routines().Stop(*state);
    handle = RoutineHandle();
}

void Component::StopAllRoutines() {
    if (owner_)
        EngineOf(*owner_).routines().StopAll(*this);
}

}  // namespace tc
