#pragma once
// The vibrator on the desktop: a game controller's rumble when one is connected, otherwise a
// debug log line saying how long the phone would have buzzed.

#include "platform/haptics.h"

typedef struct _SDL_GameController SDL_GameController;

namespace tc {
class Log;
}

namespace tc::desktop {

class RumbleHaptics final : public Haptics {
  public:
    explicit RumbleHaptics(Log& log) : log_(log) {}
    ~RumbleHaptics() override;

    // Opens the first connected game controller, if any.
    void Init() override;
    void Vibrate(int milliseconds) override;

  private:
    Log& log_;
    bool initialised_ = false;
    SDL_GameController* controller_ = nullptr;
};

}  // namespace tc::desktop
