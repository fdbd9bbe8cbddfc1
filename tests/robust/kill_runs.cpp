// Kills against the real program. The game is started on one data folder again and again and
// killed with SIGKILL at random moments spread over its whole run (a quarter of them within the
// first millisecond, when the save is being read and first written); after every kill the
// folder is opened the way the next start opens it, and the save must load cleanly as the state
// before the kill or a later one, never empty, partial, or older than the last completed save.
//
// Three kinds of run are killed: the game itself (tidecatch --headless), which saves at the start
// of a new game and when it quits, and the save writer, a helper that saves through the real store
// in a tight loop and tells each save that returned, so that kills fall mid-save and the state
// can be checked exactly: the last told save or the one under way; and two games started
// together on one folder, each killed at its own moment, of which the folder lock lets one play.
//
// Usage: tidecatch_kill_runs TIDECATCH SAVE_WRITER WORK_FOLDER
// TIDECATCH_KILL_RUNS sets the kills per program (default 200); TIDECATCH_KILL_SEED repeats a
// run (the seed used is printed).

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <optional>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/data_loader_controller.h"
#include "engine/services/capturing_log.h"
#include "engine/services/file_prefs.h"
#include "engine/services/file_system.h"
#include "engine/services/manual_clock.h"

namespace {

using Clock = std::chrono::steady_clock;
using State = std::map<std::string, std::string>;  // "table:key" -> value text

int g_failures = 0;

void Failure(const std::string& what) {
    std::fprintf(stderr, "FAIL: %s\n", what.c_str());
    ++g_failures;
}

struct Child {
    pid_t pid = -1;
    int out = -1;  // its stdout, when captured
};

Child Spawn(const std::vector<std::string>& args, bool captureOut, const std::string& errFile) {
    int pipeFds[2] = {-1, -1};
    if (captureOut && ::pipe(pipeFds) != 0) {
        std::perror("pipe");
        std::exit(1);
    }
    const pid_t pid = ::fork();
    if (pid < 0) {
        std::perror("fork");
        std::exit(1);
    }
    if (pid == 0) {
        const int devNull = ::open("/dev/null", O_RDWR);
        const int err = ::open(errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        ::dup2(devNull, STDIN_FILENO);
        ::dup2(captureOut ? pipeFds[1] : devNull, STDOUT_FILENO);
        ::dup2(err >= 0 ? err : devNull, STDERR_FILENO);
        std::vector<char*> argv;
        for (const std::string& a : args) {
            argv.push_back(const_cast<char*>(a.c_str()));
        }
        argv.push_back(nullptr);
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }
    Child child{pid, -1};
    if (captureOut) {
        ::close(pipeFds[1]);
        child.out = pipeFds[0];
    }
    return child;
}

struct Ending {
    bool killed = false;  // false: the run ended by itself first
    int exitCode = 0;
    std::string out;
};

// Lets the child run for `delay`, then kills it unless it has already ended.
Ending KillAfter(Child child, std::chrono::microseconds delay) {
    const auto deadline = Clock::now() + delay;
    Ending end;
    int status = 0;
    bool ended = false;
    while (!ended) {
        ended = ::waitpid(child.pid, &status, WNOHANG) == child.pid;
        const auto now = Clock::now();
        if (ended || now >= deadline) {
            break;
        }
        std::this_thread::sleep_for(
            std::min<Clock::duration>(deadline - now, std::chrono::microseconds(100)));
    }
    if (!ended) {
        ::kill(child.pid, SIGKILL);
        ::waitpid(child.pid, &status, 0);
    }
    end.killed = WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
    end.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    if (child.out >= 0) {
        char buf[4096];
        ssize_t n;
        while ((n = ::read(child.out, buf, sizeof buf)) > 0) {
            end.out.append(buf, static_cast<std::size_t>(n));
        }
        ::close(child.out);
    }
    return end;
}

// Whether the kill left a half-written file. Temporary files carry their writer's process id
// ("prefs.json.tmp-123"); they are removed here as the next game removes them, under the
// folder's lock, so that each kill is counted on its own.
bool LeftTempFiles(const std::string& folder) {
    bool left = false;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
        const std::string name = entry.path().filename().string();
        if (name.rfind("prefs.json.tmp", 0) == 0 || name.rfind("prefs.json.bak.tmp", 0) == 0) {
            left = true;
            std::filesystem::remove(entry.path(), ec);
        }
    }
    return left;
}

// Opens the folder as the next start would and reads the save record; a problem of any kind
// (a logged line, a damaged file, a record that does not read whole) is a failure.
std::optional<State> Inspect(const std::string& folder, const std::string& when) {
    tc::PosixFileSystem fs;
    tc::ManualClock clock;
    tc::CapturingLog log;
    tc::FilePrefs prefs(
        folder, fs, clock, log,
        {std::string(Data_LoaderController::kRecordKey), &Data_LoaderController::CheckRecord});
    if (!log.lines().empty()) {
        Failure(when + ": opening the save reported: " + log.lines()[0].message);
        return std::nullopt;
    }
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        if (entry.path().filename().string().find(".damaged") != std::string::npos) {
            Failure(when + ": a file was moved aside: " + entry.path().string());
            return std::nullopt;
        }
    }
    State state;
    if (!prefs.HasKey(Data_LoaderController::kRecordKey)) {
        return state;  // no save yet
    }
    const std::string text = prefs.GetString(Data_LoaderController::kRecordKey);
    if (Data_LoaderController::CheckRecord(text) != tc::ValueHealth::Sound) {
        Failure(when + ": the save record does not read whole: " + text);
        return std::nullopt;
    }
    const nlohmann::json record = nlohmann::json::parse(text);
    state["record"] = "present";
    for (const auto& [key, value] : Data_LoaderController::DeserializeDictionary<std::string>(
             record["s"].get<std::string>())) {
        state["s:" + key] = value;
    }
    for (const char* table : {"i", "f", "d"}) {
        // Value texts as written; comparing them compares the values.
        for (const auto& [key, value] : Data_LoaderController::DeserializeDictionary<std::string>(
                 record[table].get<std::string>())) {
            state[std::string(table) + ":" + key] = value;
        }
    }
    return state;
}

