#pragma once
// Builds one running game: the world with every engine system and service, the save store
// wired to the preferences file, and the scene source over the content folder. The headless
// runner and the desktop front end both start from here; only the clock, sound and haptics
// differ between them, and the host takes those when it is made:
//
//   GameHost host;                                      // headless: simulated clock, silence
//   GameHost host(window.FrontEndServices(log, dir));   // the window: real clock, mixer, rumble
//
// Every service of the run (the world, the save store, both outboxes) reads that one clock.

#include <memory>
#include <string>

#include "app/app_options.h"
#include "engine/services/data_folder.h"
#include "engine/services/data_folder_lock.h"
#include "engine/world/engine_world.h"
#include "platform/result.h"

namespace tc {
class FileSystem;
class FilePrefs;
class SimulatedInput;
}  // namespace tc

namespace tc::app {

class SimulatedClock;

// The data folder, made and locked for this game alone for as long as this value lives.
struct HeldDataFolder {
    std::string path;
    DataFolderLock lock;
};

class GameHost {
  public:
    // `frontEnd` brings the clock, sound and haptics (and may bring the log they write to); a
    // slot left empty gets the headless choice: a clock simulated from --start-time that the
    // runner advances, no sound, no vibration, the log of OpenLog.
    explicit GameHost(Services frontEnd = {});
    ~GameHost();
    GameHost(const GameHost&) = delete;
    GameHost& operator=(const GameHost&) = delete;

    // The file system the data folder is kept on; a plain POSIX one unless this is called
    // before SetUp (the browser's flushes every finished write to IndexedDB).
    void UseFileSystem(std::unique_ptr<FileSystem> fs);

    // Resolves the data folder (--data-dir or the default), makes it and takes its lock: the
    // first step of SetUp. A window runner takes it on its own, before the window opens, so
    // that a folder another game is using is refused first, and hands the held folder over
    // with UseDataFolder; the lock is then taken once and held for the whole run.
    static ResultOf<HeldDataFolder> HoldDataFolder(const AppOptions& options, FileSystem& fs);
    void UseDataFolder(HeldDataFolder held);

    // Sets everything up. Fails when the data folder cannot be used (another game is using it,
    // the save cannot be read), the start time cannot be read or the content folder lacks the
    // start-up scene; failureExitCode() is then the exit code to end with.
    Result SetUp(const AppOptions& options);
    // 1 when the save is there but could not be read (the run stops rather than play a new
    // game over it), 2 for every other set-up failure.
    int failureExitCode() const { return failureExitCode_; }

    // The run's log: stderr at the chosen level, and a log file under the state folder.
    static std::shared_ptr<Log> OpenLog(const AppOptions& options);

    // Runs the launch hooks (the save store's load) and asks for the start-up scene.
    void Launch();

    EngineWorld& world() { return *world_; }
    SimulatedInput& input() { return *input_; }
    // The simulated clock a headless runner advances; only for a host that made it.
    SimulatedClock& clock();
    const std::string& dataFolder() const { return folder_.path; }
    // Empty when everything the game set has reached the disk; otherwise why not.
    std::string unsavedReason() const;

    static constexpr const char* kStartupScene = "Startup";

  private:
    Result OpenDataFolder(const AppOptions& options);
    void RemoveStaleTemporaries();

    // Declared first, so its lock is let go of last: nothing of this game writes to the folder
    // after.
    HeldDataFolder folder_;
    int failureExitCode_ = 2;
    std::unique_ptr<FileSystem> fs_;
    Services frontEnd_;
    std::unique_ptr<FilePrefs> prefs_;
    std::shared_ptr<SimulatedClock> clock_;  // the headless clock, when the host made it
    std::shared_ptr<SimulatedInput> input_;
    // Declared last: the world's objects go first on destruction, while the services they
    // may still call on their way out (log, prefs) are alive.
    std::unique_ptr<EngineWorld> world_;
};

}  // namespace tc::app
