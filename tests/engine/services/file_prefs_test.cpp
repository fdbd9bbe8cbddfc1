/*
 * Checks what the preferences store keeps, restores and reports when writes are cut short, files
 * are damaged or missing, or the disk refuses a step. The tests put files on a fake disk or let a
 * FilePrefs write them, then usually open another FilePrefs on the same disk to see what the next
 * start would find. Faults and crash points belong to the disk and stay set until cleared, so a
 * test has to lift them before a step that should succeed. The clock stands still, which makes the
 * names of files moved aside predictable. Log lines are part of the result: a routine open stays
 * silent, while damage or a failed save is told.
 */
#include <gtest/gtest.h>

#include <string>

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

class FilePrefsTest : public ::testing::Test {
  protected:
    FakeFileSystem fs;
    tc::ManualClock clock{tc::LocalDateTime{2026, 3, 7, 9, 5, 0}};
    CapturingLog log;

    // Searches the names for ".damaged" anywhere, so it finds copies of both prefs.json and the
    // backup, whatever time or number follows.
    bool AnyDamagedFile() const {
        for (const std::string& p : fs.Paths()) {
            if (p.find(".damaged") != std::string::npos) {
                return true;
            }
        }
        return false;
    }
};

// A crash, or a power cut, at any step of a write leaves the old or the new state, never an
// empty, partial or unreadable store.
TEST_F(FilePrefsTest, ACrashAtAnyStepOfAWriteLeavesTheOldOrTheNewState) {
    // Measured on a separate disk instead of written down, so the loop below still covers a whole
    // write when the store gains or loses a step.
    int stepsOfAWrite = 0;
    {
        FakeFileSystem probe;
        tc::ManualClock c;
        CapturingLog l;
        FilePrefs prefs(kFolder, probe, c, l);
        // Without this first set, the measured one would have no backup to refresh and the count
        // would come out too short.
        prefs.SetString("k", "old");
        const int before = probe.steps();
        prefs.SetString("k", "new");
        stepsOfAWrite = probe.steps() - before;
    }
    // Guards the loop: with a count near zero it would pass after crashing almost nowhere.
    ASSERT_GT(stepsOfAWrite, 3);  // the first write, with no backup to refresh, has fewer

    struct Case {
        bool earlierWrite;  // false: the very first write on this device
        bool powerCut;      // false: only the process dies, the disk keeps what it was given
    };
    for (const Case c :
         {Case{true, true}, Case{true, false}, Case{false, true}, Case{false, false}}) {
        // Zero and the full count are both included, so the range runs from a crash before any
        // progress to a write that has done its steps. `crashed` tells below which of the two
        // happened.
        for (int step = 0; step <= stepsOfAWrite; ++step) {
            SCOPED_TRACE(testing::Message() << "earlier write " << c.earlierWrite << ", power cut "
                                            << c.powerCut << ", crash after step " << step);
            FakeFileSystem disk;
            // Separate logs, because only what the reopened store says is checked.
            CapturingLog firstLog, secondLog;
            bool crashed = false;
            {
                // The block ends this store's life before the disk is cut and reopened, as the end
                // of the process would.
                FilePrefs prefs(kFolder, disk, clock, firstLog);
                if (c.earlierWrite) {
                    prefs.SetString("k", "old");
                    prefs.SetString("other", "kept");
                }
                // Armed after the earlier sets, so only the write of "new" can be interrupted.
                disk.CrashAfter(step);
                try {
                    prefs.SetString("k", "new");
                } catch (const SimulatedCrash&) {
                    crashed = true;
                }
            }
            if (c.powerCut) {
                disk.PowerCut();
            }
            // Disarms the crash; otherwise the steps taken while reopening could set it off.
            disk.CrashAfter(-1);

            FilePrefs reopened(kFolder, disk, clock, secondLog);
            const std::string k = reopened.GetString("k");
            // A set that returned must hold even through a power cut, so the old value is not
            // accepted here.
            if (!crashed) {
                EXPECT_EQ(k, "new");
            } else if (c.earlierWrite) {
                EXPECT_TRUE(k == "old" || k == "new") << k;
            } else {
                // There is no earlier file in this case, and a key that was not saved reads as an
                // empty text.
                EXPECT_TRUE(k == "" || k == "new") << k;
            }
            // The backup from before the crashed write holds only "k", because "other" came with
            // the latest set. Falling back to that older backup would lose it.
            if (c.earlierWrite) {
                EXPECT_EQ(reopened.GetString("other"), "kept");
            }
            // An interrupted write is not damage, so the next open has nothing to report.
            EXPECT_TRUE(secondLog.lines().empty()) << secondLog.lines()[0].message;
            for (const std::string& p : disk.Paths()) {
                EXPECT_EQ(p.find(".tmp"), std::string::npos) << p << " left behind";
                EXPECT_EQ(p.find(".damaged"), std::string::npos) << p;
            }
        }
    }
}

