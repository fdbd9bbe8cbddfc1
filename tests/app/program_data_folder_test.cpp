// One game per data folder, and a save that is only out of reach for now is never played over:
// the real program, run as a player (or two) would.

#include <gtest/gtest.h>
#include <pwd.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "app/app_options.h"
#include "program_support.h"

namespace program_test {
namespace {

namespace fs = std::filesystem;

std::string Record(int depth, int money) {
    return "{\n  \"SaveData\": \"{\\\"s\\\":\\\"\\\",\\\"i\\\":\\\"levelDepth&" +
           std::to_string(depth) + "\\\",\\\"f\\\":\\\"money&" + std::to_string(money) +
           "\\\",\\\"d\\\":\\\"\\\"}\"\n}\n";
}

// Waits until the running game has taken the folder: its lock file names it.
void WaitUntilPlaying(const std::string& dataDir, pid_t pid) {
    for (int i = 0; i < 5000; ++i) {
        if (Slurp(dataDir + "/tidecatch.lock") == std::to_string(pid) + "\n")
            return;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
}

// While one game plays, a second on the same folder (headless, the bot, a reset) is refused
// before it reads or moves anything, naming the game that holds the folder; the first plays on
// and quits cleanly with its own state.
TEST(ProgramDataFolder, ASecondGameOnAFolderInUseIsRefused) {
    const struct Case {
        const char* name;
        std::vector<std::string> args;
    } cases[] = {
        {"a headless game", {"--headless", "--frames", "30"}},
        {"the bot", {"--headless", "--bot", "--dives", "1"}},
        {"a reset", {"--headless", "--reset", "--frames", "30"}},
        {"a window", {"--frames", "3"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder first, second;
        ProgramRun playing(first), refused(second);
        refused.dataDir = playing.DataDir();
        fs::create_directories(playing.DataDir());
        Write(playing.DataDir() + "/prefs.json", Record(4, 900));

        Outcome other;
        const Outcome o = playing.Run(
            {"--headless", "--seconds", "31536000"}, std::chrono::seconds(30), [&](pid_t pid) {
                WaitUntilPlaying(playing.DataDir(), pid);
                const std::string saveBefore = Slurp(playing.DataDir() + "/prefs.json");
                other = refused.Run(c.args, std::chrono::seconds(20));
                EXPECT_EQ(other.exitCode, 2) << other.err;
                EXPECT_NE(other.err.find("another tidecatch (pid " + std::to_string(pid) +
                                         ") is using " + playing.DataDir()),
                          std::string::npos)
                    << other.err;
                EXPECT_EQ(Slurp(playing.DataDir() + "/prefs.json"), saveBefore);
                ::kill(pid, SIGTERM);
            });
        ASSERT_FALSE(o.timedOut);
        EXPECT_EQ(o.exitCode, 0) << o.err;
        EXPECT_NE(o.out.find("depth level 4"), std::string::npos) << o.out;
        for (const auto& e : fs::directory_iterator(playing.DataDir())) {
            EXPECT_EQ(e.path().filename().string().find(".reset-"), std::string::npos) << e.path();
        }
    }
}

// The kernel lets go of the folder when a game dies, however it dies: the next one starts.
TEST(ProgramDataFolder, AKilledGameLeavesTheFolderFree) {
    TempFolder temp;
    ProgramRun run(temp);
    const Outcome killed =
        run.Run({"--headless", "--seconds", "31536000"}, std::chrono::seconds(20), [&](pid_t pid) {
            WaitUntilPlaying(run.DataDir(), pid);
            ::kill(pid, SIGKILL);
        });
    EXPECT_EQ(killed.signal, SIGKILL);
    const Outcome next = run.Run({"--headless", "--frames", "3"});
    EXPECT_EQ(next.exitCode, 0) << next.err;
}

// An empty folder name is a mistake, not "use the player's own folder".
TEST(ProgramDataFolder, AnEmptyDataFolderNameIsRefused) {
    std::vector<std::string> words = {"tidecatch", "--headless", "--data-dir", ""};
    std::vector<char*> argv;
    for (std::string& w : words)
        argv.push_back(w.data());
    const tc::app::ParseResult parsed =
        tc::app::ParseCommandLine(static_cast<int>(argv.size()), argv.data(), "tidecatch test");
    EXPECT_FALSE(parsed.options.has_value());
    EXPECT_EQ(parsed.exitCode, 2);
}

// The unprivileged account the program is run as when the tests run as root, whose file
// permissions would otherwise not bite.
std::optional<std::pair<uid_t, gid_t>> Nobody() {
    if (::geteuid() != 0)
        return std::nullopt;
    const passwd* pw = ::getpwnam("nobody");
    if (pw == nullptr)
        return std::nullopt;
    return std::make_pair(pw->pw_uid, pw->pw_gid);
}

// A save the player's account cannot read (made by a run under sudo, a mode of 000): the game
// says which file and why, changes nothing and stops, rather than start a new game over it.
TEST(ProgramDataFolder, ASaveThatCannotBeReadStopsTheGameAndIsLeftAsItIs) {
    const struct Case {
        const char* name;
        bool mainUnreadable, bakUnreadable, mainMissing;
    } cases[] = {
        {"prefs.json unreadable", true, false, false},
        {"both unreadable", true, true, false},
        {"prefs.json missing, the backup unreadable", false, true, true},
    };
    const auto nobody = Nobody();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder temp;
        ProgramRun run(temp);
        const std::string data = run.DataDir();
        fs::create_directories(data);
        if (!c.mainMissing)
            Write(data + "/prefs.json", Record(5, 1200));
        Write(data + "/prefs.json.bak", Record(4, 900));
        ::chmod(data.c_str(), 0777);
        for (const char* dir : {"", "/home", "/state", "/share"}) {
            fs::create_directories(temp.path() + dir);
            ::chmod((temp.path() + dir).c_str(), 0777);
        }
        ::chmod((temp / "stdout.txt").c_str(), 0666);
        if (c.mainUnreadable)
            ::chmod((data + "/prefs.json").c_str(), 0);
        if (c.bakUnreadable)
            ::chmod((data + "/prefs.json.bak").c_str(), 0);
        if (nobody) {
            // The tests run as root: play as an ordinary account, for which the modes hold.
            const auto [uid, gid] = *nobody;
            run.beforeStart = [uid, gid] {
                if (::setgid(gid) != 0 || ::setuid(uid) != 0)
                    ::_exit(126);
            };
        }
        std::vector<std::string> before;
        for (const auto& e : fs::directory_iterator(data))
            before.push_back(e.path().filename().string() + "=" + Slurp(e.path()));

        const Outcome o = run.Run({"--headless", "--frames", "30"});
        EXPECT_EQ(o.exitCode, 1) << o.err;
        EXPECT_EQ(o.out.find("summary:"), std::string::npos) << "no game was played";
        const std::string unreadable = c.mainUnreadable ? "/prefs.json " : "/prefs.json.bak ";
        EXPECT_NE(o.err.find(data + unreadable + "cannot be read"), std::string::npos) << o.err;
        EXPECT_NE(o.err.find("Permission denied"), std::string::npos) << o.err;
        std::vector<std::string> after;
        for (const auto& e : fs::directory_iterator(data)) {
            const std::string name = e.path().filename().string();
            if (name != "tidecatch.lock")
                after.push_back(name + "=" + Slurp(e.path()));
        }
        std::sort(before.begin(), before.end());
        std::sort(after.begin(), after.end());
        EXPECT_EQ(after, before);
    }
}

}  // namespace
}  // namespace program_test
