#pragma once
// The headless clock: starts at a given local time (the real one unless --start-time says
// otherwise) and then moves only with simulated game time, so a headless run is repeatable frame
// by frame while "gameTime" texts stay plausible. The tick count counts simulated milliseconds
// from 0; the local time moves in whole seconds, as the date-time keeps no fractions.

#include <cmath>
#include <cstdint>

#include "engine/services/manual_clock.h"

namespace tc::app {

class SimulatedClock final : public Clock {
  public:
    explicit SimulatedClock(LocalDateTime start)
        : clock_(start, 0), startSeconds_(start.ToSeconds()) {}

    LocalDateTime Now() const override { return clock_.Now(); }
    std::int64_t TickCount() const override { return clock_.TickCount(); }

    void Advance(double seconds) {
        elapsedMs_ += seconds * 1000.0;
        const auto ms = static_cast<std::int64_t>(std::floor(elapsedMs_));
        clock_.SetTicks(ms);
        clock_.SetNow(LocalDateTime::FromSeconds(startSeconds_ + ms / 1000));
    }

  private:
    ManualClock clock_;
    std::int64_t startSeconds_;
    double elapsedMs_ = 0.0;  // kept in double so sixtieths of a second never drift
};

}  // namespace tc::app