TEST_F(FilePrefsTest, ValuesSurviveAReopenAndTheBackupIsThePreviousFile) {
    {
        FilePrefs prefs(kFolder, fs, clock, log);
        EXPECT_FALSE(prefs.HasKey("SaveData"));
        prefs.SetString("SaveData", R"({"s":"","i":"","f":"","d":""})");
        prefs.SetString("SaveData", R"({"s":"","i":"","f":"money&110","d":""})");
    }
    fs.PowerCut();
    FilePrefs prefs(kFolder, fs, clock, log);
    EXPECT_EQ(prefs.GetString("SaveData"), R"({"s":"","i":"","f":"money&110","d":""})");
    // The exact bytes of the first set: two-space indent, a closing line break, and the record as
    // a text with its quotes escaped. A change to the file's layout has to be made here too.
    EXPECT_EQ(fs.Contents(kBak),
              "{\n  \"SaveData\": \"{\\\"s\\\":\\\"\\\",\\\"i\\\":\\\"\\\","
              "\\\"f\\\":\\\"\\\",\\\"d\\\":\\\"\\\"}\"\n}\n");
    // Both files are open to their owner only, and so is the folder. The backup is checked
    // separately because it is written as a file of its own.
    EXPECT_EQ(fs.Mode(kMain), 0600u);
    EXPECT_EQ(fs.Mode(kBak), 0600u);
    EXPECT_EQ(fs.folders.at(kFolder), 0700u);
    EXPECT_TRUE(log.lines().empty());
}

struct DamageCase {
    const char* name;
    const char* bytes;
    // A piece of the expected log message, not the whole line.
    const char* why;
};

// The first two fail to parse. The third is valid JSON but an array, so it takes another path and
// gets another reason.
const DamageCase kDamagedFiles[] = {
    {"not JSON", "{\"SaveData\": ", "is not valid JSON"},
    {"empty", "", "is not valid JSON"},
    {"not an object", "[\"SaveData\"]", "holds array, not an object"},
};

TEST_F(FilePrefsTest, ADamagedFileIsMovedAsideAndTheBackupUsed) {
    for (const DamageCase& c : kDamagedFiles) {
        SCOPED_TRACE(c.name);
        FakeFileSystem disk;
        CapturingLog l;
        disk.Put(kMain, c.bytes);
        disk.Put(kBak, "{\"k\": \"from the backup\"}");
        FilePrefs prefs(kFolder, disk, clock, l);

        EXPECT_EQ(prefs.GetString("k"), "from the backup");
        const std::string aside = kMain + ".damaged-20260307-090500";
        EXPECT_EQ(disk.Contents(aside), c.bytes);
        const auto errors = l.Messages(LogLevel::Error);
        ASSERT_FALSE(errors.empty());
        EXPECT_NE(errors[0].find(aside), std::string::npos) << errors[0];
        EXPECT_NE(errors[0].find(c.why), std::string::npos) << errors[0];
        // prefs.json is written again from the backup, which stays as it was.
        disk.PowerCut();
        // Opened after the power cut, so the restored prefs.json has to be durable and not just
        // visible to the first store.
        FilePrefs again(kFolder, disk, clock, l);
        EXPECT_EQ(again.GetString("k"), "from the backup");
        EXPECT_EQ(disk.Contents(kBak), "{\"k\": \"from the backup\"}");
    }
}

