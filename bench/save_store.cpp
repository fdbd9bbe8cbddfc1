// The save store with a dozen keys, the size of the game's own save: every set rewrites the
// whole record.
//  - BM_SetOneKeySerialised: one set on a store in memory, i.e. the record serialised and
//    handed over (goal <= 5 us);
//  - BM_SetOneKeyCrashSafe: the same set on the real preferences file in a folder on disk: the
//    temporary file written and fsynced, renamed over prefs.json, the folder fsynced (and the
//    backup kept), reported on its own. The label names the folder's file system.

#include <benchmark/benchmark.h>
#include <sys/vfs.h>

#include <memory>
#include <string>

#include "core/data_loader_controller.h"
#include "engine/services/capturing_log.h"
#include "engine/services/file_prefs.h"
#include "engine/services/file_system.h"
#include "engine/services/manual_clock.h"
#include "engine/services/memory_prefs.h"
#include "temp_folder.h"

namespace {

// Twelve keys across the four tables, named and sized like the game's.
void FillADozenKeys() {
    Data_LoaderController::SetFloat("money", 123456.75f);
    Data_LoaderController::SetInt("levelDepth", 17);
    Data_LoaderController::SetInt("levelCapacity", 9);
    Data_LoaderController::SetInt("levelEarning", 4);
    Data_LoaderController::SetInt("levelLocation", 2);
    Data_LoaderController::SetInt("currentLevel", 1);
    Data_LoaderController::SetInt("level_number", 250);
    Data_LoaderController::SetInt("isVibro", 1);
    Data_LoaderController::SetInt("isSound", 1);
    Data_LoaderController::SetString("gameTime", "06/01/2026 12:00:00");
    Data_LoaderController::SetString("session", "0123456789abcdef");
    Data_LoaderController::SetDouble("offlineEarned", 98765.4321);
}

void BM_SetOneKeySerialised(benchmark::State& state) {
    tc::MemoryPrefs prefs;
    Data_LoaderController::SetPreferences(&prefs);
    Data_LoaderController::Init();
    FillADozenKeys();
    int depth = 0;
    for (auto _ : state) {
        Data_LoaderController::SetInt("levelDepth", ++depth);
        benchmark::ClobberMemory();
    }
    state.counters["record_bytes"] =
        static_cast<double>(prefs.GetString(Data_LoaderController::kRecordKey).size());
    Data_LoaderController::SetPreferences(nullptr);
}
BENCHMARK(BM_SetOneKeySerialised);

std::string FileSystemName(const std::string& folder) {
    struct statfs fs {};
    if (::statfs(folder.c_str(), &fs) != 0)
        return "unknown file system";
    switch (static_cast<unsigned long>(fs.f_type)) {
        case 0xEF53:
            return "ext4";
        case 0x01021994:
            return "tmpfs";
        case 0x9123683E:
            return "btrfs";
        case 0x58465342:
            return "xfs";
        case 0x794C7630:
            return "overlayfs";
        default:
            return "file system 0x" + std::to_string(fs.f_type);
    }
}

void BM_SetOneKeyCrashSafe(benchmark::State& state) {
    bench::TempFolder folder;
    tc::PosixFileSystem fs;
    tc::ManualClock clock{tc::LocalDateTime{2026, 6, 1, 12, 0, 0}};
    tc::CapturingLog log;
    auto prefs = std::make_unique<tc::FilePrefs>(
        folder.path() + "/data", fs, clock, log,
        tc::FilePrefs::CheckedKey{std::string(Data_LoaderController::kRecordKey),
                                  &Data_LoaderController::CheckRecord});
    Data_LoaderController::SetPreferences(prefs.get());
    Data_LoaderController::Init();
    FillADozenKeys();
    int depth = 0;
    for (auto _ : state) {
        Data_LoaderController::SetInt("levelDepth", ++depth);
        benchmark::ClobberMemory();
    }
    if (!prefs->lastWriteOk())
        state.SkipWithError(prefs->unsavedReason().c_str());
    state.SetLabel(FileSystemName(folder.path()));
    Data_LoaderController::SetPreferences(nullptr);
}
BENCHMARK(BM_SetOneKeyCrashSafe)->Unit(benchmark::kMicrosecond)->UseRealTime();

}  // namespace
