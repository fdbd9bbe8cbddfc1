// The preferences file (prefs.json and its prefs.json.bak) as it may be found on disk: cut short,
// edited by hand, written by another program, or holding anything at all.
//
// Input: one flag byte, then the bytes of prefs.json, then (after the first NUL byte, which no
// JSON text holds) the bytes of prefs.json.bak. Flag bits: 1 = prefs.json exists, 2 =
// prefs.json.bak exists, 4 = a file already has the name a damaged prefs.json would be moved to,
// 8 = temp files of a write that was cut short are left over, 64 = the store is opened the way
// the game opens it, with the save record ("SaveData") deciding between the file and its backup.
// The digits '0' to '9' make handy flag bytes ('3': both files, '9': prefs.json and the temp
// files), and so do 'A' to 'O' for the game's way ('C': both files). The files live on an
// in-memory file system.
//
// Rules checked on every input:
//  - opening never throws; the store holds exactly the text members of prefs.json when it reads
//    as a JSON object, else those of a readable .bak, else nothing; members that are not texts
//    are skipped, named in one error line, and written back as they were;
//  - the game's way: a readable prefs.json whose record reads worse than the backup's gets the
//    backup's record (the rest of the file is kept), and one without a record and no better
//    backup keeps its values; either way the file is kept aside as damaged, in one error line;
//  - a readable prefs.json is left as it is and nothing is reported unless it has members that
//    are not texts; a file that cannot be used
//    is never lost: its bytes are kept under a ".damaged-" name (no earlier file is overwritten)
//    and an error, one line long, names that file;
//  - after a set, prefs.json holds exactly the old values and the new one, the .bak holds the
//    file it replaced, and a second opening reads it all back without a complaint; setting the
//    same value again writes the same bytes.

#include <exception>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include <nlohmann/json.hpp>

#include "../tests/engine/services/fake_file_system.h"
#include "core/data_loader_controller.h"
#include "engine/services/capturing_log.h"
#include "engine/services/file_prefs.h"
#include "engine/services/manual_clock.h"
#include "fuzz_support.h"

