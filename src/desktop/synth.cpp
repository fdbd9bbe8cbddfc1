#include "desktop/synth.h"

#include "core/sound_names.h"
#include "desktop/sound_list.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace tc::desktop {

namespace {

constexpr float kTau = 6.28318530718f;

// A float buffer that sounds are mixed into, then turned into 16-bit samples.
class Track {
  public:
    Track(float seconds, int rate)
        : rate_(rate),
          samples_(static_cast<std::size_t>(seconds * static_cast<float>(rate)), 0.0f) {}

    int rate() const { return rate_; }
    float seconds() const {
        return static_cast<float>(samples_.size()) / static_cast<float>(rate_);
    }

    // A tone from `start` for `length` seconds whose pitch glides from f0 to f1, with a quick
    // attack and an exponential fade. `shape` 0 is a sine, 1 a softened square, 2 a triangle.
    void Tone(float start, float length, float f0, float f1, float gain, int shape = 0,
              float decay = 6.0f) {
        const std::size_t first = Index(start);
        const std::size_t count = Index(length);
        double phase = 0.0;
        for (std::size_t i = 0; i < count && first + i < samples_.size(); ++i) {
            const float t = static_cast<float>(i) / static_cast<float>(rate_);
            const float u = t / length;
            const float f = f0 + (f1 - f0) * u;
            phase += static_cast<double>(f) / rate_;
            const float x = static_cast<float>(phase - std::floor(phase));
            float wave;
            if (shape == 1)
                wave = std::tanh(3.0f * std::sin(kTau * x)) * 0.7f;
            else if (shape == 2)
                wave = 4.0f * std::abs(x - 0.5f) - 1.0f;
            else
                wave = std::sin(kTau * x);
            samples_[first + i] += gain * wave * Envelope(t, length, decay);
        }
    }
    // Noise through a one-pole low-pass whose cut-off glides from c0 to c1 (0..1).
    void Noise(float start, float length, float c0, float c1, float gain, std::uint32_t seed) {
        const std::size_t first = Index(start);
        const std::size_t count = Index(length);
        float low = 0.0f;
        for (std::size_t i = 0; i < count && first + i < samples_.size(); ++i) {
            seed = seed * 1664525u + 1013904223u;
            const float white = static_cast<float>(seed >> 8) / 8388608.0f - 1.0f;
            const float t = static_cast<float>(i) / static_cast<float>(rate_);
            const float cut = c0 + (c1 - c0) * (t / length);
            low += cut * (white - low);
            samples_[first + i] += gain * low * Envelope(t, length, 4.0f);
        }
    }
    // Bubbles: short rising sine chirps at pseudo-random times.
    void Bubbles(float start, float length, int count, float gain, std::uint32_t seed) {
        for (int b = 0; b < count; ++b) {
            seed = seed * 1664525u + 1013904223u;
            const float at = start + length * static_cast<float>(seed >> 8) / 16777216.0f;
            seed = seed * 1664525u + 1013904223u;
            const float f = 500.0f + 900.0f * static_cast<float>(seed >> 8) / 16777216.0f;
            Tone(at, 0.06f, f, f * 1.8f, gain, 0, 10.0f);
        }
    }

    // `level` is the loudest sample as a share of full scale.
    std::vector<std::int16_t> Finish(bool loop, float level = 0.8f) const {
        std::vector<std::int16_t> out(samples_.size());
        float peak = 1e-6f;
        for (float s : samples_)
            peak = std::max(peak, std::abs(s));
        // Every sound is brought to the same peak, so none is lost under the others.
        const float scale = level / peak * 32767.0f;
        const std::size_t fade = std::min<std::size_t>(samples_.size() / 4, 256);
        for (std::size_t i = 0; i < samples_.size(); ++i) {
            float s = samples_[i] * scale;
            // Effects start and end at silence, so they never click.
            if (!loop && i < fade)
                s *= static_cast<float>(i) / static_cast<float>(fade);
            if (!loop && i + fade >= samples_.size())
                s *= static_cast<float>(samples_.size() - 1 - i) / static_cast<float>(fade);
            out[i] = static_cast<std::int16_t>(std::clamp(s, -32767.0f, 32767.0f));
        }
        return out;
    }

