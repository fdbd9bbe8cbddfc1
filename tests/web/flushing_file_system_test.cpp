// The page's data folder asks for a flush to IndexedDB exactly when a write has become durable
// (a folder sync that worked), so the store never lags behind a save the game thinks is kept,
// and a failed step flushes nothing.

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/services/temp_folder.h"
#include "web/flushing_file_system.h"

namespace tc::web {
namespace {

TEST(FlushingFileSystem, FlushesAfterEveryDurableWriteAndNothingElse) {
    struct Case {
        const char* step;
        std::function<FsStatus(FileSystem&, const std::string& folder)> run;
        int flushes;
    } cases[] = {
        {"write",
         [](FileSystem& fs, const std::string& d) { return fs.WriteFile(d + "/a", "x", 0600); }, 0},
        {"append",
         [](FileSystem& fs, const std::string& d) { return fs.AppendFile(d + "/a", "x", 0600); },
         0},
        {"file sync",
         [](FileSystem& fs, const std::string& d) {
             fs.WriteFile(d + "/a", "x", 0600);
             return fs.SyncFile(d + "/a");
         },
         0},
        {"rename",
         [](FileSystem& fs, const std::string& d) {
             fs.WriteFile(d + "/a", "x", 0600);
             return fs.Rename(d + "/a", d + "/b");
         },
         0},
        {"folder sync", [](FileSystem& fs, const std::string& d) { return fs.SyncFolder(d); }, 1},
        {"folder sync that fails",
         [](FileSystem& fs, const std::string& d) { return fs.SyncFolder(d + "/missing"); }, 0},
    };
    for (const Case& c : cases) {
        TempFolder folder;
        int flushes = 0;
        FlushingFileSystem fs([&flushes] { ++flushes; });
        const FsStatus status = c.run(fs, folder.path());
        EXPECT_EQ(flushes, c.flushes) << c.step << " (" << status.error << ")";
    }
}

}  // namespace
}  // namespace tc::web