namespace {

using fuzz::Fail;
using fuzz::Printable;
using Values = std::map<std::string, std::string>;
using Foreign = std::map<std::string, nlohmann::json>;

const std::string kFolder = "/data/tidecatch";
const std::string kMain = kFolder + "/prefs.json";
const std::string kBak = kMain + ".bak";
const tc::LocalDateTime kNow{2026, 3, 7, 9, 5, 0};
const std::string kDamagedName = kMain + ".damaged-20260307-090500";
const std::string kEarlierDamage = "an earlier damaged file";

// What the file says, read the way its format is documented: an object of key -> text, where
// members that are not texts are someone else's and kept apart (into `foreign`, when given).
std::optional<Values> ReadValues(const std::string& bytes, Foreign* foreign = nullptr) {
    nlohmann::json json = nlohmann::json::parse(bytes, nullptr, false);
    if (json.is_discarded() || !json.is_object()) {
        return std::nullopt;
    }
    Values values;
    for (const auto& [key, value] : json.items()) {
        if (!value.is_string()) {
            if (foreign != nullptr) {
                (*foreign)[key] = value;
            }
            continue;
        }
        values[key] = value.get<std::string>();
    }
    return values;
}

std::string Show(const Values& values) {
    std::string out;
    for (const auto& [key, value] : values) {
        out += (out.empty() ? "" : ", ") + key + "=" + value;
    }
    return "{" + Printable(out) + "}";
}

// The path under which these bytes were moved aside, or empty.
std::string DamagedCopyOf(const FakeFileSystem& fs, const std::string& path,
                          const std::string& bytes) {
    for (const std::string& p : fs.Paths()) {
        if (p.rfind(path + ".damaged-", 0) == 0 && fs.Contents(p) == bytes) {
            return p;
        }
    }
    return {};
}

bool Mentions(const std::vector<std::string>& lines, const std::string& what) {
    for (const std::string& line : lines) {
        if (line.find(what) != std::string::npos) {
            return true;
        }
    }
    return false;
}

const std::string kRecordKey(Data_LoaderController::kRecordKey);

// How the save store reads the record in these values (missing: unreadable).
tc::ValueHealth RecordHealth(const Values& values) {
    auto it = values.find(kRecordKey);
    return it == values.end() ? tc::ValueHealth::Unreadable
                              : Data_LoaderController::CheckRecord(it->second);
}

std::unique_ptr<tc::FilePrefs> Open(FakeFileSystem& fs, const tc::Clock& clock,
                                    tc::CapturingLog& log, const std::string& input, bool checked) {
    try {
        return std::make_unique<tc::FilePrefs>(
            kFolder, fs, clock, log,
            checked ? tc::FilePrefs::CheckedKey{kRecordKey, &Data_LoaderController::CheckRecord}
                    : tc::FilePrefs::CheckedKey{});
    } catch (const std::exception& e) {
        Fail("opening threw (" + std::string(e.what()) + ") on " + Printable(input));
    } catch (...) {
        Fail("opening threw on " + Printable(input));
    }
}

void Run(const std::string& input) {
    if (input.empty()) {
        return;
    }
    const unsigned flags = static_cast<unsigned char>(input[0]);
    const std::string rest = input.substr(1);
    const std::size_t nul = rest.find('\0');
    const std::optional<std::string> main =
        flags & 1 ? std::optional<std::string>(rest.substr(0, nul)) : std::nullopt;
    const std::optional<std::string> bak = flags & 2 && nul != std::string::npos
                                               ? std::optional<std::string>(rest.substr(nul + 1))
                                               : std::nullopt;
    const bool earlierDamage = flags & 4;
    const bool staleTemps = flags & 8;
    const bool checked = flags & 64;

    FakeFileSystem fs;
    if (main) {
        fs.Put(kMain, *main);
    }
    if (bak) {
        fs.Put(kBak, *bak);
    }
    if (earlierDamage) {
        fs.Put(kDamagedName, kEarlierDamage);
    }
    if (staleTemps) {
        fs.Put(kMain + ".tmp", "{\"half\": \"writ");
        fs.Put(kBak + ".tmp", "{");
    }
    tc::ManualClock clock(kNow);
    tc::CapturingLog log;
    std::unique_ptr<tc::FilePrefs> prefs = Open(fs, clock, log, input, checked);
    const std::vector<std::string> errors = log.Messages(tc::LogLevel::Error);

    Foreign mainForeign, bakForeign;
    const std::optional<Values> mainValues = main ? ReadValues(*main, &mainForeign) : std::nullopt;
    const std::optional<Values> bakValues = bak ? ReadValues(*bak, &bakForeign) : std::nullopt;
    Values expected = mainValues ? *mainValues : bakValues ? *bakValues : Values{};
    Foreign expectedForeign = mainValues ? mainForeign : bakValues ? bakForeign : Foreign{};
    // The game's way, a readable prefs.json may still be kept aside for its record.
    bool mainKeptAside = false;
    if (checked && mainValues) {
        const tc::ValueHealth mainHealth = RecordHealth(*mainValues);
        if (mainHealth != tc::ValueHealth::Sound && bakValues &&
            RecordHealth(*bakValues) > mainHealth) {
            expected[kRecordKey] = bakValues->at(kRecordKey);
            expectedForeign.erase(kRecordKey);
            mainKeptAside = true;
        } else if (mainValues->count(kRecordKey) == 0) {
            mainKeptAside = true;
        }
    }

    if (earlierDamage && fs.Contents(kDamagedName) != kEarlierDamage) {
        Fail("an earlier damaged file was overwritten, input " + Printable(input));
    }
    for (const std::string& line : errors) {
        if (line.find_first_of("\n\r") != std::string::npos) {
            Fail("an error is more than one line: " + Printable(line));
        }
    }
    if (fs.Contents(kMain + ".tmp") || fs.Contents(kBak + ".tmp")) {
        Fail("opening left a temp file behind, input " + Printable(input));
    }
    if (mainKeptAside && errors.size() != 1) {
        Fail("a prefs.json kept aside for its record was not told in one line, input " +
             Printable(input));
    }
    if (mainValues && !mainKeptAside) {
        if (fs.Contents(kMain) != main) {
            Fail("opening changed a readable prefs.json " + Printable(*main));
        }
        if (mainForeign.empty() && !errors.empty()) {
            Fail("a readable prefs.json was reported: " + Printable(errors[0]));
        }
        if (!mainForeign.empty() && errors.size() != 1) {
            Fail("members that are not texts were not told in one line, input " + Printable(input));
        }
    }
    // Files that could not be used are kept, and the errors name where.
    const std::tuple<std::string, std::optional<std::string>, bool> files[] = {
        {kMain, main, main && (!mainValues || mainKeptAside)},
        {kBak, bak, bak && !bakValues && !mainValues},  // the .bak is read only when needed
    };
    for (const auto& [path, bytes, unusable] : files) {
        if (!unusable) {
            continue;
        }
        const std::string aside = DamagedCopyOf(fs, path, *bytes);
        if (aside.empty()) {
            Fail("the damaged " + path + " " + Printable(*bytes) + " was lost");
        }
        if (!Mentions(errors, aside)) {
            Fail("no error names " + aside);
        }
    }

    // A set writes the old values and the new one; the file it replaced becomes the .bak. The
    // game's way, the set is of the record, as the game's first set is.
    const std::string key = checked ? kRecordKey : "fuzz.key";
    const std::string value =
        checked ? R"({"s":"gameTime&03/07/2026 09:05:00","i":"","f":"money&110","d":""})"
                : "caf\xC3\xA9 & | \"quoted\"\n";
    const std::optional<std::string> replaced = fs.Contents(kMain);
    prefs->SetString(key, value);
    if (!prefs->lastWriteOk()) {
        Fail("the set could not be written, input " + Printable(input));
    }
    Values afterSet = expected;
    afterSet[key] = value;
    const std::optional<std::string> written = fs.Contents(kMain);
    if (!written) {
        Fail("the set wrote no prefs.json");
    }
    Foreign writtenForeign;
    const std::optional<Values> writtenValues = ReadValues(*written, &writtenForeign);
    Foreign foreignAfterSet = expectedForeign;
    foreignAfterSet.erase(key);
    if (writtenForeign != foreignAfterSet) {
        Fail("members that are not texts were not written back as they were, input " +
             Printable(input));
    }
    if (writtenValues != afterSet) {
        Fail("prefs.json after a set holds " +
             (writtenValues ? Show(*writtenValues) : std::string("no values")) + ", expected " +
             Show(afterSet));
    }
    if (replaced && fs.Contents(kBak) != replaced) {
        Fail("the .bak is not the file the set replaced");
    }
    for (const auto& [k, v] : afterSet) {
        if (prefs->GetString(k) != v) {
            Fail("the store lost \"" + Printable(k) + "\"");
        }
    }

    // A second opening finds everything and has nothing to report.
    tc::CapturingLog secondLog;
    std::unique_ptr<tc::FilePrefs> second = Open(fs, clock, secondLog, input, checked);
    if (secondLog.lines().size() > (foreignAfterSet.empty() ? 0u : 1u)) {
        Fail("reopening after a set reported " + Printable(secondLog.lines()[0].message));
    }
    for (const auto& [k, v] : afterSet) {
        if (!second->HasKey(k) || second->GetString(k) != v) {
            Fail("reopening lost \"" + Printable(k) + "\"");
        }
    }
    second->SetString(key, value);
    if (fs.Contents(kMain) != written) {
        Fail("the same values were written as other bytes");
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Run(std::string(reinterpret_cast<const char*>(data), size));
    return 0;
}
