#pragma once
// Runs the game with the bot in-process on the shipped content, in a temp data folder, with
// the state folder (the log file) moved into the temp folder too, so a test never writes into
// the real home folder. A test can end a session and open the next one on the same folder, as
// a player closes and restarts the game.

#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/bot/bot_session.h"
#include "core/data_loader_controller.h"
#include "engine/services/temp_folder.h"

namespace tc::app::bot::test {

// The lines a session printed and what it saw, kept for the checks.
struct Played {
    std::vector<std::string> lines;  // dive, location and offline lines, as printed
    std::vector<DiveRecord> dives;
    std::vector<float> offline;       // offline earnings the bot confirmed
    std::vector<float> offlineShown;  // the amounts the window showed
    RunSummary summary;
    bool ok = false;
    std::string error;
};

class ScopedEnv {
  public:
    ScopedEnv(const char* name, const std::string& value) : name_(name) {
        if (const char* old = ::getenv(name))
            old_ = old;
        ::setenv(name, value.c_str(), 1);
    }
    ~ScopedEnv() {
        if (old_)
            ::setenv(name_, old_->c_str(), 1);
        else
            ::unsetenv(name_);
    }
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

  private:
    const char* name_;
    std::optional<std::string> old_;
};

inline constexpr const char* kStartTime = "06/01/2026 12:00:00";

class BotFixture : public ::testing::Test {
  protected:
    BotFixture()
        : state_("XDG_STATE_HOME", temp_ / "state"), data_("XDG_DATA_HOME", temp_ / "data") {}

    // Options of a headless bot run on the shipped content in `folder` (under the temp folder).
    AppOptions Options(const std::string& folder = "game", std::uint32_t seed = 7,
                       const std::string& startTime = kStartTime) const {
        AppOptions o;
        o.headless = true;
        o.bot = true;
        o.seed = seed;
        o.dataDir = temp_ / folder;
        o.contentDir = TIDECATCH_CONTENT_DIR;
        o.startTime = startTime;
        return o;
    }

    // Events that print into `played` the lines the program prints.
    static BotEvents Recorder(Played& played) {
        BotEvents e;
        e.diveEnded = [&played](const DiveRecord& d) {
            played.lines.push_back(DiveLineText(d));
            played.dives.push_back(d);
        };
        e.locationReached = [&played](const LocationReached& l) {
            played.lines.push_back(LocationLineText(l));
        };
        e.offlineConfirmed = [&played](float shown, float amount, double seconds) {
            played.lines.push_back(OfflineLineText(amount, seconds));
            played.offline.push_back(amount);
            played.offlineShown.push_back(shown);
        };
        return e;
    }

    // Opens a session, runs it to `limits` and reports quit. `inspect`, when given, looks at the
    // session before it quits.
    template <class Inspect>
    Played Play(const AppOptions& options, const BotLimits& limits, Inspect&& inspect) {
        Played played;
        BotSession session(Recorder(played));
        // A new process: only what is on disk carries over.
        const Result opened = session.Open(options, [] {
            ForgetTables();
            Data_LoaderController::Init();
        });
        if (!opened) {
            played.error = opened.error;
            return played;
        }
        const Result ran = session.Run(limits);
        played.ok = static_cast<bool>(ran);
        played.error = ran.error;
        inspect(session);
        session.Quit();
        played.summary = session.player().summary();
        return played;
    }
    Played Play(const AppOptions& options, const BotLimits& limits) {
        return Play(options, limits, [](BotSession&) {});
    }

    // What a new process starts with: an empty save store in memory.
    static void ForgetTables() {
        Data_LoaderController::stringsDict = {};
        Data_LoaderController::integersDict = {};
        Data_LoaderController::floatsDict = {};
        Data_LoaderController::doubleDict = {};
    }

    TempFolder temp_;

  private:
    ScopedEnv state_;
    ScopedEnv data_;
};

}  // namespace tc::app::bot::test
