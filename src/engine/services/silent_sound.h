#pragma once
// Sound and vibration for a headless run: calls are taken and nothing is kept, so a run of any
// length holds no more memory at its end than at its start. (The recording stand-ins keep every
// call, for tests that read them back.)

#include <string_view>

#include "platform/haptics.h"
#include "platform/sound.h"

namespace tc {

class SilentSound final : public Sound {
  public:
    void PlayEffect(std::string_view) override {}
    void PlayMusic(std::string_view) override {}
    void MuteEffects(bool mute) override { effectsMuted_ = mute; }
    void MuteMusic(bool mute) override { musicMuted_ = mute; }
    bool effectsMuted() const override { return effectsMuted_; }
    bool musicMuted() const override { return musicMuted_; }

  private:
    bool effectsMuted_ = false;
    bool musicMuted_ = false;
};

class SilentHaptics final : public Haptics {
  public:
    void Init() override {}
    void Vibrate(int) override {}
};

}  // namespace tc
