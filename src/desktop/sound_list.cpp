/*
 * Turns the sound list's JSON into recipes, one entry at a time, without throwing on malformed
 * text. Each array entry gets its own EntryReader, which checks the fields, writes them into a
 * recipe and remembers whether a check failed; the recipe joins the list only if none did.
 * Problems are appended to the caller's vector, so one bad entry costs neither its neighbours nor
 * the other array.
 */
#include "desktop/sound_list.h"

#include <cmath>

#include <nlohmann/json.hpp>

#include "engine/content/content_error.h"

namespace tc::desktop {

namespace {

using Json = nlohmann::json;

// Holds references to the entry and the problem list, so both must outlive it.
class EntryReader {
  public:
    EntryReader(const Json& entry, std::string pointer, std::vector<std::string>& problems)
        : entry_(entry), pointer_(std::move(pointer)), problems_(problems) {}

    bool ok() const { return ok_; }

    // Records only the entry's first problem; later ones just keep ok_ false, which never turns
    // true again. The key extends the JSON pointer: "freq" in the third effect gives
    // /effects/2/freq, and an empty key points at the entry itself.
    void Fail(const std::string& key, const std::string& problem) {
        if (ok_) {
            problems_.push_back(
                ContentError::At(kSoundListFile, pointer_ + (key.empty() ? "" : "/" + key), problem)
                    .Message());
        }
        ok_ = false;
    }
    // A missing key leaves `out` alone, so the recipe's default stands. The limits are inclusive
    // and compared as doubles, before the value is narrowed to float.
    void Number(const char* key, float lo, float hi, float& out) {
        if (!entry_.contains(key))
            return;
        const Json& v = entry_[key];
        if (!v.is_number()) {
            Fail(key, "expected a number");
            return;
        }
        const double d = v.get<double>();
        if (!(d >= lo && d <= hi)) {
            Fail(key, "must be from " + Text(lo) + " to " + Text(hi));
            return;
        }
        out = static_cast<float>(d);
    }
    void WaveOf(Wave& out) {
        if (!entry_.contains("wave"))
            return;
        const Json& v = entry_["wave"];
        const std::string w = v.is_string() ? v.get<std::string>() : "";
        if (w == "sine")
            out = Wave::Sine;
        else if (w == "square")
            out = Wave::Square;
        else if (w == "triangle")
            out = Wave::Triangle;
        else if (w == "noise")
            out = Wave::Noise;
        else
            Fail("wave", "expected \"sine\", \"square\", \"triangle\" or \"noise\"");
    }
    void Known(std::initializer_list<const char*> keys) {
        for (auto it = entry_.begin(); it != entry_.end(); ++it) {
            bool known = false;
            for (const char* k : keys)
                known = known || it.key() == k;
            if (!known)
                Fail(it.key(), "unknown field \"" + it.key() + "\"");
        }
    }

  private:
    // std::to_string gives six decimals: 0.01 becomes "0.010000" and is cut to "0.01", while 20000
    // is cut to "20000." and then loses the point. Until then the point keeps the trimming away
    // from the zeros of 20000.
    static std::string Text(float v) {
        std::string t = std::to_string(v);
        t.erase(t.find_last_not_of('0') + 1);
        if (!t.empty() && t.back() == '.')
            t.pop_back();
        return t;
    }

    const Json& entry_;
    std::string pointer_;
    std::vector<std::string>& problems_;
    bool ok_ = true;
};

}  // namespace

SoundList ReadSoundList(std::string_view jsonText, std::vector<std::string>& problems) {
    SoundList list;
    const Json json = Json::parse(jsonText, nullptr, false);
    if (json.is_discarded() || !json.is_object()) {
        problems.push_back(
            ContentError::At(kSoundListFile, "", "expected {\"effects\": [...], \"music\": [...]}")
                .Message());
        return list;
    }
    for (const char* key : {"effects", "music"}) {
        if (!json.contains(key))
            continue;
        const Json& entries = json[key];
        if (!entries.is_array()) {
            problems.push_back(
                ContentError::At(kSoundListFile, std::string("/") + key, "expected an array")
                    .Message());
            continue;
        }
        const bool effects = std::string_view(key) == "effects";
        for (std::size_t i = 0; i < entries.size(); ++i) {
            const Json& e = entries[i];
            EntryReader r(e, std::string("/") + key + "/" + std::to_string(i), problems);
            // The order matters: looking up an absent key in a const nlohmann object is undefined,
            // so presence is tested before type.
            if (!e.is_object() || !e.contains("name") || !e["name"].is_string()) {
                r.Fail("", "expected an object with a \"name\" text");
                continue;
            }
            if (effects) {
                EffectRecipe s;
                s.name = e["name"].get<std::string>();
                // Runs before the values are read, so a misspelt field is the problem that gets
                // reported. "use" is accepted but not read.
                r.Known({"name", "use", "wave", "freq", "freqEnd", "seconds", "volume"});
                r.WaveOf(s.wave);
                r.Number("freq", 1.0f, 20000.0f, s.freq);
                // Set after freq is read, so an entry with only "freq": 660 holds 660 instead of
                // gliding to the default 440.
                s.freqEnd = s.freq;
                r.Number("freqEnd", 1.0f, 20000.0f, s.freqEnd);
                r.Number("seconds", 0.01f, kMaxEffectSeconds, s.seconds);
                r.Number("volume", 0.0f, 1.0f, s.volume);
                if (r.ok())
                    list.effects.push_back(s);
            } else {
                MusicRecipe s;
                s.name = e["name"].get<std::string>();
                r.Known({"name", "use", "wave", "tempo", "root", "scale", "volume"});
                r.WaveOf(s.wave);
                r.Number("tempo", 20.0f, 300.0f, s.tempo);
                r.Number("root", 20.0f, 2000.0f, s.root);
                r.Number("volume", 0.0f, 1.0f, s.volume);
                // A missing scale leaves the recipe's default, major.
                if (e.contains("scale")) {
                    const std::string scale =
                        e["scale"].is_string() ? e["scale"].get<std::string>() : "";
                    if (scale == "minor")
                        s.minor = true;
                    else if (scale != "major")
                        r.Fail("scale", "expected \"major\" or \"minor\"");
                }
                if (r.ok())
                    list.music.push_back(s);
            }
        }
    }
    return list;
}

}  // namespace tc::desktop
