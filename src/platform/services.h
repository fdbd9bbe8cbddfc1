#pragma once
// The services of one run, chosen once and handed over together: the world reads every
// service from this one bundle, so a run can never have two clocks (the save store and the
// outboxes on one, the game on another).
//
//   tc::Services chosen{.log = log, .clock = clock, .sound = sound};
//   tc::EngineWorld world(tc::WithDefaults(chosen, recordingDefaults));
//   tc::InstallEngineSystems(world, seed);  // fills input .. cameras
//
// The first group talks to the outside world and is chosen by whoever makes the run (the app's
// host, a test fixture); the second is the engine's own systems, filled in when they are
// installed. A slot left empty asserts on its first use, naming the slot.

#include <memory>

namespace tc {

class Log;
class Clock;
class Random;
class Sound;
class Haptics;
class AnalyticsEvents;
class AnalyticsProgression;
class Input;
class Physics;
class Tweens;
class UiSystem;
class CameraSystem;

struct Services {
    // --- the outside world
    std::shared_ptr<Log> log = nullptr;
    std::shared_ptr<Clock> clock = nullptr;
    std::shared_ptr<Random> random = nullptr;
    std::shared_ptr<Sound> sound = nullptr;
    std::shared_ptr<Haptics> haptics = nullptr;
    std::shared_ptr<AnalyticsEvents> analyticsEvents = nullptr;
    std::shared_ptr<AnalyticsProgression> analyticsProgression = nullptr;
    // --- the engine's systems (InstallEngineSystems)
    std::shared_ptr<Input> input = nullptr;
    std::shared_ptr<Physics> physics = nullptr;
    std::shared_ptr<Tweens> tweens = nullptr;
    std::shared_ptr<UiSystem> ui = nullptr;
    std::shared_ptr<CameraSystem> cameras = nullptr;
};

// `chosen` with each empty slot taken from `defaults`.
Services WithDefaults(Services chosen, const Services& defaults);

}  // namespace tc
