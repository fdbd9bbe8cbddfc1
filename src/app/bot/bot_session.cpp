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

Result BotSession::Open(const AppOptions& options, const std::function<void()>& beforeLaunch) {
    host_ = std::make_unique<GameHost>();
    if (Result set = host_->SetUp(options); !set)
        return set;
    player_ = std::make_unique<BotPlayer>(host_->world(), host_->input(), events_);
    if (beforeLaunch)
        beforeLaunch();
    host_->Launch();
    return Result::Ok();
}

Result BotSession::Run(const BotLimits& limits, const std::function<void()>& afterFrame) {
    EngineWorld& w = host_->world();
    const double startTime = w.time();
    std::int64_t frames = 0;
    for (;;) {
        if (QuitSignals::Requested() != 0)
            return Result::Ok();  // an interrupt quits as closing the game does
        // Look first: a run that is over ends before the bot starts anything new.
        player_->Look();
        const RunSummary& done = player_->summary();
        if (limits.dives && done.dives >= *limits.dives)
            return Result::Ok();
        if (limits.frames && frames >= *limits.frames)
            return Result::Ok();
        if (limits.seconds && w.time() - startTime >= *limits.seconds - 1e-6)
            return Result::Ok();
        if (limits.location && !done.locations.empty() &&
            done.locations.back().number >= *limits.location)
            return Result::Ok();
        if (limits.untilLastLocation && LevelManager::Instance && !done.locations.empty() &&
            done.locations.back().number >=
                static_cast<int>(LevelManager::Instance->levelNames.size()))
            return Result::Ok();

        player_->Move();
        host_->clock().Advance(kHeadlessFrameTime);
        w.Tick(kHeadlessFrameTime);
        ++frames;
        if (afterFrame)
            afterFrame();

        if (!w.LastSceneError().empty()) {
            failureExitCode_ = 2;  // the world has logged the error itself
            return Result::Failed("stopped: the content is broken (the error is told above)");
        }
        if (const Screen& seen = player_->lastScreen(); limits.dives && seen.location &&
                                                        !seen.diveAvailable &&
                                                        w.time() - startTime > kNoDiverSeconds) {
            failureExitCode_ = 1;
            return Result::Failed(
                "the location " + seen.scene +
                " has no diver and harpoon: there is no dive for the bot to play");
        }
        if (w.time() - std::max(startTime, player_->lastProgress()) > limits.stallSeconds) {
            failureExitCode_ = 1;
            return Result::Failed("the bot is stuck: nothing moved on for " +
                                  std::to_string(static_cast<int>(limits.stallSeconds)) +
                                  " simulated seconds; it sees: " + player_->Describe());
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
    if (const Result opened = session.Open(options, beforeLaunch); !opened) {
        std::fprintf(stderr, "tidecatch: %s\n", tc::OnOneLine(opened.error).c_str());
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
    const Result played = session.Run(limits, afterFrame);
    if (!played)
        std::fprintf(stderr, "tidecatch: %s\n", tc::OnOneLine(played.error).c_str());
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
        return played ? 1 : session.failureExitCode();
    }
    return played ? 0 : session.failureExitCode();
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
