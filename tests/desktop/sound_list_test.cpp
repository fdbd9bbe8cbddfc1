// The content's sound list: the shipped one names every sound the game plays and reads without
// a problem; broken entries are reported with their place and left out (the game's own sound
// stands in); each entry's sound follows its numbers.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <string>

#include "desktop/sound_list.h"
#include "desktop/synth.h"
#include "test_names.h"

namespace tc::desktop {
namespace {

// Checks the reader that turns the sound list's JSON into effect and music recipes, and the
// synthesiser that turns a recipe into 16-bit samples. The reader returns the entries it accepts
// and puts its complaints into a vector the caller passes in, so the tests look at both. The
// shipped list is read from the content folder, while broken ones are inline JSON run as
// parameterised cases. The last test skips the JSON, builds recipes directly and measures the
// length, peak and ends of the result.
TEST(SoundList, ShippedListHasEverySoundAndNoProblem) {
    std::ifstream in(std::string(TIDECATCH_CONTENT_DIR) + "/" + kSoundListFile);
    ASSERT_TRUE(in) << "the shipped content has no " << kSoundListFile;
    // The empty braces make a default iterator, which marks the end of the stream, so the whole
    // file is read.
    const std::string text((std::istreambuf_iterator<char>(in)), {});
    std::vector<std::string> problems;
    const SoundList list = ReadSoundList(text, problems);
    // The message is evaluated only when the check fails, so front() is not called on an empty
    // vector.
    EXPECT_TRUE(problems.empty()) << problems.front();
    // Checked in one direction: a name the game knows must be listed, while an extra entry passes
    // these loops.
    for (std::string_view name : EffectNames()) {
        EXPECT_TRUE(std::any_of(list.effects.begin(), list.effects.end(),
                                [&](const EffectRecipe& s) { return s.name == name; }))
            << name;
    }
    for (std::string_view name : MusicNames()) {
        EXPECT_TRUE(std::any_of(list.music.begin(), list.music.end(), [&](const MusicRecipe& s) {
            return s.name == name;
        })) << name;
    }
}

struct BrokenEntry {
    const char* name;
    const char* json;
    const char* problem;
};

void PrintTo(const BrokenEntry& c, std::ostream* os) {
    *os << c.name;
}

// Each row holds a single fault, since the test wants exactly one problem. LongEffect spells out
// its limits (600 s is above 5), so changing that range means changing the row; the frequency,
// volume and tempo range rows match the place alone.
const BrokenEntry kBroken[] = {
    {"NotJson", "{\"effects\": [", "sounds.json at the top level"},
    {"EffectsNotArray", R"({"effects": {}})", "sounds.json at /effects: expected an array"},
    {"NoName", R"({"effects": [{"wave": "sine"}]})", "at /effects/0: expected an object with"},
    {"UnknownWave", R"({"effects": [{"name": "Tap", "wave": "saw"}]})", "at /effects/0/wave"},
    {"UnknownField", R"({"effects": [{"name": "Tap", "pitch": 3}]})",
     "at /effects/0/pitch: unknown field"},
    {"LongEffect", R"({"effects": [{"name": "Tap", "seconds": 600}]})",
     "at /effects/0/seconds: must be from 0.01 to 5"},
    {"NegativeFreq", R"({"effects": [{"name": "Tap", "freq": -5}]})", "at /effects/0/freq"},
    {"LoudVolume", R"({"effects": [{"name": "Tap", "volume": 3}]})", "at /effects/0/volume"},
    {"FreqNotNumber", R"({"effects": [{"name": "Tap", "freq": "high"}]})",
     "at /effects/0/freq: expected a number"},
    {"UnknownScale", R"({"music": [{"name": "UpWater", "scale": "dorian"}]})", "at /music/0/scale"},
    {"SlowTempo", R"({"music": [{"name": "UpWater", "tempo": 0}]})", "at /music/0/tempo"},
};

class BrokenSoundList : public ::testing::TestWithParam<BrokenEntry> {};

TEST_P(BrokenSoundList, ReportsThePlaceAndLeavesTheEntryOut) {
    std::vector<std::string> problems;
    const SoundList list = ReadSoundList(GetParam().json, problems);
    // Stops the test on a wrong count, as the next line reads the first element.
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_NE(problems[0].find(GetParam().problem), std::string::npos) << problems[0];
    EXPECT_TRUE(list.effects.empty());
    EXPECT_TRUE(list.music.empty());
}

INSTANTIATE_TEST_SUITE_P(SoundList, BrokenSoundList, ::testing::ValuesIn(kBroken),
                         tc::test::CaseName());

TEST(SoundList, GoodEntriesStayBesideBrokenOnes) {
    std::vector<std::string> problems;
    const SoundList list = ReadSoundList(
        R"({"effects": [{"name": "Tap", "wave": "saw"}, {"name": "HitFish", "freq": 200}]})",
        problems);
    EXPECT_EQ(problems.size(), 1u);
    ASSERT_EQ(list.effects.size(), 1u);
    // HitFish was at index 1 in the JSON and is at 0 here: dropped entries leave no gap, so
    // positions in the result need not match the indexes in problem texts.
    EXPECT_EQ(list.effects[0].name, "HitFish");
    EXPECT_FLOAT_EQ(list.effects[0].freqEnd, 200.0f) << "no freqEnd: the pitch holds";
}

// Gives 0 for an empty sound. Samples are widened to int before abs because -32768 has no positive
// counterpart in 16 bits; it counts as 32768 and so fails the clipping check too.
int Peak(const std::vector<std::int16_t>& s) {
    int peak = 0;
    for (std::int16_t v : s)
        peak = std::max(peak, std::abs(static_cast<int>(v)));
    return peak;
}

TEST(SoundList, EntrySoundsFollowTheirNumbers) {
    for (Wave wave : {Wave::Sine, Wave::Square, Wave::Triangle, Wave::Noise}) {
        // Filled by field order: 0.25 is the length in seconds and the last number the volume.
        // Swapping float fields in the struct would still compile but change what these numbers
        // mean.
        EffectRecipe loud{"Tap", wave, 600.0f, 300.0f, 0.25f, 1.0f};
        EffectRecipe quiet = loud;
        quiet.volume = 0.25f;
        const auto a = SynthesizeEffect(loud);
        const auto b = SynthesizeEffect(quiet);
        EXPECT_NEAR(static_cast<double>(a.size()), kSynthRate * 0.25, 2.0);
        EXPECT_GT(Peak(a), 0.8 * 32767);  // full volume is loud, short of clipping
        EXPECT_LT(Peak(a), 32767);
        // Volume scales the samples in proportion: with a loud peak of 30000 the quiet one must
        // lie between about 7200 and 7800.
        EXPECT_NEAR(static_cast<double>(Peak(b)) / Peak(a), 0.25, 0.01);
        EXPECT_EQ(a.front(), 0);
        // The start must be exactly zero, the end only close to it: under 100 of 32767 is about
        // 0.3 % of full scale.
        EXPECT_LT(std::abs(a.back()), 100);
    }
    MusicRecipe major{"UpWater", Wave::Triangle, 120.0f, 261.63f, false, 0.5f};
    MusicRecipe minor = major;
    minor.minor = true;
    const auto m = SynthesizeMusic(major);
    // A beat at 120 bpm lasts 60 / 120 = 0.5 s, so 16 of them take 8 s.
    EXPECT_NEAR(static_cast<double>(m.size()), kSynthRate * 8.0, 2.0) << "16 beats at 120 bpm";
    // Only the minor flag differs between the two recipes, so this shows that the flag reaches the
    // notes.
    EXPECT_NE(m, SynthesizeMusic(minor));
}

}  // namespace
}  // namespace tc::desktop
