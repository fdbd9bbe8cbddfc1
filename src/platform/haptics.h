#pragma once
// The device's vibrator.

namespace tc {

class Haptics {
  public:
    virtual ~Haptics() = default;
    virtual void Init() = 0;
    virtual void Vibrate(int milliseconds) = 0;
};

}  // namespace tc
