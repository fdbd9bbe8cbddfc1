/*
 * Gives each test its own engine world, advanced frame by frame under the test's control. The
 * constructor hands the world its services, installs the engine systems and opens a fresh save
 * store on the in-memory prefs. The fixture keeps pointers to those same services, so a test can
 * act through the simulated input, tick the world and then read what was recorded.
 */
#pragma once
// A world for the dive's components: the engine's systems (simulated pointer, interface events,
// swept physics, tweens, camera brain) and recording services, on an in-memory save store.
// Nothing is written to disk.

#include <gtest/gtest.h>

#include <memory>

#include <glm/glm.hpp>

#include "core/data_loader_controller.h"
#include "core/fresh_save_store.h"
#include "engine/services/capturing_log.h"
#include "engine/services/manual_clock.h"
#include "engine/services/memory_prefs.h"
#include "engine/services/recording_analytics.h"
#include "engine/services/recording_haptics.h"
#include "engine/services/recording_sound.h"
#include "engine/services/shared_random.h"
#include "engine/ui/simulated_input.h"
#include "engine/world/engine_world.h"
#include "engine/world/install_engine_systems.h"
#include "engine/world/services_fixture.h"

namespace dive_test {

// Measures the straight-line distance, so eps bounds the whole offset and not each axis; a
// distance of exactly eps still passes.
inline bool Near(const glm::vec3& a, const glm::vec3& b, float eps = 1e-4f) {
    return glm::length(a - b) <= eps;
}

class DiveWorld : public ::testing::Test {
  protected:
    // The members are initialised before this body runs, so the services passed here already
    // exist; input stays null until the systems are installed.
    DiveWorld() {
        world.UseServices(tc_test::RecordingServices({.log = log,
                                                      .clock = clock,
                                                      .random = random,
                                                      .sound = sound,
                                                      .haptics = haptics,
                                                      .analyticsEvents = events,
                                                      .analyticsProgression = progression}));
        world.SetLaunchFocus(false);
        input = tc::InstallEngineSystems(world, 7).input;
        tc_test::OpenFreshSaveStore(prefs, *log);
    }
    // Runs before the members are destroyed, so the store is closed while prefs still exists.
    ~DiveWorld() override { tc_test::CloseSaveStore(); }

    // Ticks frames of `dt` for about `seconds` of game time.
    void Run(float seconds, float dt = kFrame) {
        // Adding 0.5 rounds to the nearest frame count: 1.37 s at 0.05 s gives 27.4, so 27 frames.
        // Plain truncation could drop a frame when the quotient lands just under a whole number.
        const int frames = static_cast<int>(seconds / dt + 0.5f);
        for (int i = 0; i < frames; ++i)
            world.Tick(dt);
    }

    static constexpr float kFrame = 1.0f / 60.0f;

    tc::EngineWorld world;
    std::shared_ptr<tc::CapturingLog> log = std::make_shared<tc::CapturingLog>();
    std::shared_ptr<tc::RecordingSound> sound = std::make_shared<tc::RecordingSound>();
    std::shared_ptr<tc::RecordingHaptics> haptics = std::make_shared<tc::RecordingHaptics>();
    std::shared_ptr<tc::RecordingAnalyticsEvents> events =
        std::make_shared<tc::RecordingAnalyticsEvents>();
    std::shared_ptr<tc::RecordingAnalyticsProgression> progression =
        std::make_shared<tc::RecordingAnalyticsProgression>();
    std::shared_ptr<tc::ManualClock> clock =
        std::make_shared<tc::ManualClock>(tc::LocalDateTime{2026, 3, 7, 9, 5, 0});
    std::shared_ptr<tc::SharedRandom> random = std::make_shared<tc::SharedRandom>(11);
    tc::MemoryPrefs prefs;
    std::shared_ptr<tc::SimulatedInput> input;
};

}  // namespace dive_test
