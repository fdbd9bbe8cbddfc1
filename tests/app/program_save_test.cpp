// The real program on save folders as a player may leave them: damaged, odd, or reset twice.
// Each case is what the player would see: which save the game goes on from (the summary), what
// is kept aside, and what is told.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/services/system_clock.h"
#include "program_support.h"

namespace program_test {
namespace {

namespace fs = std::filesystem;

// Saves as prefs.json holds them: the record as one text under "SaveData".
std::string PrefsFile(const std::string& record, const std::string& extra = "") {
    std::string escaped;
    for (char c : record) {
        if (c == '"' || c == '\\')
            escaped += '\\';
        escaped += c;
    }
    return "{\n  \"SaveData\": \"" + escaped + "\"" + extra + "\n}\n";
}
const std::string kOlder = R"({"s":"","i":"levelDepth&2","f":"money&500","d":""})";
const std::string kNewer = R"({"s":"","i":"levelDepth&3","f":"money&700","d":""})";
const std::string kOlderSummary = "money 500.00, depth level 2";
const std::string kNewerSummary = "money 700.00, depth level 3";

// Paths in the folder whose names start with `prefix`.
std::vector<std::string> Named(const std::string& folder, const std::string& prefix) {
    std::vector<std::string> found;
    for (const auto& e : fs::directory_iterator(folder)) {
        if (e.path().filename().string().rfind(prefix, 0) == 0)
            found.push_back(e.path());
    }
    return found;
}

// The lines that tell of the save (other parts of the game may log their own).
std::vector<std::string> SaveLines(const Outcome& o) {
    std::vector<std::string> lines;
    for (const std::string& line : o.ErrLines()) {
        if (line.find("prefs.json") != std::string::npos ||
            line.find("SaveData") != std::string::npos) {
            lines.push_back(line);
        }
    }
    return lines;
}

class ProgramSaveTest : public ::testing::Test {
  protected:
    void SetUp() override { fs::create_directories(run.DataDir()); }
    std::string Data(const std::string& name) const { return run.DataDir() + "/" + name; }
    Outcome Play(std::vector<std::string> extra = {}) const {
        std::vector<std::string> args = {"--headless", "--frames", "3"};
        args.insert(args.end(), extra.begin(), extra.end());
        return run.Run(args, std::chrono::seconds(10));
    }

