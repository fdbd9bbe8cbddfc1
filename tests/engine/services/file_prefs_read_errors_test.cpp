// A save that is there but cannot be read for now (no permission, too many open files, an I/O
// error) is not damage: nothing is moved, restored over it or written, and the owner is told why
// so it can stop. Only bytes that were read and do not parse, or a name that holds no file of
// ours, are damage.

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <map>
#include <optional>
#include <string>

#include "engine/services/capturing_log.h"
#include "engine/services/file_prefs.h"
#include "engine/services/manual_clock.h"
#include "fake_file_system.h"
#include "prefs_paths.h"

namespace {

using prefs_paths::kBak;
using prefs_paths::kFolder;
using prefs_paths::kMain;
using tc::FilePrefs;

const std::string kGood =
    R"({"SaveData": "{\"s\":\"\",\"i\":\"levelDepth&3\",\"f\":\"\",\"d\":\"\"}"})";
const std::string kOlder =
    R"({"SaveData": "{\"s\":\"\",\"i\":\"levelDepth&2\",\"f\":\"\",\"d\":\"\"}"})";
const std::string kUnsoundRecord = R"({"SaveData": "not a record"})";

// Sound when the text is "{...}", unreadable otherwise: enough to make the backup matter.
tc::ValueHealth Check(std::string_view text) {
    return !text.empty() && text.front() == '{' ? tc::ValueHealth::Sound
                                                : tc::ValueHealth::Unreadable;
}

TEST(FilePrefsReadErrors, AFileThatCannotBeReadIsLeftAsItIsAndNothingIsWritten) {
    const struct Case {
        const char* name;
        std::optional<std::string> main, bak;
        const std::string* failing;  // the file whose reads fail
        int err;
        bool mainIsDamage = false;  // prefs.json's bytes do not parse: kept aside as damage
    } cases[] = {
        {"no permission on prefs.json", kGood, kOlder, &kMain, EACCES},
        {"too many open files", kGood, kOlder, &kMain, EMFILE},
        {"the system's file table is full", kGood, std::nullopt, &kMain, ENFILE},
        {"an I/O error", kGood, kOlder, &kMain, EIO},
        {"not permitted", kGood, kOlder, &kMain, EPERM},
        // The backup is only read when prefs.json cannot serve on its own.
        {"prefs.json missing, the backup unreadable", std::nullopt, kOlder, &kBak, EACCES},
        {"prefs.json damaged, the backup unreadable", std::string("{broken"), kOlder, &kBak, EMFILE,
         true},
        {"the record unreadable, the backup unreadable", kUnsoundRecord, kGood, &kBak, EACCES},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FakeFileSystem disk;
        tc::ManualClock clock{tc::LocalDateTime{2026, 3, 7, 9, 5, 0}};
        tc::CapturingLog log;
        if (c.main)
            disk.Put(kMain, *c.main);
        if (c.bak)
            disk.Put(kBak, *c.bak);
        std::map<std::string, std::optional<std::string>> before;
        for (const std::string& p : disk.Paths())
            before[p] = disk.Contents(p);
        const std::string failing = *c.failing;
        disk.ReadsFailWith(c.err);
        disk.FailWhen([&](const std::string& op, const std::string& path) {
            return op == "read" && path == failing;
        });

        FilePrefs prefs(kFolder, disk, clock, log, {"SaveData", &Check});
        prefs.SetString("SaveData", "{a new game}");

        EXPECT_NE(prefs.openFailure().find(failing), std::string::npos) << prefs.openFailure();
        EXPECT_NE(prefs.openFailure().find(std::strerror(c.err)), std::string::npos)
            << prefs.openFailure();
        EXPECT_FALSE(prefs.lastWriteOk());
        EXPECT_NE(prefs.unsavedReason(), "");
        // Every file as it was, none added; only a prefs.json whose bytes do not parse is
        // damage whatever the backup's state, and is kept aside as such.
        std::map<std::string, std::optional<std::string>> after;
        for (const std::string& p : disk.Paths())
            after[p] = disk.Contents(p);
        if (c.mainIsDamage) {
            EXPECT_EQ(after[kMain + ".damaged-20260307-090500"], c.main);
            after.erase(kMain + ".damaged-20260307-090500");
            before.erase(kMain);
        }
        EXPECT_EQ(after, before);
    }
}

// What the name holds decides damage, not the read: a folder, a link or a FIFO under the name is
// no file of ours and is moved aside, and the backup serves.
TEST(FilePrefsReadErrors, ANameThatHoldsNoFileOfOursIsDamage) {
    for (const int err : {EISDIR, ELOOP, ENXIO, EINVAL, EFBIG}) {
        SCOPED_TRACE(std::strerror(err));
        FakeFileSystem disk;
        tc::ManualClock clock{tc::LocalDateTime{2026, 3, 7, 9, 5, 0}};
        tc::CapturingLog log;
        disk.Put(kMain, kGood);
        disk.Put(kBak, kOlder);
        disk.ReadsFailWith(err);
        disk.FailWhen([](const std::string& op, const std::string& path) {
            return op == "read" && path == kMain;
        });
        FilePrefs prefs(kFolder, disk, clock, log, {"SaveData", &Check});
        disk.FailWhen(nullptr);
        EXPECT_EQ(prefs.openFailure(), "");
        EXPECT_EQ(disk.Contents(kMain + ".damaged-20260307-090500"), kGood);
        EXPECT_NE(prefs.GetString("SaveData").find("levelDepth&2"), std::string::npos);
    }
}

}  // namespace
