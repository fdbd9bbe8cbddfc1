#pragma once
// The real clocks: local wall-clock time (with the system's time zone and daylight-saving rules)
// and a monotonic millisecond tick count.

#include "platform/clock.h"

namespace tc {

class SystemClock final : public Clock {
  public:
    LocalDateTime Now() const override;
    std::int64_t TickCount() const override;
};

}  // namespace tc
