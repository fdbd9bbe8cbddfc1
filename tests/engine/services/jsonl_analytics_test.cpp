#include <gtest/gtest.h>

#include <string>

#include "engine/services/capturing_log.h"
#include "engine/services/jsonl_analytics.h"
#include "fake_file_system.h"

namespace {

using tc::AnalyticsParams;
using tc::ProgressionStatus;

const std::string kData = "/data";
const std::string kEvents = "/data/analytics/events.jsonl";
const std::string kProgression = "/data/analytics/progression.jsonl";

const AnalyticsParams kStart = {
    {"level_number", 1},
    {"level_name", std::string("Location1")},
    {"level_count", 1},
    {"level_diff", std::string("easy")},
    {"level_loop", 1},
    {"level_random", false},
    {"level_type", std::string("normal")},
    {"game_mode", std::string("classic")},
};

const char* kStartLine =
    R"({"seq":1,"name":"level_start","params":{"level_number":1,"level_name":"Location1",)"
    R"("level_count":1,"level_diff":"easy","level_loop":1,"level_random":false,)"
    R"("level_type":"normal","game_mode":"classic"}})"
    "\n";

class JsonlTest : public ::testing::Test {
  protected:
    FakeFileSystem fs;
    tc::CapturingLog log;
};

TEST_F(JsonlTest, EventsWaitForSendAndThenSurviveAPowerCut) {
    tc::JsonlAnalyticsEvents events(kData, fs, log);
    events.ReportEvent("level_start", kStart);
    EXPECT_FALSE(fs.Contents(kEvents).has_value());
    EXPECT_EQ(events.pending(), 1u);
    events.SendBufferNow();
    EXPECT_EQ(events.pending(), 0u);
    fs.PowerCut();
    EXPECT_EQ(fs.Contents(kEvents), kStartLine);
    EXPECT_EQ(fs.Mode(kEvents), 0600u);
    EXPECT_EQ(fs.folders.at("/data/analytics"), 0700u);
}

TEST_F(JsonlTest, ValueKindsAreKept) {
    tc::JsonlAnalyticsEvents events(kData, fs, log);
    events.ReportEvent(
        "mix", {{"z", 0.1f}, {"a", 2.5}, {"t", true}, {"s", std::string("say \"hi\"")}, {"n", -7}});
    events.ReportEvent("empty", {});
    events.SendBufferNow();
    EXPECT_EQ(
        fs.Contents(kEvents),
        R"({"seq":1,"name":"mix","params":{"z":0.1,"a":2.5,"t":true,"s":"say \"hi\"","n":-7}})"
        "\n"
        R"({"seq":2,"name":"empty","params":{}})"
        "\n");
}

// The last line whose number the count can go on from decides; other integers (a damaged
// file) are passed over.
TEST_F(JsonlTest, NumberingGoesOnFromTheLastUsableNumber) {
    const struct {
        const char* lastSeq;
        std::int64_t next;
    } table[] = {
        {"7", 8},
        {"0", 1},
        {"-4", 2},
        {"9007199254740990", 9007199254740991},
        {"9007199254740992", 2},
        {"9223372036854775807", 2},
        {"18446744073709551615", 2},
        {"\"9\"", 2},
    };
    for (const auto& t : table) {
        SCOPED_TRACE(t.lastSeq);
        FakeFileSystem files;
        files.Put(kEvents,
                  std::string(kStartLine) + R"({"seq":)" + t.lastSeq + R"(,"name":"x"})" + "\n");
        tc::JsonlAnalyticsEvents events(kData, files, log);
        events.ReportEvent("level_finish", {});
        events.SendBufferNow();
        const std::string contents = files.Contents(kEvents).value_or("");
        const std::string written = contents.substr(contents.rfind('\n', contents.size() - 2) + 1);
        EXPECT_EQ(written, R"({"seq":)" + std::to_string(t.next) +
                               R"(,"name":"level_finish","params":{}})" + "\n");
    }
}

TEST_F(JsonlTest, NumberingCarriesOnAndATornLineIsClosedOff) {
    fs.Put(kEvents, std::string(kStartLine) + R"({"seq":2,"name":"level_fin)");
    tc::JsonlAnalyticsEvents events(kData, fs, log);
    events.ReportEvent("level_finish", {{"result", std::string("win")}});
    events.SendBufferNow();
    EXPECT_EQ(fs.Contents(kEvents),
              std::string(kStartLine) + R"({"seq":2,"name":"level_fin)" + "\n" +
                  R"({"seq":2,"name":"level_finish","params":{"result":"win"}})" + "\n");
}

TEST_F(JsonlTest, AFailedSendKeepsTheLinesForTheNextOne) {
    tc::JsonlAnalyticsEvents events(kData, fs, log);
    events.ReportEvent("level_start", kStart);
    fs.FailWhen([](const std::string& op, const std::string&) { return op == "append"; });
    events.SendBufferNow();
    EXPECT_EQ(events.pending(), 1u);
    ASSERT_EQ(log.Messages(tc::LogLevel::Error).size(), 1u);
    EXPECT_NE(log.Messages(tc::LogLevel::Error)[0].find(kEvents), std::string::npos);
    fs.FailWhen(nullptr);
    events.SendBufferNow();
    EXPECT_EQ(events.pending(), 0u);
    EXPECT_EQ(fs.Contents(kEvents), kStartLine);
}

TEST_F(JsonlTest, ProgressionLinesAreWrittenAtOnce) {
    tc::JsonlAnalyticsProgression progression(kData, fs, log);
    progression.Initialize();
    progression.ReportProgression(ProgressionStatus::Start, "Location1");
    fs.PowerCut();
    progression.ReportProgression(ProgressionStatus::Complete, "Location1");
    progression.ReportProgression(ProgressionStatus::Fail, "");
    EXPECT_EQ(fs.Contents(kProgression), R"({"seq":1,"status":"start","name":"Location1"})"
                                         "\n"
                                         R"({"seq":2,"status":"complete","name":"Location1"})"
                                         "\n"
                                         R"({"seq":3,"status":"fail","name":""})"
                                         "\n");
}

}  // namespace
