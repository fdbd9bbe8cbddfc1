// The synthesised sounds: every name the game plays has a sound of its own, loud enough to hear,
// never clipping, and effects start and end at silence so they do not click.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>

#include "desktop/synth.h"

namespace tc::desktop {
namespace {

// Checks the sounds made from a name alone, without a sound list. Each is a vector of signed
// 16-bit samples, and the loudness and clipping checks rest on its largest absolute value, taken
// in int because -32768 has no positive 16-bit counterpart. A name with no sound gives an empty
// vector, not an error.
int Peak(const std::vector<std::int16_t>& s) {
    int peak = 0;
    for (std::int16_t v : s)
        peak = std::max(peak, std::abs(static_cast<int>(v)));
    return peak;
}

TEST(Synth, EveryEffectTheGamePlaysIsThere) {
    const char* played[] = {"Tap",         "UpgradeBtn",  "FireSpear",         "HitFish",
                            "ReturnSpear", "bubbleStart", "animationDropFish", "StartJumpInWater"};
    for (const char* name : played) {
        const auto s = SynthesizeEffect(name);
        // Longer than a fiftieth of a second, 0.02 s, which also rules out the empty result of an
        // unknown name.
        EXPECT_GT(s.size(), static_cast<std::size_t>(kSynthRate / 50)) << name;
        EXPECT_LE(s.size(), static_cast<std::size_t>(kSynthRate * 2))
            << name << ": an effect is short";
        EXPECT_GT(Peak(s), 8000) << name;
        EXPECT_LT(Peak(s), 32767) << name;
        EXPECT_EQ(s.front(), 0) << name;
        EXPECT_LT(std::abs(s.back()), 100) << name;
    }
    // The loop proves the listed names have sounds; equal counts make an added effect fail until
    // it is listed above.
    EXPECT_EQ(EffectNames().size(), std::size(played));
}

TEST(Synth, EffectsSoundDifferent) {
    for (std::string_view a : EffectNames()) {
        for (std::string_view b : EffectNames()) {
            // Takes each pair once and skips a name against itself: 8 names give 8 * 7 / 2 = 28
            // comparisons.
            if (a < b) {
                EXPECT_NE(SynthesizeEffect(a), SynthesizeEffect(b)) << a << " and " << b;
            }
        }
    }
}

TEST(Synth, MusicLoopsForSeconds) {
    for (const char* name : {"UpWater", "UnderWater"}) {
        const auto s = SynthesizeMusic(name);
        EXPECT_GE(s.size(), static_cast<std::size_t>(kSynthRate * 8)) << name;
        EXPECT_GT(Peak(s), 8000) << name;
    }
    EXPECT_NE(SynthesizeMusic("UpWater"), SynthesizeMusic("UnderWater"));
}

TEST(Synth, UnknownNamesGiveNothing) {
    EXPECT_TRUE(SynthesizeEffect("Splash").empty());
    EXPECT_TRUE(SynthesizeEffect("").empty());
    // "Tap" is an effect, so the music lookup must not fall back to effect names.
    EXPECT_TRUE(SynthesizeMusic("Tap").empty());
}

}  // namespace
}  // namespace tc::desktop
