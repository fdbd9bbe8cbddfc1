#pragma once
// The game's sounds, made from a few oscillators at start-up so no audio files ship: every
// effect the game plays and both music connections, as 16-bit mono samples.

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace tc::desktop {

inline constexpr int kSynthRate = 44100;

// Every effect name the game plays, and the music connections.
std::span<const std::string_view> EffectNames();
std::span<const std::string_view> MusicNames();

// The effect's samples; empty for a name that is not one of EffectNames().
std::vector<std::int16_t> SynthesizeEffect(std::string_view name, int sampleRate = kSynthRate);
// One seamless loop of the music; empty for a name that is not one of MusicNames().
std::vector<std::int16_t> SynthesizeMusic(std::string_view name, int sampleRate = kSynthRate);

}  // namespace tc::desktop
