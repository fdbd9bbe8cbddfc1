/*
 * Opens one OpenAL device and context, uploads every synthesised sound into its own buffer at
 * construction, and later plays them by name. Effects share a small ring of sources, while music
 * has one looping source to itself. A non-null context_ is the sign that audio works. Without it,
 * effects are dropped, and the music name and mute flags are still recorded, so callers need no
 * check of their own.
 */
#include "web/openal_sound.h"

#include <AL/al.h>
#include <AL/alc.h>
#include <emscripten.h>

#include <utility>

#include "desktop/game_sounds.h"
#include "desktop/synth.h"
#include "engine/content/content_files.h"
#include "platform/log.h"

namespace tc::web {

namespace {

constexpr int kVoices = 8;
constexpr float kEffectGain = 0.75f;
constexpr float kMusicGain = 0.4f;

}  // namespace

OpenAlSound::OpenAlSound(Log& log, const ContentFiles& content) : log_(log) {
    ALCdevice* device = alcOpenDevice(nullptr);
    ALCcontext* context = device ? alcCreateContext(device, nullptr) : nullptr;
    if (!context || !alcMakeContextCurrent(context)) {
        log_.Error("no audio in this browser: the game runs silent");
        if (device)
            alcCloseDevice(device);
        return;
    }
    device_ = device;
    context_ = context;
    // Needs the context made current above, since MakeBuffer creates AL objects in it.
    // alBufferData copies the samples, so this local set can go when the constructor ends.
    const desktop::GameSounds sounds = desktop::SynthesizeGameSounds(content, log_);
    for (const auto& [name, samples] : sounds.effects)
        effects_.emplace(name, MakeBuffer(samples));
    for (const auto& [name, samples] : sounds.music)
        music_.emplace(name, MakeBuffer(samples));
    voices_.resize(kVoices);
    alGenSources(kVoices, voices_.data());
    for (unsigned v : voices_)
        alSourcef(v, AL_GAIN, kEffectGain);
    alGenSources(1, &musicSource_);
    alSourcei(musicSource_, AL_LOOPING, AL_TRUE);
    alSourcef(musicSource_, AL_GAIN, kMusicGain);
}

OpenAlSound::~OpenAlSound() {
    if (!context_)
        return;
    // Sources go before buffers, because OpenAL refuses to delete a buffer still attached to a
    // source. Both go while the context is current.
    alDeleteSources(static_cast<ALsizei>(voices_.size()), voices_.data());
    alDeleteSources(1, &musicSource_);
    for (auto& [name, buffer] : effects_)
        alDeleteBuffers(1, &buffer);
    for (auto& [name, buffer] : music_)
        alDeleteBuffers(1, &buffer);
    alcMakeContextCurrent(nullptr);
    alcDestroyContext(static_cast<ALCcontext*>(context_));
    alcCloseDevice(static_cast<ALCdevice*>(device_));
}

unsigned OpenAlSound::MakeBuffer(const std::vector<std::int16_t>& mono) {
    ALuint buffer = 0;
    alGenBuffers(1, &buffer);
    // An empty sound keeps a valid buffer with no data, so its name is still found.
    if (!mono.empty()) {
        alBufferData(buffer, AL_FORMAT_MONO16, mono.data(),
                     static_cast<ALsizei>(mono.size() * sizeof(std::int16_t)), desktop::kSynthRate);
    }
    return buffer;
}

void OpenAlSound::PlayEffect(std::string_view name) {
    if (!context_ || effectsMuted_)
        return;
    auto found = effects_.find(name);
    if (found == effects_.end()) {
        log_.Debug("sound: no effect named \"" + std::string(name) + "\"");
        return;
    }
    const ALuint voice = voices_[nextVoice_];
    // Round robin: after voice 7 comes 0, so a ninth effect cuts off the first if that is still
    // sounding.
    nextVoice_ = (nextVoice_ + 1) % voices_.size();
    // A source must be stopped before its buffer can be changed.
    alSourceStop(voice);
    alSourcei(voice, AL_BUFFER, static_cast<ALint>(found->second));
    alSourcePlay(voice);
}

void OpenAlSound::PlayMusic(std::string_view name) {
    if (currentMusic_ == name)
        return;
    // Recorded before the lookup, so asking again for an unknown name returns early and is not
    // logged twice. The old track is stopped either way.
    currentMusic_ = std::string(name);
    if (!context_)
        return;
    alSourceStop(musicSource_);
    auto found = music_.find(name);
    if (found == music_.end()) {
        log_.Debug("sound: no music named \"" + std::string(name) + "\"");
        return;
    }
    alSourcei(musicSource_, AL_BUFFER, static_cast<ALint>(found->second));
    alSourcePlay(musicSource_);
}

void OpenAlSound::MuteEffects(bool mute) {
    effectsMuted_ = mute;
    if (!context_)
        return;
    // New effects are already refused while muted; zero gain silences those still sounding.
    for (unsigned v : voices_)
        alSourcef(v, AL_GAIN, mute ? 0.0f : kEffectGain);
}

// The track plays on at zero gain, so unmuting picks it up further along, not from its start.
void OpenAlSound::MuteMusic(bool mute) {
    musicMuted_ = mute;
    if (context_)
        alSourcef(musicSource_, AL_GAIN, mute ? 0.0f : kMusicGain);
}

void OpenAlSound::Resume() {
    // clang-format off
    EM_ASM({
        if (typeof AL != 'undefined' && AL.currentCtx && AL.currentCtx.audioCtx &&
            AL.currentCtx.audioCtx.state != 'running') AL.currentCtx.audioCtx.resume();
    });
    // clang-format on
}

}  // namespace tc::web
