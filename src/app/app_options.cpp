/*
 * Turns the command line into the options the program starts with, or into an exit code when it
 * should stop at once. Defaults are set first, then every option is declared with its check, and
 * parsing fills the bound variables. Numbers arrive as text: a check accepts or refuses them
 * during parsing, and the same helper converts them afterwards. Rules that involve several
 * options, such as --seeds against --seed, come last, because they need the finished parse.
 */
#include "app/app_options.h"

#include <CLI/CLI.hpp>
#include <cstdio>
#include <filesystem>
#include <limits>

#include "app/content_folder.h"
#include "app/number_options.h"

#include "platform/clock.h"

namespace tc::app {
namespace {

// A check that names the value and the allowed range; CLI11 puts the option's name in front.
CLI::Validator WholeNumberCheck(std::uint64_t lowest, std::uint64_t highest) {
    // Runs during cli.parse, after this function has returned, so the bounds are captured by
    // value. An empty return accepts the text and any other string becomes the error. For bounds 0
    // and 4294967295 the help shows the range as 0..4294967295.
    return CLI::Validator(
        [=](std::string& text) -> std::string {
            if (ParseWholeNumber(text, lowest, highest))
                return {};
            return "'" + text + "' " + WholeNumberRange(lowest, highest);
        },
        std::to_string(lowest) + ".." + std::to_string(highest));
}

CLI::Validator SecondsCheck() {
    return CLI::Validator(
        [](std::string& text) -> std::string {
            if (ParseSeconds(text))
                return {};
            return "'" + text + "' " + SecondsRange();
        },
        "SECONDS");
}

}  // namespace

// A result without options tells the caller to exit with the code beside it: 2 for a bad command
// line, or CLI11's own code after help or version.
ParseResult ParseCommandLine(int argc, char** argv, const std::string& versionText) {
    AppOptions opt;
    std::filesystem::path program = RunningProgramPath();
    // Fallback when the system gives no path; a relative argv[0] is resolved against the current
    // folder.
    if (program.empty() && argc > 0)
        program = std::filesystem::absolute(argv[0]);
    // Must precede the parse, so that --content overwrites it. The ExistingDirectory check runs
    // only on a value given by the user, not on this default.
    opt.contentDir = FindContentFolder(program).string();

    CLI::App cli{"Tidecatch, an idle spear-fishing game"};
    cli.set_version_flag("--version", versionText);
    cli.add_flag("--headless", opt.headless,
                 "Run without a window, GL or audio: fixed frame time, as fast as the CPU allows");
    // Numbers are taken as text and read here, in decimal only: CLI11's own reading would take
    // "010" as octal and "0x10" as hex.
    std::string seconds, frames, seed;
    cli.add_option("--seconds", seconds, "Simulated seconds to run (headless), at most a year")
        ->check(SecondsCheck());
    cli.add_option("--frames", frames, "Frames to run, at most a year of them")
        ->check(WholeNumberCheck(1, static_cast<std::uint64_t>(kMaxFrames)));
    cli.add_option("--seed", seed, "Seed of the random source (32-bit)")
        ->check(WholeNumberCheck(0, std::numeric_limits<std::uint32_t>::max()));
    // The handle is kept because count() tells an option given with an empty value from one not
    // given.
    CLI::Option* dataDir = cli.add_option("--data-dir", opt.dataDir,
                                          "Folder for the save file and analytics outboxes");
    cli.add_option("--content", opt.contentDir,
                   "Folder with scenes, templates and assets (default: content/ beside the "
                   "program, else ../share/games/tidecatch from it)")
        ->check(CLI::ExistingDirectory);
    cli.add_option("--screenshot", opt.screenshot,
                   "In a window: write a PNG of it after --frames frames (default 60), then "
                   "exit; with --bot also FILE-ship.png, FILE-underwater.png and FILE-sold.png "
                   "during the first dive");
    cli.add_flag("--reset", opt.reset,
                 "Start a new game; the old save is moved aside, not deleted");
    cli.add_option("--log-level", opt.logLevel, "debug or error")
        ->check(CLI::IsMember({"debug", "error"}));

    CLI::Option* bot = cli.add_flag(
        "--bot", opt.bot,
        "Let the bot play through simulated presses (headless): a line per dive, then a "
        "summary; without --dives, --seconds or --frames it plays 10 dives");
    cli.add_option("--dives", opt.dives, "With --bot: stop after this many dives")
        ->check(CLI::PositiveNumber)
        ->needs(bot);
    cli.add_flag("--json", opt.json, "With --bot: print the lines as JSON Lines")->needs(bot);
    // Requirements chain: --plot needs --report-balance, which in turn needs --bot, so --plot
    // alone is refused.
    CLI::Option* balance =
        cli.add_flag("--report-balance", opt.reportBalance,
                     "With --bot: play a new game until the last location and report the "
                     "simulated minutes to reach each location")
            ->needs(bot);
    std::string seeds;
    CLI::Option* seedList =
        cli.add_option("--seeds", seeds,
                       "With --report-balance: a comma-separated list of seeds; each plays a new "
                       "game in a temporary data folder, then the median minutes per location "
                       "are reported")
            ->check([](const std::string& text) { return ParseSeedList(text).error; },
                    "SEED,SEED,...")
            ->needs(balance);
    cli.add_option("--plot", opt.plot,
                   "With --report-balance: draw money over simulated time for each seed, with "
                   "the locations reached, as an SVG file")
        ->needs(balance);
    cli.add_option("--csv", opt.csv, "With --report-balance: write the same data as CSV")
        ->needs(balance);
    cli.add_option("--start-time", opt.startTime,
                   "Local date-time the simulated clock starts at, \"MM/dd/yyyy HH:mm:ss\" "
                   "(default: now)")
        ->check(
            [](const std::string& text) {
                return tc::LocalDateTime::Parse(text)
                           ? std::string()
                           : "not a date-time of the form MM/dd/yyyy HH:mm:ss: " + text;
            },
            "DATE-TIME");
    std::string checkDir;
    // With zero or one value expected, the bare option is legal: checkDir then stays empty while
    // count() is above zero.
    CLI::Option* check =
        cli.add_option("--check-content", checkDir,
                       "Check every scene, prefab and asset of a content folder (default: the "
                       "--content folder), list every problem, exit 0 when clean, 2 otherwise")
            ->expected(0, 1);

    try {
        // Help and version requests are thrown as exceptions derived from ParseError, so their
        // handlers have to stand before the general one, which would otherwise report them as
        // errors.
        cli.parse(argc, argv);
    } catch (const CLI::CallForHelp& e) {
        return ParseResult{std::nullopt, cli.exit(e)};
    } catch (const CLI::CallForVersion& e) {
        return ParseResult{std::nullopt, cli.exit(e)};
    } catch (const CLI::ParseError& e) {
        std::fprintf(stderr, "tidecatch: %s (see --help)\n", e.what());
        return ParseResult{std::nullopt, 2};
    }
    if (dataDir->count() > 0 && opt.dataDir.empty()) {
        // An empty value would mean "no option" further on, and the game would quietly use the
        // player's own folder instead of the one the caller meant.
        std::fprintf(stderr, "tidecatch: --data-dir: the folder name is empty (see --help)\n");
        return ParseResult{std::nullopt, 2};
    }
    if (!seconds.empty())
        opt.seconds = ParseSeconds(seconds);
    // Dereferenced without a test because the option's check already accepted this text with the
    // same bounds. Change the bounds in both places together, or the optional may be empty here.
    if (!frames.empty())
        opt.frames = static_cast<std::int64_t>(
            *ParseWholeNumber(frames, 1, static_cast<std::uint64_t>(kMaxFrames)));
    // The upper bound of 4294967295 keeps the cast to 32 bits from losing anything.
    if (!seed.empty())
        opt.seed = static_cast<std::uint32_t>(
            *ParseWholeNumber(seed, 0, std::numeric_limits<std::uint32_t>::max()));
    if (!seeds.empty())
        opt.seeds = ParseSeedList(seeds).value;  // checked above
    // Refused rather than letting one win: --seed 7 with --seeds 1,2 ends with code 2.
    if (seedList->count() > 0 && !seed.empty()) {
        std::fprintf(stderr, "tidecatch: give either --seed or --seeds, not both (see --help)\n");
        return ParseResult{std::nullopt, 2};
    }
    // An empty --data-dir has already returned above, so a non-empty name is enough to show that
    // the option was given.
    if (seedList->count() > 0 && !opt.dataDir.empty()) {
        std::fprintf(stderr,
                     "tidecatch: --seeds plays every seed in a new temporary data folder: leave "
                     "out --data-dir (see --help)\n");
        return ParseResult{std::nullopt, 2};
    }
    // Read after the parse, so a bare --check-content picks up --content wherever it stands on the
    // command line.
    if (check->count() > 0)
        opt.checkContent = checkDir.empty() ? opt.contentDir : checkDir;
    return ParseResult{opt, 0};
}

}  // namespace tc::app
