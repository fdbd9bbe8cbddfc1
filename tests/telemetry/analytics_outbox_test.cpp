// The sender over the JSON Lines outboxes, as the game runs it: every line of a dive reads back
// as JSON on a real disk, whatever the texts hold, and a disk that refuses the outboxes costs
// one log line and neither the game nor the save.

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/services/capturing_log.h"
#include "engine/services/fake_file_system.h"
#include "engine/services/faulty_file_system.h"
#include "engine/services/file_prefs.h"
#include "engine/services/file_system.h"
#include "engine/services/jsonl_analytics.h"
#include "engine/services/manual_clock.h"
#include "engine/services/temp_folder.h"
#include "engine/world/engine_world.h"
#include "telemetry/analytics_manager.h"

namespace {

// Drives an AnalyticsManager in a small world over the JSON Lines outboxes and checks what lands
// in the files. Calls go from the manager through the two analytics services into events.jsonl and
// progression.jsonl, whose bytes LinesOf splits for the checks. One test writes through the real
// file system; the other puts a fault-injecting layer over an in-memory disk and keeps a save
// store on that same layer. Both count on a dive adding two lines to a file, one at its start and
// one at its finish.
std::vector<std::string> LinesOf(const std::string& bytes) {
    std::vector<std::string> out;
    std::istringstream in(bytes);
    for (std::string line; std::getline(in, line);)
        out.push_back(line);
    return out;
}

struct Game {
    tc::EngineWorld world;
    std::shared_ptr<tc::CapturingLog> log = std::make_shared<tc::CapturingLog>();
    tc::ManualClock clock{tc::LocalDateTime{2026, 3, 7, 9, 5, 0}};
    AnalyticsManager* analytics = nullptr;

    // Both outboxes get the same context, so they share one session id and one OutboxFaults. The
    // sharing matters to the disk-fault test, which expects a single error although two files are
    // refused.
    Game(const std::string& dataFolder, tc::FileSystem& fs) {
        world.UseServices({.log = log});
        const tc::OutboxContext outboxes{fs, clock, tc::NewSessionId(),
                                         std::make_shared<tc::OutboxFaults>(*log)};
        world.UseServices(
            {.analyticsEvents = std::make_shared<tc::JsonlAnalyticsEvents>(dataFolder, outboxes)});
        world.UseServices({.analyticsProgression = std::make_shared<tc::JsonlAnalyticsProgression>(
                               dataFolder, outboxes)});
        analytics = &world.CreateGameObject("Analytics").AddComponent<AnalyticsManager>();
    }
    void Dive(const std::string& scene, const std::string& result) {
        analytics->SendLevelStart(1, scene, 1, "easy", 1, false, "normal", "classic");
        world.Tick(1.0f / 60.0f);
        analytics->SendLevelFinish(1, scene, 1, "easy", 1, false, "normal", "classic", result, 59,
                                   100, 0);
    }
};

TEST(AnalyticsOutbox, EveryLineOfTheGameReadsBackFromARealDisk) {
    TempFolder data;
    tc::PosixFileSystem fs;
    {
        // The Game is destroyed at the end of this block, before the files are opened for reading.
        Game game(data.path(), fs);
        // Texts are passed through unchanged, so they may hold anything.
        const std::string names[] = {"Reef",         "",       "say \"hi\"\n\tnext", "\x01\x7f",
                                     "\xff\xfe bad", "Ärger 🐟"};
        for (const std::string& name : names)
            game.Dive(name, "win");
        game.analytics->SendAdsWatch("a", "b", "c", "d", 1, "e", 2, "f", 3, true, "g", "h");
        game.analytics->SendSkinUnlock("", "", "", "");
    }
    // Six dives of two lines give 12 in each file; the ads and skin calls add one line each to the
    // events alone, so 12 + 2 = 14.
    const struct {
        const char* file;
        std::size_t lines;
    } files[] = {{"events.jsonl", 14}, {"progression.jsonl", 12}};
    for (const auto& f : files) {
        SCOPED_TRACE(f.file);
        std::ifstream in(data / ("analytics/" + std::string(f.file)), std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(in)), {});
        ASSERT_FALSE(bytes.empty());
        // LinesOf would also return an unterminated last piece as a line, so the closing newline
        // needs its own check.
        EXPECT_EQ(bytes.back(), '\n');
        const std::vector<std::string> lines = LinesOf(bytes);
        // A newline from a scene name written unescaped would split its record and raise this
        // count.
        EXPECT_EQ(lines.size(), f.lines);
        for (std::size_t i = 0; i < lines.size(); ++i) {
            // With exceptions off, a bad line parses to a discarded value, which is no object, so
            // the assertion can print the line instead of the test throwing.
            const auto json = nlohmann::json::parse(lines[i], nullptr, false);
            ASSERT_TRUE(json.is_object()) << lines[i];
            // Numbering starts at 1 and runs separately in each file.
            EXPECT_EQ(json["seq"], i + 1);
            EXPECT_TRUE(json["time"].is_string());
            EXPECT_EQ(json["session"].get<std::string>().size(), 16u);
        }
    }
}

TEST(AnalyticsOutbox, AFullOrUnwritableDiskCostsOneLogLineNotTheGameOrTheSave) {
    const struct {
        const char* what;
        const char* op;
        const char* reason;
    } cases[] = {
        {"full", "append", "No space left on device"},
        {"unwritable", "append", "Permission denied"},
        {"failing syncs", "sync", "Input/output error"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        FakeFileSystem disk;
        FaultyFileSystem fs(disk);
        // Only the outboxes' folder refuses; the save beside it still works.
        fs.fault = [&](const std::string& op, const std::string& path) -> std::string {
            return op == c.op && path.starts_with("/data/analytics/") ? c.reason : "";
        };
        Game game("/data", fs);
        tc::FilePrefs prefs("/data", fs, game.clock, *game.log);
        for (int dive = 0; dive < 5; ++dive) {
            game.Dive("Reef", "win");
            prefs.SetString("SaveData", "dive " + std::to_string(dive));
            game.world.Tick(1.0f / 60.0f);
        }
        const std::vector<std::string> errors = game.log->Messages(tc::LogLevel::Error);
        ASSERT_EQ(errors.size(), 1u) << errors.back();
        EXPECT_NE(errors[0].find(c.reason), std::string::npos) << errors[0];
        // A second store over the same folder has to get the value from the disk, not from the
        // memory of the first. The fault is still set here.
        tc::FilePrefs reread("/data", fs, game.clock, *game.log);
        EXPECT_EQ(reread.GetString("SaveData"), "dive 4");

        fs.fault = nullptr;
        game.Dive("Reef", "win");
        const auto lines = LinesOf(disk.Contents("/data/analytics/events.jsonl").value_or(""));
        ASSERT_FALSE(lines.empty());
        // Five refused dives used numbers 1 to 10, so the dive after the recovery ends at 12. No
        // frame runs after its finish, so that line must already be on the disk.
        EXPECT_EQ(nlohmann::json::parse(lines.back())["seq"], 12) << "nothing was lost";
    }
}

}  // namespace
