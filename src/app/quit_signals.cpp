#include "app/quit_signals.h"

#include <unistd.h>

#include <csignal>

namespace tc::app {
namespace {

// Written by the signal handler only; the one global state a handler can share.
volatile std::sig_atomic_t g_quitSignal = 0;

struct sigaction g_previousTerm, g_previousInt, g_previousHup;

extern "C" void OnQuitSignal(int signal) {
    if (g_quitSignal != 0) {
        // Asked twice: the player wants out now, whatever the game is doing.
        ::_exit(128 + signal);
    }
    g_quitSignal = signal;
}

}  // namespace

QuitSignals::QuitSignals() {
    struct sigaction action {};
    action.sa_handler = &OnQuitSignal;
    sigemptyset(&action.sa_mask);
    // Slow calls resume after the handler instead of failing with EINTR.
    action.sa_flags = SA_RESTART;
    ::sigaction(SIGTERM, &action, &g_previousTerm);
    ::sigaction(SIGINT, &action, &g_previousInt);
    // A closed terminal or a logged-out session: the player is gone, the game leaves as asked.
    ::sigaction(SIGHUP, &action, &g_previousHup);
}

QuitSignals::~QuitSignals() {
    ::sigaction(SIGTERM, &g_previousTerm, nullptr);
    ::sigaction(SIGINT, &g_previousInt, nullptr);
    ::sigaction(SIGHUP, &g_previousHup, nullptr);
}

int QuitSignals::Requested() {
    return g_quitSignal;
}

void QuitSignals::Clear() {
    g_quitSignal = 0;
}

const char* SignalName(int signal) {
    switch (signal) {
        case SIGTERM:
            return "SIGTERM";
        case SIGINT:
            return "SIGINT";
        case SIGHUP:
            return "SIGHUP";
        default:
            return "a signal";
    }
}

}  // namespace tc::app
