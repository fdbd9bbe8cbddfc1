#pragma once
// Vibration through navigator.vibrate, where the browser has it (phones mostly); elsewhere a
// vibration is simply not felt.

#include "platform/haptics.h"

namespace tc::web {

class VibrationHaptics final : public Haptics {
  public:
    void Init() override {}
    void Vibrate(int milliseconds) override;
};

}  // namespace tc::web
