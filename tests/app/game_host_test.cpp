// The host builds a run on the clock, sound and haptics its front end hands it: every service
// of the run (the world, the save store, both outboxes) reads that one clock, so a window run
// on the real clock writes analytics times that move on with it.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <utility>

#include "app/game_host.h"
#include "engine/services/data_folder_lock.h"
#include "engine/services/file_system.h"
#include "engine/services/manual_clock.h"
#include "engine/services/temp_folder.h"
#include "engine/world/services_fixture.h"
#include "platform/analytics.h"
#include "platform/clock.h"

namespace tc::app {
namespace {

std::string LastLine(const std::string& path) {
    std::ifstream in(path);
    std::string line, last;
    while (std::getline(in, line))
        if (!line.empty())
            last = line;
    return last;
}

TEST(GameHostTest, EveryServiceOfTheRunReadsTheFrontEndsClock) {
    TempFolder temp;
    const std::string data = temp / "data";
    std::filesystem::create_directories(data);
    // A save that cannot be read is moved aside under the clock's time.
    std::ofstream(data + "/prefs.json") << "not a save";

    const LocalDateTime launch{2026, 6, 1, 12, 0, 0};
    auto clock = std::make_shared<ManualClock>(launch);
    // What a front end brings: its clock, sound and haptics, and the log they report to.
    const Services recordings = tc_test::RecordingServices();
    const Services frontEnd{.log = recordings.log,
                            .clock = clock,
                            .sound = recordings.sound,
                            .haptics = recordings.haptics};
    GameHost host(frontEnd);
    AppOptions options;
    options.dataDir = data;
    options.contentDir = TIDECATCH_CONTENT_DIR;
    options.seed = 1;
    const Result set = host.SetUp(options);
    ASSERT_TRUE(set) << set.error;

    EngineWorld& world = host.world();
    EXPECT_EQ(&world.clock(), clock.get()) << "the world reads another clock";
    EXPECT_EQ(&world.sound(), frontEnd.sound.get()) << "the world plays another sound";
    EXPECT_EQ(&world.haptics(), frontEnd.haptics.get()) << "the world vibrates another device";
    EXPECT_TRUE(std::filesystem::exists(data + "/prefs.json.damaged-" + launch.ToFileStamp()))
        << "the save store stamps its files with another clock";

    // Ten minutes of play later, both outboxes write the time of now, not of the launch.
    clock->SetNow(LocalDateTime{2026, 6, 1, 12, 10, 0});
    world.analyticsEvents().ReportEvent("probe", {});
    world.analyticsEvents().SendBufferNow();
    world.analyticsProgression().Initialize();
    world.analyticsProgression().ReportProgression(ProgressionStatus::Start, "probe");
    struct Case {
        const char* file;
    };
    for (const Case& c : {Case{"analytics/events.jsonl"}, Case{"analytics/progression.jsonl"}}) {
        SCOPED_TRACE(c.file);
        EXPECT_NE(LastLine(data + "/" + c.file).find("\"time\":\"2026-06-01T12:10:00\""),
                  std::string::npos)
            << LastLine(data + "/" + c.file);
    }
}

// The window runner takes the folder's lock before its window opens and hands it to the host:
// the host plays on that one lock (it does not take a second), and the folder stays refused to
// another game from the first step to the host's end.
TEST(GameHostTest, AHandedDataFolderKeepsItsOneLockForTheRun) {
    TempFolder temp;
    AppOptions options;
    options.dataDir = temp / "data";  // not there yet: holding it makes it
    options.contentDir = TIDECATCH_CONTENT_DIR;
    options.seed = 1;
    PosixFileSystem fs;
    ResultOf<HeldDataFolder> held = GameHost::HoldDataFolder(options, fs);
    ASSERT_TRUE(held) << held.error;
    EXPECT_TRUE(std::filesystem::is_directory(options.dataDir));

    const auto refused = [&] {
        DataFolderLock other;
        const Result taken = other.Acquire(options.dataDir);
        return !taken && taken.error.find("is using " + options.dataDir) != std::string::npos;
    };
    EXPECT_TRUE(refused()) << "the held folder is open to another game";
    {
        GameHost host(Services{.log = tc_test::RecordingServices().log});  // no log file
        host.UseDataFolder(std::move(held.value));
        const Result set = host.SetUp(options);
        ASSERT_TRUE(set) << set.error;
        EXPECT_EQ(host.dataFolder(), options.dataDir);
        EXPECT_TRUE(refused()) << "the host let go of the lock it was handed";
    }
    EXPECT_FALSE(refused()) << "the lock outlived the host";
}

}  // namespace
}  // namespace tc::app
