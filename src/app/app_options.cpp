#include "app/app_options.h"

#include <CLI/CLI.hpp>
#include <cstdio>

namespace tc::app {

ParseResult ParseCommandLine(int argc, char** argv) {
    AppOptions opt;
    opt.contentDir = TIDECATCH_DEFAULT_CONTENT;

    CLI::App cli{"Tidecatch, an idle spear-fishing game"};
    cli.set_version_flag("--version", std::string("tidecatch ") + TIDECATCH_VERSION);
    cli.add_flag("--headless", opt.headless,
                 "Run without a window, GL or audio: fixed frame time, as fast as the CPU allows");
    cli.add_option("--seconds", opt.seconds, "Simulated seconds to run (headless)")
        ->check(CLI::PositiveNumber);
    cli.add_option("--frames", opt.frames, "Frames to run")->check(CLI::PositiveNumber);
    cli.add_option("--seed", opt.seed, "Seed of the random source (32-bit)");
    cli.add_option("--data-dir", opt.dataDir, "Folder for the save file and analytics outboxes");
    cli.add_option("--content", opt.contentDir, "Folder with scenes, templates and assets")
        ->check(CLI::ExistingDirectory);
    cli.add_option("--screenshot", opt.screenshot,
                   "In a window: write a PNG of it after --frames frames (default 60), then exit");
    cli.add_flag("--reset", opt.reset,
                 "Start a new game; the old save is moved aside, not deleted");
    cli.add_option("--log-level", opt.logLevel, "debug or error")
        ->check(CLI::IsMember({"debug", "error"}));

    std::string checkDir;
    CLI::Option* check =
        cli.add_option("--check-content", checkDir,
                       "Check every scene, prefab and asset of a content folder (default: the "
                       "--content folder), list every problem, exit 0 when clean, 2 otherwise")
            ->expected(0, 1);

    try {
        cli.parse(argc, argv);
    } catch (const CLI::CallForHelp& e) {
        return ParseResult{std::nullopt, cli.exit(e)};
    } catch (const CLI::CallForVersion& e) {
        return ParseResult{std::nullopt, cli.exit(e)};
    } catch (const CLI::ParseError& e) {
        std::fprintf(stderr, "tidecatch: %s (see --help)\n", e.what());
        return ParseResult{std::nullopt, 2};
    }
    if (check->count() > 0)
        opt.checkContent = checkDir.empty() ? opt.contentDir : checkDir;
    return ParseResult{opt, 0};
}

}  // namespace tc::app
