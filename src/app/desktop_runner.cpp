#include "app/desktop_runner.h"

#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "app/bot/bot_player.h"
#include "app/bot/bot_report.h"
#include "app/game_host.h"
#include "app/quit_signals.h"
#include "desktop/desktop_front_end.h"
#include "engine/services/file_system.h"
#include "engine/ui/simulated_input.h"
#include "platform/log.h"

namespace tc::app {

namespace {

// FILE.png -> FILE-moment.png
std::string MomentPath(const std::string& screenshot, const char* moment) {
    std::string stem = screenshot;
    if (stem.size() > 4 && stem.compare(stem.size() - 4, 4, ".png") == 0)
        stem.resize(stem.size() - 4);
    return stem + "-" + moment + ".png";
}

// The bot at the controls of the window, with the moments a watcher wants pictures of: on the
// ship before the first dive, under water in it, and, with --dives, on the ship after the last
// sale. Once its dives are done the bot lets go and the game idles while the camera comes back
// to the ship.
class WatchedBot {
  public:
    // The bot keeps its hands off for the first moments, so a watcher sees the ship first.
    static constexpr double kBotStartsAfter = 1.5;
    static constexpr double kShipAfter = 1.4;        // seconds into the run
    static constexpr double kUnderWaterAfter = 4.0;  // seconds after the jump
    static constexpr double kSoldAfter = 5.0;        // seconds after the last dive ended

    WatchedBot(GameHost& host, const AppOptions& options)
        : world_(host.world()), input_(host.input()) {
        bot::BotEvents events;
        events.diveStarted = [this](std::int64_t) {
            if (!diveStart_)
                diveStart_ = world_.time();
        };
        events.diveEnded = [this](const bot::DiveRecord& d) {
            std::printf("%s\n", bot::DiveLineText(d).c_str());
            std::fflush(stdout);
            ++divesEnded_;
            if (!firstSale_)
                firstSale_ = world_.time();
            lastSale_ = world_.time();
        };
        player_ = std::make_unique<bot::BotPlayer>(host.world(), botInput_, events);
        if (!options.screenshot.empty()) {
            ship_ = MomentPath(options.screenshot, "ship");
            underWater_ = MomentPath(options.screenshot, "underwater");
            sold_ = MomentPath(options.screenshot, "sold");
        }
        dives_ = options.dives;
    }

    // The bot presses its own pointer; each frame's edge is passed on to the game's, except
    // presses once its dives are done (the tap it queues for the next dive as the last one
    // ends is dropped, so the game stays on the ship).
    void BeforeFrame() {
        botInput_.SetScreenSize(input_.screenSize());
        if (!DivesDone() && world_.time() >= kBotStartsAfter)
            player_->BeforeFrame();
        botInput_.BeginFrame();
        if (botInput_.GetMouseButtonDown()) {
            if (!DivesDone())
                input_.Press(botInput_.mousePosition());
        } else if (botInput_.GetMouseButtonUp()) {
            input_.MoveTo(botInput_.mousePosition());
            input_.Release();
        }
    }

    std::string PictureNow() {
        const double t = world_.time();
        if (!ship_.empty() && !firstSale_ && t >= kShipAfter)
            return std::exchange(ship_, std::string());
        if (!underWater_.empty() && diveStart_ && !firstSale_ &&
            t >= *diveStart_ + kUnderWaterAfter)
            return std::exchange(underWater_, std::string());
        if (!sold_.empty() && DivesDone() && t >= *lastSale_ + kSoldAfter)
            return std::exchange(sold_, std::string());
        return {};
    }

    // With --dives: done once that many dives have ended and the last picture is taken.
    bool Done() const {
        return DivesDone() && sold_.empty() && world_.time() >= *lastSale_ + kSoldAfter;
    }

  private:
    bool DivesDone() const { return dives_ && divesEnded_ >= *dives_; }

    EngineWorld& world_;
    SimulatedInput& input_;
    SimulatedInput botInput_;
    std::unique_ptr<bot::BotPlayer> player_;
    std::optional<double> diveStart_, firstSale_, lastSale_;
    std::int64_t divesEnded_ = 0;
    std::optional<std::int64_t> dives_;
    std::string ship_, underWater_, sold_;
};

int RunDesktop(const AppOptions& options) {
    // Before the window's library starts, which then leaves SIGINT and SIGTERM to these: every
    // quit signal (SIGHUP too, a closed terminal) ends the frame loop through the game's quit.
    const QuitSignals quitSignals;
    // The data folder is locked before a window ever opens, so another game on it is told
    // first, and the lock is held from here to the end of the run.
    PosixFileSystem fs;
    ResultOf<HeldDataFolder> folder = GameHost::HoldDataFolder(options, fs);
    if (!folder) {
        std::fprintf(stderr, "tidecatch: %s\n", tc::OnOneLine(folder.error).c_str());
        return 2;
    }
    desktop::DesktopFrontEnd window;
    if (const Result opened = window.Open(); !opened) {
        std::fprintf(stderr, "tidecatch: %s\n", tc::OnOneLine(opened.error).c_str());
        return 1;
    }
    // The window's clock, sound and vibration, chosen once for the whole run.
    GameHost host(window.FrontEndServices(GameHost::OpenLog(options), options.contentDir));
    host.UseDataFolder(std::move(folder.value));
    if (const Result set = host.SetUp(options); !set) {
        std::fprintf(stderr, "tidecatch: %s\n", tc::OnOneLine(set.error).c_str());
        return host.failureExitCode();
    }

    desktop::DesktopRunOptions run;
    run.contentDir = options.contentDir;
    run.frames = options.frames;
    run.screenshot = options.screenshot;
    std::unique_ptr<WatchedBot> bot;
    if (options.bot) {
        // The bot plays the same game every run: fixed steps, paced for watching unless the
        // run is for pictures.
        bot = std::make_unique<WatchedBot>(host, options);
        run.fixedStep = true;
        run.unpaced = !options.screenshot.empty();
        run.beforeFrame = [&bot] { bot->BeforeFrame(); };
        run.pictureNow = [&bot] { return bot->PictureNow(); };
        run.done = [&bot] { return bot->Done(); };
    } else if (!options.screenshot.empty() && !run.frames) {
        run.frames = 60;
    }
    run.done = [playing = run.done] {
        return QuitSignals::Requested() != 0 || (playing && playing());
    };
    host.Launch();
    const int code = window.Run(host.world(), host.input(), run);
    if (const int signal = QuitSignals::Requested(); signal != 0)
        std::fprintf(stderr, "tidecatch: quit on %s\n", SignalName(signal));
    // As in a headless run: the player must not think the progress is safe when it is not.
    if (const std::string unsaved = host.unsavedReason(); !unsaved.empty()) {
        std::fprintf(stderr, "tidecatch: the game could not be saved: %s\n", unsaved.c_str());
        return code == 0 ? 1 : code;
    }
    return code;
}

}  // namespace

bool HasDesktop() {
    return true;
}

int RunWindow(const AppOptions& options, char** /*argv*/) {
    return RunDesktop(options);
}

}  // namespace tc::app
