#pragma once
// The game's sounds, made from a few oscillators at start-up so no audio files ship, as 16-bit
// mono samples: each sound-list entry of the content, and a sound of the game's own for every
// effect and music connection it plays (used where the content's list lacks one).

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace tc::desktop {

struct EffectRecipe;
struct MusicRecipe;

inline constexpr int kSynthRate = 44100;

// The content's own sounds, from their sound-list entries (sound_list.h).
std::vector<std::int16_t> SynthesizeEffect(const EffectRecipe& recipe, int sampleRate = kSynthRate);
std::vector<std::int16_t> SynthesizeMusic(const MusicRecipe& recipe, int sampleRate = kSynthRate);

// Every effect name the game plays, and the music connections.
std::span<const std::string_view> EffectNames();
std::span<const std::string_view> MusicNames();

// The game's own sound for the name; empty for a name that is not one of EffectNames().
std::vector<std::int16_t> SynthesizeEffect(std::string_view name, int sampleRate = kSynthRate);
// One seamless loop of the music; empty for a name that is not one of MusicNames().
std::vector<std::int16_t> SynthesizeMusic(std::string_view name, int sampleRate = kSynthRate);

}  // namespace tc::desktop
