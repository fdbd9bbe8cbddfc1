// A test helper for the kill runs: saves through the real save store (the preferences file on
// the real file system, under the save record) as fast as it can, and tells after every save
// that has returned. A process killed at any moment must leave the last told state or the one
// being written.
//
// Usage: tidecatch_save_writer DATA_FOLDER SAVES
// Prints "loaded N" once, then "saved N" after each save, N being the "level_number" count.

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "core/data_loader_controller.h"
#include "engine/services/file_prefs.h"
#include "engine/services/file_system.h"
#include "engine/services/stream_log.h"
#include "engine/services/system_clock.h"
#include "platform/launch_hooks.h"

namespace {

// Straight to the pipe, unbuffered: what is told has returned, whatever comes after.
void Tell(const std::string& line) {
    const std::string text = line + "\n";
    std::size_t done = 0;
    while (done < text.size()) {
        const ssize_t n = ::write(STDOUT_FILENO, text.data() + done, text.size() - done);
        if (n <= 0) {
            std::_Exit(3);
        }
        done += static_cast<std::size_t>(n);
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s DATA_FOLDER SAVES\n", argv[0]);
        return 2;
    }
    const std::string folder = argv[1];
    const long saves = std::strtol(argv[2], nullptr, 10);

    tc::PosixFileSystem fs;
    tc::SystemClock clock;
    tc::StreamLog log(stderr);
    tc::FilePrefs prefs(
        folder, fs, clock, log,
        {std::string(Data_LoaderController::kRecordKey), &Data_LoaderController::CheckRecord});
    Data_LoaderController::SetPreferences(&prefs);
    Data_LoaderController::SetLog(&log);
    Data_LoaderController::Init();

    int n = Data_LoaderController::GetInt("level_number");
    Tell("loaded " + std::to_string(n));
    for (long i = 0; i < saves; ++i) {
        ++n;
        // One set is one save of the whole record, the unit a kill can cut.
        Data_LoaderController::SetInt("level_number", n);
        if (!prefs.lastWriteOk()) {
            std::fprintf(stderr, "save %d failed: %s\n", n, prefs.unsavedReason().c_str());
            return 1;
        }
        Tell("saved " + std::to_string(n));
    }
    Data_LoaderController::SetPreferences(nullptr);
    Data_LoaderController::SetLog(nullptr);
    return 0;
}
