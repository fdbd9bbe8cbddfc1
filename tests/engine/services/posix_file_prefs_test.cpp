// The crash-safe preferences file on the real file system.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "engine/services/capturing_log.h"
#include "engine/services/file_prefs.h"
#include "engine/services/file_system.h"
#include "engine/services/manual_clock.h"
#include "fake_file_system.h"
#include "temp_folder.h"

namespace {

using tc::CapturingLog;
using tc::FilePrefs;
using tc::FsRead;
using tc::FsStatus;

// Keeps the set-id and sticky bits as well as the permissions, so a stray one would show up in the
// comparison. If stat fails, the zeroed struct makes the result 0.
unsigned ModeOf(const std::string& path) {
    struct stat st {};
    EXPECT_EQ(::stat(path.c_str(), &st), 0) << path;
    return st.st_mode & 07777;
}

// Returns the exact bytes, and an empty string for a file that is missing, so a lost file fails
// the comparisons below.
std::string Slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

// Passes every step to the real file system until the budget runs out, then "dies".
class CrashingFileSystem final : public tc::FileSystem {
  public:
    // The tests pass -1 for a disk that does not crash, and set a real limit later with Budget.
    explicit CrashingFileSystem(int stepsBeforeCrash) : budget_(stepsBeforeCrash) {}
    using tc::FileSystem::ReadFile;
    // Reads and Exists use up no step. They leave the disk as it was, so a crash at one of them
    // would give no new state to test.
    FsRead ReadFile(const std::string& p, std::size_t max) override {
        return real_.ReadFile(p, max);
    }
    bool Exists(const std::string& p) override { return real_.Exists(p); }
    FsStatus MakeFolders(const std::string& p, unsigned m) override {
        // The comma operator runs Step first. When the budget is used up, the exception leaves
        // before the real call, so the step at which the process "dies" has not touched the disk.
        return Step(), real_.MakeFolders(p, m);
    }
    FsStatus WriteFile(const std::string& p, std::string_view b, unsigned m) override {
        return Step(), real_.WriteFile(p, b, m);
    }
    FsStatus AppendFile(const std::string& p, std::string_view b, unsigned m) override {
        return Step(), real_.AppendFile(p, b, m);
    }
    FsStatus SyncFile(const std::string& p) override { return Step(), real_.SyncFile(p); }
    FsStatus Rename(const std::string& a, const std::string& b) override {
        return Step(), real_.Rename(a, b);
    }
    FsStatus RenameNoReplace(const std::string& a, const std::string& b) override {
        return Step(), real_.RenameNoReplace(a, b);
    }
    FsStatus Remove(const std::string& p) override { return Step(), real_.Remove(p); }
    FsStatus SyncFolder(const std::string& p) override { return Step(), real_.SyncFolder(p); }
    // Goes on counting when no crash is set, which is how the crash test measures the length of
    // one write.
    int steps() const { return budget_.steps(); }
    void Budget(int left) { budget_.Set(left); }

