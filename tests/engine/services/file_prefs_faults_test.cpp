// The preferences file against a save record that does not read and a disk that refuses writes.

#include <gtest/gtest.h>

#include <cerrno>
#include <optional>
#include <string>

#include "core/data_loader_controller.h"
#include "engine/services/capturing_log.h"
#include "engine/services/file_prefs.h"
#include "engine/services/manual_clock.h"
#include "fake_file_system.h"
#include "prefs_paths.h"

namespace {

using tc::CapturingLog;
using tc::FilePrefs;
using tc::LogLevel;

using prefs_paths::kBak;
using prefs_paths::kFolder;
using prefs_paths::kMain;
using prefs_paths::kTmp;
// The suffix is the Fixture clock's fixed time, written as zero-padded date and time. Change the
// clock and this name together, or the tests look for a file that is not there.
const std::string kAside = kMain + ".damaged-20260307-090500";

// A record whose entries all read. It differs from kPartial only in the money entry.
const std::string kSound = R"({"s":"","i":"levelDepth&2","f":"money&500","d":""})";
// "5x0" is not a number, so the money entry is damaged while levelDepth&2 can still be read. That
// puts this record between a sound one and plain garbage.
const std::string kPartial = R"({"s":"","i":"levelDepth&2","f":"money&5x0","d":""})";

// Puts a backslash before each quote and backslash, so {"s":""} becomes {\"s\":\"\"}. Control
// characters pass through as they are, so a text with a line break would not give valid JSON.
std::string Escaped(const std::string& text) {
    std::string out;
    for (char c : text) {
        if (c == '"' || c == '\\')
            out += '\\';
        out += c;
    }
    return out;
}
// `saveDataJson` goes in raw, which lets a case store something other than a text: File("5") gives
// {"SaveData": 5}. `more` has to bring its own leading comma.
std::string File(const std::string& saveDataJson, const std::string& more = "") {
    return "{\"SaveData\": " + saveDataJson + more + "}";
}
// Turns a record into a JSON string literal, quotes included, ready to pass to File.
std::string Text(const std::string& record) {
    return "\"" + Escaped(record) + "\"";
}

// Handed to the store by the two record tests. The disk-fault tests leave it out, since their
// values are plain texts and not records.
FilePrefs::CheckedKey RecordCheck() {
    return {std::string(Data_LoaderController::kRecordKey), &Data_LoaderController::CheckRecord};
}

// Built anew for each table row, so files, fault rules and log lines of one case cannot reach the
// next. Opening a second FilePrefs on the same `fs` stands for the next start of the program.
struct Fixture {
    FakeFileSystem fs;
    tc::ManualClock clock{tc::LocalDateTime{2026, 3, 7, 9, 5, 0}};
    CapturingLog log;
};

// Which of the two files the save record comes from, when prefs.json is readable as a file but
// its record is not (or is missing).
TEST(FilePrefsRecordCheck, TheRecordComesFromTheFileThatReadsBest) {
    // The rows spell out a ranking: sound beats partly readable, which beats unreadable, and
    // prefs.json wins a tie. So garbage gives way to a backup holding kPartial, but kPartial stays
    // when the backup holds "[]". With nothing better to be had, the unreadable text itself is
    // what the store returns.
    const struct Case {
        const char* name;
        std::string main;
        std::optional<std::string> bak;
        std::string loaded;  // the record the store then holds
        bool fromBackup;
    } cases[] = {
        {"a garbage text, a sound backup", File(Text("garbage")), File(Text(kSound)), kSound, true},
        {"a JSON array, a sound backup", File(Text("[1,2]")), File(Text(kSound)), kSound, true},
        {"no record, a sound backup", "{}", File(Text(kSound)), kSound, true},
        {"a number, a sound backup", File("5"), File(Text(kSound)), kSound, true},
        {"a damaged entry, a sound backup", File(Text(kPartial)), File(Text(kSound)), kSound, true},
        {"garbage, a partly readable backup", File(Text("garbage")), File(Text(kPartial)), kPartial,
         true},
        {"partly readable, no backup", File(Text(kPartial)), std::nullopt, kPartial, false},
        {"sound, with an older sound backup", File(Text(kSound)),
         File(Text(R"({"s":"","i":"","f":"money&1","d":""})")), kSound, false},
        {"garbage, a garbage backup", File(Text("garbage")), File(Text("trash")), "garbage", false},
        {"garbage, no backup", File(Text("garbage")), std::nullopt, "garbage", false},
        {"partly readable, an unreadable backup", File(Text(kPartial)), File(Text("[]")), kPartial,
         false},
        {"an unknown member is no damage", File(Text(R"({"s":"","i":"","f":"","d":"","x":"y"})")),
         File(Text(kSound)), R"({"s":"","i":"","f":"","d":"","x":"y"})", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Fixture f;
        // Adds a second key by cutting the closing brace and appending: {"SaveData": 5} becomes
        // {"SaveData": 5, "Other": "kept"}. "{}" needs its own text, because the same cut would
        // leave a comma right after the opening brace.
        const std::string main =
            c.main == "{}" ? std::string("{\"Other\": \"kept\"}")
                           : c.main.substr(0, c.main.size() - 1) + ", \"Other\": \"kept\"}";
        f.fs.Put(kMain, main);
        if (c.bak)
            f.fs.Put(kBak, *c.bak);

        FilePrefs prefs(kFolder, f.fs, f.clock, f.log, RecordCheck());

        EXPECT_EQ(prefs.GetString("SaveData"), c.loaded);
        // The backups here hold no "Other", so this fails if the whole backup replaces prefs.json
        // instead of its record alone.
        EXPECT_EQ(prefs.GetString("Other"), "kept");
        const auto errors = f.log.Messages(LogLevel::Error);
        if (c.fromBackup) {
            // The copy kept aside has the exact bytes of prefs.json, although the file as a whole
            // is valid JSON and only its record was at fault.
            EXPECT_EQ(f.fs.Contents(kAside), main);
            EXPECT_EQ(f.fs.Contents(kBak), c.bak);  // left as it was while prefs.json is rewritten
            ASSERT_EQ(errors.size(), 1u);
            EXPECT_NE(errors[0].find(kAside), std::string::npos) << errors[0];
            EXPECT_NE(errors[0].find(kBak), std::string::npos) << errors[0];
            // A crash now leaves either file able to give the backup's record again.
            f.fs.PowerCut();
            FilePrefs again(kFolder, f.fs, f.clock, f.log, RecordCheck());
            EXPECT_EQ(again.GetString("SaveData"), c.loaded);
        } else {
            EXPECT_FALSE(f.fs.Exists(kAside));
            EXPECT_EQ(f.fs.Contents(kMain), main);
            // The streamed text is evaluated only when the expectation fails, so errors[0] is not
            // touched on an empty list.
            EXPECT_TRUE(errors.empty()) << errors[0];
        }
    }
}

// Members that are not texts are someone else's (or a slip of the hand): skipped, told once,
// written back as they were, never a reason to give up the rest of the file.
TEST(FilePrefsRecordCheck, MembersThatAreNotTextsAreSkippedToldAndKept) {
    // `told` is the piece of the log line that names the member and its JSON type. In the last row
    // the line break must appear as a backslash and an n, which keeps the message on one line.
    const struct Case {
        const char* name;
        std::string member;  // as written in the file
        std::string told;
    } cases[] = {
        {"a number", "\"volume\": 0.5", "\"volume\" (number)"},
        {"an object", "\"window\": {\"w\": 1}", "\"window\" (object)"},
        {"null", "\"x\": null", "\"x\" (null)"},
        {"a key with a line break", "\"a\\nb\": true", "\"a\\nb\" (boolean)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Fixture f;
        f.fs.Put(kMain, File(Text(kSound), ", " + c.member));
        // The backup's record is sound too but different, so a needless fallback would show up as
        // money&1 in place of kSound.
        f.fs.Put(kBak, File(Text(R"({"s":"","i":"","f":"money&1","d":""})")));
        FilePrefs prefs(kFolder, f.fs, f.clock, f.log, RecordCheck());

        EXPECT_EQ(prefs.GetString("SaveData"), kSound);
        const auto errors = f.log.Messages(LogLevel::Error);
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_NE(errors[0].find(c.told), std::string::npos) << errors[0];
        EXPECT_FALSE(f.fs.Exists(kAside));

        // Opening alone does not prove that the odd member is kept; this set makes the store write
        // the file out again.
        prefs.SetString("k", "v");
        FilePrefs reopened(kFolder, f.fs, f.clock, f.log, RecordCheck());
        const nlohmann::json written = nlohmann::json::parse(*f.fs.Contents(kMain));
        const nlohmann::json member = nlohmann::json::parse("{" + c.member + "}");
        // Compared as parsed values and not as bytes, since a rewrite may lay the file out
        // differently. The key is taken from the parsed member, so the escaped name is matched in
        // its decoded form.
        EXPECT_EQ(written.at(member.begin().key()), member.begin().value()) << written.dump();
        EXPECT_EQ(reopened.GetString("k"), "v");
    }
}

// A disk that refuses writes: each kind of failure is told once however many sets fail, the
// last good file stays, the game's values stay in memory, and the first set after the fault
// has gone saves everything.
TEST(FilePrefsDiskFaults, EachKindIsToldOnceAndTheNextSetAfterItSavesEverything) {
    const struct Case {
        const char* name;
        const char* op;
        const char* path;  // null: any
        int err;
        bool lastFileStays;  // false: the rename went through, only its durability failed
    } cases[] = {
        {"no space left", "write", nullptr, ENOSPC, true},
        {"a read-only folder", "write", nullptr, EROFS, true},
        {"permission denied", "write", nullptr, EACCES, true},
        {"permission denied at the rename", "rename", kTmp.c_str(), EACCES, true},
        {"the temp name is a folder", "write", kTmp.c_str(), EISDIR, true},
        {"the file cannot be synced", "sync", kTmp.c_str(), EIO, true},
        {"the folder cannot be synced", "syncfolder", nullptr, EIO, false},
    };
    int injected = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Fixture f;
        FilePrefs prefs(kFolder, f.fs, f.clock, f.log);
        prefs.SetString("money", "110");
        // The second set leaves both prefs.json and a backup in place, so the failing sets below
        // are ordinary later writes. `good` is then the file with money at 120.
        prefs.SetString("money", "120");
        const std::string good = *f.fs.Contents(kMain);
        f.fs.FailWhen(
            [&](const std::string& op, const std::string& path) {
                return op == c.op && (c.path == nullptr || path == c.path);
            },
            c.err);

        // Sets 121 to 125, each one failing. Only the last value matters afterwards, and a single
        // log line has to cover all five.
        for (int n = 1; n <= 5; ++n) {
            prefs.SetString("money", std::to_string(120 + n));
            EXPECT_FALSE(prefs.lastWriteOk());
            EXPECT_NE(prefs.unsavedReason(), "");
        }
        EXPECT_EQ(prefs.GetString("money"), "125");
        // When only the folder sync fails, the rename has already put the new bytes under
        // prefs.json, so there is no old file to compare with.
        if (c.lastFileStays) {
            EXPECT_EQ(f.fs.Contents(kMain), good);
        }
        const auto errors = f.log.Messages(LogLevel::Error);
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_NE(errors[0].find(std::strerror(c.err)), std::string::npos) << errors[0];
        EXPECT_FALSE(f.fs.Exists(kMain + ".tmp"));
        injected += f.fs.failuresInjected();

        f.fs.FailWhen(nullptr);
        // Sets another key on purpose: money has to reach the disk with it, which shows that a
        // write saves the whole store and not just the changed key.
        prefs.SetString("other", "x");
        EXPECT_TRUE(prefs.lastWriteOk());
        EXPECT_EQ(prefs.unsavedReason(), "");
        // Drops whatever was not synced, so the values read next must have been made durable by
        // that one set.
        f.fs.PowerCut();
        FilePrefs reopened(kFolder, f.fs, f.clock, f.log);
        EXPECT_EQ(reopened.GetString("money"), "125");
        EXPECT_EQ(reopened.GetString("other"), "x");
    }
    // Seven rows with five failing sets each give at least 35. A smaller total means that some
    // rule matched no step, for instance through a misspelt op, and its row tested nothing.
    EXPECT_GE(injected, 35);
    RecordProperty("faults_injected", injected);
}

// A kind already told stays told when another comes in between: the five failures below alternate
// between two reasons and give two lines, not four or five. A failing backup then counts as a kind
// apart from a failing save.
TEST(FilePrefsDiskFaults, DifferentKindsAreEachToldAndTheBackupsFailureIsItsOwnKind) {
    Fixture f;
    FilePrefs prefs(kFolder, f.fs, f.clock, f.log);
    prefs.SetString("a", "1");
    for (const int err : {ENOSPC, ENOSPC, EROFS, ENOSPC, EROFS}) {
        f.fs.FailWhen([](const std::string& op, const std::string&) { return op == "write"; }, err);
        prefs.SetString("a", "2");
    }
    EXPECT_EQ(f.log.Messages(LogLevel::Error).size(), 2u);

    // Only the backup's refresh fails: the save itself goes through, and that is told once.
    f.log.Clear();
    // Matches the backup's temporary file alone, so the write of prefs.json itself is let through.
    f.fs.FailWhen([](const std::string& op, const std::string& path) {
        return op == "write" && path == prefs_paths::kBakTmp;
    });
    prefs.SetString("a", "3");
    prefs.SetString("a", "4");
    // This reports on prefs.json only; a backup that could not be refreshed does not make the save
    // count as failed.
    EXPECT_TRUE(prefs.lastWriteOk());
    EXPECT_EQ(f.log.Messages(LogLevel::Error).size(), 1u);
    EXPECT_FALSE(f.fs.Exists(prefs_paths::kBakTmp));
    // The rule is still set, but it matches writes only, so it does not get in the way of reading
    // prefs.json here.
    FilePrefs reopened(kFolder, f.fs, f.clock, f.log);
    EXPECT_EQ(reopened.GetString("a"), "4");
}

}  // namespace
