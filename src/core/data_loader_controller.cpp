/*
 * Keeps the game's progress in four tables, one for each value type, and stores them together as
 * one JSON record in the preferences. Each table becomes a single text of key&value entries joined
 * by "|", held in its own JSON member. Setters change a table and write the whole record at once;
 * getters read only the tables. Loading salvages what it can: faults are collected as texts, the
 * damaged original is copied aside, and only then are the tables replaced. The preferences store
 * must be set before loading or saving, and ranges must be registered before the load that is to
 * check them.
 */
#include "core/data_loader_controller.h"

#include <cmath>
#include <cstdio>
#include <map>
#include <set>
#include <type_traits>
#include <utility>

#include <nlohmann/json.hpp>

#include "core/value_text.h"
#include "platform/launch_hooks.h"
#include "platform/log.h"
#include "platform/prefs.h"
#include "platform/ref.h"

using tc::OrderedTable;
using tc::ValueText;

namespace {

// The platform loads the record once at launch, before the first scene.
tc::LaunchHookRegistration g_loadAtLaunch("Data_LoaderController::Init",
                                          &Data_LoaderController::Init);

// Static registrations; set by the program or a test fixture.
tc::PrefsStore* g_prefs = nullptr;
// May stay null: LogError then writes to stderr, so faults are told even when no log was set.
tc::Log* g_log = nullptr;

tc::PrefsStore& Prefs() {
    TC_ASSERT(g_prefs != nullptr,
              "Data_LoaderController has no preferences store: call "
              "Data_LoaderController::SetPreferences(&store) before Init or any get/set");
    return *g_prefs;
}

void LogError(const std::string& message) {
    if (g_log != nullptr) {
        g_log->Error(message);
    } else {
        std::fprintf(stderr, "[error] %s\n", message.c_str());
    }
}

// Filled by the static registrations of the code that owns each key, before main runs.
std::map<std::string, Data_LoaderController::Range, std::less<>>& Ranges() {
    // A local static is made on first use, so registrations that run before this file's own
    // globals still find a working map. std::less<> lets RangeOf look up a string_view without
    // building a string.
    static std::map<std::string, Data_LoaderController::Range, std::less<>> ranges;
    return ranges;
}

// Why a number read from the record is not one the game can hold under `key`, or "".
template <class V>
std::string OutOfRange(std::string_view key, const V& value) {
    if constexpr (std::is_arithmetic_v<V>) {
        const Data_LoaderController::Range* range = Data_LoaderController::RangeOf(key);
        // A key with no registered range accepts any number, even one that is not finite.
        if (range == nullptr) {
            return {};
        }
        const double v = static_cast<double>(value);
        // Needed before the comparison: NaN is neither below the lowest nor above the highest, so
        // it would pass as in range.
        if (!std::isfinite(v)) {
            return "is not a finite number";
        }
        if (v < range->lowest || v > range->highest) {
            char buf[96];
            std::snprintf(buf, sizeof buf, "is outside the range the game can reach (%.9g to %.9g)",
                          range->lowest, range->highest);
            return buf;
        }
    }
    return {};
}

// The record has no escaping: "&" ends a key and "|" ends an entry, so either character inside a
// stored text would change how it is read back.
bool FitsRecord(std::string_view text) {
    return text.find_first_of("&|") == std::string_view::npos;
}

// Refuses keys and text values that would break the record's separators.
bool CheckStorable(std::string_view key, std::string_view textValue = {}) {
    if (FitsRecord(key) && FitsRecord(textValue)) {
        return true;
    }
    LogError("Data_LoaderController: refused to store key \"" + std::string(key) +
             "\": keys and text values may not contain \"&\" or \"|\"");
    return false;
}

// In the same order as the fields array in ReadRecord, which pairs name and field by index. Change
// both together.
const char* const kMemberNames[] = {"s", "i", "f", "d"};

// What reading a record text found: the members that are sound, and every fault.
struct RecordReading {
    // A member that could not be read stays empty here, which later reads as an empty table.
    VaultStoreData record;
    std::vector<std::string> problems;
    int membersRead = 0;  // of the four
    // A fault that loses nothing the game wrote (a member the game does not know) is told but
    // leaves the record sound.
    bool lossy = false;
};

// Reads the record's four members from the JSON text; every fault is noted and whatever members
// are sound are filled in.
RecordReading ReadRecord(std::string_view text) {
    using nlohmann::ordered_json;
    RecordReading out;
    // For faults that cost data: notes the text and marks the reading lossy. A fault pushed
    // straight into problems is told without that mark.
    auto lost = [&](std::string problem) {
        out.problems.push_back(std::move(problem));
        out.lossy = true;
    };
    std::set<std::string> seenMembers;
    auto noteRepeats = [&](int depth, ordered_json::parse_event_t event, ordered_json& parsed) {
        // Depth 1 holds the keys of the outermost object. Repeats have to be caught during
        // parsing, because the finished object has just one entry for each name.
        if (depth == 1 && event == ordered_json::parse_event_t::key && parsed.is_string()) {
            const auto& name = parsed.get_ref<const std::string&>();
            if (!seenMembers.insert(name).second) {
                lost("member \"" + name + "\" appears more than once");
            }
        }
        // True tells the parser to keep the value; this callback only watches and filters nothing.
        return true;
    };
    ordered_json json;
    try {
        json = ordered_json::parse(text, noteRepeats);
    } catch (const ordered_json::exception& e) {
        lost(std::string("not valid JSON (") + e.what() + ")");
        return out;
    }
    if (!json.is_object()) {
        lost(std::string("not a JSON object but ") + json.type_name());
        return out;
    }
    std::string* fields[] = {&out.record.s, &out.record.i, &out.record.f, &out.record.d};
    for (int m = 0; m < 4; ++m) {
        auto it = json.find(kMemberNames[m]);
        if (it == json.end()) {
            lost(std::string("member \"") + kMemberNames[m] + "\" is missing");
        } else if (!it->is_string()) {
            lost(std::string("member \"") + kMemberNames[m] + "\" is " + it->type_name() +
                 ", not a string");
        } else {
            *fields[m] = it->get<std::string>();
            // Counts members that are strings, whatever is in them. CheckRecord calls a record
            // unreadable only when this stays 0.
            ++out.membersRead;
        }
    }
    for (const auto& item : json.items()) {
        const std::string& name = item.key();
        if (name != "s" && name != "i" && name != "f" && name != "d") {
            // Bypasses lost() on purpose: an unknown member alone leaves CheckRecord's answer at
            // Sound, though LoadData still reports it.
            out.problems.push_back("unknown member \"" + name + "\"");
        }
    }
    return out;
}

template <class V>
OrderedTable<V> ReadMember(const char* member, const std::string& text,
                           std::vector<std::string>& problems) {
    // Collected apart first, so that each fault can be prefixed with its member, as in: member
    // "i": entry 2 "x" has no "&".
    std::vector<std::string> found;
    auto table = Data_LoaderController::DeserializeDictionary<V>(text, &found);
    for (auto& p : found) {
        problems.push_back(std::string("member \"") + member + "\": " + std::move(p));
    }
    return table;
}

// Keeps the damaged text aside and returns the key it is under. An earlier kept copy is never
// overwritten: a different text takes the next free numbered key.
std::string KeepDamagedCopy(tc::PrefsStore& prefs, const std::string& text) {
    std::string key(Data_LoaderController::kDamagedKey);
    // Tries kDamagedKey, then the same key with ".2", ".3" and so on, until one is free. If a key
    // already holds this very text it is reused, so loading the same damaged record at every
    // launch does not pile up copies.
    for (int n = 2; prefs.HasKey(key); ++n) {
        if (prefs.GetString(key) == text) {
            return key;
        }
        key = std::string(Data_LoaderController::kDamagedKey) + "." + std::to_string(n);
    }
    prefs.SetString(key, text);
    return key;
}

}  // namespace

