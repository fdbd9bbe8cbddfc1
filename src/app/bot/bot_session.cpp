#include "app/bot/bot_session.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>

#include "app/balance/balance_report.h"
#include "app/balance/balance_run.h"
#include "app/headless_runner.h"
#include "app/quit_signals.h"
#include "app/simulated_clock.h"
#include "core/data_loader_controller.h"
#include "platform/log.h"
#include "progression/level_manager.h"

namespace tc::app::bot {

namespace {

constexpr std::int64_t kDefaultDives = 10;
// A location without a diver is reported once the scene has had this long to come up.
constexpr double kNoDiverSeconds = 5.0;
// The balance report plays until the last location, or gives up after this long.
constexpr double kBalanceSecondsCap = 12.0 * 3600.0;

}  // namespace

BotSession::BotSession(BotEvents events) : events_(std::move(events)) {}

BotSession::~BotSession() {
    player_.reset();
    host_.reset();
}

bool BotSession::Open(const AppOptions& options, std::string& error,
                      const std::function<void()>& beforeLaunch) {
    host_ = std::make_unique<GameHost>();
    if (Result set = host_->SetUp(options); !set) {
        error = std::move(set.error);
        return false;
    }
    player_ = std::make_unique<BotPlayer>(host_->world(), host_->input(), events_);
    if (beforeLaunch)
        beforeLaunch();
    host_->Launch();
    return true;
}

bool BotSession::Run(const BotLimits& limits, std::string& error, int& exitCode,
                     const std::function<void()>& afterFrame) {
    EngineWorld& w = host_->world();
    const double startTime = w.time();
    std::int64_t frames = 0;
    for (;;) {
        if (QuitSignals::Requested() != 0)
            return true;  // an interrupt quits as closing the game does
        // Look first: a run that is over ends before the bot starts anything new.
        player_->Look();
        const RunSummary& done = player_->summary();
        if (limits.dives && done.dives >= *limits.dives)
            return true;
        if (limits.frames && frames >= *limits.frames)
            return true;
        if (limits.seconds && w.time() - startTime >= *limits.seconds - 1e-6)
            return true;
        if (limits.location && !done.locations.empty() &&
            done.locations.back().number >= *limits.location)
            return true;
        if (limits.untilLastLocation && LevelManager::Instance && !done.locations.empty() &&
            done.locations.back().number >=
                static_cast<int>(LevelManager::Instance->levelNames.size()))
            return true;

        player_->Move();
        host_->clock().Advance(kHeadlessFrameTime);
        w.Tick(kHeadlessFrameTime);
        ++frames;
        if (afterFrame)
            afterFrame();

        if (!w.LastSceneError().empty()) {
            error = "stopped: the content is broken (the error is told above)";  // the world logged
                                                                                 // the error itself
            exitCode = 2;
            return false;
        }
        if (const Screen& seen = player_->lastScreen(); limits.dives && seen.location &&
                                                        !seen.diveAvailable &&
                                                        w.time() - startTime > kNoDiverSeconds) {
            error = "the location " + seen.scene +
                    " has no diver and harpoon: there is no dive for the bot to play";
            exitCode = 1;
            return false;
        }
        if (w.time() - std::max(startTime, player_->lastProgress()) > limits.stallSeconds) {
            error = "the bot is stuck: nothing moved on for " +
                    std::to_string(static_cast<int>(limits.stallSeconds)) +
                    " simulated seconds; it sees: " + player_->Describe();
            exitCode = 1;
            return false;
        }
    }
}

void BotSession::Quit() {
    host_->world().SendQuit();
}

int PlayBot(const AppOptions& options, const BotPrinter& print, balance::BalanceRun* record,
            const std::function<void()>& beforeLaunch) {
    BotEvents events;
    // The balance report samples the money every so often, at every sale and when a location
    // is reached, which is enough for the picture without a point per frame.
    constexpr double kMoneySampleSeconds = 10.0;
    double nextSample = 0.0;
    EngineWorld* world = nullptr;
    // A sample at the same moment as the one before replaces it: the later reading is the
    // money after whatever that frame did.
    auto sample = [&](double seconds, float money) {
        if (!record)
            return;
        if (!record->money.empty() && std::abs(record->money.back().seconds - seconds) < 1e-6)
            record->money.back().money = money;
        else
            record->money.push_back({seconds, money});
    };
    events.diveEnded = [&](const DiveRecord& d) {
        print(DiveLineText(d), DiveLineJson(d));
        sample(d.seconds, d.balance);
    };
    events.locationReached = [&](const LocationReached& l) {
        print(LocationLineText(l), LocationLineJson(l));
        if (record) {
            record->locations.push_back(l);
            sample(l.seconds, Data_LoaderController::GetFloat("money"));
        }
    };
    events.offlineConfirmed = [&](float, float amount, double seconds) {
        print(OfflineLineText(amount, seconds), OfflineLineJson(amount, seconds));
    };

    const auto wallStart = std::chrono::steady_clock::now();
    BotSession session(events);
    std::string error;
    if (!session.Open(options, error, beforeLaunch)) {
        std::fprintf(stderr, "tidecatch: %s\n", tc::OnOneLine(error).c_str());
        return session.host().failureExitCode();
    }
    world = &session.world();

    BotLimits limits;
    limits.dives = options.dives;
    limits.seconds = options.seconds;
    limits.frames = options.frames;
    if (options.reportBalance) {
        limits.untilLastLocation = true;
        if (!limits.seconds)
            limits.seconds = kBalanceSecondsCap;
    } else if (!limits.dives && !limits.seconds && !limits.frames) {
        limits.dives = kDefaultDives;
    }

    std::function<void()> afterFrame;
    if (record) {
        afterFrame = [&] {
            if (world->time() + 1e-9 < nextSample)
                return;
            sample(world->time(), Data_LoaderController::GetFloat("money"));
            nextSample += kMoneySampleSeconds;
        };
    }
    int exitCode = 0;
    const bool ok = session.Run(limits, error, exitCode, afterFrame);
    if (!ok)
        std::fprintf(stderr, "tidecatch: %s\n", tc::OnOneLine(error).c_str());
    session.Quit();
    if (record) {
        sample(world->time(), Data_LoaderController::GetFloat("money"));
        std::stable_sort(record->money.begin(), record->money.end(),
                         [](const balance::MoneySample& a, const balance::MoneySample& b) {
                             return a.seconds < b.seconds;
                         });
    }

    RunSummary summary = session.player().summary();
    summary.wallSeconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
    print(SummaryLineText(summary), SummaryLineJson(summary));
    if (options.reportBalance)
        print(BalanceLineText(summary), BalanceLineJson(summary));
    std::fflush(stdout);
    if (const int signal = QuitSignals::Requested(); signal != 0)
        std::fprintf(stderr, "tidecatch: quit on %s\n", SignalName(signal));
    // The player must not think the progress is safe when it is not: this is the last line.
    if (const std::string unsaved = session.host().unsavedReason(); !unsaved.empty()) {
        std::fprintf(stderr, "tidecatch: the game could not be saved: %s\n", unsaved.c_str());
        return ok ? 1 : exitCode;
    }
    return ok ? 0 : exitCode;
}

int RunBot(const AppOptions& options) {
    const BotPrinter print = [&](const std::string& text, const std::string& json) {
        std::puts((options.json ? json : text).c_str());
    };
    // Before anything is loaded, so that a signal during the start-up still quits cleanly.
    const QuitSignals quitSignals;
    if (options.reportBalance)
        return balance::RunBalanceReport(options, print);
    return PlayBot(options, print, nullptr);
}

}  // namespace tc::app::bot
