#pragma once
// A Sound stand-in that records every call: for tests and headless runs. (The haptics and
// analytics stand-ins are recording_haptics.h and recording_analytics.h.)

#include <string>
#include <string_view>
#include <vector>

#include "platform/sound.h"

namespace tc {

class RecordingSound final : public Sound {
  public:
    enum class Kind { Effect, Music, MuteEffects, MuteMusic };
    struct Call {
        Kind kind;
        std::string name;  // the effect or music name; empty for the mute calls
        bool flag;         // for mute calls the new state; for plays whether it was muted then
        bool operator==(const Call&) const = default;
    };

    void PlayEffect(std::string_view name) override {
        calls_.push_back({Kind::Effect, std::string(name), effectsMuted_});
    }
    void PlayMusic(std::string_view name) override {
        calls_.push_back({Kind::Music, std::string(name), musicMuted_});
        music_ = std::string(name);
    }
    void MuteEffects(bool mute) override {
        calls_.push_back({Kind::MuteEffects, {}, mute});
        effectsMuted_ = mute;
    }
    void MuteMusic(bool mute) override {
        calls_.push_back({Kind::MuteMusic, {}, mute});
        musicMuted_ = mute;
    }
    bool effectsMuted() const override { return effectsMuted_; }
    bool musicMuted() const override { return musicMuted_; }

    const std::vector<Call>& calls() const { return calls_; }
    // The names of the effects played, in order, muted or not.
    std::vector<std::string> Effects() const {
        std::vector<std::string> out;
        for (const Call& c : calls_) {
            if (c.kind == Kind::Effect) {
                out.push_back(c.name);
            }
        }
        return out;
    }
    // The music connection playing now (the last one asked for), empty before any.
    const std::string& music() const { return music_; }
    void Clear() { calls_.clear(); }

  private:
    std::vector<Call> calls_;
    std::string music_;
    bool effectsMuted_ = false;
    bool musicMuted_ = false;
};

}  // namespace tc
