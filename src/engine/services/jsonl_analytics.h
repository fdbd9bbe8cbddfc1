#pragma once
// Analytics outboxes: JSON Lines files in <data folder>/analytics/, one object per line.
//
//   events.jsonl:      {"seq":1,"time":"2026-03-07T09:05:00","session":"5f0c...","name":
//                       "level_start","params":{"level_number":1,...}}
//   progression.jsonl: {"seq":1,"time":"2026-03-07T09:05:00","session":"5f0c...","status":
//                       "start","name":"Location1"}
//
// - "time" is the local date and time of the report, "session" names the run of the program
//   that made the line. Parameters keep the order and the kinds (integer, number, boolean,
//   text) they were reported with; a number that is not finite is written null.
// - "seq" counts the lines of an outbox from 1 and carries on from the last line already there
//   (or, when that file has none, from the newest file set aside), so lines of several runs stay
//   in one order. A line is identified by (session, seq): after a failed write some lines may
//   reach the file twice, never out of order.
// - Events are buffered until SendBufferNow, which appends them and syncs the file, so what was
//   sent survives a kill or a power cut; progression reports are appended and synced at once.
// - A failed write never stops the game: the lines stay in memory for the next attempt and the
//   failure is logged once per kind of failure (a full disk, no permission, ...) for as long as
//   it lasts, however many outboxes and attempts it hits. Should the disk refuse lines for very
//   long, the oldest unsent ones are dropped beyond a cap, and that is logged too.
// - A last line cut short (a crash, a full disk) is cut from the file when the outbox is opened,
//   its bytes kept in events.jsonl.torn-<yyyyMMdd-HHmmss>[-n], so every line of an outbox reads.
//   One cut short during this run, or one that could not be cut, is closed with a line break
//   before the next line is appended, so it can never swallow the next line.
// - Lines that never reached the file by the end of the run (the disk refused them to the last,
//   or they were dropped beyond the cap) are counted in one error line when the outbox closes.
// - An outbox that has grown past the size limit is set aside whole before the next append, as
//   events.1.jsonl, events.2.jsonl, ... (the highest number holds the newest lines); nothing is
//   ever cut from a file. If it cannot be set aside the lines go on being appended to it.

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/analytics.h"

namespace tc {

class Clock;
class FileSystem;
class Log;

// The failures the outboxes have logged and not yet recovered from, shared by the outboxes of
// one program so that one full disk is one log line.
class OutboxFaults {
  public:
    explicit OutboxFaults(Log& log) : log_(log) {}

    // A write of `path` failed with `kind` (the reason, e.g. "No space left on device"); logs
    // `message` unless that kind is already being reported for some outbox.
    void Failed(const std::string& path, const std::string& kind, const std::string& message);
    // A write of `path` worked: its failures are over.
    void Recovered(const std::string& path);
    Log& log() { return log_; }

  private:
    Log& log_;
    std::map<std::string, std::set<std::string>> failing_;  // kind -> paths failing with it
};

struct OutboxLimits {
    // A file larger than this is set aside before the next append.
    std::size_t rotateBytes = std::size_t{1} << 20;
    // Unsent lines kept in memory while the disk refuses them; older ones are dropped.
    std::size_t maxPendingLines = 10000;
};

// What the outboxes of one program share.
struct OutboxContext {
    FileSystem& fs;
    const Clock& clock;
    std::string session;                   // names this run in every line
    std::shared_ptr<OutboxFaults> faults;  // required
    OutboxLimits limits{};
};

// A new random session name: 16 lower-case hex digits.
std::string NewSessionId();

// What the end of an outbox's bytes tells: the number the next line carries, and whether the
// last line was cut short (no line break after it). Reads any bytes at all.
struct OutboxTail {
    std::int64_t nextSeq = 1;
    bool foundSeq = false;  // some whole line carries a number counting can go on from
    bool needsLineBreak = false;
};
OutboxTail ReadOutboxTail(std::string_view bytes);

// The highest line number an outbox hands out; a file's larger number is not counted on from.
inline constexpr std::int64_t kLastOutboxSeq = std::int64_t{1} << 53;

// One append-only JSON Lines file, with the files it has set aside.
class JsonlOutbox {
  public:
    JsonlOutbox(const std::string& dataFolder, std::string_view fileName,
                const OutboxContext& context);
    ~JsonlOutbox();
    JsonlOutbox(const JsonlOutbox&) = delete;
    JsonlOutbox& operator=(const JsonlOutbox&) = delete;

