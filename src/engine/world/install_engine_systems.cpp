/*
 * Adds the engine's subsystems to a world one by one, where the order of the calls sets their
 * order in the frame, and hands back only the simulated input.
 */
#include "engine/world/install_engine_systems.h"

#include "engine/physics/physics_world.h"
#include "engine/render/camera_director.h"
#include "engine/tween/tween_engine.h"
#include "engine/ui/simulated_input.h"
#include "engine/ui/ui_event_system.h"
#include "engine/world/engine_world.h"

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
