#pragma once
// Builds one running game: the world with every engine system and service, the save store
// wired to the preferences file, and the scene source over the content folder. The headless
// runner and the desktop front end both start from here; only the input, clock, sound and
// haptics differ between them.

#include <memory>
#include <string>

#include "app/app_options.h"
#include "engine/services/data_folder.h"
#include "engine/services/data_folder_lock.h"
#include "engine/world/engine_world.h"

namespace tc {
class FileSystem;
class FilePrefs;
class SimulatedInput;
}  // namespace tc

namespace tc::app {

class SimulatedClock;

class GameHost {
  public:
    GameHost();
    ~GameHost();
    GameHost(const GameHost&) = delete;
    GameHost& operator=(const GameHost&) = delete;

    // The file system the data folder is kept on; a plain POSIX one unless this is called
    // before SetUpHeadless (the browser's flushes every finished write to IndexedDB).
    void UseFileSystem(std::unique_ptr<FileSystem> fs);

    // Sets everything up for a headless run. Returns false (with `error` set) when the data
    // folder cannot be used (another game is using it, the save cannot be read) or the content
    // folder lacks the start-up scene; failureExitCode() is then the exit code to end with.
    [[nodiscard]] bool SetUpHeadless(const AppOptions& options, std::string& error);
    // 1 when the save is there but could not be read (the run stops rather than play a new
    // game over it), 2 for every other set-up failure.
    int failureExitCode() const { return failureExitCode_; }

    // Runs the launch hooks (the save store's load) and asks for the start-up scene.
    void Launch();

    EngineWorld& world() { return *world_; }
    SimulatedInput& input() { return *input_; }
    SimulatedClock& clock() { return *clock_; }
    const std::string& dataFolder() const { return dataFolder_; }
    // Empty when everything the game set has reached the disk; otherwise why not.
    std::string unsavedReason() const;

    static constexpr const char* kStartupScene = "Startup";

  private:
    bool OpenDataFolder(const AppOptions& options, const EnvLookup& env, std::string& error);
    void RemoveStaleTemporaries();

    // Declared first, so it is let go of last: nothing of this game writes to the folder after.
    DataFolderLock lock_;
    int failureExitCode_ = 2;
    std::unique_ptr<FileSystem> fs_;
    std::shared_ptr<Log> log_;
    std::unique_ptr<FilePrefs> prefs_;
    std::shared_ptr<SimulatedClock> clock_;
    std::shared_ptr<SimulatedInput> input_;
    std::string dataFolder_;
    // Declared last: the world's objects go first on destruction, while the services they
    // may still call on their way out (log, prefs) are alive.
    std::unique_ptr<EngineWorld> world_;
};

}  // namespace tc::app
