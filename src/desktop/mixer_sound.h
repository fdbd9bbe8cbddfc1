#pragma once
// The sound service on SDL2_mixer: every effect and music connection is synthesised into a
// chunk when the device opens, from the content's sounds.json (sound_list.h); music loops on a
// channel of its own. Without an audio device the
// service logs one line and stays silent, still keeping the mute flags the settings read.

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/sound.h"

struct Mix_Chunk;

namespace tc {
class ContentFiles;
class Log;
}  // namespace tc

namespace tc::desktop {

class MixerSound final : public Sound {
  public:
    MixerSound(Log& log, const ContentFiles& content);
    ~MixerSound() override;
    MixerSound(const MixerSound&) = delete;
    MixerSound& operator=(const MixerSound&) = delete;

    void PlayEffect(std::string_view name) override;
    void PlayMusic(std::string_view name) override;
    void MuteEffects(bool mute) override;
    void MuteMusic(bool mute) override;
    bool effectsMuted() const override { return effectsMuted_; }
    bool musicMuted() const override { return musicMuted_; }

    bool hasDevice() const { return open_; }

  private:
    struct ChunkDeleter {
        void operator()(Mix_Chunk* c) const;
    };
    using Chunk = std::unique_ptr<Mix_Chunk, ChunkDeleter>;
    Chunk MakeChunk(std::vector<std::int16_t> mono);

    Log& log_;
    bool open_ = false;
    bool effectsMuted_ = false;
    bool musicMuted_ = false;
    std::string currentMusic_;
    std::map<std::string, Chunk, std::less<>> effects_;
    std::map<std::string, Chunk, std::less<>> music_;
    std::map<std::string, std::vector<std::int16_t>, std::less<>> buffers_;
};

}  // namespace tc::desktop
