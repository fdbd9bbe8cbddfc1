/*
 * Runs the bot for a balance report and writes out what it recorded. Without a seed list it plays
 * one game in the data folder the options name; with one it plays the seeds in turn, then prints
 * the medians over them. Both ways fill the same list of runs, from which the plot and the CSV
 * file are made at the end. The exit code keeps the first failure, while later steps still run
 * where they can.
 */
#include "app/balance/balance_report.h"

#include <stdlib.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <utility>

#include <nlohmann/json.hpp>

#include "app/balance/balance_csv.h"
#include "app/balance/balance_plot.h"
#include "app/balance/balance_run.h"
#include "app/quit_signals.h"
#include "core/data_loader_controller.h"
#include "platform/result.h"

namespace tc::app::balance {

namespace {

// A new folder under the temp folder ($TMPDIR, else /tmp), or why none can be made.
ResultOf<std::string> MakeTempFolder() {
    std::error_code ec;
    std::filesystem::path base = std::filesystem::temp_directory_path(ec);
    if (ec)
        base = "/tmp";
    // mkdtemp() replaces the six X's in place, so the pattern has to be a writable string and
    // holds the real path afterwards.
    std::string pattern = (base / "tidecatch-balance-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr)
        return ResultOf<std::string>::Failed("cannot create a temporary data folder in " +
                                             base.string() + ": " + std::strerror(errno));
    return ResultOf<std::string>::Ok(std::move(pattern));
}

bool WriteFile(const std::string& path, const std::string& text, const char* what) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (out)
        out << text;
    // Buffered text may reach the disk only at the close, so the stream is checked again after it;
    // a full disk can show up there first.
    if (out)
        out.close();
    if (!out) {
        std::fprintf(stderr, "tidecatch: cannot write the %s %s: %s\n", what, path.c_str(),
                     std::strerror(errno));
        return false;
    }
    return true;
}

}  // namespace

int RunBalanceReport(const AppOptions& options, const bot::BotPrinter& print) {
    std::vector<BalanceRun> runs;
    int exitCode = 0;
    if (options.seeds.empty()) {
        BalanceRun& run = runs.emplace_back();
        // A game without a given seed is listed as seed 0 in the plot and the CSV.
        run.seed = options.seed.value_or(0);
        exitCode = bot::PlayBot(options, print, &run);
    } else {
        for (const std::uint32_t seed : options.seeds) {
            // Asked between games, before a run is added, so a stop request leaves the earlier
            // runs to be reported.
            if (QuitSignals::Requested() != 0)
                break;
            print("seed " + std::to_string(seed), nlohmann::json{{"seed", seed}}.dump());
            const ResultOf<std::string> made = MakeTempFolder();
            if (!made) {
                std::fprintf(stderr, "tidecatch: %s\n", made.error.c_str());
                exitCode = 1;
                break;
            }
            const std::string& folder = made.value;
            // Works on a copy, so the seed and folder of one game do not carry over to the next.
            AppOptions one = options;
            one.seed = seed;
            one.dataDir = folder;
            one.reset = false;
            // The reference is valid until the next emplace_back(), which comes after this game
            // has ended. The run stays in the list even if the game fails, and so counts in the
            // medians.
            BalanceRun& run = runs.emplace_back();
            run.seed = seed;
            // The launch hooks load the save store once per process; every game after the
            // first starts from an empty store read from its own new folder, as a new process
            // would.
            std::function<void()> freshStore;
            if (runs.size() > 1) {
                freshStore = [] {
                    Data_LoaderController::stringsDict = {};
                    Data_LoaderController::integersDict = {};
                    Data_LoaderController::floatsDict = {};
                    Data_LoaderController::doubleDict = {};
                    Data_LoaderController::Init();
                };
            }
            const int code = bot::PlayBot(one, print, &run, freshStore);
            std::error_code ec;
            // With an error code a failed removal does not throw, and the remaining seeds are
            // still played.
            std::filesystem::remove_all(folder, ec);
            if (code != 0 && exitCode == 0)
                exitCode = code;
            if (code == 2)
                break;  // broken content breaks every seed alike
        }
        const std::vector<LocationMedian> medians = MedianTimes(runs);
        print(MedianLineText(medians, static_cast<int>(runs.size())),
              MedianLineJson(medians, static_cast<int>(runs.size())));
        std::fflush(stdout);
    }
    // Written even after a failed or stopped game. A failed write sets 1 if the code was still 0;
    // an earlier 2 stays 2.
    if (!options.plot.empty() && !WriteFile(options.plot, BalancePlotSvg(runs), "plot"))
        exitCode = exitCode ? exitCode : 1;
    if (!options.csv.empty() && !WriteFile(options.csv, BalanceCsv(runs), "CSV file"))
        exitCode = exitCode ? exitCode : 1;
    return exitCode;
}

}  // namespace tc::app::balance
