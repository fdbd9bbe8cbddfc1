#pragma once
// The program's command line.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace tc::app {

struct AppOptions {
    bool headless = false;
    std::optional<double> seconds;       // simulated seconds to run
    std::optional<std::int64_t> frames;  // frames to run
    std::optional<std::uint32_t> seed;
    std::string dataDir;     // empty: the standard data folder
    std::string contentDir;  // the content folder
    bool reset = false;
    std::string screenshot;  // in a window: write a PNG of it after the last frame
    std::string logLevel = "error";
    // The bot: plays through simulated presses, prints a line per dive and a summary.
    bool bot = false;
    std::optional<std::int64_t> dives;  // stop after this many dives have ended on the ship
    bool json = false;                  // the bot's lines as JSON Lines
    bool reportBalance = false;         // the bot reports when each location is reached
    // With --report-balance: one new game per seed, each in a temporary data folder of its own.
    std::vector<std::uint32_t> seeds;
    std::string plot;       // with --report-balance: the SVG picture of the runs
    std::string csv;        // with --report-balance: the same data as CSV
    std::string startTime;  // local date-time the simulated clock starts at, "MM/dd/yyyy HH:mm:ss"
    // --check-content [DIR]: check the content folder (DIR, else contentDir) instead of playing.
    std::optional<std::string> checkContent;
};

struct ParseResult {
    std::optional<AppOptions> options;  // set when the program should run
    int exitCode = 0;                   // otherwise: 0 after --help/--version, 2 for bad arguments
};

// `versionText` is what --version prints (VersionText() of app/version.h in the program).
ParseResult ParseCommandLine(int argc, char** argv, const std::string& versionText);

}  // namespace tc::app
