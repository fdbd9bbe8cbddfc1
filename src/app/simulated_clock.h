#pragma once
// The headless clock: starts at the real local time and then moves only with simulated game
// time, so a headless run is repeatable frame by frame while "gameTime" texts stay plausible.

#include <cmath>
#include <cstdint>

#include "engine/services/manual_clock.h"

namespace tc::app {

class SimulatedClock final : public Clock {
  public:
    explicit SimulatedClock(LocalDateTime start) : clock_(start, 0) {}

    LocalDateTime Now() const override { return clock_.Now(); }
    std::int64_t TickCount() const override { return clock_.TickCount(); }

    void Advance(double seconds) {
        pending_ += seconds;
        const double whole = std::floor(pending_);
        if (whole >= 1.0) {
            clock_.AdvanceSeconds(static_cast<std::int64_t>(whole));
            pending_ -= whole;
        }
    }

  private:
    ManualClock clock_;
    double pending_ = 0.0;
};

}  // namespace tc::app
