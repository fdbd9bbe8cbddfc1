// The real program's command line and signals, as a player (or a script) uses them.

#include <gtest/gtest.h>
#include <signal.h>

#include <filesystem>
#include <string>
#include <vector>

#include "program_support.h"

namespace program_test {
namespace {

namespace fs = std::filesystem;

// Numbers are decimal and within a range that makes sense; anything else is one clear message
// naming the option and the range, exit code 2, and no run at all.
TEST(ProgramCommandLine, NumbersOutsideTheirRangeOrNotDecimalAreRefused) {
    const char* kSecondsRange = "at most 31536000";
    const char* kFramesRange = "from 1 to 1892160000";
    const char* kSeedRange = "from 0 to 4294967295";
    const struct Case {
        const char* option;
        const char* value;
        const char* range;
    } cases[] = {
        {"--seconds", "1e30", kSecondsRange},
        {"--seconds", "nan", kSecondsRange},
        {"--seconds", "inf", kSecondsRange},
        {"--seconds", "-1", kSecondsRange},
        {"--seconds", "0", kSecondsRange},
        {"--seconds", "31536000.5", kSecondsRange},
        {"--seconds", "0x10", kSecondsRange},
        {"--seconds", "1.", kSecondsRange},
        {"--seconds", "", kSecondsRange},
        {"--frames", "0x10", kFramesRange},
        {"--frames", "99999999999999999999", kFramesRange},
        {"--frames", "1892160001", kFramesRange},
        {"--frames", "abc", kFramesRange},
        {"--frames", "1.5", kFramesRange},
        {"--frames", "-5", kFramesRange},
        {"--frames", "0", kFramesRange},
        {"--frames", "+5", kFramesRange},
        {"--seed", "0x10", kSeedRange},
        {"--seed", "-1", kSeedRange},
        {"--seed", "4294967296", kSeedRange},
    };
    TempFolder temp;
    ProgramRun run(temp);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.option) + " '" + c.value + "'");
        const Outcome o = run.Run({"--headless", c.option, c.value});
        EXPECT_EQ(o.exitCode, 2);
        EXPECT_EQ(o.out, "");
        const auto lines = o.ErrLines();
        ASSERT_EQ(lines.size(), 1u) << o.err;
        EXPECT_NE(lines[0].find(c.option), std::string::npos) << lines[0];
        EXPECT_NE(lines[0].find(c.range), std::string::npos) << lines[0];
        EXPECT_LT(lines[0].size(), 200u) << lines[0];
    }
}

// The balance report's options make sense only together, and a list of seeds plays in folders
// of its own: each misuse is one message, exit code 2, and no game.
TEST(ProgramCommandLine, BalanceOptionsOutsideTheReportAreRefused) {
    const struct Case {
        std::vector<std::string> args;
        const char* message;
    } cases[] = {
        {{"--bot", "--seeds", "1,2"}, "--seeds requires --report-balance"},
        {{"--bot", "--plot", "x.svg"}, "--plot requires --report-balance"},
        {{"--bot", "--csv", "x.csv"}, "--csv requires --report-balance"},
        {{"--bot", "--report-balance", "--seeds", "1,1"}, "seed 1 is listed twice"},
        {{"--bot", "--report-balance", "--seeds", "1,x"}, "seed 'x' must be a whole number"},
        {{"--bot", "--report-balance", "--seeds", "1,2", "--seed", "3"},
         "either --seed or --seeds"},
        // ProgramRun gives every run a --data-dir.
        {{"--bot", "--report-balance", "--seeds", "1,2"}, "leave out --data-dir"},
    };
    TempFolder temp;
    ProgramRun run(temp);
    for (const Case& c : cases) {
        std::vector<std::string> args = {"--headless"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        SCOPED_TRACE(c.message);
        const Outcome o = run.Run(args);
        EXPECT_EQ(o.exitCode, 2);
        EXPECT_EQ(o.out, "");
        const auto lines = o.ErrLines();
        ASSERT_EQ(lines.size(), 1u) << o.err;
        EXPECT_NE(lines[0].find(c.message), std::string::npos) << lines[0];
    }
}

// A picture or CSV file that cannot be written is a failure the player hears of, not a run that
// looks done.
TEST(ProgramCommandLine, ABalanceFileThatCannotBeWrittenFailsTheRun) {
    TempFolder temp;
    ProgramRun run(temp);
    const std::string missing = temp / "no-such-folder";
    const struct {
        const char* option;
        const char* message;
    } cases[] = {{"--plot", "cannot write the plot"}, {"--csv", "cannot write the CSV file"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.option);
        const Outcome o = run.Run({"--headless", "--bot", "--report-balance", "--seconds", "5",
                                   c.option, missing + "/balance"});
        EXPECT_EQ(o.exitCode, 1);
        EXPECT_NE(o.LastErrLine().find(c.message), std::string::npos) << o.err;
        EXPECT_NE(o.LastErrLine().find(missing), std::string::npos) << o.err;
    }
}

TEST(ProgramCommandLine, NumbersAreReadInDecimal) {
    const struct Case {
        std::vector<std::string> args;
        const char* summary;
    } cases[] = {
        {{"--frames", "010"}, "frames 10,"},
        {{"--frames", "0000000000000000000000012"}, "frames 12,"},
        {{"--seconds", "0.5"}, "frames 30,"},
        {{"--seconds", "02"}, "frames 120,"},
    };
    TempFolder temp;
    ProgramRun run(temp);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args[0] + " " + c.args[1]);
        std::vector<std::string> args = {"--headless"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        const Outcome o = run.Run(args);
        EXPECT_EQ(o.exitCode, 0) << o.err;
        EXPECT_NE(o.out.find(c.summary), std::string::npos) << o.out;
    }
}