  private:
    void Step() { budget_.Step(); }
    tc::PosixFileSystem real_;
    CrashBudget budget_;
};

// The stores built in the tests work on this file system, clock and log. The clock stands at a
// fixed time, so names with a time in them can be predicted: 2026-03-07 09:05:00 becomes
// 20260307-090500.
class PosixFilePrefsTest : public ::testing::Test {
  protected:
    TempFolder temp;
    tc::PosixFileSystem fs;
    tc::ManualClock clock{tc::LocalDateTime{2026, 3, 7, 9, 5, 0}};
    CapturingLog log;
};

TEST_F(PosixFilePrefsTest, CreatesPrivateFoldersAndFilesWhateverTheUmask) {
    const std::string folder = temp / "share/tidecatch";
    // A zero mask takes no permission bits away, so the modes checked below are exactly those the
    // store asked for. The old mask is put back after the block because it belongs to the whole
    // process.
    const mode_t oldMask = ::umask(0);
    {
        FilePrefs prefs(folder, fs, clock, log);
        prefs.SetString("a", "1");
        // The second write is needed to get a backup: prefs.json then holds "2" and prefs.json.bak
        // holds the "1" it replaced.
        prefs.SetString("a", "2");
    }
    ::umask(oldMask);
    EXPECT_EQ(ModeOf(temp / "share"), 0700u);
    EXPECT_EQ(ModeOf(folder), 0700u);
    EXPECT_EQ(ModeOf(folder + "/prefs.json"), 0600u);
    EXPECT_EQ(ModeOf(folder + "/prefs.json.bak"), 0600u);
    EXPECT_EQ(Slurp(folder + "/prefs.json"), "{\n  \"a\": \"2\"\n}\n");
    EXPECT_EQ(Slurp(folder + "/prefs.json.bak"), "{\n  \"a\": \"1\"\n}\n");
    EXPECT_TRUE(log.lines().empty());
}

// A first run without a crash counts the steps of one overwrite. The loop then repeats that
// overwrite in a new folder for each possible crash point and looks at what is left on disk.
TEST_F(PosixFilePrefsTest, AProcessCrashAtAnyStepLeavesTheOldOrTheNewFile) {
    int stepsOfAWrite = 0;
    {
        CrashingFileSystem probe(-1);
        FilePrefs prefs(temp / "probe", probe, clock, log);
        prefs.SetString("k", "old");
        // Taking the difference leaves out the steps spent on setting up the folder and on the
        // first write.
        const int before = probe.steps();
        prefs.SetString("k", "new");
        stepsOfAWrite = probe.steps() - before;
    }
    // The upper end is included on purpose. If a write takes 5 steps, budgets 0 to 4 stop it part
    // way and budget 5 lets it finish, so both the old and the new content are covered.
    for (int step = 0; step <= stepsOfAWrite; ++step) {
        SCOPED_TRACE(step);
        const std::string folder = temp / ("run" + std::to_string(step));
        CrashingFileSystem disk(-1);
        {
            FilePrefs prefs(folder, disk, clock, log);
            prefs.SetString("k", "old");
            // The budget is set only now, so the old value is completely written before a crash
            // can happen.
            disk.Budget(step);
            try {
                prefs.SetString("k", "new");
            } catch (const SimulatedCrash&) {
            }
        }
        // The file is read directly before a store opens it again, because opening may repair the
        // folder and hide a half-written file.
        const std::string onDisk = Slurp(folder + "/prefs.json");
        EXPECT_TRUE(onDisk == "{\n  \"k\": \"old\"\n}\n" || onDisk == "{\n  \"k\": \"new\"\n}\n")
            << onDisk;
        CapturingLog reopenLog;
        FilePrefs reopened(folder, fs, clock, reopenLog);
        // A crash at any of these points must not look like damage to the next start, so nothing
        // may be logged.
        EXPECT_TRUE(reopenLog.lines().empty());
        EXPECT_FALSE(std::filesystem::exists(folder + "/prefs.json.tmp"));
    }
}

TEST_F(PosixFilePrefsTest, AFolderInThePlaceOfTheFileIsMovedAsideNotDeleted) {
    const std::string folder = temp.path();
    std::filesystem::create_directory(folder + "/prefs.json");
    // This file inside the folder shows later that the folder was moved whole and not deleted or
    // emptied.
    std::ofstream(folder + "/prefs.json/keep") << "x";
    std::ofstream(folder + "/prefs.json.bak") << "{\"k\": \"v\"}";
    FilePrefs prefs(folder, fs, clock, log);
    // The main name cannot be read as a file, so the value has to come from the backup.
    EXPECT_EQ(prefs.GetString("k"), "v");
    const std::string aside = folder + "/prefs.json.damaged-20260307-090500";
    EXPECT_EQ(Slurp(aside + "/keep"), "x");
    // Stops the test here if nothing was logged, since the next lines use the first entry.
    ASSERT_FALSE(log.lines().empty());
    EXPECT_NE(log.lines()[0].message.find(aside), std::string::npos) << log.lines()[0].message;
    EXPECT_NE(log.lines()[0].message.find("Is a directory"), std::string::npos);
    // The backup was written on one line and this text is indented, so the store has written a new
    // main file from the value it recovered.
    EXPECT_EQ(Slurp(folder + "/prefs.json"), "{\n  \"k\": \"v\"\n}\n");
}

TEST(PosixFileSystem, ReportsWhatFailedAndWhere) {
    TempFolder temp;
    tc::PosixFileSystem fs;
    // A missing file has a kind of its own, separate from a failed read.
    EXPECT_EQ(fs.ReadFile(temp / "absent").kind, FsRead::Kind::Absent);
    const FsStatus s = fs.WriteFile(temp / "no/such/folder/file", "x", 0600);
    EXPECT_FALSE(s);
    EXPECT_NE(s.error.find(temp / "no/such/folder/file"), std::string::npos) << s.error;
    // A plain file already stands where the folder is wanted, so MakeFolders must fail and not
    // accept the name as existing.
    std::ofstream(temp / "plain") << "x";
    const FsStatus notAFolder = fs.MakeFolders(temp / "plain", 0700);
    EXPECT_FALSE(notAFolder);
    EXPECT_NE(notAFolder.error.find("not a folder"), std::string::npos) << notAFolder.error;
    // The first append creates the file and the second adds to it, giving "ab".
    EXPECT_TRUE(fs.AppendFile(temp / "log", "a", 0600));
    EXPECT_TRUE(fs.AppendFile(temp / "log", "b", 0600));
    EXPECT_EQ(fs.ReadFile(temp / "log").bytes, "ab");
}

}  // namespace