  private:
    std::size_t Index(float seconds) const {
        return static_cast<std::size_t>(std::max(0.0f, seconds) * static_cast<float>(rate_));
    }
    static float Envelope(float t, float length, float decay) {
        const float attack = std::min(1.0f, t / 0.005f);
        const float release = std::min(1.0f, (length - t) / 0.01f);
        return attack * std::max(0.0f, release) * std::exp(-decay * t / length);
    }

    int rate_;
    std::vector<float> samples_;
};

float Note(int semitonesFromA4) {
    return 440.0f * std::pow(2.0f, static_cast<float>(semitonesFromA4) / 12.0f);
}

}  // namespace

std::span<const std::string_view> EffectNames() {
    return sounds::kEffects;
}

std::span<const std::string_view> MusicNames() {
    return sounds::kMusic;
}

std::vector<std::int16_t> SynthesizeEffect(std::string_view name, int rate) {
    if (name == "Tap") {  // a soft click
        Track t(0.08f, rate);
        t.Tone(0.0f, 0.07f, 1200.0f, 900.0f, 0.6f, 0, 8.0f);
        return t.Finish(false);
    }
    if (name == "UpgradeBtn") {  // a rising major arpeggio
        Track t(0.5f, rate);
        const int notes[] = {3, 7, 10, 15};
        for (int i = 0; i < 4; ++i)
            t.Tone(0.08f * static_cast<float>(i), 0.25f, Note(notes[i]), Note(notes[i]), 0.4f, 2);
        return t.Finish(false);
    }
    if (name == "FireSpear") {  // a whoosh with a twang
        Track t(0.35f, rate);
        t.Noise(0.0f, 0.3f, 0.5f, 0.05f, 0.8f, 17u);
        t.Tone(0.0f, 0.2f, 330.0f, 180.0f, 0.35f, 1, 5.0f);
        return t.Finish(false);
    }
    if (name == "HitFish") {  // a thud and a bright ping
        Track t(0.3f, rate);
        t.Tone(0.0f, 0.15f, 160.0f, 70.0f, 0.8f, 0, 5.0f);
        t.Tone(0.01f, 0.25f, Note(19), Note(19), 0.3f, 0, 7.0f);
        return t.Finish(false);
    }
    if (name == "ReturnSpear") {  // a reel winding in
        Track t(0.45f, rate);
        for (int i = 0; i < 9; ++i) {
            t.Tone(0.045f * static_cast<float>(i), 0.03f, 900.0f + 40.0f * static_cast<float>(i),
                   700.0f, 0.3f, 1, 6.0f);
        }
        t.Noise(0.0f, 0.4f, 0.02f, 0.1f, 0.3f, 5u);
        return t.Finish(false);
    }
    if (name == "bubbleStart") {
        Track t(0.6f, rate);
        t.Bubbles(0.0f, 0.5f, 9, 0.5f, 99u);
        return t.Finish(false);
    }
    if (name == "animationDropFish") {  // a wet flop
        Track t(0.3f, rate);
        t.Noise(0.0f, 0.12f, 0.3f, 0.02f, 0.9f, 3u);
        t.Tone(0.02f, 0.2f, 220.0f, 110.0f, 0.5f, 0, 6.0f);
        return t.Finish(false);
    }
    if (name == "StartJumpInWater") {  // a splash and bubbles
        Track t(1.1f, rate);
        t.Noise(0.0f, 0.6f, 0.6f, 0.03f, 1.0f, 11u);
        t.Tone(0.0f, 0.2f, 200.0f, 60.0f, 0.5f, 0, 4.0f);
        t.Bubbles(0.2f, 0.8f, 14, 0.35f, 77u);
        return t.Finish(false);
    }
    return {};
}

