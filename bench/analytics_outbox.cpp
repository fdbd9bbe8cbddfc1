// Cost of one analytics event as the game sends it (report, then send now): building the JSON
// line, and appending plus fsync on a real disk, which is what each dive pays twice per outbox.
// Also the start-up read of a full outbox (the size limit bounds it) to recover the numbering.

#include <benchmark/benchmark.h>

#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <string>

#include "engine/services/capturing_log.h"
#include "engine/services/file_system.h"
#include "engine/services/jsonl_analytics.h"
#include "engine/services/manual_clock.h"

namespace {

const tc::AnalyticsParams kFinish = {
    {"level_number", 12},
    {"level_name", std::string("Reef")},
    {"level_count", 12},
    {"level_diff", std::string("easy")},
    {"level_loop", 1},
    {"level_random", false},
    {"level_type", std::string("normal")},
    {"game_mode", std::string("classic")},
    {"result", std::string("win")},
    {"time", 59},
    {"progress", 100},
    {"continue", 0},
};

// A file system that takes every step and keeps nothing: the cost of the line alone.
class NullFileSystem final : public tc::FileSystem {
  public:
    using tc::FileSystem::ReadFile;
    tc::FsRead ReadFile(const std::string&, std::size_t) override { return {}; }
    bool Exists(const std::string&) override { return false; }
    tc::FsStatus MakeFolders(const std::string&, unsigned) override { return {}; }
    tc::FsStatus WriteFile(const std::string&, std::string_view, unsigned) override { return {}; }
    tc::FsStatus AppendFile(const std::string&, std::string_view, unsigned) override { return {}; }
    tc::FsStatus SyncFile(const std::string&) override { return {}; }
    tc::FsStatus Rename(const std::string&, const std::string&) override { return {}; }
    tc::FsStatus RenameNoReplace(const std::string&, const std::string&) override { return {}; }
    tc::FsStatus Remove(const std::string&) override { return {}; }
    tc::FsStatus SyncFolder(const std::string&) override { return {}; }
};

struct TempDir {
    std::string path;
    TempDir() {
        std::string pattern = (std::filesystem::temp_directory_path() / "tc-bench-XXXXXX").string();
        path = ::mkdtemp(pattern.data()) ? pattern : "";
    }
    ~TempDir() {
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
};

void BM_EventLineOnly(benchmark::State& state) {
    NullFileSystem fs;
    tc::CapturingLog log;
    tc::ManualClock clock{tc::LocalDateTime{2026, 3, 7, 9, 5, 0}};
    tc::JsonlAnalyticsEvents events(
        "/data", {fs, clock, "0123456789abcdef", std::make_shared<tc::OutboxFaults>(log)});
    for (auto _ : state) {
        events.ReportEvent("level_finish", kFinish);
        events.SendBufferNow();
    }
}
BENCHMARK(BM_EventLineOnly);

void BM_EventOnDiskWithSync(benchmark::State& state) {
    TempDir dir;
    tc::PosixFileSystem fs;
    tc::CapturingLog log;
    tc::ManualClock clock{tc::LocalDateTime{2026, 3, 7, 9, 5, 0}};
    tc::JsonlAnalyticsEvents events(
        dir.path, {fs, clock, "0123456789abcdef", std::make_shared<tc::OutboxFaults>(log)});
    for (auto _ : state) {
        events.ReportEvent("level_finish", kFinish);
        events.SendBufferNow();
    }
}
BENCHMARK(BM_EventOnDiskWithSync)->Unit(benchmark::kMicrosecond);

void BM_ReadTailOfAFullOutbox(benchmark::State& state) {
    std::string bytes;
    std::int64_t seq = 1;
    const std::string line =
        R"(,"time":"2026-03-07T09:05:00","session":"0123456789abcdef","name":"level_finish",)"
        R"("params":{"level_number":12,"level_name":"Reef","result":"win"}})";
    while (bytes.size() < tc::OutboxLimits{}.rotateBytes)
        bytes += R"({"seq":)" + std::to_string(seq++) + line + "\n";
    // The worst case: no line carries a usable number, so every line is parsed.
    std::string damaged;
    while (damaged.size() < bytes.size())
        damaged += "{\"seq\":\"damaged\",\"name\":\"level_finish\"}\n";
    for (auto _ : state) {
        benchmark::DoNotOptimize(tc::ReadOutboxTail(state.range(0) ? damaged : bytes));
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes.size()));
}
BENCHMARK(BM_ReadTailOfAFullOutbox)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace
