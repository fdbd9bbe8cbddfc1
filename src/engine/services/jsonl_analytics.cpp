/*
 * Keeps analytics as JSON Lines on disk: each report becomes one JSON object on a line of its own,
 * appended to a file in the "analytics" folder. A client takes number, time and session from its
 * outbox, holds the finished text in a vector and clears that vector only once the outbox has
 * accepted the lines. The outbox sets a full file aside under a numbered name, and at construction
 * repairs a torn last line and picks up the count from what is on disk. Disk failures never reach
 * the game: they go to a fault tracker that logs a lasting failure once.
 */
#include "engine/services/jsonl_analytics.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <random>
#include <type_traits>
#include <variant>

#include <unistd.h>

#include <nlohmann/json.hpp>

#include "engine/services/file_system.h"
#include "engine/services/float_chars.h"
#include "platform/clock.h"
#include "platform/log.h"

namespace tc {
namespace {

using nlohmann::ordered_json;

constexpr std::string_view kExtension = ".jsonl";

ordered_json ToJson(const AnalyticsValue& value) {
    return std::visit(
        [](const auto& v) -> ordered_json {
            using T = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<T, float>) {
                // JSON has no NaN or infinity, so such a value is written as null.
                if (!std::isfinite(v)) {
                    return nullptr;
                }
                // The float's shortest text, so 0.1f is written 0.1 and not 0.100000001490116.
                char buf[32];
                // The plain widening stands if the text step fails. Otherwise "0.1" is read back
                // as the double 0.1, which the JSON writer then prints as 0.1.
                double d = v;
                if (char* end = float_chars::WriteShortest(buf, buf + sizeof buf, v); end != buf)
                    float_chars::ReadGeneral(buf, end, d);
                return d;
            } else if constexpr (std::is_same_v<T, double>) {
                if (!std::isfinite(v)) {
                    return nullptr;
                }
                return v;
            } else {
                return v;
            }
        },
        value);
}

// Indent -1 keeps the object on one line, and line breaks inside strings are escaped, so one
// record is exactly one line. The replace handler puts U+FFFD in place of invalid UTF-8, where the
// default handler would throw.
std::string Dump(const ordered_json& json) {
    return json.dump(-1, ' ', false, ordered_json::error_handler_t::replace);
}

// The reason of a file-system error, "<path>: <reason>", which is what tells failures apart.
std::string ReasonOf(const std::string& error) {
    // The last ": " is the one that counts, since the path may hold one too: "/a: b/events.jsonl:
    // No space left on device" gives "No space left on device".
    const std::size_t at = error.rfind(": ");
    return at == std::string::npos ? error : error.substr(at + 2);
}

// The fields every line starts with.
ordered_json LineHead(JsonlOutbox& outbox) {
    // Each call uses up a number, even if the line is dropped later, so lost lines show as gaps in
    // "seq". The ordered JSON type keeps the fields in the order they are set here.
    ordered_json line;
    line["seq"] = outbox.NextSeq();
    line["time"] = outbox.NowText();
    line["session"] = outbox.session();
    return line;
}

}  // namespace

const char* ProgressionStatusName(ProgressionStatus status) {
    switch (status) {
        case ProgressionStatus::Start:
            return "start";
        case ProgressionStatus::Complete:
            return "complete";
        case ProgressionStatus::Fail:
            return "fail";
    }
    // Reached only by a value outside the named ones. Without a default case, a compiler that
    // warns about switches can point out a status added later.
    return "unknown";
}

// Two 32-bit draws make 64 bits: the first is shifted into the high half and the XOR fills the
// empty low half. Always 16 hex digits, zero-padded, plus the terminator.
std::string NewSessionId() {
    std::random_device device;
    const std::uint64_t id = (std::uint64_t{device()} << 32) ^ device();
    char buf[17];
    std::snprintf(buf, sizeof buf, "%016llx", static_cast<unsigned long long>(id));
    return buf;
}

// --- failures

void OutboxFaults::Failed(const std::string& path, const std::string& kind,
                          const std::string& message) {
    // Failures are grouped by reason, not by file: when a full disk stops two outboxes, only the
    // first is logged and the second just joins the set.
    std::set<std::string>& paths = failing_[kind];
    if (paths.empty()) {
        log_.Error(OnOneLine(message));
    }
    paths.insert(path);
}

// Takes the path out of every reason, as a success does not say which failure it ended. A reason
// left with no path is erased, so its next occurrence is logged again.
void OutboxFaults::Recovered(const std::string& path) {
    for (auto it = failing_.begin(); it != failing_.end();) {
        if (it->second.erase(path) != 0 && it->second.empty()) {
            log_.Debug("analytics outboxes: the failure \"" + OnOneLine(it->first) + "\" is over");
        }
        // erase hands back the next iterator; advancing an erased one would be undefined.
        it = it->second.empty() ? failing_.erase(it) : std::next(it);
    }
}

// --- reading what is there

OutboxTail ReadOutboxTail(std::string_view bytes) {
    OutboxTail tail;
    if (bytes.empty()) {
        return tail;
    }
    tail.needsLineBreak = bytes.back() != '\n';
    // The last line that is whole and carries a number decides where counting goes on.
    std::size_t end = bytes.size();
    // Walks the lines from the last to the first. For "a\nb\n" the first pass sees the empty text
    // after the final break, the next sees "b", then "a", and end becomes 0. Blank or unreadable
    // lines are passed over.
    while (end > 0) {
        std::size_t start = bytes.rfind('\n', end - 1);
        start = start == std::string_view::npos ? 0 : start + 1;
        const std::string_view line = bytes.substr(start, end - start);
        // With exceptions off, text that does not parse gives a discarded value, which is not an
        // object and fails the test below.
        const auto json = ordered_json::parse(line, nullptr, false);
        if (json.is_object() && json.contains("seq") && json["seq"].is_number_integer()) {
            // Only a number the count can go on from: a damaged file may hold any integer.
            const ordered_json& seq = json["seq"];
            // The unsigned branch compares before any conversion, so a number beyond the int64
            // range cannot wrap into a negative one. The limit is strict, so adding 1 gives at
            // most kLastOutboxSeq.
            const bool usable =
                seq.is_number_unsigned()
                    ? seq.get<std::uint64_t>() < std::uint64_t(kLastOutboxSeq)
                    : seq.get<std::int64_t>() >= 0 && seq.get<std::int64_t>() < kLastOutboxSeq;
            if (usable) {
                tail.nextSeq = seq.get<std::int64_t>() + 1;
                tail.foundSeq = true;
                return tail;
            }
        }
        end = start == 0 ? 0 : start - 1;
    }
    return tail;
}

// --- one outbox

JsonlOutbox::JsonlOutbox(const std::string& dataFolder, std::string_view fileName,
                         const OutboxContext& context)
    : folder_(JoinPath(dataFolder, "analytics")),
      path_(JoinPath(folder_, fileName)),
      stem_(fileName.ends_with(kExtension) ? fileName.substr(0, fileName.size() - kExtension.size())
                                           : fileName),
      fs_(context.fs),
      clock_(context.clock),
      session_(context.session),
      faults_(context.faults),
      limits_(context.limits) {
    // A failure here does not stop construction; the outbox stays usable and its appends report
    // their own errors.
    if (FsStatus s = fs_.MakeFolders(folder_, 0700); !s) {
        Fail("create the folder", s.error);
    }
    // Stops at the first free number: with .1 and .2 taken, the next file set aside is .3.
    while (fs_.Exists(SetAsidePath(nextSetAside_))) {
        ++nextSetAside_;
    }
    FsRead read = fs_.ReadFile(path_);
    if (read.kind == FsRead::Kind::Failed) {
        Fail("read it (numbering starts at 1)", read.error);
    }
    if (read.kind == FsRead::Kind::Ok) {
        // Must come before the tail and the size are taken, because it shortens the bytes to match
        // the repaired file.
        CutTornTail(read.bytes);
    }
    const OutboxTail tail =
        read.kind == FsRead::Kind::Ok ? ReadOutboxTail(read.bytes) : OutboxTail{};
    size_ = read.kind == FsRead::Kind::Ok ? read.bytes.size() : 0;
    // When the file could not be read its end is unknown, so the next append starts with a line
    // break. At worst that leaves a blank line, which ReadOutboxTail skips.
    needsLineBreak_ = tail.needsLineBreak || read.kind == FsRead::Kind::Failed;
    nextSeq_ = tail.nextSeq;
    if (!tail.foundSeq && nextSetAside_ > 1) {
        // Just set aside: the newest file set aside holds the count.
        const FsRead newest = fs_.ReadFile(SetAsidePath(nextSetAside_ - 1));
        if (newest.kind == FsRead::Kind::Ok) {
            nextSeq_ = ReadOutboxTail(newest.bytes).nextSeq;
        }
    }
}

JsonlOutbox::~JsonlOutbox() = default;

// The process id keeps two running processes off each other's temporary file. It sits beside the
// outbox, as a rename works only within one file system.
std::string JsonlOutbox::TempPath() const {
    return path_ + ".tmp-" + std::to_string(::getpid());
}

// For a 9-byte whole line, its break and then 4 stray bytes, lineStart is 10: the 4 bytes go to a
// ".torn-" file and the outbox is rewritten as the first 10. The outbox is replaced only by a
// rename, after both copies are written and synced, so a crash midway leaves the old file in
// place.
void JsonlOutbox::CutTornTail(std::string& bytes) {
    const std::size_t lineStart =
        bytes.rfind('\n') == std::string::npos ? 0 : bytes.rfind('\n') + 1;
    // A cut object lacks its closing brace and cannot parse. Asking for an object also catches
    // leftovers such as "12", which are valid JSON by themselves. An empty file returns here too.
    if (lineStart == bytes.size() ||
        ordered_json::parse(std::string_view(bytes).substr(lineStart), nullptr, false)
            .is_object()) {
        return;  // ends whole, or with a whole line that only lacks its line break
    }
    // A line cut short (a crash, a full disk): its bytes are kept in a file of their own, and
    // the outbox is written again without them, so that every line in it reads.
    const std::string torn = bytes.substr(lineStart);
    const std::string tmp = TempPath();
    std::string keptAs;
    // Each step runs only if the one before worked, so s ends up holding the first error.
    FsStatus s = fs_.WriteFile(tmp, torn, 0600);
    if (s) {
        s = fs_.SyncFile(tmp);
    }
    if (s) {
        // This moves the temporary file away, which frees its name for the rewritten outbox below.
        s = MoveAsideUnique(fs_, tmp, path_ + ".torn-" + clock_.Now().ToFileStamp(), keptAs);
    }
    if (s) {
        s = fs_.WriteFile(tmp, std::string_view(bytes).substr(0, lineStart), 0600);
    }
    if (s) {
        s = fs_.SyncFile(tmp);
    }
    if (s) {
        s = fs_.Rename(tmp, path_);
    }
    if (s) {
        s = fs_.SyncFolder(folder_);
    }
    if (!s) {
        if (fs_.Exists(tmp)) {
            (void)fs_.Remove(tmp);
        }
        // Left as it is: the next line starts on a line of its own all the same.
        Fail("cut its last line, which was cut short", s.error);
        return;
    }
    faults_->log().Error("analytics outbox " + OnOneLine(path_) +
                         ": its last line was cut short (" + std::to_string(torn.size()) +
                         " bytes); it is kept as " + OnOneLine(keptAs) +
                         " and cut from the outbox");
    bytes.resize(lineStart);
}

// With 3 lines unsent and 5 dropped earlier it reports 8, of which 5 dropped beyond the cap.
void JsonlOutbox::TellLost(std::size_t unsent) const {
    if (unsent == 0 && dropped_ == 0) {
        return;
    }
    std::string message = "analytics outbox " + OnOneLine(path_) + ": " +
                          std::to_string(unsent + dropped_) +
                          " line(s) of this run never reached it";
    if (dropped_ != 0) {
        message += " (" + std::to_string(dropped_) + " dropped beyond the cap of unsent lines)";
    }
    faults_->log().Error(message + "; see the earlier error for why");
}

// Stays at kLastOutboxSeq once there instead of overflowing; from then on lines repeat that
// number.
std::int64_t JsonlOutbox::NextSeq() {
    const std::int64_t seq = nextSeq_;
    if (nextSeq_ < kLastOutboxSeq) {
        ++nextSeq_;
    }
    return seq;
}

// Local time with no zone offset, so a clock change can make it jump back; "seq" is what gives the
// order.
std::string JsonlOutbox::NowText() const {
    const LocalDateTime t = clock_.Now();
    char buf[32];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02dT%02d:%02d:%02d", t.year, t.month, t.day, t.hour,
                  t.minute, t.second);
    return buf;
}

// For "events.jsonl" and 2 this gives "events.2.jsonl".
std::string JsonlOutbox::SetAsidePath(int n) const {
    return JoinPath(folder_, stem_ + "." + std::to_string(n) + std::string(kExtension));
}

void JsonlOutbox::Fail(const std::string& step, const std::string& error) {
    Fail(path_, step, error);
}

// The reason alone is the grouping key, so a full disk that stops first an append and then a sync
// counts as one failure.
void JsonlOutbox::Fail(const std::string& what, const std::string& step, const std::string& error) {
    faults_->Failed(what, ReasonOf(error),
                    "analytics outbox " + path_ + ": cannot " + step + ": " + error +
                        " (the game goes on; unsent lines are kept and tried again at the next "
                        "send; logged once while it lasts)");
}

bool JsonlOutbox::SetAside() {
    // The pending sync is tied to path_. After the rename that name would mean a new file, and the
    // old one's last lines would never be synced.
    if (!Sync()) {
        return false;  // what it holds is not durable yet: it grows on until a sync works
    }
    while (fs_.Exists(SetAsidePath(nextSetAside_))) {
        ++nextSetAside_;
    }
    const std::string aside = SetAsidePath(nextSetAside_);
    // Never over a file another writer set aside in the meantime.
    FsStatus s = fs_.RenameNoReplace(path_, aside);
    if (s) {
        s = fs_.SyncFolder(folder_);
    }
    // Filed under a key of its own, so that a working append, which clears path_, does not end
    // this failure and have it logged again at every send.
    if (!s) {
        // The file stays as it is and takes the lines; nothing is cut from it.
        Fail(SetAsideKey(), "set the full file aside", s.error);
        return !fs_.Exists(path_);
    }
    faults_->Recovered(SetAsideKey());
    faults_->log().Debug("analytics outbox " + path_ + " (" + std::to_string(size_) +
                         " bytes) set aside as " + aside);
    ++nextSetAside_;
    size_ = 0;
    needsLineBreak_ = false;
    return true;
}

// True means the lines are in the file and the caller must let go of them, even if they are not
// durable yet; false means it keeps them for the next send. With no lines it only retries a
// pending sync.
bool JsonlOutbox::Append(const std::vector<std::string>& lines) {
    if (lines.empty()) {
        return Sync();
    }
    std::string body;
    for (const std::string& line : lines) {
        body += line;
        body += '\n';
    }
    // With a limit of 1000, a size of 900 and 150 new bytes, the file is set aside first. An empty
    // file never is, so a batch above the limit still gets written. The append goes on whether or
    // not setting aside worked.
    if (size_ > 0 && size_ + body.size() > limits_.rotateBytes) {
        SetAside();
    }
    // Built after SetAside, which clears needsLineBreak_ when a new file is begun.
    const std::string bytes = (needsLineBreak_ ? "\n" : "") + body;
    // Asked before the append creates the file: a new name is durable only once its folder is
    // synced.
    if (!fs_.Exists(path_)) {
        folderSyncPending_ = true;
    }
    if (FsStatus s = fs_.AppendFile(path_, bytes, 0600); !s) {
        // Part of it may have reached the file and end mid-line; if so, close it off next time.
        const FsRead now = fs_.ReadFile(path_);
        // A file that cannot be read is taken to end mid-line; one that is absent needs no break.
        needsLineBreak_ =
            now.kind == FsRead::Kind::Failed ||
            (now.kind == FsRead::Kind::Ok && !now.bytes.empty() && now.bytes.back() != '\n');
        if (now.kind == FsRead::Kind::Ok) {
            size_ = now.bytes.size();
        }
        Fail("append to it", s.error);
        return false;
    }
    // The lines are in the file; making them durable is retried at every send until it works,
    // rather than appending them a second time.
    size_ += bytes.size();
    needsLineBreak_ = false;
    syncPending_ = true;
    Sync();
    return true;
}

// Each flag is cleared as soon as its own step works, so a retry resumes at the step that failed.
bool JsonlOutbox::Sync() {
    if (syncPending_) {
        if (FsStatus s = fs_.SyncFile(path_); !s) {
            Fail("sync it", s.error);
            return false;
        }
        syncPending_ = false;
    }
    if (folderSyncPending_) {
        if (FsStatus s = fs_.SyncFolder(folder_); !s) {
            Fail("sync its folder", s.error);
            return false;
        }
        folderSyncPending_ = false;
    }
    faults_->Recovered(path_);
    return true;
}

void JsonlOutbox::Cap(std::vector<std::string>& pending) {
    if (pending.size() <= limits_.maxPendingLines) {
        return;
    }
    // With a cap of 100 and 103 lines waiting, the first 3 go, which are the oldest.
    const std::size_t drop = pending.size() - limits_.maxPendingLines;
    pending.erase(pending.begin(), pending.begin() + static_cast<std::ptrdiff_t>(drop));
    dropped_ += drop;
    // Logged once until the path recovers, so the count shown is that of the first drop; TellLost
    // gives the full number at the end.
    faults_->Failed(path_, "unsent lines dropped",
                    "analytics outbox " + path_ +
                        ": the disk has refused its lines for so long "
                        "that the oldest unsent ones are dropped beyond " +
                        std::to_string(limits_.maxPendingLines) + " (" + std::to_string(dropped_) +
                        " so far)");
}

// --- the two clients

JsonlAnalyticsEvents::JsonlAnalyticsEvents(const std::string& dataFolder,
                                           const OutboxContext& context)
    : outbox_(dataFolder, "events.jsonl", context) {}

// Nothing is sent here, so lines reported after the last SendBufferNow count as lost.
JsonlAnalyticsEvents::~JsonlAnalyticsEvents() {
    // Every send tried them again (the game sends at every event); what the disk refused to
    // the end of the run is told, not silently gone.
    outbox_.TellLost(buffer_.size());
}

// Only buffers the line; the disk is not touched until SendBufferNow. Number and time are those of
// the report, not of the send.
void JsonlAnalyticsEvents::ReportEvent(std::string_view name, const AnalyticsParams& params) {
    ordered_json line = LineHead(outbox_);
    line["name"] = name;
    // Starts as an object so that an event without parameters is written with {} and not null.
    ordered_json object = ordered_json::object();
    for (const auto& [key, value] : params) {
        object[key] = ToJson(value);
    }
    line["params"] = std::move(object);
    buffer_.push_back(Dump(line));
    outbox_.Cap(buffer_);
}

void JsonlAnalyticsEvents::SendBufferNow() {
    if (outbox_.Append(buffer_)) {
        buffer_.clear();
    }
}

JsonlAnalyticsProgression::JsonlAnalyticsProgression(const std::string& dataFolder,
                                                     const OutboxContext& context)
    : outbox_(dataFolder, "progression.jsonl", context) {}

JsonlAnalyticsProgression::~JsonlAnalyticsProgression() {
    outbox_.TellLost(unsent_.size());
}

// Unlike events, each step is sent at once, together with earlier ones the disk refused, oldest
// first.
void JsonlAnalyticsProgression::ReportProgression(ProgressionStatus status, std::string_view name) {
    ordered_json line = LineHead(outbox_);
    line["status"] = ProgressionStatusName(status);
    line["name"] = name;
    unsent_.push_back(Dump(line));
    outbox_.Cap(unsent_);
    if (outbox_.Append(unsent_)) {
        unsent_.clear();
    }
}

}  // namespace tc
