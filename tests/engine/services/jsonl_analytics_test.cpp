/*
 * Runs the analytics outboxes against file systems held in memory and compares the exact bytes,
 * the pending counts and the logged errors with what is expected. An event report only queues a
 * numbered, timed line, which a send then appends to events.jsonl; a progression report goes to
 * its own file without a separate send. The fixture's clock, log and fault record are shared by
 * the outboxes a test builds, so identical lines and single log messages can be expected. Opening
 * an outbox already reads and repairs what an earlier run left, so it matters whether a fault is
 * set before or after the constructor.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/services/capturing_log.h"
#include "engine/services/jsonl_analytics.h"
#include "engine/services/manual_clock.h"
#include "fake_file_system.h"
#include "faulty_file_system.h"

namespace {

using tc::AnalyticsParams;
using tc::ProgressionStatus;

const std::string kData = "/data";
const std::string kFolder = "/data/analytics";
const std::string kEvents = "/data/analytics/events.jsonl";
const std::string kProgression = "/data/analytics/progression.jsonl";
// A fixed name in place of a generated one, so that whole lines can be compared byte for byte.
const std::string kSession = "0123456789abcdef";

// The order matters as well as the values, since the expected line is compared as text. Integers,
// booleans and text are all present.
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

// What every line starts with at the test clock's time.
std::string Head(std::int64_t seq, const char* time = "2026-03-07T09:05:00") {
    // The text stops after the comma that follows the session, so a caller goes on directly with
    // the next field and closes the object itself.
    return R"({"seq":)" + std::to_string(seq) + R"(,"time":")" + time + R"(","session":")" +
           kSession + R"(",)";
}

// The line break belongs to the constant, so it can stand for the whole contents of a file holding
// one event.
const std::string kStartLine =
    Head(1) + R"("name":"level_start","params":{"level_number":1,"level_name":"Location1",)"
              R"("level_count":1,"level_diff":"easy","level_loop":1,"level_random":false,)"
              R"("level_type":"normal","game_mode":"classic"}})"
              "\n";

// The clock stands still unless a test advances it, which is why most expected lines carry the
// same default time.
class JsonlTest : public ::testing::Test {
  protected:
    // The fault record is taken from the fixture at the time of the call, so a test that replaces
    // it must do so before it builds a context.
    tc::OutboxContext Context(tc::FileSystem& files, tc::OutboxLimits limits = {}) {
        return tc::OutboxContext{files, clock, kSession, faults, limits};
    }
    tc::OutboxContext Context() { return Context(fs); }
    std::vector<std::string> Errors() const { return log.Messages(tc::LogLevel::Error); }
    // The lines of a file, without their line breaks.
    std::vector<std::string> Lines(const std::string& path) const {
        // A missing file gives an empty list. A last line without a break still counts: "a\nb"
        // gives two lines and "a\n" gives one. This reads the fixture's own disk, so tests that
        // make another disk have to split the bytes themselves.
        std::vector<std::string> out;
        const std::string bytes = fs.Contents(path).value_or("");
        std::size_t at = 0;
        while (at < bytes.size()) {
            std::size_t end = bytes.find('\n', at);
            if (end == std::string::npos) {
                end = bytes.size();
            }
            out.push_back(bytes.substr(at, end - at));
            at = end + 1;
        }
        return out;
    }

    FakeFileSystem fs;
    tc::CapturingLog log;
    tc::ManualClock clock{tc::LocalDateTime{2026, 3, 7, 9, 5, 0}};
    // Members are initialised in the order they are declared, so this must stay below the log it
    // is built from.
    std::shared_ptr<tc::OutboxFaults> faults = std::make_shared<tc::OutboxFaults>(log);
};

TEST_F(JsonlTest, EventsWaitForSendAndThenSurviveAPowerCut) {
    tc::JsonlAnalyticsEvents events(kData, Context());
    events.ReportEvent("level_start", kStart);
    // The report alone touches no file; until the send, the line exists only in memory and is
    // counted as pending.
    EXPECT_FALSE(fs.Contents(kEvents).has_value());
    EXPECT_EQ(events.pending(), 1u);
    events.SendBufferNow();
    EXPECT_EQ(events.pending(), 0u);
    // The power cut comes after the send has returned, so the line must be durable by then and not
    // merely written.
    fs.PowerCut();
    EXPECT_EQ(fs.Contents(kEvents), kStartLine);
    // Only the owner may read or write the file, and only the owner may enter its folder.
    EXPECT_EQ(fs.Mode(kEvents), 0600u);
    EXPECT_EQ(fs.folders.at("/data/analytics"), 0700u);
}

TEST_F(JsonlTest, ValueKindsAreKept) {
    tc::JsonlAnalyticsEvents events(kData, Context());
    // The names are out of alphabetical order to show that nothing sorts them. The float must come
    // out as 0.1; widened to a double first, it would show as 0.10000000149011612. JSON has no
    // infinity, so that value becomes null.
    events.ReportEvent("mix", {{"z", 0.1f},
                               {"a", 2.5},
                               {"t", true},
                               {"s", std::string("say \"hi\"")},
                               {"n", -7},
                               {"inf", std::numeric_limits<double>::infinity()}});
    // An event without parameters still gets an empty object, so a reader finds the field on both
    // lines. The one send that follows writes both events.
    events.ReportEvent("empty", {});
    events.SendBufferNow();
    EXPECT_EQ(fs.Contents(kEvents),
              Head(1) +
                  R"("name":"mix","params":{"z":0.1,"a":2.5,"t":true,"s":"say \"hi\"","n":-7,)"
                  R"("inf":null}})"
                  "\n" +
                  Head(2) + R"("name":"empty","params":{}})" + "\n");
}

// Each line read back on its own: the fields in order, the time of its report, the parameters
// in the order and of the kinds they were reported with.
TEST_F(JsonlTest, EveryLineIsOneJsonObjectWithTimeSessionNameAndTypedParams) {
    tc::JsonlAnalyticsEvents events(kData, Context());
    events.ReportEvent("level_start", kStart);
    events.SendBufferNow();
    // 61 seconds carry 09:05:00 over a minute boundary to 09:06:01, so a time fixed when the
    // outbox opened would show up as wrong.
    clock.AdvanceSeconds(61);
    events.ReportEvent("level_finish", {{"result", std::string("win")}, {"time", 59}});
    events.SendBufferNow();

    const std::vector<std::string> lines = Lines(kEvents);
    // This must stop the test on failure, because the loop below uses the line's index to look
    // into an array of two times.
    ASSERT_EQ(lines.size(), 2u);
    const char* times[] = {"2026-03-07T09:05:00", "2026-03-07T09:06:01"};
    for (std::size_t i = 0; i < lines.size(); ++i) {
        SCOPED_TRACE(lines[i]);
        // The ordered type keeps the fields as they stand in the text. The plain json type sorts
        // its keys by name, and the order check below would then say nothing about the file.
        const auto json = nlohmann::ordered_json::parse(lines[i]);
        std::vector<std::string> keys;
        for (const auto& [key, value] : json.items()) {
            keys.push_back(key);
        }
        EXPECT_EQ(keys, (std::vector<std::string>{"seq", "time", "session", "name", "params"}));
        EXPECT_EQ(json["seq"], i + 1);
        EXPECT_EQ(json["time"], times[i]);
        EXPECT_EQ(json["session"], kSession);
    }
    const auto start = nlohmann::ordered_json::parse(lines[0])["params"];
    // A number with a fraction would end up as "other", so an integer that was written as a
    // floating value fails the comparison.
    const auto kind = [](const nlohmann::ordered_json& v) {
        return v.is_number_integer() ? "integer"
               : v.is_boolean()      ? "boolean"
               : v.is_string()       ? "text"
                                     : "other";
    };
    const struct {
        const char* key;
        const char* kind;
    } expected[] = {
        {"level_number", "integer"}, {"level_name", "text"},    {"level_count", "integer"},
        {"level_diff", "text"},      {"level_loop", "integer"}, {"level_random", "boolean"},
        {"level_type", "text"},      {"game_mode", "text"},
    };
    // A mismatch has to end the test here, since the loop below would otherwise index past the end
    // of the expected array.
    ASSERT_EQ(start.size(), std::size(expected));
    std::size_t i = 0;
    for (const auto& [key, value] : start.items()) {
        EXPECT_EQ(key, expected[i].key);
        EXPECT_STREQ(kind(value), expected[i].kind) << key;
        ++i;
    }
}

// The last line whose number the count can go on from decides; other integers (a damaged
// file) are passed over.
TEST_F(JsonlTest, NumberingGoesOnFromTheLastUsableNumber) {
    // The number is pasted into the JSON without quotes, so the last row, which brings its own,
    // makes a string. Where a row is unusable, the start line before it decides, and its 1 leads
    // to 2. The largest accepted value leads to 9007199254740991, which is 2^53 - 1; the next row
    // is already 2^53. The two after it are the largest signed and unsigned 64-bit integers.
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
        files.Put(kEvents, kStartLine + R"({"seq":)" + t.lastSeq + R"(,"name":"x"})" + "\n");
        tc::JsonlAnalyticsEvents events(kData, Context(files));
        events.ReportEvent("level_finish", {});
        events.SendBufferNow();
        const std::string contents = files.Contents(kEvents).value_or("");
        // The search starts one character before the closing line break, so it finds the break
        // before the last line, and the text after that is the line just written. With no earlier
        // break, npos + 1 wraps to 0 and the whole contents are taken.
        const std::string written = contents.substr(contents.rfind('\n', contents.size() - 2) + 1);
        EXPECT_EQ(written, Head(t.next) + R"("name":"level_finish","params":{}})" + "\n");
    }
}

// A last line cut short (a crash, a full disk) is cut from the outbox when it opens, its bytes
// kept in a file of their own, so that every line of the outbox reads; a whole last line that
// only lacks its line break stays. When the cut cannot be made, the line is closed off instead.
TEST_F(JsonlTest, ATornLastLineIsCutAndKeptAsideAndTheNumberingCarriesOn) {
    // The stamp is the fixture clock's time, 2026-03-07 09:05:00, so the name is known beforehand.
    const std::string kTorn = kEvents + ".torn-20260307-090500";
    const std::string kFinish = R"("name":"level_finish","params":{}})";
    const std::string kWhole = Head(1) + R"("name":"a","params":{}})";
    const struct Case {
        const char* name;
        // One row holds a zero byte, so its string is built with an explicit length; from a plain
        // literal it would end at that byte and be empty.
        std::string before;
        const char* failing;  // a step that fails during the cut, or null
        std::string after;    // events.jsonl after one more event
        // No value means that the file must not exist, which is different from a file that is
        // empty.
        std::optional<std::string> keptAside;
    } cases[] = {
        {"a line cut mid-object", kStartLine + R"({"seq":2,"name":"level_fin)", nullptr,
         kStartLine + Head(2) + kFinish + "\n", R"({"seq":2,"name":"level_fin)"},
        {"the only line, cut", R"({"seq":1,"na)", nullptr, Head(1) + kFinish + "\n",
         R"({"seq":1,"na)"},
        {"bytes that are not text", kStartLine + std::string("\0\xff\x01", 3), nullptr,
         kStartLine + Head(2) + kFinish + "\n", std::string("\0\xff\x01", 3)},
        {"a whole line without its break", kWhole, nullptr,
         kWhole + "\n" + Head(2) + kFinish + "\n", std::nullopt},
        {"the cut fails: closed off instead", kStartLine + R"({"seq":2)", "write",
         kStartLine + R"({"seq":2)" + "\n" + Head(2) + kFinish + "\n", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FakeFileSystem disk;
        FaultyFileSystem faulty(disk);
        log.Clear();
        disk.Put(kEvents, c.before);
        // An empty answer lets the step go through and any other text is its error. The null test
        // must come first, because a std::string may not be compared with a null pointer. Limiting
        // the fault to temporary names hits the rewrite and leaves the outbox file itself
        // writable.
        faulty.fault = [&](const std::string& op, const std::string& path) -> std::string {
            return c.failing && op == c.failing && path.find(".tmp-") != std::string::npos
                       ? "No space left on device"
                       : "";
        };
        {
            tc::JsonlAnalyticsEvents events(kData, Context(faulty));
            // The repair has already happened in the constructor. Lifting the fault here lets the
            // event itself be written, so the result shows only the effect of the failed cut.
            faulty.fault = nullptr;
            events.ReportEvent("level_finish", {});
            events.SendBufferNow();
        }
        EXPECT_EQ(disk.Contents(kEvents), c.after);
        EXPECT_EQ(disk.Contents(kTorn), c.keptAside);
        for (const std::string& p : disk.Paths()) {
            EXPECT_EQ(p.find(".tmp"), std::string::npos) << p << " left behind";
        }
        // Of the rows, only the whole line without its break ends in a brace, and it is mended
        // without an error. Each torn one is reported once, whether the cut worked or not.
        ASSERT_EQ(Errors().size(), c.before.back() == '}' ? 0u : 1u);
    }
}

TEST_F(JsonlTest, AFailedSendKeepsTheLinesForTheNextOne) {
    tc::JsonlAnalyticsEvents events(kData, Context());
    events.ReportEvent("level_start", kStart);
    // Only appends fail, so opening the outbox and making its folder are not what the test
    // measures.
    fs.FailWhen([](const std::string& op, const std::string&) { return op == "append"; });
    events.SendBufferNow();
    EXPECT_EQ(events.pending(), 1u);
    // A single message has to name both the file and the reason, so that it can be understood on
    // its own.
    ASSERT_EQ(Errors().size(), 1u);
    EXPECT_NE(Errors()[0].find(kEvents), std::string::npos);
    EXPECT_NE(Errors()[0].find("No space left on device"), std::string::npos);
    fs.FailWhen(nullptr);
    // The second send has no new report to go with it; it writes the line kept from the first.
    // That line appears once and still has number 1.
    events.SendBufferNow();
    EXPECT_EQ(events.pending(), 0u);
    EXPECT_EQ(fs.Contents(kEvents), kStartLine);
}

TEST_F(JsonlTest, ProgressionLinesAreWrittenAtOnce) {
    tc::JsonlAnalyticsProgression progression(kData, Context());
    progression.Initialize();
    progression.ReportProgression(ProgressionStatus::Start, "Location1");
    // Nothing was sent explicitly before the cut, so the first line survives only if the report
    // itself made it durable. The same object then goes on with number 2.
    fs.PowerCut();
    progression.ReportProgression(ProgressionStatus::Complete, "Location1");
    // An empty name is still a report: it gets a number and a line of its own.
    progression.ReportProgression(ProgressionStatus::Fail, "");
    EXPECT_EQ(fs.Contents(kProgression), Head(1) +
                                             R"("status":"start","name":"Location1"})"
                                             "\n" +
                                             Head(2) +
                                             R"("status":"complete","name":"Location1"})"
                                             "\n" +
                                             Head(3) + R"("status":"fail","name":""})" + "\n");
}

// A disk that refuses the outboxes for a while: one log line per kind of failure however many
// sends and outboxes it hits, nothing lost once it takes lines again, and a new episode logged
// again.
TEST_F(JsonlTest, AFailingDiskIsOneLogLinePerKindAndLosesNoLine) {
    using Fault = std::function<std::string(const std::string&, const std::string&)>;
    // An empty path matches every file. The returned function outlives this call, so it captures
    // the three strings by value; references to them would dangle.
    const auto when = [](std::string op, std::string path, std::string why) {
        return [=](const std::string& o, const std::string& p) {
            return o == op && (path.empty() || p == path) ? why : std::string();
        };
    };
    const struct {
        const char* what;
        Fault fault;
        std::vector<std::string> reasons;  // in the order of the lines logged
        // Only the events outbox is used in the last round, so the row with two reasons expects
        // one further line, not two.
        std::size_t again;                 // lines when it fails once more, with the files there
    } cases[] = {
        {"full disk",
         when("append", "", "No space left on device"),
         {"No space left on device"},
         1},
        {"sync fails", when("sync", "", "Input/output error"), {"Input/output error"}, 1},
        {"one outbox unwritable, the other full",
         [](const std::string& op, const std::string& path) -> std::string {
             if (op != "append")
                 return "";
             return path == kEvents ? "Permission denied" : "No space left on device";
         },
         {"Permission denied", "No space left on device"},
         1},
        // Once the files exist their folder needs no more syncs.
        {"new files cannot be made durable",
         when("syncdir", "", "Read-only file system"),
         {"Read-only file system"},
         0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        FakeFileSystem disk;
        FaultyFileSystem files(disk);
        log.Clear();
        // The record remembers which failures it has already told, so each row starts with a fresh
        // one. It must be replaced before the contexts below are built from it.
        faults = std::make_shared<tc::OutboxFaults>(log);
        tc::JsonlAnalyticsEvents events(kData, Context(files));
        tc::JsonlAnalyticsProgression progression(kData, Context(files));

        // The fault starts after both outboxes are open, so it strikes the writing and not the
        // opening.
        files.fault = c.fault;
        // Three rounds over two outboxes make six failing attempts. A full disk may still give
        // only one message, and the row with two different reasons gives two.
        for (int dive = 1; dive <= 3; ++dive) {
            events.ReportEvent("level_start", {{"dive", dive}});
            events.SendBufferNow();
            progression.ReportProgression(ProgressionStatus::Start, "Reef");
        }
        const std::vector<std::string> errors = Errors();
        ASSERT_EQ(errors.size(), c.reasons.size());
        // The events outbox goes first in each round, so its reason is the first one logged.
        for (std::size_t i = 0; i < errors.size(); ++i) {
            EXPECT_NE(errors[i].find(c.reasons[i]), std::string::npos) << errors[i];
            EXPECT_EQ(errors[i].find('\n'), std::string::npos);
        }

        files.fault = nullptr;
        // The fourth round also has to bring out the lines kept from the three failed ones, which
        // is why nothing may be pending afterwards.
        events.ReportEvent("level_start", {{"dive", 4}});
        events.SendBufferNow();
        progression.ReportProgression(ProgressionStatus::Start, "Reef");
        EXPECT_EQ(Errors().size(), c.reasons.size()) << "no more lines once it works";
        EXPECT_EQ(events.pending(), 0u);
        EXPECT_EQ(progression.pending(), 0u);
        // Every line reached its file whole and in order; a line may come twice (a write that
        // failed after reaching the file), never be missing.
        for (const std::string& path : {kEvents, kProgression}) {
            std::int64_t last = 0;
            for (const std::string& line : [&] {
                     std::vector<std::string> out;
                     const std::string bytes = disk.Contents(path).value_or("");
                     std::size_t at = 0;
                     while (at < bytes.size()) {
                         const std::size_t end = bytes.find('\n', at);
                         out.push_back(bytes.substr(at, end - at));
                         at = end + 1;
                     }
                     return out;
                 }()) {
                const auto json = nlohmann::json::parse(line);
                const std::int64_t seq = json["seq"];
                // Numbers such as 1, 1, 2, 3, 4 pass, while 1, 3 fails because 2 is missing. The
                // check for 4 after the loop catches lines missing at the end.
                EXPECT_TRUE(seq == last || seq == last + 1) << path << ": " << line;
                last = seq;
            }
            EXPECT_EQ(last, 4) << path;
        }

        files.fault = c.fault;
        events.ReportEvent("level_start", {{"dive", 5}});
        events.SendBufferNow();
        // The successful round ended the first episode, so the same reason counts as news again.
        EXPECT_EQ(Errors().size(), c.reasons.size() + c.again) << "a new failure is logged again";
    }
}

TEST_F(JsonlTest, TheOldestUnsentLinesGoBeyondTheCapAndThatIsLogged) {
    FaultyFileSystem files(fs);
    files.fault = [](const std::string& op, const std::string&) {
        return op == "append" ? "No space left on device" : "";
    };
    tc::JsonlAnalyticsEvents events(kData, Context(files, {.maxPendingLines = 3}));
    for (int i = 1; i <= 5; ++i) {
        events.ReportEvent("e", {});
        events.SendBufferNow();
    }
    EXPECT_EQ(events.pending(), 3u);
    // The first message is the refused append and the second tells of the dropping. Five failed
    // sends and two dropped lines add nothing beyond these.
    ASSERT_EQ(Errors().size(), 2u);
    EXPECT_NE(Errors()[1].find("dropped"), std::string::npos) << Errors()[1];
    files.fault = nullptr;
    events.SendBufferNow();
    // The dropped lines were numbers 1 and 2. The remaining ones keep the numbers they got when
    // reported, so the file begins at 3 and the gap shows the loss.
    EXPECT_EQ(fs.Contents(kEvents), Head(3) + R"("name":"e","params":{}})" + "\n" + Head(4) +
                                        R"("name":"e","params":{}})" + "\n" + Head(5) +
                                        R"("name":"e","params":{}})" + "\n");
}

// Past the size limit a file is set aside whole and a new one begins; read in order, the files
// hold every line once, numbered on without a gap.
TEST_F(JsonlTest, AFullOutboxIsSetAsideWholeAndTheNumberingGoesOn) {
    // The first lines are 106 bytes each with their break. Three make 318, and a fourth would make
    // 424, so a file is set aside after three.
    const tc::OutboxLimits limits{.rotateBytes = 400};
    {
        // The inner scope closes this outbox before the next one opens the same files, as the end
        // of a run would.
        tc::JsonlAnalyticsEvents events(kData, Context(fs, limits));
        for (int i = 0; i < 10; ++i) {
            events.ReportEvent("level_start", {{"i", i}});
            events.SendBufferNow();
        }
    }
    // A later run carries on in the same files.
    tc::JsonlAnalyticsEvents events(kData, Context(fs, limits));
    for (int i = 10; i < 12; ++i) {
        events.ReportEvent("level_start", {{"i", i}});
        events.SendBufferNow();
    }

    std::vector<std::string> all;
    int files = 0;
    // Numbers rise with age reversed: file 1 is the oldest. Reading up to the first missing number
    // and then the current file therefore gives the lines in the order they were reported.
    for (int n = 1; fs.Contents(events.outbox().SetAsidePath(n)); ++n) {
        const std::string path = events.outbox().SetAsidePath(n);
        EXPECT_EQ(path, kFolder + "/events." + std::to_string(n) + ".jsonl");
        EXPECT_LE(fs.Contents(path)->size(), 400u) << path;
        EXPECT_EQ(fs.Contents(path)->back(), '\n') << path;
        for (const std::string& line : Lines(path))
            all.push_back(line);
        ++files;
    }
    for (const std::string& line : Lines(kEvents))
        all.push_back(line);
    EXPECT_GE(files, 2);
    ASSERT_EQ(all.size(), 12u);
    for (std::size_t i = 0; i < all.size(); ++i) {
        const auto json = nlohmann::json::parse(all[i]);
        // Event 0 has number 1 and event 11 has number 12, across every file boundary and across
        // the restart.
        EXPECT_EQ(json["seq"], i + 1);
        EXPECT_EQ(json["params"]["i"], i);
    }
    EXPECT_TRUE(Errors().empty());
}

TEST_F(JsonlTest, AfterASetAsideWhoseNextAppendFailedARestartNumbersOn) {
    FaultyFileSystem files(fs);
    // The first line alone is 250 bytes, already more than the limit. It must still be written,
    // and it makes the file due for setting aside at the next send.
    const tc::OutboxLimits limits{.rotateBytes = 200};
    {
        tc::JsonlAnalyticsEvents events(kData, Context(files, limits));
        events.ReportEvent("a", {{"text", std::string(150, 'x')}});
        events.SendBufferNow();
        files.fault = [](const std::string& op, const std::string&) {
            return op == "append" ? "No space left on device" : "";
        };
        events.ReportEvent("b", {});
        events.SendBufferNow();  // the full file is set aside, then the append fails
    }
    ASSERT_TRUE(fs.Contents(kFolder + "/events.1.jsonl").has_value());
    // With the current file gone, the restarted outbox can learn the last number only from the
    // file set aside. Starting again at 1 would repeat the number of "a".
    ASSERT_FALSE(fs.Contents(kEvents).has_value());
    files.fault = nullptr;
    tc::JsonlAnalyticsEvents events(kData, Context(files, limits));
    events.ReportEvent("c", {});
    events.SendBufferNow();
    // "b" never reached a file, so its number is free again; "a"'s is not.
    EXPECT_EQ(fs.Contents(kEvents), Head(2) + R"("name":"c","params":{}})" + "\n");
}

TEST_F(JsonlTest, AnOutboxThatCannotBeSetAsideKeepsGrowingAndLosesNothing) {
    FaultyFileSystem files(fs);
    files.fault = [](const std::string& op, const std::string&) {
        return op == "rename" ? "Permission denied" : "";
    };
    // Each line is 91 bytes, so the second would already bring the file to 182 and past the limit.
    // The refused rename must not keep it from being appended.
    tc::JsonlAnalyticsEvents events(kData, Context(files, {.rotateBytes = 150}));
    for (int i = 0; i < 4; ++i) {
        events.ReportEvent("e", {});
        events.SendBufferNow();
    }
    EXPECT_EQ(Lines(kEvents).size(), 4u);
    EXPECT_FALSE(fs.Contents(kFolder + "/events.1.jsonl").has_value());
    // The file stays too large through several sends, yet the refusal is told once.
    ASSERT_EQ(Errors().size(), 1u);
    EXPECT_NE(Errors()[0].find("Permission denied"), std::string::npos) << Errors()[0];
}

TEST_F(JsonlTest, SessionNamesAreSixteenHexDigitsAndDiffer) {
    // Both names are made within the same moment of one process, so a name built from the time in
    // seconds alone would not pass.
    const std::string a = tc::NewSessionId(), b = tc::NewSessionId();
    for (const std::string& id : {a, b}) {
        EXPECT_EQ(id.size(), 16u);
        EXPECT_EQ(id.find_first_not_of("0123456789abcdef"), std::string::npos) << id;
    }
    EXPECT_NE(a, b);
}

}  // namespace

namespace {

// A crash at any step of a run of sends, then a power cut, then a new run: every event whose
// send had returned is still there whole, in order, and the new run's line reads after them. A
// line cut short by the crash may be left, closed off; nothing else is damaged.
TEST_F(JsonlTest, ACrashAtAnyStepThenAPowerCutLosesNoSentEvent) {
    // A line is 96 bytes here, so three fit in 288 and the fourth starts a new file. Eight events
    // thus cross two set-asides, and the crash points can fall inside them.
    const tc::OutboxLimits limits{.rotateBytes = 300};  // a set-aside every few events
    for (int crashAt = 0; crashAt < 60; ++crashAt) {
        SCOPED_TRACE("crash at step " + std::to_string(crashAt));
        FakeFileSystem disk;
        int sent = 0;
        disk.CrashAfter(crashAt);
        // The constructor is inside the block as well, since opening the outbox already takes
        // steps that can crash.
        try {
            tc::JsonlAnalyticsEvents events(kData, Context(disk, limits));
            for (int i = 0; i < 8; ++i) {
                events.ReportEvent("e", {{"i", i}});
                events.SendBufferNow();
                // Counted only once the send has returned. A crash inside the fourth send leaves
                // this at 3, and only those three events are promised.
                sent = i + 1;
            }
        } catch (const SimulatedCrash&) {
        }
        disk.PowerCut();
        {
            tc::JsonlAnalyticsEvents events(kData, Context(disk, limits));
            events.ReportEvent("after", {});
            events.SendBufferNow();
        }

        std::vector<std::string> lines;
        // This third outbox only supplies the names of the files set aside. It is opened after the
        // new run has closed, so the files are complete by then.
        tc::JsonlAnalyticsEvents reader(kData, Context(disk, limits));
        for (int n = 1; disk.Contents(reader.outbox().SetAsidePath(n)); ++n) {
            const std::string bytes = *disk.Contents(reader.outbox().SetAsidePath(n));
            EXPECT_EQ(bytes.back(), '\n') << "a file set aside ends whole";
            std::istringstream in(bytes);
            for (std::string line; std::getline(in, line);)
                lines.push_back(line);
        }
        std::istringstream in(disk.Contents(kEvents).value_or(""));
        for (std::string line; std::getline(in, line);)
            lines.push_back(line);

        int next = 0;  // the next event expected
        int torn = 0;
        std::int64_t lastSeq = 0;
        for (std::size_t k = 0; k < lines.size(); ++k) {
            // Without exceptions, an unreadable line comes back as discarded and can be counted as
            // torn instead of ending the test.
            const auto json = nlohmann::json::parse(lines[k], nullptr, false);
            if (json.is_discarded()) {
                ++torn;
                continue;
            }
            // The numbers need only rise, so a gap is accepted. Missing or repeated events are
            // caught by the check on "i" below.
            EXPECT_GT(json["seq"].get<std::int64_t>(), lastSeq) << lines[k];
            lastSeq = json["seq"];
            if (json["name"] == "after") {
                EXPECT_EQ(k, lines.size() - 1) << "the new run's line comes last";
                continue;
            }
            const int i = json["params"]["i"];
            EXPECT_EQ(i, next) << "in order, once each";
            next = i + 1;
        }
        // One more than was promised is fine: the crashed send may have reached the disk before it
        // could return.
        EXPECT_GE(next, sent) << "every event whose send returned survived";
        EXPECT_LE(torn, 1);
        ASSERT_FALSE(lines.empty());
        EXPECT_NE(lines.back().find("\"after\""), std::string::npos);
    }
}

}  // namespace

namespace {

// A disk that refuses the outboxes to the end of the run: the lines that never reached them
// are counted in one line each when they close, those dropped beyond the cap included.
TEST_F(JsonlTest, LinesThatNeverReachedTheDiskAreCountedAtTheEnd) {
    const struct Case {
        const char* name;
        // These are numbers of reports, not of lines expected in a file, as no append succeeds
        // here.
        int events, progression;
        std::size_t cap;
        const char* eventsTold;       // null: nothing told
        const char* progressionTold;  // null: nothing told
    } cases[] = {
        {"a few of each", 3, 2, 100, "3 line(s) of this run never reached it",
         "2 line(s) of this run never reached it"},
        {"more than the cap", 7, 0, 4,
         "7 line(s) of this run never reached it (3 dropped beyond the cap", nullptr},
        {"none", 0, 0, 100, nullptr, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FakeFileSystem disk;
        log.Clear();
        disk.FailWhen([](const std::string& op, const std::string&) { return op == "append"; });
        {
            // With a cap of 4, seven events leave four waiting and three dropped. The closing
            // message counts all seven and names the three separately.
            const tc::OutboxLimits limits{.maxPendingLines = c.cap};
            tc::JsonlAnalyticsEvents events(kData, Context(disk, limits));
            tc::JsonlAnalyticsProgression progression(kData, Context(disk, limits));
            for (int i = 0; i < c.events; ++i) {
                events.ReportEvent("e", {{"i", i}});
                events.SendBufferNow();
            }
            for (int i = 0; i < c.progression; ++i)
                progression.ReportProgression(ProgressionStatus::Start, "Location1");
            // Clearing as the last act of the scope removes the messages of the failed sends, so
            // what is found afterwards was logged while the outboxes closed.
            log.Clear();
        }
        const auto errors = Errors();
        std::size_t expected = 0;
        for (const auto& [told, path] :
             {std::pair{c.eventsTold, kEvents}, std::pair{c.progressionTold, kProgression}}) {
            if (told == nullptr)
                continue;
            ++expected;
            bool found = false;
            // The outboxes close in reverse order of construction, so the lines are searched
            // instead of taken by position. Count and path must stand in the same line, or one
            // outbox could pass for the other.
            for (const std::string& e : errors)
                found = found ||
                        (e.find(told) != std::string::npos && e.find(path) != std::string::npos);
            EXPECT_TRUE(found) << told;
        }
        // The search only proves that the expected lines are there; the total rules out further
        // ones, and for the row without reports it demands silence.
        EXPECT_EQ(errors.size(), expected);
    }
}

}  // namespace
