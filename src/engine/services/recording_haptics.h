#pragma once
// A vibrator that records: how often it was set up and every vibration asked for.

#include <vector>

#include "platform/haptics.h"

namespace tc {

class RecordingHaptics final : public Haptics {
  public:
    void Init() override { ++inits_; }
    void Vibrate(int milliseconds) override { vibrations_.push_back(milliseconds); }

    int inits() const { return inits_; }
    const std::vector<int>& vibrations() const { return vibrations_; }
    void Clear() { vibrations_.clear(); }

  private:
    int inits_ = 0;
    std::vector<int> vibrations_;
};

}  // namespace tc
