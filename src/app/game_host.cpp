/*
 * Assembles a game from its options: SetUp locks the data folder, opens the save and builds the
 * world, and Launch then loads the save and the first scene. The order matters, because the folder
 * must be locked before its files are touched, and the save store must be wired up before the
 * launch hooks use it. Services brought by a front end are kept, and gaps are filled with headless
 * ones. The save loader holds plain static pointers to this host's preferences and log, so the
 * destructor has to clear them.
 */
#include "app/game_host.h"

#include <cstdio>
#include <filesystem>
#include <optional>
#include <utility>

#include "app/filtered_log.h"
#include "app/simulated_clock.h"
#include "core/data_loader_controller.h"
#include "engine/content/content_files.h"
#include "engine/content/scene_file_source.h"
#include "engine/services/data_folder.h"
#include "engine/services/file_prefs.h"
#include "engine/services/file_system.h"
#include "engine/services/jsonl_analytics.h"
#include "engine/services/shared_random.h"
#include "engine/services/silent_sound.h"
#include "engine/services/stream_log.h"
#include "engine/services/system_clock.h"
#include "engine/world/install_engine_systems.h"
#include "platform/assert.h"
#include "platform/launch_hooks.h"
#include "platform/log.h"

namespace tc::app {

GameHost::GameHost(Services frontEnd) : frontEnd_(std::move(frontEnd)) {}

GameHost::~GameHost() {
    // The world goes first so that components never outlive the services they use.
    world_.reset();
    // These pointers are static and would outlive the objects they point to. They are cleared only
    // after the world is gone, as its components may still save or log while they are destroyed.
    Data_LoaderController::SetPreferences(nullptr);
    Data_LoaderController::SetLog(nullptr);
}

// Static, so that a window runner can call it before it has a host. The lock travels inside the
// returned value, and dropping that value lets the folder go.
ResultOf<HeldDataFolder> GameHost::HoldDataFolder(const AppOptions& options, FileSystem& fs) {
    FolderChoice data = ResolveDataFolder(options.dataDir, ProcessEnvironment());
    if (data.path.empty())
        return ResultOf<HeldDataFolder>::Failed(data.error);
    HeldDataFolder held;
    held.path = data.path;
    // The folder must exist before it can be locked. Mode 0700 keeps it to its owner.
    if (FsStatus made = fs.MakeFolders(held.path, 0700); !made)
        return ResultOf<HeldDataFolder>::Failed("cannot create the data folder " + held.path +
                                                ": " + made.error);
    // One game per folder, before anything in it is read or moved (a --reset included).
    if (Result locked = held.lock.Acquire(held.path); !locked)
        return ResultOf<HeldDataFolder>::Failed(locked.error);
    return ResultOf<HeldDataFolder>::Ok(std::move(held));
}

void GameHost::UseDataFolder(HeldDataFolder held) {
    folder_ = std::move(held);
}

Result GameHost::OpenDataFolder(const AppOptions& options) {
    // A folder handed over by UseDataFolder is already locked and is not taken again. The clean-up
    // and the reset below both rely on the lock being held by now.
    if (!folder_.lock.held()) {
        ResultOf<HeldDataFolder> held = HoldDataFolder(options, *fs_);
        if (!held)
            return held.status();
        folder_ = std::move(held.value);
    }
    RemoveStaleTemporaries();

    if (options.reset) {
        // A new game never deletes the old one: the save and its backup are renamed aside.
        const std::string stamp = SystemClock().Now().ToFileStamp();
        // The backup moves too, since the save store could otherwise take up the old game from it.
        // A file that is not there is skipped, so a reset of a fresh folder does nothing.
        for (const char* suffix : {"", ".bak"}) {
            const std::string path =
                JoinPath(folder_.path, std::string(FilePrefs::kFileName) + suffix);
            if (!fs_->Exists(path))
                continue;
            // Two resets in one second keep both old saves: -2, -3, ... as for damaged files.
            std::string aside;
            if (FsStatus moved = MoveAsideUnique(*fs_, path, path + ".reset-" + stamp, aside);
                !moved)
                return Result::Failed("cannot move the old save " + path +
                                      " aside: " + moved.error);
            std::fprintf(stderr, "tidecatch: old save kept as %s\n", tc::OnOneLine(aside).c_str());
        }
        // Done once after the loop, so that one sync covers both renames.
        fs_->SyncFolder(folder_.path);
    }
    return Result::Ok();
}

void GameHost::RemoveStaleTemporaries() {
    // Half-written files of games that were killed carry their process ids; with the folder
    // locked, no other writer's file can be among them.
    namespace fsys = std::filesystem;
    std::error_code ec;
    for (const std::string& folder : {folder_.path, JoinPath(folder_.path, "analytics")}) {
        // With the error code, a folder that cannot be opened, such as an analytics folder not
        // made yet, gives an empty loop instead of an exception.
        for (const auto& entry : fsys::directory_iterator(folder, ec)) {
            const std::string name = entry.path().filename().string();
            // The first two tests match at the start of the name, the last one anywhere in it,
            // because an outbox file has its own name before the suffix.
            const bool temporary =
                name.rfind(std::string(FilePrefs::kFileName) + ".tmp-", 0) == 0 ||
                name.rfind(std::string(FilePrefs::kFileName) + ".bak.tmp-", 0) == 0 ||
                (name.find(".jsonl.tmp-") != std::string::npos);
            std::error_code typeError;
            // is_regular_file follows links, so links are ruled out separately. A failed removal
            // is ignored: the leftover does not stop the game from starting.
            if (temporary && entry.is_regular_file(typeError) && !entry.is_symlink(typeError))
                (void)fs_->Remove(entry.path().string());
        }
    }
}

void GameHost::UseFileSystem(std::unique_ptr<FileSystem> fs) {
    fs_ = std::move(fs);
}

// Uses a file system of its own because the log can be wanted before any host exists. If the state
// folder cannot be found or made, the file name stays empty and the run goes on.
std::shared_ptr<Log> GameHost::OpenLog(const AppOptions& options) {
    PosixFileSystem fs;
    std::string logFile;
    if (FolderChoice state = ResolveStateFolder(ProcessEnvironment()); !state.path.empty()) {
        if (fs.MakeFolders(state.path, 0700))
            logFile = JoinPath(state.path, "tidecatch.log");
    }
    // Only the exact text "debug" lowers the level; any other value lets through just errors and
    // above.
    return std::make_shared<FilteredLog>(
        std::make_shared<StreamLog>(stderr, logFile),
        options.logLevel == "debug" ? LogLevel::Debug : LogLevel::Error);
}

SimulatedClock& GameHost::clock() {
    // The clock is made in SetUp, so this also fails when called before it.
    TC_ASSERT(clock_, "GameHost::clock is the headless clock: this host was given its clock");
    return *clock_;
}

Result GameHost::SetUp(const AppOptions& options) {
    if (!fs_)
        fs_ = std::make_unique<PosixFileSystem>();
    if (!frontEnd_.log)
        frontEnd_.log = OpenLog(options);
    Log& log = *frontEnd_.log;

    if (Result opened = OpenDataFolder(options); !opened)
        return opened;

    auto files = std::make_shared<DiskContentFiles>(options.contentDir);
    auto scenes = std::make_shared<FileSceneSource>(files);
    if (!scenes->Has(kStartupScene)) {
        // Missing, or there but out of reach: the reason, not "missing", for the second.
        const std::string path = SceneFilePath(kStartupScene);
        const ContentRead read = files->ReadFile(path, kMaxSceneFileBytes);
        return Result::Failed(read.kind == ContentRead::Kind::Failed
                                  ? "the content folder " + options.contentDir + ": " + path + " " +
                                        read.error
                                  : "the content folder " + options.contentDir + " has no " + path);
    }

    // The start time is read only when the host makes the clock; a front end's own clock leaves
    // the option unused.
    if (!frontEnd_.clock) {
        LocalDateTime start = SystemClock().Now();
        if (!options.startTime.empty()) {
            std::optional<LocalDateTime> parsed = LocalDateTime::Parse(options.startTime);
            if (!parsed) {
                return Result::Failed("the start time " + options.startTime +
                                      " is not a date-time of the form MM/dd/yyyy HH:mm:ss");
            }
            start = *parsed;
        }
        // Both pointers share one clock, so when the runner advances it through clock(), every
        // service sees the new time.
        clock_ = std::make_shared<SimulatedClock>(start);
        frontEnd_.clock = clock_;
    }
    Clock& clock = *frontEnd_.clock;
    // The save record decides between prefs.json and its backup: a file whose record cannot
    // be read gives way to a backup whose record can.
    prefs_ = std::make_unique<FilePrefs>(
        folder_.path, *fs_, clock, log,
        FilePrefs::CheckedKey{std::string(Data_LoaderController::kRecordKey),
                              &Data_LoaderController::CheckRecord});
    // Tested before the loader is given the preferences, so a save that could not be read is never
    // loaded from or written through it.
    if (!prefs_->openFailure().empty()) {
        failureExitCode_ = 1;
        return Result::Failed("cannot read the save: " + prefs_->openFailure() +
                              "; nothing was changed: fix the cause (the file's owner or mode, "
                              "too many open files) and start again");
    }
    Data_LoaderController::SetPreferences(prefs_.get());
    Data_LoaderController::SetLog(&log);

    // The same seed feeds the shared random service and the engine systems, so giving one repeats
    // both. Without it the tick count makes runs differ.
    const std::uint64_t seed =
        options.seed ? *options.seed : static_cast<std::uint64_t>(SystemClock().TickCount());

    // Both outboxes name this run in their lines and report a failing disk together.
    const OutboxContext outboxes{*fs_, clock, NewSessionId(), std::make_shared<OutboxFaults>(log)};
    Services hosted;
    hosted.random = std::make_shared<SharedRandom>(seed);
    // Headless runs keep no record of sounds and vibrations: a long run would only grow it.
    hosted.sound = std::make_shared<SilentSound>();
    hosted.haptics = std::make_shared<SilentHaptics>();
    hosted.analyticsEvents = std::make_shared<JsonlAnalyticsEvents>(folder_.path, outboxes);
    hosted.analyticsProgression =
        std::make_shared<JsonlAnalyticsProgression>(folder_.path, outboxes);
    // The front end's services come first and the hosted ones fill its empty slots, so a window
    // keeps its own sound although a silent one was made above.
    world_ = std::make_unique<EngineWorld>(WithDefaults(frontEnd_, hosted));
    EngineWorld& w = *world_;
    input_ = InstallEngineSystems(w, seed).input;
    w.SetSceneSource(scenes);
    return Result::Ok();
}

// Before SetUp has made the preferences there is nothing to lose, so the answer is empty.
std::string GameHost::unsavedReason() const {
    return prefs_ ? prefs_->unsavedReason() : std::string();
}

// Needs a successful SetUp. The hooks run first so that the save is loaded before the scene's
// components can ask for it.
void GameHost::Launch() {
    RunLaunchHooks();
    world_->LoadScene(kStartupScene);
}

}  // namespace tc::app