std::string Show(const State& s) {
    std::string out;
    for (const auto& [k, v] : s) {
        out += (out.empty() ? "" : ", ") + k + "=" + v;
    }
    return "{" + out + "}";
}

// The game's states only move forward: every entry stays and the count of dives only grows.
// Without the bot nothing else changes but the time of leaving, which only grows. With it the
// money and levels move both ways as it sells and buys, and the time of leaving is the headless
// clock's, which starts at the real time and runs ahead of it by each run's own length, so a
// short run after a long one may store an earlier time.
bool NotOlder(const State& before, const State& now, bool playing) {
    for (const auto& [key, value] : before) {
        auto it = now.find(key);
        if (it == now.end()) {
            return false;
        }
        if (key == "i:level_number") {
            if (std::stol(it->second) < std::stol(value)) {
                return false;
            }
        } else if (playing) {
            continue;
        } else if (key == "s:gameTime") {
            const auto a = tc::LocalDateTime::Parse(value);
            const auto b = tc::LocalDateTime::Parse(it->second);
            if (!a || !b || b->ToSeconds() < a->ToSeconds()) {
                return false;
            }
        } else if (it->second != value) {
            return false;
        }
    }
    return true;
}

struct Figures {
    int runs = 0, kills = 0, completed = 0, midWrite = 0;
};

std::chrono::microseconds PickDelay(std::mt19937& random, std::chrono::microseconds span) {
    // A quarter within the first millisecond: the start, when the save is read and first written.
    if (std::uniform_int_distribution<int>(0, 3)(random) == 0) {
        return std::chrono::microseconds(std::uniform_int_distribution<long>(0, 1000)(random));
    }
    return std::chrono::microseconds(std::uniform_int_distribution<long>(0, span.count())(random));
}

// True when the program has the bot: then the kills fall mid-dive, where it saves most.
bool HasBot(const std::string& program, const std::string& work) {
    const Ending help =
        KillAfter(Spawn({program, "--help"}, true, work + "/help.txt"), std::chrono::seconds(10));
    return help.out.find("--bot") != std::string::npos;
}

