/*
 * Raises real signals in forked children and judges the signal handling by how each child ended.
 * The exit status is the only thing that comes back, so a child reports a failed check as code 10
 * or 11, not through a gtest macro.
 */
#include "app/quit_signals.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using tc::app::QuitSignals;

// In a child process, so that the handlers and a real exit touch nothing of the test run.
int ExitOfChild(void (*body)()) {
    const pid_t pid = ::fork();
    if (pid == 0) {
        body();
        ::_exit(0);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    // An exit status is at most 255, so a death by signal cannot pass for an exit: SIGTERM (15)
    // gives 1015, a handled second one 143.
    return WIFEXITED(status) ? WEXITSTATUS(status) : 1000 + WTERMSIG(status);
}

TEST(QuitSignals, TheFirstSignalAsksToQuitTheSecondExitsAtOnce) {
    const struct Case {
        int first, second;
        int exitCode;
    } cases[] = {
        {SIGTERM, SIGTERM, 128 + SIGTERM}, {SIGINT, SIGINT, 128 + SIGINT},
        {SIGINT, SIGTERM, 128 + SIGTERM},  {SIGHUP, SIGHUP, 128 + SIGHUP},
        {SIGHUP, SIGTERM, 128 + SIGTERM},
    };
    for (const Case& c : cases) {
        // Static, because only a lambda without captures converts to the plain function pointer;
        // the forked child sees the value set here.
        static Case current;
        current = c;
        EXPECT_EQ(ExitOfChild([] {
                      const QuitSignals signals;
                      ::raise(current.first);
                      if (QuitSignals::Requested() != current.first)
                          ::_exit(10);
                      ::raise(current.second);
                      ::_exit(11);  // not reached: the second signal ends the process
                  }),
                  c.exitCode);
    }
}

TEST(QuitSignals, TheEarlierHandlersComeBackAfterwards) {
    // Ignoring SIGTERM first makes the restore visible: under the default action the raise would
    // kill the child and yield 1015, not 0.
    EXPECT_EQ(ExitOfChild([] {
                  ::signal(SIGTERM, SIG_IGN);
                  { const QuitSignals signals; }
                  ::raise(SIGTERM);  // ignored again
                  if (QuitSignals::Requested() != 0)
                      ::_exit(10);
              }),
              0);
}

}  // namespace
