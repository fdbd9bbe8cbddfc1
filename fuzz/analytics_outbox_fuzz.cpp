// An analytics outbox (events.jsonl and the newest file set aside, events.1.jsonl) as it may be
// found on disk: cut short by a crash, damaged, edited by hand, or holding anything at all. The
// numbering of new lines is recovered from it, so it is read as outside input.
//
// Input: one flag byte, then the bytes of events.jsonl, then (after the first NUL byte, which no
// line the outbox writes holds) the bytes of events.1.jsonl. Flag bits: 1 = events.jsonl
// exists, 2 = events.1.jsonl exists, 4 = the size limit is 64 bytes, so that a non-empty file is
// set aside before the next line. The digits '0' to '9' make handy flag bytes ('3': both files,
// '7': both and the small limit). The files live on an in-memory file system.
//
// Rules checked on every input:
//  - the recovered tail agrees with a plain reading: the next number is one more than that of
//    the last line (whole or cut short) that is a JSON object whose "seq" is an integer in
//    [0, 2^53), else 1; a line break is owed exactly when the bytes end without one;
//  - opening never throws; a last line that is cut short (bytes after the last line break that
//    are not a JSON object) is cut from events.jsonl, kept whole in events.jsonl.torn-<stamp>,
//    and told in the one error logged; otherwise nothing is logged;
//  - one event sent afterwards leaves what was there (less a cut line) untouched (in place, or
//    set aside whole under the next free name) and adds exactly one
//    line, whole, on a line of its own, that reads as an object with the expected number (from
//    the set-aside file when events.jsonl has none), a number within [1, 2^53];
//  - a second opening numbers on from that line.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "../tests/engine/services/fake_file_system.h"
#include "engine/services/capturing_log.h"
#include "engine/services/jsonl_analytics.h"
#include "engine/services/manual_clock.h"
#include "fuzz_support.h"