Figures KillTheGame(const std::string& program, const std::string& work, int kills,
                    std::mt19937& random) {
    const std::string data = work + "/game-data";
    const std::string errFile = work + "/game-stderr.txt";
    std::filesystem::remove_all(data);
    const bool bot = HasBot(program, work);
    std::printf("game: %s\n",
                bot ? "the bot plays two dives a run" : "headless runs of 120 frames");
    auto args = [&](int run) {
        std::vector<std::string> a = {program,      "--headless", "--seed", std::to_string(run),
                                      "--data-dir", data};
        if (bot) {
            a.insert(a.end(), {"--bot", "--dives", "2"});
        } else {
            a.insert(a.end(), {"--frames", "120"});
        }
        return a;
    };
    // How long a whole run takes here, so that the kills spread over all of it. The quickest
    // of a few: a busy machine only makes the later runs longer, so the kills still land.
    std::vector<long> took;
    for (int run = 0; run < 5; ++run) {
        const auto start = Clock::now();
        Ending end = KillAfter(Spawn(args(run), false, errFile), std::chrono::seconds(30));
        took.push_back(
            std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - start).count());
        if (end.killed || end.exitCode != 0) {
            Failure("a whole run of the game did not end cleanly (exit " +
                    std::to_string(end.exitCode) + ")");
            return {};
        }
    }
    std::sort(took.begin(), took.end());
    const std::chrono::microseconds span(took[0] + took[0] / 5);
    std::printf("game: a whole run takes %ld us; killing within %ld us\n", took[0],
                static_cast<long>(span.count()));
    std::filesystem::remove_all(data);

    Figures f;
    State before;
    while (f.kills < kills && f.runs < kills * 4) {
        ++f.runs;
        const Ending end = KillAfter(Spawn(args(f.runs), false, errFile), PickDelay(random, span));
        const std::string when = "game run " + std::to_string(f.runs);
        if (end.killed) {
            ++f.kills;
            f.midWrite += LeftTempFiles(data) ? 1 : 0;
        } else if (end.exitCode != 0) {
            Failure(when + ": ended with exit code " + std::to_string(end.exitCode));
        } else {
            ++f.completed;
        }
        if (!std::filesystem::exists(data)) {
            continue;  // killed before it made the folder
        }
        const std::optional<State> now = Inspect(data, when);
        if (!now) {
            continue;
        }
        if (!NotOlder(before, *now, bot)) {
            Failure(when + ": the save went back from " + Show(before) + " to " + Show(*now));
        }
        if (!end.killed && now->count("s:gameTime") == 0) {
            Failure(when + ": a run that ended did not store the time of leaving");
        }
        before = *now;
    }
    return f;
}

Figures KillTheWriter(const std::string& writer, const std::string& work, int kills,
                      std::mt19937& random) {
    const std::string data = work + "/writer-data";
    const std::string errFile = work + "/writer-stderr.txt";
    std::filesystem::remove_all(data);
    const std::chrono::microseconds span(40000);
    Figures f;
    long last = 0;  // the newest state known to be on disk
    while (f.kills < kills && f.runs < kills * 4) {
        ++f.runs;
        const Ending end =
            KillAfter(Spawn({writer, data, "100000"}, true, errFile), PickDelay(random, span));
        const std::string when = "writer run " + std::to_string(f.runs);
        if (end.killed) {
            ++f.kills;
            f.midWrite += LeftTempFiles(data) ? 1 : 0;
        } else {
            ++f.completed;
            if (end.exitCode != 0) {
                Failure(when + ": ended with exit code " + std::to_string(end.exitCode));
            }
        }
        // The last save the writer told of has returned; the next may or may not have landed.
        long told = last;
        std::size_t pos = 0;
        while (pos < end.out.size()) {
            std::size_t eol = end.out.find('\n', pos);
            if (eol == std::string::npos) {
                break;  // a line cut by the kill
            }
            const std::string line = end.out.substr(pos, eol - pos);
            pos = eol + 1;
            if (line.rfind("loaded ", 0) == 0) {
                const long loaded = std::stol(line.substr(7));
                if (loaded != last) {
                    Failure(when + ": the writer loaded " + std::to_string(loaded) +
                            " but the save on disk was " + std::to_string(last));
                }
            } else if (line.rfind("saved ", 0) == 0) {
                told = std::stol(line.substr(6));
            }
        }
        if (!std::filesystem::exists(data)) {
            continue;
        }
        const std::optional<State> now = Inspect(data, when);
        if (!now) {
            continue;
        }
        const auto it = now->find("i:level_number");
        const long found = it == now->end() ? 0 : std::stol(it->second);
        if (found != told && found != told + 1) {
            Failure(when + ": the save holds " + std::to_string(found) + " after the save of " +
                    std::to_string(told) + " returned");
        }
        last = found;
    }
    return f;
}

