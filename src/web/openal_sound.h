#pragma once
// The page's sound: the same synthesised effects and music as the desktop (desktop/synth.h,
// from the content's sound list), played through OpenAL, which emscripten puts over Web Audio.
// Browsers keep audio suspended until the player's first gesture; Resume is called then.

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/sound.h"

namespace tc {
class ContentFiles;
class Log;
}  // namespace tc

namespace tc::web {

class OpenAlSound final : public Sound {
  public:
    OpenAlSound(Log& log, const ContentFiles& content);
    ~OpenAlSound() override;
    OpenAlSound(const OpenAlSound&) = delete;
    OpenAlSound& operator=(const OpenAlSound&) = delete;

    void PlayEffect(std::string_view name) override;
    void PlayMusic(std::string_view name) override;
    void MuteEffects(bool mute) override;
    void MuteMusic(bool mute) override;
    bool effectsMuted() const override { return effectsMuted_; }
    bool musicMuted() const override { return musicMuted_; }

    // After a gesture: lets the browser start the audio it held back.
    static void Resume();

  private:
    unsigned MakeBuffer(const std::vector<std::int16_t>& mono);

    Log& log_;
    void* device_ = nullptr;
    void* context_ = nullptr;
    bool effectsMuted_ = false;
    bool musicMuted_ = false;
    std::string currentMusic_;
    std::map<std::string, unsigned, std::less<>> effects_;
    std::map<std::string, unsigned, std::less<>> music_;
    std::vector<unsigned> voices_;  // effect sources, used in turn
    std::size_t nextVoice_ = 0;
    unsigned musicSource_ = 0;
};

}  // namespace tc::web
