#pragma once
// One run of the game with the bot at the controls: the game host set up headless, the bot in
// front of every frame, and the stop conditions. The program's --bot mode and the tests use it;
// a test may end one session and open the next on the same data folder, as a player restarts.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "app/app_options.h"
#include "app/bot/bot_player.h"
#include "app/game_host.h"

namespace tc::app::balance {
struct BalanceRun;
}

namespace tc::app::bot {

struct BotLimits {
    std::optional<std::int64_t> dives;   // dives ended in this session
    std::optional<double> seconds;       // simulated seconds of this session
    std::optional<std::int64_t> frames;  // frames of this session
    std::optional<int> location;         // stop once this location number is reached
    bool untilLastLocation = false;      // stop once the last location is reached
    // Simulated seconds without progress (a dive ending, a purchase, a confirmed window) after
    // which the bot gives up and reports what it sees.
    double stallSeconds = 600.0;
};

class BotSession {
  public:
    explicit BotSession(BotEvents events = {});
    ~BotSession();
    BotSession(const BotSession&) = delete;
    BotSession& operator=(const BotSession&) = delete;

    // Sets up the game and asks for the start-up scene; fails when the game cannot be set up
    // (host().failureExitCode() is then the exit code). `beforeLaunch` runs once the services
    // are in place, just before the launch hooks (a test that restarts the game in one process
    // reloads the save store there: each launch hook runs once per process).
    Result Open(const AppOptions& options, const std::function<void()>& beforeLaunch = {});
    // Plays frames until a limit is met. Fails on broken content or when the bot is stuck;
    // failureExitCode() is then 2 or 1 respectively.
    // `afterFrame`, when set, is called after every frame (the balance report samples money).
    Result Run(const BotLimits& limits, const std::function<void()>& afterFrame = {});
    int failureExitCode() const { return failureExitCode_; }
    // Reports quit, as closing the game does (the time of leaving is stored).
    void Quit();

    GameHost& host() { return *host_; }
    EngineWorld& world() { return host_->world(); }
    BotPlayer& player() { return *player_; }

  private:
    BotEvents events_;
    std::unique_ptr<GameHost> host_;
    std::unique_ptr<BotPlayer> player_;
    int failureExitCode_ = 1;
};

using BotPrinter = std::function<void(const std::string& text, const std::string& json)>;

// One bot run as --bot plays it, its lines given to `print`; with `record` set the money over
// time and the locations reached are kept there too. `beforeLaunch` is as for Open. Returns the
// exit code.
int PlayBot(const AppOptions& options, const BotPrinter& print, balance::BalanceRun* record,
            const std::function<void()>& beforeLaunch = {});

// The program's --bot mode: prints the lines to stdout and returns the exit code. With
// --report-balance and --seeds it plays one new game per seed (see balance_report.h).
int RunBot(const AppOptions& options);

}  // namespace tc::app::bot