// Two games started together on one folder, each killed at its own random moment: the folder
// lock lets one play and refuses the other ("another tidecatch (pid N) is using DIR", exit 2),
// and whatever the kills hit, the save loads whole and never goes back.
Figures KillTwoGames(const std::string& program, const std::string& work, int pairs,
                     std::mt19937& random) {
    const std::string data = work + "/pair-data";
    std::filesystem::remove_all(data);
    const std::chrono::microseconds span(60000);
    auto args = [&](int run) {
        return std::vector<std::string>{program,      "--headless", "--seed",   std::to_string(run),
                                        "--data-dir", data,         "--frames", "120"};
    };
    Figures f;
    State before;
    for (int pair = 1; pair <= pairs; ++pair) {
        const std::string when = "pair " + std::to_string(pair);
        const std::string errA = work + "/pair-a-stderr.txt", errB = work + "/pair-b-stderr.txt";
        const Child a = Spawn(args(2 * pair), false, errA);
        const Child b = Spawn(args(2 * pair + 1), false, errB);
        const auto delayA = PickDelay(random, span), delayB = PickDelay(random, span);
        // Each is killed at its own moment; the later kill waits for its own deadline only.
        std::thread killA;
        Ending endA, endB;
        killA = std::thread([&] { endA = KillAfter(a, delayA); });
        endB = KillAfter(b, delayB);
        killA.join();
        f.runs += 2;
        for (const auto& [end, err] : {std::pair{&endA, errA}, std::pair{&endB, errB}}) {
            if (end->killed) {
                ++f.kills;
                continue;
            }
            ++f.completed;
            if (end->exitCode == 2) {
                std::FILE* in = std::fopen(err.c_str(), "r");
                char line[512] = {};
                const bool refused =
                    in && std::fgets(line, sizeof line, in) &&
                    std::string(line).find("another tidecatch (pid ") != std::string::npos;
                if (in) {
                    std::fclose(in);
                }
                if (!refused) {
                    Failure(when + ": exit code 2 without the folder being in use: " + line);
                }
            } else if (end->exitCode != 0) {
                Failure(when + ": ended with exit code " + std::to_string(end->exitCode));
            }
        }
        if (endA.exitCode == 0 && endB.exitCode == 0 && !endA.killed && !endB.killed) {
            ++f.midWrite;  // one after the other: both played (counted apart)
        }
        if (!std::filesystem::exists(data)) {
            continue;
        }
        const std::optional<State> now = Inspect(data, when);
        if (!now) {
            continue;
        }
        if (!NotOlder(before, *now, false)) {
            Failure(when + ": the save went back from " + Show(before) + " to " + Show(*now));
        }
        before = *now;
    }
    return f;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: %s TIDECATCH SAVE_WRITER WORK_FOLDER\n", argv[0]);
        return 2;
    }
    const std::string program = argv[1], writer = argv[2], work = argv[3];
    int kills = 200;
    if (const char* n = std::getenv("TIDECATCH_KILL_RUNS")) {
        kills = std::max(1, std::atoi(n));
    }
    unsigned seed = std::random_device{}();
    if (const char* s = std::getenv("TIDECATCH_KILL_SEED")) {
        seed = static_cast<unsigned>(std::strtoul(s, nullptr, 10));
    }
    std::printf("kill runs: %d kills per program, seed %u (TIDECATCH_KILL_SEED repeats it)\n",
                kills, seed);
    std::filesystem::create_directories(work);
    // The game's log and any default folder go into the work folder, never the home folder.
    ::setenv("XDG_STATE_HOME", (work + "/state").c_str(), 1);
    ::setenv("XDG_DATA_HOME", (work + "/share").c_str(), 1);

    std::mt19937 random(seed);
    const Figures game = KillTheGame(program, work, kills, random);
    std::printf("game: %d runs, %d killed (%d mid-write), %d ended by themselves\n", game.runs,
                game.kills, game.midWrite, game.completed);
    const Figures saver = KillTheWriter(writer, work, kills, random);
    std::printf("writer: %d runs, %d killed (%d mid-write), %d ended by themselves\n", saver.runs,
                saver.kills, saver.midWrite, saver.completed);
    // Pairs are slower (two games a run): a fifth as many, as many more with the variable.
    const int pairs = std::max(1, kills / 5);
    const Figures two = KillTwoGames(program, work, pairs, random);
    std::printf(
        "pairs: %d games in %d pairs, %d killed, %d ended by themselves (%d pairs "
        "played one after the other)\n",
        two.runs, pairs, two.kills, two.completed, two.midWrite);
    if (game.kills < kills || saver.kills < kills) {
        Failure("fewer kills than asked for: the runs ended before the kills");
    }
    if (g_failures != 0) {
        std::fprintf(stderr, "%d failures\n", g_failures);
        return 1;
    }
    std::printf("every kill left the state before it or after it; nothing lost\n");
    return 0;
}
