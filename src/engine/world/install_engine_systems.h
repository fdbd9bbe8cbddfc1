#pragma once
// Installs the engine's own subsystems into a world in their frame order: simulated input (the
// bot's and the tests' pointer; the desktop replaces it), the interface event system, physics,
// tweens and the camera brain. Services that talk to the outside (prefs, clock, sound, haptics,
// analytics, log, random) are chosen by the caller.

#include <cstdint>
#include <memory>

namespace tc {

class EngineWorld;
class SimulatedInput;

struct EngineSystems {
    std::shared_ptr<SimulatedInput> input;
};

EngineSystems InstallEngineSystems(EngineWorld& world, std::uint64_t tweenSeed);

}  // namespace tc