TEST_F(FilePrefsTest, BothFilesDamagedAreBothKeptAndTheStoreStartsEmpty) {
    fs.Put(kMain, "{broken");
    fs.Put(kBak, "[]");
    // Takes the name that the fixed clock would produce, which forces the store to pick a free one
    // by adding "-2" and not to overwrite the earlier copy.
    fs.Put(kMain + ".damaged-20260307-090500", "an earlier one");
    FilePrefs prefs(kFolder, fs, clock, log);
    EXPECT_FALSE(prefs.HasKey("k"));
    EXPECT_EQ(fs.Contents(kMain + ".damaged-20260307-090500"), "an earlier one");
    EXPECT_EQ(fs.Contents(kMain + ".damaged-20260307-090500-2"), "{broken");
    EXPECT_EQ(fs.Contents(kBak + ".damaged-20260307-090500"), "[]");
    // One line tells all of it: both files and where each went.
    const auto errors = log.Messages(LogLevel::Error);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find(kMain + ".damaged-20260307-090500-2"), std::string::npos) << errors[0];
    EXPECT_NE(errors[0].find(kBak + ".damaged-20260307-090500"), std::string::npos) << errors[0];

    // Both damaged files are safe under other names, so writing is allowed again, unlike when a
    // damaged file cannot be moved.
    prefs.SetString("k", "v");
    EXPECT_TRUE(prefs.lastWriteOk());
    FilePrefs reopened(kFolder, fs, clock, log);
    EXPECT_EQ(reopened.GetString("k"), "v");
}

TEST_F(FilePrefsTest, AMissingFileIsRestoredFromTheBackup) {
    fs.Put(kBak, "{\"k\": \"v\"}");
    FilePrefs prefs(kFolder, fs, clock, log);
    EXPECT_EQ(prefs.GetString("k"), "v");
    EXPECT_TRUE(fs.Contents(kMain).has_value());
    // The value was recovered, yet the loss is still told. When neither file exists, as on a first
    // start, nothing is logged.
    ASSERT_EQ(log.Messages(LogLevel::Error).size(), 1u);
    EXPECT_NE(log.Messages(LogLevel::Error)[0].find("is missing"), std::string::npos);
}

TEST_F(FilePrefsTest, ADamagedFileThatCannotBeMovedIsNeverOverwritten) {
    fs.Put(kMain, "{broken");
    fs.FailWhen([](const std::string& op, const std::string&) { return op == "rename"; });
    FilePrefs prefs(kFolder, fs, clock, log);
    // Lifted before the set, so the write that follows is refused by the store and not by the
    // disk. Writing now would destroy the only copy of the damaged bytes.
    fs.FailWhen(nullptr);
    prefs.SetString("k", "v");
    // The store goes on serving values from memory although it will not save them.
    EXPECT_EQ(prefs.GetString("k"), "v");
    EXPECT_FALSE(prefs.lastWriteOk());
    EXPECT_EQ(fs.Contents(kMain), "{broken");
    ASSERT_EQ(log.Messages(LogLevel::Error).size(), 1u);
    EXPECT_NE(log.Messages(LogLevel::Error)[0].find("left untouched"), std::string::npos);
}

TEST_F(FilePrefsTest, AFailedWriteKeepsTheValueAndTheNextWriteSavesEverything) {
    FilePrefs prefs(kFolder, fs, clock, log);
    prefs.SetString("a", "1");
    fs.FailWhen([](const std::string& op, const std::string&) { return op == "write"; });
    prefs.SetString("b", "2");
    EXPECT_FALSE(prefs.lastWriteOk());
    EXPECT_EQ(prefs.GetString("b"), "2");
    ASSERT_EQ(log.Messages(LogLevel::Error).size(), 1u);
    EXPECT_NE(log.Messages(LogLevel::Error)[0].find(kMain), std::string::npos);
    EXPECT_FALSE(fs.Exists(kMain + ".tmp"));

    fs.FailWhen(nullptr);
    // Sets neither "a" nor "b", yet the reopened store must have all three: "b" was waiting in
    // memory since its write failed.
    prefs.SetString("c", "3");
    EXPECT_TRUE(prefs.lastWriteOk());
    fs.PowerCut();
    FilePrefs reopened(kFolder, fs, clock, log);
    EXPECT_EQ(reopened.GetString("a"), "1");
    EXPECT_EQ(reopened.GetString("b"), "2");
    EXPECT_EQ(reopened.GetString("c"), "3");
}

TEST_F(FilePrefsTest, StaleTemporaryFilesAreCleanedAndIgnored) {
    fs.Put(kMain, "{\"k\": \"good\"}");
    // Leftovers of interrupted writes. Neither is valid JSON, but they must be removed on opening
    // without being read as a save or kept aside as damage.
    fs.Put(kMain + ".tmp", "{\"k\": \"half");
    fs.Put(kBak + ".tmp", "{");
    FilePrefs prefs(kFolder, fs, clock, log);
    EXPECT_EQ(prefs.GetString("k"), "good");
    EXPECT_FALSE(fs.Exists(kMain + ".tmp"));
    EXPECT_FALSE(fs.Exists(kBak + ".tmp"));
    EXPECT_FALSE(AnyDamagedFile());
}

}  // namespace