// SIGTERM, SIGINT and SIGHUP (a closed terminal) are a quit: the game stores the time of
// leaving, prints its summary and exits cleanly.
TEST(ProgramSignals, TermIntAndHupQuitThroughTheGamesQuitPath) {
    for (const int signal : {SIGTERM, SIGINT, SIGHUP}) {
        SCOPED_TRACE(signal);
        TempFolder temp;
        ProgramRun run(temp);
        const std::string prefs = run.DataDir() + "/prefs.json";
        // A year of play: it only ends by the signal.
        const Outcome o = run.Run(
            {"--headless", "--seconds", "31536000"}, std::chrono::seconds(20), [&](pid_t pid) {
                // Once the new game has been saved the game is running its frames.
                for (int i = 0; i < 2500 && Slurp(prefs).find("money&110") == std::string::npos;
                     ++i) {
                    std::this_thread::sleep_for(std::chrono::milliseconds(2));
                }
                ::kill(pid, signal);
            });
        ASSERT_FALSE(o.timedOut);
        EXPECT_EQ(o.signal, 0) << "ended by the signal itself";
        EXPECT_EQ(o.exitCode, 0) << o.err;
        EXPECT_NE(o.out.find("summary: scene Lagoon"), std::string::npos) << o.out;
        EXPECT_NE(Slurp(prefs).find("gameTime&"), std::string::npos) << Slurp(prefs);
    }
}

}  // namespace
}  // namespace program_test

namespace program_test {
namespace {

// A scene that does not build is told once (the game's own error line), then the game stops
// with exit code 2; a path with a line break or bytes that are not UTF-8 never splits or garbles
// a line of the log.
TEST(ProgramMessages, ABrokenSceneIsToldOnceAndOddPathsStayOnOneLine) {
    TempFolder temp;
    ProgramRun run(temp);
    const Outcome broken = run.Run({"--headless", "--frames", "10", "--content",
                                    std::string(TIDECATCH_TEST_DATA_DIR) + "/broken_content"});
    EXPECT_EQ(broken.exitCode, 2) << broken.err;
    int told = 0;
    for (const std::string& line : broken.ErrLines())
        told += line.find("unknown component type") != std::string::npos ? 1 : 0;
    EXPECT_EQ(told, 1) << broken.err;

    for (const std::string& odd : {std::string("new\nline"), std::string("bad\xff\xfe"
                                                                         "bytes")}) {
        SCOPED_TRACE(odd);
        ProgramRun oddRun(temp);
        oddRun.dataDir = temp / odd;
        // A file where the folder should be: the error names the path.
        Write(oddRun.dataDir, "in the way");
        const Outcome o = oddRun.Run({"--headless", "--frames", "3"});
        EXPECT_NE(o.exitCode, 0);
        for (const std::string& line : o.ErrLines()) {
            EXPECT_EQ(line.find('\xff'), std::string::npos) << line;
            EXPECT_NE(line, "line") << "the path was split over two lines";
        }
        EXPECT_TRUE(o.err.find("new\\nline") != std::string::npos ||
                    o.err.find("bad\\xff\\xfebytes") != std::string::npos)
            << o.err;
    }
}

}  // namespace
}  // namespace program_test