namespace {

using fuzz::Fail;
using fuzz::Printable;

const std::string kData = "/data";
const std::string kMain = "/data/analytics/events.jsonl";
const std::string kAside = "/data/analytics/events.1.jsonl";
const std::string kNextAside = "/data/analytics/events.2.jsonl";
const std::string kTorn = "/data/analytics/events.jsonl.torn-20260307-090500";

// The number after the last usable line, read independently: split at every line break, look
// from the end.
std::optional<std::int64_t> LastUsable(std::string_view bytes) {
    std::optional<std::int64_t> found;
    std::size_t start = 0;
    while (start <= bytes.size()) {
        std::size_t end = bytes.find('\n', start);
        if (end == std::string_view::npos) {
            end = bytes.size();
        }
        const auto json =
            nlohmann::ordered_json::parse(bytes.substr(start, end - start), nullptr, false);
        if (json.is_object()) {
            const auto it = json.find("seq");
            if (it != json.end() && it->is_number_integer()) {
                if (it->is_number_unsigned()) {
                    const std::uint64_t v = it->get<std::uint64_t>();
                    if (v < (std::uint64_t{1} << 53)) {
                        found = static_cast<std::int64_t>(v);
                    }
                } else {
                    const std::int64_t v = it->get<std::int64_t>();
                    if (v >= 0 && v < (std::int64_t{1} << 53)) {
                        found = v;
                    }
                }
            }
        }
        if (end == bytes.size()) {
            break;
        }
        start = end + 1;
    }
    return found;
}

void CheckTail(std::string_view bytes) {
    const tc::OutboxTail tail = tc::ReadOutboxTail(bytes);
    const std::optional<std::int64_t> last = bytes.empty() ? std::nullopt : LastUsable(bytes);
    const std::int64_t expected = last ? *last + 1 : 1;
    if (tail.nextSeq != expected || tail.foundSeq != last.has_value()) {
        Fail("the tail of \"" + Printable(bytes) + "\" gives " + std::to_string(tail.nextSeq) +
             ", a plain reading " + std::to_string(expected));
    }
    const bool owed = !bytes.empty() && bytes.back() != '\n';
    if (tail.needsLineBreak != owed) {
        Fail("\"" + Printable(bytes) + "\": a line break owed is " +
             (tail.needsLineBreak ? "true" : "false"));
    }
}

void CheckOutbox(std::uint8_t flags, const std::string& main, const std::string& aside) {
    FakeFileSystem fs;
    if (flags & 1) {
        fs.Put(kMain, main);
    }
    if (flags & 2) {
        fs.Put(kAside, aside);
    }
    tc::CapturingLog log;
    tc::ManualClock clock{tc::LocalDateTime{2026, 3, 7, 9, 5, 0}};
    tc::OutboxLimits limits;
    if (flags & 4) {
        limits.rotateBytes = 64;
    }
    const tc::OutboxContext context{fs, clock, "fuzz", std::make_shared<tc::OutboxFaults>(log),
                                    limits};

    const std::string shown = "events.jsonl \"" + Printable(main) + "\", events.1.jsonl \"" +
                              Printable(aside) + "\", flags " + std::to_string(flags);
    std::int64_t expected = 1;
    const bool mainHere = (flags & 1) != 0, asideHere = (flags & 2) != 0;
    if (mainHere && LastUsable(main)) {
        expected = *LastUsable(main) + 1;
    } else if (asideHere && LastUsable(aside)) {
        expected = *LastUsable(aside) + 1;
    }

    // What events.jsonl holds once a last line cut short is cut from it.
    std::string kept = main, torn;
    if (mainHere) {
        const std::size_t lastBreak = main.rfind('\n');
        const std::size_t lineStart = lastBreak == std::string::npos ? 0 : lastBreak + 1;
        if (lineStart < main.size() &&
            !nlohmann::ordered_json::parse(main.substr(lineStart), nullptr, false).is_object()) {
            torn = main.substr(lineStart);
            kept = main.substr(0, lineStart);
        }
    }

    std::string written;
    {
        tc::JsonlAnalyticsEvents events(kData, context);
        events.ReportEvent("level_start", {{"level_number", 1}});
        events.SendBufferNow();
        const auto errors = log.Messages(tc::LogLevel::Error);
        const bool toldAsExpected =
            torn.empty() ? errors.empty()
                         : errors.size() == 1 && errors[0].find("cut short") != std::string::npos;
        if (events.pending() != 0 || !toldAsExpected) {
            Fail(shown + ": the send failed on a working disk, or the log is not as expected");
        }
    }
    if (!torn.empty() && fs.Contents(kTorn) != torn) {
        Fail(shown + ": the line cut short was not kept whole in " + kTorn);
    }
    const std::string now = fs.Contents(kMain).value_or("");
    const bool setAside = mainHere && !kept.empty() && (flags & 4) != 0;
    if (setAside) {
        const std::string& asidePath = asideHere ? kNextAside : kAside;
        if (fs.Contents(asidePath) != kept || (asideHere && fs.Contents(kAside) != aside)) {
            Fail(shown + ": the full file was not set aside whole under the next free name");
        }
        written = now;
    } else {
        std::string before = mainHere ? kept : "";
        if (!before.empty() && before.back() != '\n') {
            before += '\n';
        }
        if (now.compare(0, before.size(), before) != 0) {
            Fail(shown + ": what was there changed: \"" + Printable(now) + "\"");
        }
        written = now.substr(before.size());
        if (asideHere && fs.Contents(kAside) != aside) {
            Fail(shown + ": the file set aside changed");
        }
    }
    if (written.empty() || written.back() != '\n' || written.find('\n') != written.size() - 1) {
        Fail(shown + ": not exactly one new line: \"" + Printable(written) + "\"");
    }
    const auto json = nlohmann::ordered_json::parse(written, nullptr, false);
    if (!json.is_object() || !json.contains("seq") || !json["seq"].is_number_integer()) {
        Fail(shown + ": the new line does not read: \"" + Printable(written) + "\"");
    }
    const std::int64_t seq = json["seq"].get<std::int64_t>();
    if (seq != expected || seq < 1 || seq > tc::kLastOutboxSeq) {
        Fail(shown + ": the new line has number " + std::to_string(seq) + ", expected " +
             std::to_string(expected));
    }

    if (seq + 1 < tc::kLastOutboxSeq) {
        tc::JsonlAnalyticsEvents again(kData, context);
        again.ReportEvent("level_finish", {});
        again.SendBufferNow();
        const std::string after = fs.Contents(kMain).value_or("");
        const std::string last = after.substr(after.rfind('\n', after.size() - 2) + 1);
        const auto next = nlohmann::ordered_json::parse(last, nullptr, false);
        if (!next.is_object() || next.value("seq", std::int64_t{0}) != seq + 1) {
            Fail(shown + ": a second opening wrote \"" + Printable(last) + "\" after number " +
                 std::to_string(seq));
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) {
        return 0;
    }
    const std::string_view rest(reinterpret_cast<const char*>(data) + 1, size - 1);
    const std::size_t nul = rest.find('\0');
    const std::string main(rest.substr(0, nul));
    const std::string aside(nul == std::string_view::npos ? std::string_view()
                                                          : rest.substr(nul + 1));
    CheckTail(main);
    CheckTail(rest);  // any bytes at all, NULs included
    CheckOutbox(data[0], main, aside);
    return 0;
}
