/*
 * Checks the stream log: how a line is put together, that lines reach both the console stream and
 * the log file, and what happens when the file cannot be used. The tests that write give the log a
 * temporary stream as its console and end the log's life with an inner block. Then they read the
 * stream back through ReadAll and compare the text. The test opens and closes the console stream,
 * so that stream has to outlive the log.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "engine/services/stream_log.h"
#include "engine/world/engine_world.h"
#include "temp_folder.h"

namespace {

using tc::FormatLogLine;
using tc::LogLevel;

// The level stands in brackets and the context follows the message in parentheses. A null context
// leaves the parentheses out, and an empty message still keeps the space after the bracket, giving
// "[debug] ".
TEST(StreamLog, LineForm) {
    const std::string fish = "Fish (3)";
    const struct {
        LogLevel level;
        const char* message;
        const std::string* context;
        const char* line;
    } cases[] = {
        {LogLevel::Debug, "countFish 4", nullptr, "[debug] countFish 4\n"},
        {LogLevel::Error, "EventNames is empty", &fish,
         "[error] EventNames is empty (context: Fish (3))\n"},
        {LogLevel::Debug, "", nullptr, "[debug] \n"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FormatLogLine(c.level, c.message, c.context), c.line);
    }
}

// Rewinds first because writing left the position at the end of the stream. It then reads pieces
// of up to 256 bytes until fread returns 0, so 300 bytes arrive as 256 and then 44. The stream
// stays open and the caller closes it.
std::string ReadAll(std::FILE* f) {
    std::rewind(f);
    std::string out;
    char buf[256];
    for (std::size_t n; (n = std::fread(buf, 1, sizeof buf, f)) > 0;) {
        out.append(buf, n);
    }
    return out;
}

TEST(StreamLog, WritesTheConsoleAndAppendsToAPrivateLogFile) {
    TempFolder temp;
    const std::string file = temp / "tidecatch.log";
    // The unnamed stream is destroyed at the end of this statement, so the old line is on disk
    // before the log opens the file.
    std::ofstream(file) << "[debug] from before\n";
    ::chmod(file.c_str(), 0600);
    std::FILE* console = std::tmpfile();
    ASSERT_NE(console, nullptr);
    {
        // The block destroys the log before either output is read.
        tc::StreamLog log(console, file);
        log.Debug("1234");
        log.Error("4456");
    }
    EXPECT_EQ(ReadAll(console), "[debug] 1234\n[error] 4456\n");
    std::fclose(console);
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    // The old line comes first, which shows that opening the log appends and does not empty the
    // file.
    EXPECT_EQ(text.str(), "[debug] from before\n[debug] 1234\n[error] 4456\n");

    const std::string fresh = temp / "fresh.log";
    {
        // With a null console the file is the only output, and the log has to create it.
        tc::StreamLog log(nullptr, fresh);
        log.Debug("x");
    }
    struct stat st {};
    ASSERT_EQ(::stat(fresh.c_str(), &st), 0);
    // The mask drops the file type bits of st_mode. What is left must be read and write for the
    // owner and nothing for group or others.
    EXPECT_EQ(st.st_mode & 0777, 0600u);
}

TEST(StreamLog, NamesTheContextObject) {
    tc::EngineWorld world;
    tc::GameObject& diver = world.CreateGameObject("Diver");
    std::FILE* console = std::tmpfile();
    ASSERT_NE(console, nullptr);
    {
        // No file name is given here, so the console is the only output.
        tc::StreamLog log(console);
        log.Debug("03/07/2026 09:05:00", &diver);
        log.Error("no context");
    }
    EXPECT_EQ(ReadAll(console),
              "[debug] 03/07/2026 09:05:00 (context: Diver)\n[error] no context\n");
    std::fclose(console);
}

TEST(StreamLog, AFileThatCannotBeOpenedIsReportedOnce) {
    TempFolder temp;
    std::FILE* console = std::tmpfile();
    ASSERT_NE(console, nullptr);
    {
        // Neither parent folder exists, so opening fails. The log must still work: it reports the
        // failure on the console and then prints the line it was given.
        tc::StreamLog log(console, temp / "missing/folder/x.log");
        log.Debug("still here");
    }
    const std::string out = ReadAll(console);
    std::fclose(console);
    EXPECT_NE(out.find("[error] cannot open the log file"), std::string::npos) << out;
    EXPECT_NE(out.find("missing/folder/x.log"), std::string::npos) << out;
    EXPECT_NE(out.find("[debug] still here\n"), std::string::npos) << out;
}

}  // namespace

namespace {

// The log file's name taken by a FIFO or a link: the log opens without blocking, writes nothing
// through the link, says once that the file is left out, and goes on to the console.
TEST(StreamLog, ALogFileNameThatIsNotAPlainFileIsLeftOut) {
    const struct {
        const char* name;
        // The folder is passed along with the path so that a case can put a link's target next to
        // the link.
        void (*make)(const TempFolder&, const std::string&);
    } cases[] = {
        {"a FIFO", [](const TempFolder&, const std::string& p) { ::mkfifo(p.c_str(), 0600); }},
        {"a link to a file elsewhere",
         [](const TempFolder& t, const std::string& p) {
             std::ofstream(t / "elsewhere") << "someone else's";
             // ASSERT_EQ returns from the function it stands in, which works here because the
             // lambda returns void.
             ASSERT_EQ(::symlink((t / "elsewhere").c_str(), p.c_str()), 0);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder temp;
        const std::string path = temp / "tidecatch.log";
        c.make(temp, path);
        std::FILE* console = std::tmpfile();
        {
            tc::StreamLog log(console, path);
            log.Error("a line");
        }
        const std::string shown = ReadAll(console);
        std::fclose(console);
        EXPECT_NE(shown.find("cannot open the log file " + path), std::string::npos) << shown;
        EXPECT_NE(shown.find("[error] a line\n"), std::string::npos) << shown;
        std::ifstream elsewhere(temp / "elsewhere");
        // Only the link case creates this file. For the FIFO the stream fails to open and the
        // check is skipped.
        if (elsewhere) {
            std::stringstream text;
            text << elsewhere.rdbuf();
            EXPECT_EQ(text.str(), "someone else's");
        }
    }
}

}  // namespace
