#pragma once
// Analytics outboxes: JSON Lines files in <data folder>/analytics/, one object per line.
//
//   events.jsonl:      {"seq":1,"name":"level_start","params":{"level_number":1,...}}
//   progression.jsonl: {"seq":1,"status":"start","name":"Location1"}
//
// Parameters keep the order they were reported in. "seq" counts the lines of a file from 1 and
// carries on from the last line already there, so lines of several runs stay in one order.
// Events are buffered until SendBufferNow, which appends them and fsyncs the file; progression
// reports are appended and synced at once. A failed append is logged and the lines are kept for
// the next attempt. A line cut short by a crash is closed with a line break before the next line
// is appended, so it can never swallow the next line.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/analytics.h"

namespace tc {

class FileSystem;
class Log;

// One append-only JSON Lines file.
class JsonlOutbox {
  public:
    JsonlOutbox(const std::string& dataFolder, std::string_view fileName, FileSystem& fs, Log& log);

    std::int64_t NextSeq() { return nextSeq_++; }
    // Appends the lines (each without its line break) and syncs; false (logged) on failure.
    bool Append(const std::vector<std::string>& lines);
    const std::string& path() const { return path_; }

  private:
    std::string folder_, path_;
    FileSystem& fs_;
    Log& log_;
    std::int64_t nextSeq_ = 1;
    bool needsLineBreak_ = false;
};

class JsonlAnalyticsEvents final : public AnalyticsEvents {
  public:
    JsonlAnalyticsEvents(const std::string& dataFolder, FileSystem& fs, Log& log);

    void ReportEvent(std::string_view name, const AnalyticsParams& params) override;
    void SendBufferNow() override;

    std::size_t pending() const { return buffer_.size(); }
    const std::string& filePath() const { return outbox_.path(); }

  private:
    JsonlOutbox outbox_;
    std::vector<std::string> buffer_;
};

class JsonlAnalyticsProgression final : public AnalyticsProgression {
  public:
    JsonlAnalyticsProgression(const std::string& dataFolder, FileSystem& fs, Log& log);

    void Initialize() override {}
    void ReportProgression(ProgressionStatus status, std::string_view name) override;

    std::size_t pending() const { return unsent_.size(); }
    const std::string& filePath() const { return outbox_.path(); }

  private:
    JsonlOutbox outbox_;
    std::vector<std::string> unsent_;  // lines a failed append left behind
};

const char* ProgressionStatusName(ProgressionStatus status);

}  // namespace tc
