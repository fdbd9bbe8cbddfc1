#pragma once
// The game's save store: four typed tables kept as one record under "SaveData" in the
// platform's preferences store.
//
// Every set rewrites the whole record at once. The record is the compact JSON object
// {"s":..,"i":..,"f":..,"d":..} whose members are table texts: entries "key&value" joined by "|",
// in table order (see value_text.h for the value texts).
//
// Wiring: Init is registered as a launch hook (tc::RunLaunchHooks runs it). The program (and
// every test that touches the store) registers the preferences store with SetPreferences before
// the launch hooks run; SetLog registers where errors go (stderr when none is set). Both are
// non-owning; the registered objects must outlive their use.
//
// Damaged records: the loader never throws and never stops at the first fault. It loads every
// entry it can read and skips the rest, and before anything can rewrite the record it keeps the
// original text under "SaveData.damaged" (a later, different damaged text goes under
// "SaveData.damaged.2", ".3", ... so no kept copy is ever overwritten; an identical text is
// kept once). Then it logs one error that lists everything skipped. Faults it recognises:
// text that is not JSON or not an object, a missing or non-text member, an unknown or repeated
// member, an entry without "&", an entry with more than one "&" (the key is the part before the
// first "&" and the value the part between the first and the second, the rest is dropped), a
// repeated key (the first entry is kept) and a value text that does not read as its table's type.
//
// Keys and text values may not hold "&" or "|"; a set that breaks this is refused with an error
// (storing it would damage the record).
//
// Ranges: the code that owns a stored number registers the range the game itself can reach for
// it (RangeRegistration, next to that code, with the range worked out from its own tables). A
// number outside its range, or one that is not finite, is skipped and counted as damage like a
// value that does not read, so a record edited to a level of millions, a negative level or
// money of -1e38 never reaches the game.

#include <string>
#include <string_view>
#include <vector>

#include "core/ordered_table.h"
#include "platform/prefs.h"

namespace tc {
class Log;
}  // namespace tc

// The persisted record; the member order is the order of the JSON text.
struct VaultStoreData {
    std::string s;
    std::string i;
    std::string f;
    std::string d;

    std::string ToJson() const;
};

class Data_LoaderController {
  public:
    Data_LoaderController() = delete;

    static constexpr std::string_view kRecordKey = "SaveData";
    static constexpr std::string_view kDamagedKey = "SaveData.damaged";

    // Registrations (non-owning). Pass null to clear.
    static void SetPreferences(tc::PrefsStore* prefs);
    static void SetLog(tc::Log* log);

    // Launch hook: loads the record.
    static void Init();

    static bool HasKey(std::string_view key);
    static void SetInt(std::string_view key, int value);
    static void SetFloat(std::string_view key, float value);
    static void SetDouble(std::string_view key, double value);
    static void SetString(std::string_view key, std::string_view value);
    static void SetBool(std::string_view key, bool value);
    static int GetInt(std::string_view key);
    static float GetFloat(std::string_view key);
    static double GetDouble(std::string_view key);
    static std::string GetString(std::string_view key);
    static bool GetBool(std::string_view key);

    static void LoadData();
    static void SaveData();

    // How much of a record text LoadData would read: nothing (not JSON, not an object, none of
    // the four members a text), a part (a member or an entry would be skipped), or all of it.
    // A member the game does not know loses nothing and leaves the record sound. The
    // preferences store uses this to choose between its file and its backup.
    static tc::ValueHealth CheckRecord(std::string_view text);

    // The range of the numbers stored under `key`, both ends included (see the top of the file).
    struct Range {
        double lowest = 0;
        double highest = 0;
    };
    static void RegisterRange(std::string_view key, Range range);
    // The registered range of `key`, or null when it has none.
    static const Range* RangeOf(std::string_view key);
    struct RangeRegistration {
        RangeRegistration(std::string_view key, Range range) { RegisterRange(key, range); }
    };

    // Table <-> table text, one template for the four value types. Problems found while reading
    // are appended to `problems` (when given) as readable phrases; unreadable entries are skipped.
    template <class V>
    static std::string SerializeDictionary(const tc::OrderedTable<V>& table);
    template <class V>
    static tc::OrderedTable<V> DeserializeDictionary(std::string_view text,
                                                     std::vector<std::string>* problems = nullptr);

    // The tables live for the whole process; they start empty (constant-initialised, so they
    // exist before any other static initialiser can touch the store).
    static inline tc::OrderedTable<std::string> stringsDict;
    static inline tc::OrderedTable<int> integersDict;
    static inline tc::OrderedTable<float> floatsDict;
    static inline tc::OrderedTable<double> doubleDict;
};
