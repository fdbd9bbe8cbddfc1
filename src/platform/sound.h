#pragma once
// Sound effects and music connections, by name.

#include <string_view>

namespace tc {

class Sound {
  public:
    virtual ~Sound() = default;
    // Plays the named effect once, default volume and pitch.
    virtual void PlayEffect(std::string_view name) = 0;
    // Switches the looping music to the named connection ("UpWater", "UnderWater").
    virtual void PlayMusic(std::string_view name) = 0;
    virtual void MuteEffects(bool mute) = 0;
    virtual void MuteMusic(bool mute) = 0;
    virtual bool effectsMuted() const = 0;
    virtual bool musicMuted() const = 0;
};

}  // namespace tc