std::vector<std::int16_t> SynthesizeMusic(std::string_view name, int rate) {
    if (name == "UpWater") {
        // Bright and easy: a plucked major progression over soft waves, 8 beats a bar at 96 bpm.
        const float beat = 60.0f / 96.0f;
        Track t(beat * 32.0f, rate);
        const int chords[4][3] = {{-9, -5, -2}, {-4, 0, 3}, {-7, -3, 0}, {-2, 2, 5}};
        for (int bar = 0; bar < 4; ++bar) {
            const float at = beat * 8.0f * static_cast<float>(bar);
            t.Tone(at, beat * 8.0f, Note(chords[bar][0] - 12), Note(chords[bar][0] - 12), 0.35f, 0,
                   2.0f);
            for (int step = 0; step < 8; ++step) {
                const int n = chords[bar][step % 3] + (step >= 4 ? 12 : 0);
                t.Tone(at + beat * static_cast<float>(step), beat * 0.9f, Note(n), Note(n), 0.22f,
                       2, 5.0f);
            }
        }
        t.Noise(0.0f, t.seconds(), 0.01f, 0.01f, 0.25f, 42u);
        return t.Finish(true);
    }
    if (name == "UnderWater") {
        // Deep and slow: long pad chords, far-off bubbles.
        const float bar = 4.0f;
        Track t(bar * 4.0f, rate);
        const int chords[4][3] = {{-21, -14, -9}, {-23, -16, -11}, {-19, -14, -7}, {-24, -17, -12}};
        for (int b = 0; b < 4; ++b) {
            for (int k = 0; k < 3; ++k) {
                t.Tone(bar * static_cast<float>(b), bar, Note(chords[b][k]),
                       Note(chords[b][k]) * 1.003f, 0.25f, 0, 1.0f);
            }
        }
        t.Bubbles(0.0f, t.seconds() - 0.1f, 20, 0.06f, 7u);
        return t.Finish(true);
    }
    return {};
}

namespace {

// Track::Tone's shape for a wave of the sound list.
int ShapeOf(Wave w) {
    return w == Wave::Square ? 1 : w == Wave::Triangle ? 2 : 0;
}

}  // namespace

std::vector<std::int16_t> SynthesizeEffect(const EffectRecipe& recipe, int rate) {
    Track t(recipe.seconds, rate);
    if (recipe.wave == Wave::Noise) {
        // Noise is shaped by its frequencies as a low-pass cut-off gliding between them.
        const float nyquistShare = 4000.0f;
        t.Noise(0.0f, recipe.seconds, std::min(1.0f, recipe.freq / nyquistShare),
                std::min(1.0f, recipe.freqEnd / nyquistShare), 1.0f, 7u);
    } else {
        t.Tone(0.0f, recipe.seconds, recipe.freq, recipe.freqEnd, 1.0f, ShapeOf(recipe.wave), 4.0f);
        // A quieter octave above gives the tone some body.
        t.Tone(0.0f, recipe.seconds, recipe.freq * 2.0f, recipe.freqEnd * 2.0f, 0.25f, 0, 6.0f);
    }
    return t.Finish(false, 0.9f * recipe.volume);
}

std::vector<std::int16_t> SynthesizeMusic(const MusicRecipe& recipe, int rate) {
    // Four bars of four beats: a bass note and an arpeggio of eighths over each chord of a
    // I-vi-IV-V progression (i-VI-III-VII in minor), in the recipe's key, wave and tempo.
    const float beat = 60.0f / recipe.tempo;
    Track t(beat * 16.0f, rate);
    struct Chord {
        int root;
        bool minor;
    };
    const Chord major[4] = {{0, false}, {9, true}, {5, false}, {7, false}};
    const Chord minor[4] = {{0, true}, {8, false}, {3, false}, {10, false}};
    const Chord* chords = recipe.minor ? minor : major;
    auto hz = [&](int semitones) {
        return recipe.root * std::pow(2.0f, static_cast<float>(semitones) / 12.0f);
    };
    for (int bar = 0; bar < 4; ++bar) {
        const float at = beat * 4.0f * static_cast<float>(bar);
        const Chord c = chords[bar];
        const int triad[4] = {c.root, c.root + (c.minor ? 3 : 4), c.root + 7, c.root + 12};
        t.Tone(at, beat * 4.0f, hz(c.root - 12), hz(c.root - 12), 0.45f, 0, 1.5f);
        for (int step = 0; step < 8; ++step) {
            const int n = triad[(step < 4 ? step : 7 - step) % 4];
            t.Tone(at + beat * 0.5f * static_cast<float>(step), beat * 0.45f, hz(n), hz(n), 0.3f,
                   ShapeOf(recipe.wave), 4.0f);
        }
    }
    return t.Finish(true, 0.9f * recipe.volume);
}

}  // namespace tc::desktop
