#include "engine/services/jsonl_analytics.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <type_traits>
#include <variant>

#include <nlohmann/json.hpp>

#include "engine/services/file_system.h"
#include "platform/log.h"

namespace tc {
namespace {

using nlohmann::ordered_json;

// Sequence numbers stay below 2^53, the largest range every JSON reader holds exactly; a
// damaged file's larger number is not counted on from (it could overflow).
constexpr std::int64_t kLastSeq = std::int64_t{1} << 53;

ordered_json ToJson(const AnalyticsValue& value) {
    return std::visit(
        [](const auto& v) -> ordered_json {
            using T = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<T, float>) {
                if (!std::isfinite(v)) {
                    return nullptr;
                }
                // The float's shortest text, so 0.1f is written 0.1 and not 0.100000001490116.
                char buf[32];
                double d = v;
                if (auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v); ec == std::errc{}) {
                    std::from_chars(buf, end, d);
                }
                return d;
            } else {
                return v;
            }
        },
        value);
}

std::string Dump(const ordered_json& json) {
    return json.dump(-1, ' ', false, ordered_json::error_handler_t::replace);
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
    return "unknown";
}

JsonlOutbox::JsonlOutbox(const std::string& dataFolder, std::string_view fileName, FileSystem& fs,
                         Log& log)
    : folder_(JoinPath(dataFolder, "analytics")),
      path_(JoinPath(folder_, fileName)),
      fs_(fs),
      log_(log) {
    if (FsStatus s = fs_.MakeFolders(folder_, 0700); !s) {
        log_.Error("cannot create the analytics folder: " + s.error);
    }
    FsRead read = fs_.ReadFile(path_);
    if (read.kind == FsRead::Kind::Failed) {
        log_.Error("cannot read the analytics outbox " + read.error + "; numbering starts at 1");
        return;
    }
    if (read.kind != FsRead::Kind::Ok || read.bytes.empty()) {
        return;
    }
    needsLineBreak_ = read.bytes.back() != '\n';
    // The last line that is whole and carries a number decides where counting goes on.
    std::size_t end = read.bytes.size();
    while (end > 0) {
        std::size_t start = read.bytes.rfind('\n', end - 1);
        start = start == std::string::npos ? 0 : start + 1;
        const std::string_view line(read.bytes.data() + start, end - start);
        const auto json = ordered_json::parse(line, nullptr, false);
        if (json.is_object() && json.contains("seq") && json["seq"].is_number_integer()) {
            // Only a number the count can go on from: a damaged file may hold any integer.
            const ordered_json& seq = json["seq"];
            const bool usable =
                seq.is_number_unsigned()
                    ? seq.get<std::uint64_t>() < std::uint64_t(kLastSeq)
                    : seq.get<std::int64_t>() >= 0 && seq.get<std::int64_t>() < kLastSeq;
            if (usable) {
                nextSeq_ = seq.get<std::int64_t>() + 1;
                return;
            }
        }
        end = start == 0 ? 0 : start - 1;
    }
}

bool JsonlOutbox::Append(const std::vector<std::string>& lines) {
    if (lines.empty()) {
        return true;
    }
    std::string bytes = needsLineBreak_ ? "\n" : "";
    for (const std::string& line : lines) {
        bytes += line;
        bytes += '\n';
    }
    const bool created = !fs_.Exists(path_);
    FsStatus s = fs_.AppendFile(path_, bytes, 0600);
    if (s) {
        s = fs_.SyncFile(path_);
    }
    if (s && created) {
        s = fs_.SyncFolder(folder_);
    }
    if (!s) {
        // Part of it may have reached the file and end mid-line; if so, close it off next time.
        const FsRead now = fs_.ReadFile(path_);
        needsLineBreak_ =
            now.kind == FsRead::Kind::Failed ||
            (now.kind == FsRead::Kind::Ok && !now.bytes.empty() && now.bytes.back() != '\n');
        log_.Error("could not write the analytics outbox: " + s.error +
                   "; the lines are kept for the next send");
        return false;
    }
    needsLineBreak_ = false;
    return true;
}

JsonlAnalyticsEvents::JsonlAnalyticsEvents(const std::string& dataFolder, FileSystem& fs, Log& log)
    : outbox_(dataFolder, "events.jsonl", fs, log) {}

void JsonlAnalyticsEvents::ReportEvent(std::string_view name, const AnalyticsParams& params) {
    ordered_json line;
    line["seq"] = outbox_.NextSeq();
    line["name"] = name;
    ordered_json object = ordered_json::object();
    for (const auto& [key, value] : params) {
        object[key] = ToJson(value);
    }
    line["params"] = std::move(object);
    buffer_.push_back(Dump(line));
}

void JsonlAnalyticsEvents::SendBufferNow() {
    if (outbox_.Append(buffer_)) {
        buffer_.clear();
    }
}

JsonlAnalyticsProgression::JsonlAnalyticsProgression(const std::string& dataFolder, FileSystem& fs,
                                                     Log& log)
    : outbox_(dataFolder, "progression.jsonl", fs, log) {}

void JsonlAnalyticsProgression::ReportProgression(ProgressionStatus status, std::string_view name) {
    ordered_json line;
    line["seq"] = outbox_.NextSeq();
    line["status"] = ProgressionStatusName(status);
    line["name"] = name;
    unsent_.push_back(Dump(line));
    if (outbox_.Append(unsent_)) {
        unsent_.clear();
    }
}

}  // namespace tc