    // Logs how many lines of this run never reached the file: `unsent` still waiting, and
    // those dropped beyond the cap. Nothing when there are none.
    void TellLost(std::size_t unsent) const;

    std::int64_t NextSeq();
    // Appends the lines (each without its line break) and syncs the file. True when the lines
    // are in the file (a failed sync is logged and retried at the next call, also with no lines);
    // false (logged) when they could not be appended and must be offered again.
    bool Append(const std::vector<std::string>& lines);
    // Drops the oldest lines of `pending` beyond the cap (logged).
    void Cap(std::vector<std::string>& pending);

    const std::string& path() const { return path_; }
    // The name the n-th file set aside has ("events.3.jsonl").
    std::string SetAsidePath(int n) const;
    // The local date and time now, "2026-03-07T09:05:00", and this run's name: what every line
    // carries after its number.
    std::string NowText() const;
    const std::string& session() const { return session_; }

  private:
    // When the bytes end in a line cut short, keeps that line aside and writes the file again
    // without it; `bytes` is then what the file holds.
    void CutTornTail(std::string& bytes);
    std::string TempPath() const;
    bool SetAside();
    // Makes what was appended durable; false (logged) on failure.
    bool Sync();
    void Fail(const std::string& step, const std::string& error);
    // `what` is the path, or SetAsideKey() for the failures of setting the file aside, which
    // only a set-aside that works ends.
    void Fail(const std::string& what, const std::string& step, const std::string& error);
    std::string SetAsideKey() const { return path_ + " (set aside)"; }

    std::string folder_, path_, stem_;
    FileSystem& fs_;
    const Clock& clock_;
    std::string session_;
    std::shared_ptr<OutboxFaults> faults_;
    OutboxLimits limits_;
    std::int64_t nextSeq_ = 1;
    std::size_t size_ = 0;  // bytes in the file as far as this outbox knows
    int nextSetAside_ = 1;
    bool needsLineBreak_ = false;
    bool syncPending_ = false;
    bool folderSyncPending_ = false;
    std::size_t dropped_ = 0;
};

class JsonlAnalyticsEvents final : public AnalyticsEvents {
  public:
    JsonlAnalyticsEvents(const std::string& dataFolder, const OutboxContext& context);
    ~JsonlAnalyticsEvents() override;

    void ReportEvent(std::string_view name, const AnalyticsParams& params) override;
    void SendBufferNow() override;

    std::size_t pending() const { return buffer_.size(); }
    const std::string& filePath() const { return outbox_.path(); }
    const JsonlOutbox& outbox() const { return outbox_; }

  private:
    JsonlOutbox outbox_;
    std::vector<std::string> buffer_;
};

class JsonlAnalyticsProgression final : public AnalyticsProgression {
  public:
    JsonlAnalyticsProgression(const std::string& dataFolder, const OutboxContext& context);
    ~JsonlAnalyticsProgression() override;

    void Initialize() override {}
    void ReportProgression(ProgressionStatus status, std::string_view name) override;

    std::size_t pending() const { return unsent_.size(); }
    const std::string& filePath() const { return outbox_.path(); }
    const JsonlOutbox& outbox() const { return outbox_; }

  private:
    JsonlOutbox outbox_;
    std::vector<std::string> unsent_;  // lines a failed append left behind
};

const char* ProgressionStatusName(ProgressionStatus status);

}  // namespace tc