std::string VaultStoreData::ToJson() const {
    nlohmann::ordered_json json;
    json["s"] = s;
    json["i"] = i;
    json["f"] = f;
    json["d"] = d;
    // Compact; bytes that are not UTF-8 (never written by the game) become U+FFFD rather than
    // an exception.
    return json.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

// Registering a key again replaces its earlier range.
void Data_LoaderController::RegisterRange(std::string_view key, Range range) {
    Ranges().insert_or_assign(std::string(key), range);
}

// Null means that no range is registered. The pointer stays valid as more keys are added, since
// map entries do not move; registering the same key again changes the range it points to.
const Data_LoaderController::Range* Data_LoaderController::RangeOf(std::string_view key) {
    const auto& ranges = Ranges();
    auto it = ranges.find(key);
    return it == ranges.end() ? nullptr : &it->second;
}

// Only the pointer is kept, so the store must outlive every later load and save.
void Data_LoaderController::SetPreferences(tc::PrefsStore* prefs) {
    g_prefs = prefs;
}
void Data_LoaderController::SetLog(tc::Log* log) {
    g_log = log;
}

void Data_LoaderController::Init() {
    LoadData();
}

// The tables are independent: one key can be in several of them with different values, and a find
// in any one is enough here.
bool Data_LoaderController::HasKey(std::string_view key) {
    return stringsDict.Contains(key) || integersDict.Contains(key) || floatsDict.Contains(key) ||
           doubleDict.Contains(key);
}

// Like the other setters, writes the whole record on every successful call. A refused key changes
// neither the table nor the stored record.
void Data_LoaderController::SetInt(std::string_view key, int value) {
    if (CheckStorable(key)) {
        integersDict.Set(key, value);
        SaveData();
    }
}

void Data_LoaderController::SetFloat(std::string_view key, float value) {
    if (CheckStorable(key)) {
        floatsDict.Set(key, value);
        SaveData();
    }
}

void Data_LoaderController::SetDouble(std::string_view key, double value) {
    if (CheckStorable(key)) {
        doubleDict.Set(key, value);
        SaveData();
    }
}

void Data_LoaderController::SetString(std::string_view key, std::string_view value) {
    // The value is checked as well as the key, since text is the one type whose content could hold
    // a separator.
    if (CheckStorable(key, value)) {
        stringsDict.Set(key, std::string(value));
        SaveData();
    }
}

// Shares the integer table, so SetBool and SetInt under one key overwrite each other.
void Data_LoaderController::SetBool(std::string_view key, bool value) {
    SetInt(key, value ? 1 : 0);
}

// A missing key reads as 0, just like a stored 0; HasKey tells them apart. The other getters fall
// back to their type's zero or empty value in the same way.
int Data_LoaderController::GetInt(std::string_view key) {
    const int* v = integersDict.Find(key);
    return v ? *v : 0;
}

float Data_LoaderController::GetFloat(std::string_view key) {
    const float* v = floatsDict.Find(key);
    return v ? *v : 0.0f;
}

double Data_LoaderController::GetDouble(std::string_view key) {
    const double* v = doubleDict.Find(key);
    return v ? *v : 0.0;
}

std::string Data_LoaderController::GetString(std::string_view key) {
    const std::string* v = stringsDict.Find(key);
    return v ? *v : std::string();
}

bool Data_LoaderController::GetBool(std::string_view key) {
    // Only exactly 1 is true: a stored 2 or -1 reads as false.
    return GetInt(key) == 1;
}

void Data_LoaderController::LoadData() {
    tc::PrefsStore& prefs = Prefs();
    // With no record yet, the current tables are written first, so a first launch goes through the
    // same reading path as any other.
    if (!prefs.HasKey(kRecordKey)) {
        SaveData();
    }
    const std::string text = prefs.GetString(kRecordKey);

    RecordReading reading = ReadRecord(text);
    std::vector<std::string>& problems = reading.problems;
    const VaultStoreData& record = reading.record;
    // Read into locals, so the live tables stay as they were until the damaged text has been kept.
    auto ints = ReadMember<int>("i", record.i, problems);
    auto floats = ReadMember<float>("f", record.f, problems);
    auto strings = ReadMember<std::string>("s", record.s, problems);
    auto doubles = ReadMember<double>("d", record.d, problems);

    // An unknown member alone also leads here. SaveData writes just the four known members, so the
    // kept copy is what preserves the extra one.
    if (!problems.empty()) {
        // Kept before anything can rewrite the record from the partial tables.
        const std::string keptUnder = KeepDamagedCopy(prefs, text);
        std::string message = "Save record \"" + std::string(kRecordKey) +
                              "\" is damaged; its original text is kept under \"" + keptUnder +
                              "\"; loaded every readable entry and skipped: ";
        for (std::size_t n = 0; n < problems.size(); ++n) {
            message += (n ? "; " : "") + problems[n];
        }
        // Entry texts are quoted as they are; control characters in them must not break the line.
        LogError(tc::OnOneLine(message));
    }

    // The tables are replaced outright, not merged, so entries held before the load are gone. The
    // stored record is not repaired here; the next successful setter rewrites it from these
    // tables.
    integersDict = std::move(ints);
    floatsDict = std::move(floats);
    stringsDict = std::move(strings);
    doubleDict = std::move(doubles);
}

// A dry run of LoadData's reading: the parsed tables are thrown away, and neither the live tables
// nor the store is touched. The registered ranges still count, so an out-of-range number makes the
// record Partial.
tc::ValueHealth Data_LoaderController::CheckRecord(std::string_view text) {
    RecordReading reading = ReadRecord(text);
    if (reading.membersRead == 0) {
        return tc::ValueHealth::Unreadable;
    }
    // Problems may already hold an unknown member, which is harmless, so only growth beyond this
    // count means that entries were lost.
    const std::size_t before = reading.problems.size();
    ReadMember<int>("i", reading.record.i, reading.problems);
    ReadMember<float>("f", reading.record.f, reading.problems);
    ReadMember<std::string>("s", reading.record.s, reading.problems);
    ReadMember<double>("d", reading.record.d, reading.problems);
    const bool entriesLost = reading.problems.size() != before;
    return reading.lossy || entriesLost ? tc::ValueHealth::Partial : tc::ValueHealth::Sound;
}

void Data_LoaderController::SaveData() {
    VaultStoreData record;
    record.i = SerializeDictionary(integersDict);
    record.f = SerializeDictionary(floatsDict);
    record.s = SerializeDictionary(stringsDict);
    record.d = SerializeDictionary(doubleDict);
    // All four tables go out in one SetString call, so the stored record never mixes tables from
    // different saves.
    Prefs().SetString(kRecordKey, record.ToJson());
}

// Writes entries in table order: a=x and b=y become "a&x|b&y", and an empty table becomes an empty
// text. Nothing is checked here; the setters have already refused separators.
template <class V>
std::string Data_LoaderController::SerializeDictionary(const OrderedTable<V>& table) {
    std::string text;
    bool first = true;
    for (const auto& [key, value] : table) {
        if (!first) {
            text += '|';
        }
        first = false;
        text += key;
        text += '&';
        text += ValueText<V>::Write(value);
    }
    return text;
}

// The reverse of SerializeDictionary, forgiving by design: a bad entry is reported and skipped,
// and the rest are still read. With a null problems pointer the same entries are dropped silently.
template <class V>
OrderedTable<V> Data_LoaderController::DeserializeDictionary(std::string_view text,
                                                             std::vector<std::string>* problems) {
    OrderedTable<V> table;
    auto report = [&](std::string problem) {
        if (problems != nullptr) {
            problems->push_back(std::move(problem));
        }
    };
    // An empty table is stored as empty text. Without this return the loop would see one empty
    // entry and report it as damage.
    if (text.empty()) {
        return table;
    }
    std::size_t number = 0;
    std::size_t start = 0;
    // The "<=" lets a trailing "|" count as damage: in "a&x|" the start moves to 4, equal to the
    // size, so an empty second entry is read and reported. Then the start becomes 5 and the loop
    // ends.
    while (start <= text.size()) {
        std::size_t bar = text.find('|', start);
        if (bar == std::string_view::npos) {
            bar = text.size();
        }
        const std::string_view entry = text.substr(start, bar - start);
        // Moved on before any check, so that every continue below goes to the next entry instead
        // of repeating this one.
        start = bar + 1;
        ++number;
        const std::string where =
            "entry " + std::to_string(number) + " \"" + std::string(entry) + "\"";

        const std::size_t amp = entry.find('&');
        if (amp == std::string_view::npos) {
            report(where + " has no \"&\"");
            continue;
        }
        const std::string_view key = entry.substr(0, amp);
        std::string_view valueText = entry.substr(amp + 1);
        // "a&1&2" is read as key "a" with value "1": the part after the second "&" is dropped and
        // reported, but the entry is still used if its value is sound.
        const std::size_t secondAmp = valueText.find('&');
        if (secondAmp != std::string_view::npos) {
            valueText = valueText.substr(0, secondAmp);
            report(where + " has more than one \"&\"; read it as key \"" + std::string(key) +
                   "\" with value \"" + std::string(valueText) + "\"");
        }
        auto value = ValueText<V>::Read(valueText);
        if (!value) {
            report(where + ": \"" + std::string(valueText) + "\" is not a " +
                   ValueText<V>::kTypeName);
            continue;
        }
        // Checked only once the text has parsed. An out-of-range number is skipped, not clamped,
        // so its key reads as missing afterwards.
        if (const std::string why = OutOfRange(key, *value); !why.empty()) {
            report(where + ": \"" + std::string(valueText) + "\" " + why);
            continue;
        }
        // The first entry wins: "a&1|a&2" keeps 1 and reports the second.
        if (!table.Add(key, std::move(*value))) {
            report(where + " repeats the key \"" + std::string(key) + "\"; the first was kept");
        }
    }
    return table;
}

// The template bodies are in this source file, so code elsewhere can link only to the types
// instantiated here. A new value type needs a line in both groups.
template std::string Data_LoaderController::SerializeDictionary(const OrderedTable<int>&);
template std::string Data_LoaderController::SerializeDictionary(const OrderedTable<float>&);
template std::string Data_LoaderController::SerializeDictionary(const OrderedTable<double>&);
template std::string Data_LoaderController::SerializeDictionary(const OrderedTable<std::string>&);
template OrderedTable<int> Data_LoaderController::DeserializeDictionary(std::string_view,
                                                                        std::vector<std::string>*);
template OrderedTable<float> Data_LoaderController::DeserializeDictionary(
    std::string_view, std::vector<std::string>*);
template OrderedTable<double> Data_LoaderController::DeserializeDictionary(
    std::string_view, std::vector<std::string>*);
template OrderedTable<std::string> Data_LoaderController::DeserializeDictionary(
    std::string_view, std::vector<std::string>*);