    TempFolder temp;
    ProgramRun run{temp};
};

// A prefs.json whose record cannot be read while the backup's can, or whose extra members are
// not texts: the game goes on from the newest save that reads.
TEST_F(ProgramSaveTest, TheNewestReadableSaveIsLoadedAndTheDamagedOneKept) {
    const struct Case {
        const char* name;
        std::string main;
        const char* summary;
        bool mainKeptAside;
    } cases[] = {
        {"the record is a garbage text", PrefsFile("garbage"), "money 500.00, depth level 2", true},
        {"the record is a JSON array", PrefsFile("[1,2]"), "money 500.00, depth level 2", true},
        {"the file is an empty object", "{}", "money 500.00, depth level 2", true},
        {"the file lacks the record", "{\"Other\": \"x\"}", "money 500.00, depth level 2", true},
        {"an extra member is a number", PrefsFile(kNewer, ",\n  \"volume\": 0.5"),
         "money 700.00, depth level 3", false},
        // Numbers the game can never reach are damage too.
        {"a depth level of the largest int",
         PrefsFile(R"({"s":"","i":"levelDepth&2147483647","f":"money&700","d":""})"),
         "money 500.00, depth level 2", true},
        {"a capacity level of millions",
         PrefsFile(R"({"s":"","i":"levelCapacity&5000000","f":"money&700","d":""})"),
         "money 500.00, depth level 2", true},
        {"a negative depth level",
         PrefsFile(R"({"s":"","i":"levelDepth&-4","f":"money&700","d":""})"),
         "money 500.00, depth level 2", true},
        {"money of -1e38", PrefsFile(R"({"s":"","i":"levelDepth&3","f":"money&-1e38","d":""})"),
         "money 500.00, depth level 2", true},
        {"a location past the last",
         PrefsFile(R"({"s":"","i":"levelDepth&3|levelLocation&9","f":"money&700","d":""})"),
         "money 500.00, depth level 2", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(run.DataDir());
        fs::create_directories(run.DataDir());
        Write(Data("prefs.json"), c.main);
        Write(Data("prefs.json.bak"), PrefsFile(kOlder));

        const Outcome o = Play();
        ASSERT_EQ(o.exitCode, 0) << o.err;
        EXPECT_NE(o.out.find(c.summary), std::string::npos) << o.out;
        const auto aside = Named(run.DataDir(), "prefs.json.damaged-");
        if (c.mainKeptAside) {
            ASSERT_EQ(aside.size(), 1u);
            EXPECT_EQ(Slurp(aside[0]), c.main);
        } else {
            EXPECT_TRUE(aside.empty());
            // The member that is not a text is still there, as it was.
            EXPECT_NE(Slurp(Data("prefs.json")).find("\"volume\": 0.5"), std::string::npos);
        }
        // One line tells what happened; the older save is still on disk.
        EXPECT_EQ(SaveLines(o).size(), 1u) << o.err;
        EXPECT_NE(Slurp(Data("prefs.json.bak")).find(c.mainKeptAside ? "money&500" : "money&700"),
                  std::string::npos);
    }
}

// Things that are not a save file under the save's name: read without blocking, without limit
// or through a link, they are moved aside (never deleted, never followed) and the backup used.
TEST_F(ProgramSaveTest, ANameThatIsNotAPlainFileIsMovedAsideWithoutBeingFollowed) {
    const std::string outside = temp / "outside.json";
    const struct Case {
        const char* name;
        std::function<void(const std::string& path)> make;
    } cases[] = {
        {"a FIFO", [](const std::string& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); }},
        {"a link to /dev/zero", [](const std::string& p) { fs::create_symlink("/dev/zero", p); }},
        {"a link to a save in another folder",
         [&](const std::string& p) {
             Write(outside, PrefsFile(R"({"s":"","i":"","f":"money&999","d":""})"));
             fs::create_symlink(outside, p);
         }},
        {"a file of 20 MB",
         [](const std::string& p) {
             Write(p, PrefsFile(kNewer, ",\n  \"pad\": \"" + std::string(20 << 20, 'x') + "\""));
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(run.DataDir());
        fs::create_directories(run.DataDir());
        c.make(Data("prefs.json"));
        Write(Data("prefs.json.bak"), PrefsFile(kOlder));
        const std::string outsideBefore = Slurp(outside);

        const Outcome o = run.Run({"--headless", "--frames", "3"}, std::chrono::seconds(5));
        ASSERT_FALSE(o.timedOut) << "the start hung";
        ASSERT_EQ(o.exitCode, 0) << o.err;
        EXPECT_NE(o.out.find(kOlderSummary), std::string::npos) << o.out;
        ASSERT_EQ(Named(run.DataDir(), "prefs.json.damaged-").size(), 1u);
        EXPECT_EQ(SaveLines(o).size(), 1u) << o.err;
        EXPECT_EQ(Slurp(outside), outsideBefore);
        // The new save is the size of a save.
        EXPECT_LT(fs::file_size(Data("prefs.json")), 4096u);
        EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(Data("prefs.json"))));
    }
}

// Every --reset keeps the save it replaces, even when an earlier reset (or several) already
// used this second's name.
TEST_F(ProgramSaveTest, ResetsInTheSameSecondNeverOverwriteAKeptSave) {
    const std::int64_t now = tc::SystemClock().Now().ToSeconds();
    std::vector<std::pair<std::string, std::string>> earlier;
    for (std::int64_t t = now - 1; t <= now + 5; ++t) {
        const std::string name =
            Data("prefs.json.reset-" + tc::LocalDateTime::FromSeconds(t).ToFileStamp());
        earlier.emplace_back(name, "kept by an earlier reset at " + std::to_string(t));
        Write(name, earlier.back().second);
    }
    Write(Data("prefs.json"), PrefsFile(kNewer));

    const Outcome first = Play({"--reset"});
    ASSERT_EQ(first.exitCode, 0) << first.err;
    EXPECT_NE(first.out.find("money 110.00, depth level 0"), std::string::npos) << first.out;
    const Outcome second = Play({"--reset"});
    ASSERT_EQ(second.exitCode, 0) << second.err;

    for (const auto& [name, bytes] : earlier) {
        EXPECT_EQ(Slurp(name), bytes) << name;
    }
    // Both resets kept what they replaced: the newer save, and the new game of the first.
    int withNewer = 0, withNewGame = 0;
    for (const std::string& path : Named(run.DataDir(), "prefs.json.reset-")) {
        const std::string bytes = Slurp(path);
        withNewer += bytes == PrefsFile(kNewer) ? 1 : 0;
        withNewGame += bytes.find("money&110") != std::string::npos ? 1 : 0;
    }
    EXPECT_EQ(withNewer, 1);
    EXPECT_EQ(withNewGame, 1);
}

// The disk refuses every save (here: a folder has the name of the program's temporary file):
// the game runs on, tells once, keeps the last good file, and its last line says the run was not
// saved.
TEST_F(ProgramSaveTest, ARunThatCouldNotSaveSaysSoLastAndExitsNonZero) {
    for (const bool earlierSave : {true, false}) {
        SCOPED_TRACE(earlierSave ? "over an earlier save" : "a new game");
        fs::remove_all(run.DataDir());
        fs::create_directories(run.DataDir());
        if (earlierSave)
            Write(Data("prefs.json"), PrefsFile(kNewer));

        const std::string folder = run.DataDir();
        run.beforeStart = [folder] {
            const std::string tmp = folder + "/prefs.json.tmp-" + std::to_string(::getpid());
            ::mkdir(tmp.c_str(), 0700);
            ::mkdir((tmp + "/in-the-way").c_str(), 0700);
        };
        const Outcome o = run.Run({"--headless", "--frames", "30"});
        run.beforeStart = nullptr;
        EXPECT_NE(o.exitCode, 0);
        EXPECT_NE(o.out.find("summary:"), std::string::npos) << o.out;
        EXPECT_NE(o.LastErrLine().find("could not be saved"), std::string::npos) << o.err;
        int told = 0;
        for (const std::string& line : o.ErrLines()) {
            told += line.rfind("[error] could not save the preferences", 0) == 0 ? 1 : 0;
        }
        EXPECT_EQ(told, 1) << o.err;
        if (earlierSave) {
            EXPECT_EQ(Slurp(Data("prefs.json")), PrefsFile(kNewer));
        }
    }
}

}  // namespace
}  // namespace program_test
