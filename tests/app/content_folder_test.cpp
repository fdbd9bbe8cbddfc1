// Where the program looks for its content: beside itself in a build tree, in the games layout
// relative to itself when installed (under any prefix), and the installed path when neither
// holds a content folder, so that the error names it.

#include "app/content_folder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <vector>

#include "engine/services/temp_folder.h"

namespace tc::app {
namespace {

namespace fs = std::filesystem;

void MakeContent(const fs::path& folder) {
    fs::create_directories(folder / "scenes");
    std::ofstream(folder / "scenes" / "Startup.json") << "{}";
}

TEST(ContentFolder, FoundBesideTheProgramElseInTheGamesLayoutRelativeToIt) {
    const struct {
        const char* name;
        const char* program;               // under the temp folder
        std::vector<const char*> present;  // content folders made under the temp folder
        const char* found;
        const char* empty = nullptr;  // a folder made with no start-up scene in it
    } cases[] = {
        {"build tree", "build/tidecatch", {"build/content"}, "build/content"},
        {"installed",
         "usr/games/tidecatch",
         {"usr/share/games/tidecatch"},
         "usr/share/games/tidecatch"},
        {"installed under another prefix",
         "opt/tc/games/tidecatch",
         {"opt/tc/share/games/tidecatch"},
         "opt/tc/share/games/tidecatch"},
        {"a build tree wins over an installed layout",
         "usr/games/tidecatch",
         {"usr/games/content", "usr/share/games/tidecatch"},
         "usr/games/content"},
        {"none: the installed path, for the error to name",
         "usr/games/tidecatch",
         {},
         "usr/share/games/tidecatch"},
        // A folder without the start-up scene is not content (an empty or unrelated folder).
        {"a content folder without the start-up scene is passed over",
         "usr/games/tidecatch",
         {"usr/share/games/tidecatch"},
         "usr/share/games/tidecatch",
         "usr/games/content"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder temp;
        const fs::path root = temp.path();
        for (const char* p : c.present)
            MakeContent(root / p);
        if (c.empty)
            fs::create_directories(root / c.empty);
        fs::create_directories((root / c.program).parent_path());
        EXPECT_EQ(FindContentFolder(root / c.program), root / c.found);
    }
}

}  // namespace
}  // namespace tc::app
