#pragma once
// SIGTERM, SIGINT and SIGHUP as a request to quit: the frame loop sees it at its next frame and
// leaves through the game's own quit path (the quit event stores the time of leaving, the summary
// is printed, the process exits cleanly). A second signal, while the first is still being handled,
// ends the process at once with the usual 128 + signal code.
//
// The handler only sets a flag (of type sig_atomic_t, the one thing a handler may safely write);
// a save under way when the signal arrives is therefore always finished first.

namespace tc::app {

class QuitSignals {
  public:
    // Installs the handlers; the destructor puts the earlier ones back.
    QuitSignals();
    ~QuitSignals();
    QuitSignals(const QuitSignals&) = delete;
    QuitSignals& operator=(const QuitSignals&) = delete;

    // The signal that asked to quit, or 0 while none has.
    static int Requested();
    // Forgets a request (tests, and a host that handled it).
    static void Clear();
};

// "SIGTERM", "SIGINT", "SIGHUP", or "a signal".
const char* SignalName(int signal);

}  // namespace tc::app
