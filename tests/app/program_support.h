#pragma once
// Runs the real program, as a player would, in a folder of its own: HOME and the data and state
// folders all point inside it, so nothing reaches the real home folder. TIDECATCH_PROGRAM in the
// environment runs another build of the program against the same cases.

#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/services/temp_folder.h"

#if defined(__SANITIZE_ADDRESS__)
#define TC_TESTS_UNDER_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define TC_TESTS_UNDER_ASAN 1
#endif
#endif

namespace program_test {

struct Outcome {
    bool timedOut = false;
    int exitCode = -1;  // when it exited
    int signal = 0;     // when a signal ended it
    std::string out, err;

    // The lines of stderr, without the ones that are not the program's to judge here.
    std::vector<std::string> ErrLines() const {
        std::vector<std::string> lines;
        std::istringstream in(err);
        for (std::string line; std::getline(in, line);) {
            lines.push_back(line);
        }
        return lines;
    }
    std::string LastErrLine() const {
        const auto lines = ErrLines();
        return lines.empty() ? std::string() : lines.back();
    }
};

inline std::string ProgramPath() {
    if (const char* other = std::getenv("TIDECATCH_PROGRAM")) {
        return other;
    }
    return TIDECATCH_PROGRAM;
}

inline std::string Slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

inline void Write(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

class ProgramRun {
  public:
    explicit ProgramRun(const TempFolder& folder) : folder_(folder) {}

    std::string DataDir() const { return dataDir.empty() ? folder_ / "data" : dataDir; }
    // Another data folder than the run's own (to share one between two runs).
    std::string dataDir;

    // Runs in the program's own process just before it starts (its process id is the
    // program's), e.g. to put something in the way of a name the program derives from it.
    std::function<void()> beforeStart;

    // Runs the program with `args` (the data folder is added), calls `whileRunning` with its
    // process id once started, and waits at most `timeout` for it to end (then kills it).
    Outcome Run(std::vector<std::string> args,
                std::chrono::milliseconds timeout = std::chrono::seconds(20),
                const std::function<void(pid_t)>& whileRunning = {}) const {
        args.insert(args.begin(), ProgramPath());
        args.push_back("--data-dir");
        args.push_back(DataDir());
        const std::string outPath = folder_ / "stdout.txt", errPath = folder_ / "stderr.txt";
        const std::vector<std::string> env = {
            "HOME=" + folder_ / "home", "XDG_DATA_HOME=" + folder_ / "share",
            "XDG_STATE_HOME=" + folder_ / "state", "PATH=/usr/bin:/bin"};
        const pid_t pid = ::fork();
        if (pid == 0) {
            ::dup2(::open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600), STDOUT_FILENO);
            ::dup2(::open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600), STDERR_FILENO);
            ::dup2(::open("/dev/null", O_RDONLY), STDIN_FILENO);
#ifndef TC_TESTS_UNDER_ASAN
            // A program that reads without limit fails here instead of taking the machine's
            // memory (sanitizers need far more address space, so they run without).
            const rlimit memory{rlim_t{1} << 31, rlim_t{1} << 31};
            ::setrlimit(RLIMIT_AS, &memory);
#endif
            std::vector<char*> argv, envp;
            for (const std::string& a : args)
                argv.push_back(const_cast<char*>(a.c_str()));
            for (const std::string& e : env)
                envp.push_back(const_cast<char*>(e.c_str()));
            argv.push_back(nullptr);
            envp.push_back(nullptr);
            if (beforeStart) {
                beforeStart();
            }
            ::execve(argv[0], argv.data(), envp.data());
            ::_exit(127);
        }
        if (whileRunning) {
            whileRunning(pid);
        }
        Outcome o;
        const auto deadline = std::chrono::steady_clock::now() + timeout;
        int status = 0;
        while (::waitpid(pid, &status, WNOHANG) == 0) {
            if (std::chrono::steady_clock::now() > deadline) {
                ::kill(pid, SIGKILL);
                ::waitpid(pid, &status, 0);
                o.timedOut = true;
                break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        if (WIFEXITED(status))
            o.exitCode = WEXITSTATUS(status);
        if (WIFSIGNALED(status))
            o.signal = WTERMSIG(status);
        o.out = Slurp(outPath);
        o.err = Slurp(errPath);
        return o;
    }

  private:
    const TempFolder& folder_;
};

}  // namespace program_test
