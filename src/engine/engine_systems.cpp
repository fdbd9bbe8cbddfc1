/*
 * Installs input, UI, physics, tweens and cameras into a world in a fixed order, seeds the tween
 * engine from the caller's number and hands back the installed input.
 */
#include "engine/engine_systems.h"

#include "engine/engine_world.h"
#include "engine/physics_world.h"
#include "engine/render/camera_director.h"
#include "engine/simulated_input.h"
#include "engine/tween_engine.h"
#include "engine/ui/ui_event_system.h"

namespace tc {

EngineSystems InstallEngineSystems(EngineWorld& world, std::uint64_t tweenSeed) {
    EngineSystems systems;
    systems.input = InstallSimulatedInput(world);
    InstallUiSystem(world);
    InstallPhysics(world);
    InstallTweenEngine(world)->Seed(tweenSeed);
    InstallCameras(world);
    return systems;
}

}  // namespace tc
