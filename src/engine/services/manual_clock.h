#pragma once
// A clock that only moves when told to: for tests and deterministic headless runs.

#include <cstdint>

#include "platform/clock.h"

namespace tc {

class ManualClock final : public Clock {
  public:
    ManualClock() = default;
    explicit ManualClock(LocalDateTime now, std::int64_t ticks = 0) : now_(now), ticks_(ticks) {}

    LocalDateTime Now() const override { return now_; }
    std::int64_t TickCount() const override { return ticks_; }

    void SetNow(LocalDateTime now) { now_ = now; }
    void SetTicks(std::int64_t ticks) { ticks_ = ticks; }
    // Moves both the date-time and the ticks forward (or back, when negative).
    void AdvanceSeconds(std::int64_t seconds) {
        now_ = LocalDateTime::FromSeconds(now_.ToSeconds() + seconds);
        ticks_ += seconds * 1000;
    }

  private:
    LocalDateTime now_{};
    std::int64_t ticks_ = 0;
};

}  // namespace tc
