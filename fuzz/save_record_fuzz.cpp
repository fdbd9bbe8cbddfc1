// The save record loader on any text the preferences store may hold under "SaveData" (a record cut
// short by a crash, edited by hand, written by an older build).
//
// Rules checked on every input:
//  - the load never throws, never rewrites the record itself and logs at most one error, on one
//    line;
//  - a record it complains about is kept, byte for byte, under "SaveData.damaged"; a record it
//    does not complain about is not copied anywhere, and every one of its entries was loaded;
//  - what SaveData then writes reads back in a fresh process without any complaint, to the same
//    four tables (same keys in the same order, same value texts), and writing that again gives
//    the same bytes (write -> read -> write is stable).

#include <exception>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/data_loader_controller.h"
#include "core/value_text.h"
#include "engine/services/capturing_log.h"
#include "engine/services/memory_prefs.h"
#include "fuzz_support.h"

namespace {

using DL = Data_LoaderController;
using fuzz::Fail;
using fuzz::Printable;

using TableText = std::vector<std::pair<std::string, std::string>>;

// The four tables as (key, value text) lists. Values are compared by their texts because the
// record keeps floats to 7 and doubles to 15 significant digits: a value read from a longer
// text is rounded once when written, and from then on it must stay as it is.
struct Tables {
    TableText s, i, f, d;
    bool operator==(const Tables&) const = default;
};

template <class V>
TableText TextsOf(const tc::OrderedTable<V>& table) {
    TableText out;
    for (const auto& [key, value] : table) {
        out.emplace_back(key, tc::ValueText<V>::Write(value));
    }
    return out;
}

Tables Current() {
    return Tables{TextsOf(DL::stringsDict), TextsOf(DL::integersDict), TextsOf(DL::floatsDict),
                  TextsOf(DL::doubleDict)};
}

std::string Show(const Tables& t) {
    std::string out;
    auto one = [&](const char* name, const TableText& table) {
        out += std::string(out.empty() ? "" : " ") + name + "=";
        for (std::size_t n = 0; n < table.size(); ++n) {
            out += (n ? "|" : "") + table[n].first + "&" + table[n].second;
        }
    };
    one("s", t.s);
    one("i", t.i);
    one("f", t.f);
    one("d", t.d);
    return Printable(out);
}

// A new process: empty tables.
void ForgetTables() {
    DL::stringsDict = {};
    DL::integersDict = {};
    DL::floatsDict = {};
    DL::doubleDict = {};
}

// Loads `record` from a fresh store as a new process would; returns the error lines.
std::vector<std::string> LoadFresh(tc::MemoryPrefs& prefs, tc::CapturingLog& log,
                                   const std::string& record) {
    prefs.SetString(DL::kRecordKey, record);
    DL::SetPreferences(&prefs);
    DL::SetLog(&log);
    ForgetTables();
    try {
        DL::LoadData();
    } catch (const std::exception& e) {
        Fail("LoadData threw (" + std::string(e.what()) + ") on " + Printable(record));
    } catch (...) {
        Fail("LoadData threw on " + Printable(record));
    }
    return log.Messages(tc::LogLevel::Error);
}

std::size_t EntriesIn(const std::string& tableText) {
    if (tableText.empty()) {
        return 0;
    }
    std::size_t n = 1;
    for (char c : tableText) {
        n += c == '|' ? 1 : 0;
    }
    return n;
}

// A record loaded without complaint lost nothing: each table holds every entry of its text.
void CheckNothingDropped(const std::string& record) {
    const auto json = nlohmann::json::parse(record);
    const std::pair<const char*, std::size_t> sizes[] = {{"s", DL::stringsDict.size()},
                                                         {"i", DL::integersDict.size()},
                                                         {"f", DL::floatsDict.size()},
                                                         {"d", DL::doubleDict.size()}};
    for (const auto& [member, size] : sizes) {
        const std::size_t entries = EntriesIn(json.at(member).get<std::string>());
        if (entries != size) {
            Fail(std::string("member \"") + member + "\" has " + std::to_string(entries) +
                 " entries but " + std::to_string(size) +
                 " loaded without a complaint: " + Printable(record));
        }
    }
}

void Run(const std::string& record) {
    tc::MemoryPrefs prefs;
    tc::CapturingLog log;
    const std::vector<std::string> errors = LoadFresh(prefs, log, record);
    const std::string damagedKey(DL::kDamagedKey);

    if (errors.size() > 1) {
        Fail("more than one error line for " + Printable(record));
    }
    if (prefs.GetString(DL::kRecordKey) != record) {
        Fail("the load rewrote the record " + Printable(record));
    }
    if (errors.empty()) {
        if (prefs.HasKey(damagedKey)) {
            Fail("a record loaded without complaint was copied aside: " + Printable(record));
        }
        CheckNothingDropped(record);
    } else {
        if (prefs.GetString(damagedKey) != record) {
            Fail("a damaged record was not kept under \"" + damagedKey +
                 "\": " + Printable(record));
        }
        if (errors[0].find_first_of("\n\r") != std::string::npos) {
            Fail("the error is more than one line: " + Printable(errors[0]));
        }
        if (errors[0].find('"' + damagedKey + '"') == std::string::npos) {
            Fail("the error does not say where the damaged record is kept: " +
                 Printable(errors[0]));
        }
    }
    const Tables loaded = Current();

    DL::SaveData();
    const std::string written = prefs.GetString(DL::kRecordKey);

    tc::MemoryPrefs again;
    tc::CapturingLog againLog;
    const std::vector<std::string> againErrors = LoadFresh(again, againLog, written);
    if (!againErrors.empty()) {
        Fail("the written record " + Printable(written) +
             " does not read back cleanly: " + Printable(againErrors[0]));
    }
    const Tables reloaded = Current();
    if (reloaded != loaded) {
        Fail("the written record reloads to other tables: loaded " + Show(loaded) + ", reloaded " +
             Show(reloaded));
    }
    DL::SaveData();
    if (again.GetString(DL::kRecordKey) != written) {
        Fail("write -> read -> write changed the record from " + Printable(written) + " to " +
             Printable(again.GetString(DL::kRecordKey)));
    }

    DL::SetPreferences(nullptr);
    DL::SetLog(nullptr);
    ForgetTables();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Run(std::string(reinterpret_cast<const char*>(data), size));
    return 0;
}
