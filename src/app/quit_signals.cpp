#include "app/quit_signals.h"

#include <unistd.h>

#include <csignal>

namespace tc::app {
namespace {

// Written by the signal handler only; the one global state a handler can share.
volatile std::sig_atomic_t g_quitSignal = 0;

struct sigaction g_previousTerm, g_previousInt;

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
}

QuitSignals::~QuitSignals() {
    ::sigaction(SIGTERM, &g_previousTerm, nullptr);
    ::sigaction(SIGINT, &g_previousInt, nullptr);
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
        default:
            return "a signal";
    }
}

}  // namespace tc::app
