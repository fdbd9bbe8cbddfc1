#include "desktop/mixer_sound.h"

#include <dlfcn.h>

#include <utility>

#include <SDL.h>
#include <SDL_mixer.h>

#include "desktop/game_sounds.h"
#include "desktop/synth.h"
#include "engine/content/content_files.h"
#include "platform/log.h"

namespace tc::desktop {

namespace {

constexpr int kMusicChannel = 0;  // reserved: effects never take it
constexpr int kEffectVolume = MIX_MAX_VOLUME * 3 / 4;
constexpr int kMusicVolume = MIX_MAX_VOLUME * 2 / 5;

// ALSA's library prints its own lines on stderr when it finds no sound card. The game says so in
// its one log line instead: ALSA is loaded here first (SDL loads the same library later) and its
// error printer silenced.
extern "C" void QuietAlsa(const char*, int, const char*, int, const char*, ...) {}

void SilenceAlsaPrinter() {
    static void* alsa = dlopen("libasound.so.2", RTLD_LAZY | RTLD_GLOBAL);
    if (!alsa)
        return;
    using Printer = void (*)(const char*, int, const char*, int, const char*, ...);
    using SetPrinter = int (*)(Printer);
    if (auto set = reinterpret_cast<SetPrinter>(dlsym(alsa, "snd_lib_error_set_handler")))
        set(&QuietAlsa);
}

}  // namespace

void MixerSound::ChunkDeleter::operator()(Mix_Chunk* c) const {
    Mix_FreeChunk(c);
}

MixerSound::MixerSound(Log& log, const ContentFiles& content) : log_(log) {
    SilenceAlsaPrinter();
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0 ||
        Mix_OpenAudioDevice(kSynthRate, AUDIO_S16SYS, 2, 1024, nullptr, 0) != 0) {
        log_.Error(std::string("no audio device (") + SDL_GetError() + "): the game runs silent");
        return;
    }
    open_ = true;
    Mix_AllocateChannels(16);
    Mix_ReserveChannels(1);
    GameSounds sounds = SynthesizeGameSounds(content, log_);
    for (auto& [name, samples] : sounds.effects)
        effects_.emplace(name, MakeChunk(std::move(samples)));
    for (auto& [name, samples] : sounds.music)
        music_.emplace(name, MakeChunk(std::move(samples)));
    Mix_Volume(-1, kEffectVolume);
    Mix_Volume(kMusicChannel, kMusicVolume);
}

MixerSound::~MixerSound() {
    if (!open_)
        return;
    Mix_HaltChannel(-1);
    effects_.clear();
    music_.clear();
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

MixerSound::Chunk MixerSound::MakeChunk(std::vector<std::int16_t> mono) {
    // The device was opened for 16-bit stereo at the synth's rate with no changes allowed, so
    // the samples go in as they are, each one twice.
    std::vector<std::int16_t> stereo(mono.size() * 2);
    for (std::size_t i = 0; i < mono.size(); ++i)
        stereo[2 * i] = stereo[2 * i + 1] = mono[i];
    auto& kept = buffers_["#" + std::to_string(buffers_.size())];
    kept = std::move(stereo);
    return Chunk(Mix_QuickLoad_RAW(reinterpret_cast<Uint8*>(kept.data()),
                                   static_cast<Uint32>(kept.size() * sizeof(std::int16_t))));
}

void MixerSound::PlayEffect(std::string_view name) {
    if (!open_ || effectsMuted_)
        return;
    auto found = effects_.find(name);
    if (found == effects_.end()) {
        log_.Debug("sound: no effect named \"" + std::string(name) + "\"");
        return;
    }
    Mix_PlayChannel(-1, found->second.get(), 0);
}

void MixerSound::PlayMusic(std::string_view name) {
    if (currentMusic_ == name && open_ && Mix_Playing(kMusicChannel))
        return;
    currentMusic_ = std::string(name);
    if (!open_)
        return;
    auto found = music_.find(name);
    if (found == music_.end()) {
        log_.Debug("sound: no music named \"" + std::string(name) + "\"");
        Mix_HaltChannel(kMusicChannel);
        return;
    }
    Mix_FadeInChannel(kMusicChannel, found->second.get(), -1, 400);
}

void MixerSound::MuteEffects(bool mute) {
    effectsMuted_ = mute;
    if (!open_)
        return;
    for (int channel = 1; channel < Mix_AllocateChannels(-1); ++channel)
        Mix_Volume(channel, mute ? 0 : kEffectVolume);
}

void MixerSound::MuteMusic(bool mute) {
    musicMuted_ = mute;
    if (open_)
        Mix_Volume(kMusicChannel, mute ? 0 : kMusicVolume);
}

}  // namespace tc::desktop
