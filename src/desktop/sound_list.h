#pragma once
// The content's sound list, sounds.json: how each effect and music connection is synthesised.
//
//   {"effects": [{"name": "Tap", "wave": "square", "freq": 660, "freqEnd": 520,
//                 "seconds": 0.06, "volume": 0.35, "use": "what it is for"}, ...],
//    "music":   [{"name": "UpWater", "wave": "triangle", "tempo": 96, "root": 261.63,
//                 "scale": "major", "volume": 0.25, "use": "..."}, ...]}
//
// wave: sine, square, triangle or noise. An entry with a problem is reported (file, pointer,
// problem, one line each) and left out; the game's own sound for that name plays instead.

#include <string>
#include <string_view>
#include <vector>

namespace tc::desktop {

enum class Wave { Sine, Square, Triangle, Noise };

struct EffectRecipe {
    std::string name;
    Wave wave = Wave::Sine;
    float freq = 440.0f;     // Hz at the start
    float freqEnd = 440.0f;  // Hz at the end
    float seconds = 0.1f;    // up to kMaxEffectSeconds
    float volume = 0.5f;     // 0 to 1
};

struct MusicRecipe {
    std::string name;
    Wave wave = Wave::Sine;
    float tempo = 90.0f;  // beats a minute
    float root = 220.0f;  // Hz of the key's root
    bool minor = false;
    float volume = 0.25f;  // 0 to 1
};

struct SoundList {
    std::vector<EffectRecipe> effects;
    std::vector<MusicRecipe> music;
};

inline constexpr const char* kSoundListFile = "sounds.json";
inline constexpr float kMaxEffectSeconds = 5.0f;

SoundList ReadSoundList(std::string_view jsonText, std::vector<std::string>& problems);

}  // namespace tc::desktop
