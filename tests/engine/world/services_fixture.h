#pragma once
// The services a test world runs on, chosen in one place: a fixture passes the ones it reads
// back (its log, its sound recording, the clock it sets) and gets the rest as recordings too.
//
//   world.UseServices(tc_test::RecordingServices({.log = log, .clock = clock, .sound = sound}));
//   tc::InstallEngineSystems(world, 7);

#include <memory>

#include "engine/services/capturing_log.h"
#include "engine/services/manual_clock.h"
#include "engine/services/recording_analytics.h"
#include "engine/services/recording_haptics.h"
#include "engine/services/recording_sound.h"
#include "engine/services/shared_random.h"
#include "platform/services.h"

namespace tc_test {

// The date the test clocks start at unless a fixture says otherwise.
inline const tc::LocalDateTime kTestDate{2026, 3, 7, 9, 5, 0};

// `chosen`, with every outside service it leaves empty filled by a recording (a capturing log,
// recordings of sound, vibration and analytics, a manual clock at kTestDate, a random seeded 7).
inline tc::Services RecordingServices(tc::Services chosen = {}) {
    tc::Services recordings;
    recordings.log = std::make_shared<tc::CapturingLog>();
    recordings.clock = std::make_shared<tc::ManualClock>(kTestDate);
    recordings.random = std::make_shared<tc::SharedRandom>(7);
    recordings.sound = std::make_shared<tc::RecordingSound>();
    recordings.haptics = std::make_shared<tc::RecordingHaptics>();
    recordings.analyticsEvents = std::make_shared<tc::RecordingAnalyticsEvents>();
    recordings.analyticsProgression = std::make_shared<tc::RecordingAnalyticsProgression>();
    return tc::WithDefaults(std::move(chosen), recordings);
}

}  // namespace tc_test
