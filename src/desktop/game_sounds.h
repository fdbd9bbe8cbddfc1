#pragma once
// Every effect and music connection of the game as samples, for a sound backend to load into
// its own buffers (SDL2_mixer's chunks on the desktop, OpenAL's buffers in the page): the
// content's sound list first, the game's own sound for any name the list lacks.

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace tc {
class ContentFiles;
class Log;
}  // namespace tc

namespace tc::desktop {

using Samples = std::vector<std::int16_t>;  // 16-bit mono at kSynthRate

struct GameSounds {
    std::map<std::string, Samples, std::less<>> effects;
    std::map<std::string, Samples, std::less<>> music;
};

// Reads the content's sound list (a missing or broken list is logged as broken content, and
// the game's own sounds play in its place) and synthesises every sound.
GameSounds SynthesizeGameSounds(const ContentFiles& content, Log& log);

}  // namespace tc::desktop
