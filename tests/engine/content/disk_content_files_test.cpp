// Reading content files from a folder: files, missing ones, links that stay inside the folder
// (followed) and links that lead out of it (refused), through a folder reached by a link too.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/content/content_files.h"
#include "engine/services/temp_folder.h"

namespace tc {
namespace {

namespace fs = std::filesystem;

void Write(const fs::path& path, const std::string& text) {
    fs::create_directories(path.parent_path());
    std::ofstream(path) << text;
}

TEST(DiskContentFiles, ReadsFilesFollowsLinksInsideAndRefusesLinksOut) {
    TempFolder temp;
    const fs::path root = fs::path(temp.path()) / "content";
    const fs::path outside = fs::path(temp.path()) / "outside";
    Write(root / "scenes/Lagoon.json", "lagoon");
    Write(root / "fish/tuna.json", "tuna");
    Write(outside / "secret.json", "secret");
    fs::create_symlink(root / "fish/tuna.json", root / "fish/alias.json");
    fs::create_directory_symlink(root / "fish", root / "more");
    fs::create_symlink(outside / "secret.json", root / "fish/out.json");
    fs::create_directory_symlink(outside, root / "away");
    // The folder itself reached through a link: links inside it still count as inside.
    fs::create_directory_symlink(root, fs::path(temp.path()) / "linked");

    struct Case {
        std::string path;
        ContentRead::Kind kind;
        std::string text;   // when Ok
        std::string error;  // a part of it, when Failed
    };
    const std::vector<Case> cases = {
        {"scenes/Lagoon.json", ContentRead::Kind::Ok, "lagoon", ""},
        {"scenes/Reef.json", ContentRead::Kind::Missing, "", ""},
        {"nowhere/Reef.json", ContentRead::Kind::Missing, "", ""},
        {"scenes/Lagoon.json/x", ContentRead::Kind::Missing, "", ""},  // a file as a folder
        {"scenes", ContentRead::Kind::Missing, "", ""},                // a folder
        {"fish/alias.json", ContentRead::Kind::Ok, "tuna", ""},
        {"more/tuna.json", ContentRead::Kind::Ok, "tuna", ""},
        {"fish/out.json", ContentRead::Kind::Failed, "", "leads out of the content folder"},
        {"away/secret.json", ContentRead::Kind::Failed, "", "leads out of the content folder"},
    };
    for (const std::string& folder : {root.string(), (fs::path(temp.path()) / "linked").string()}) {
        const DiskContentFiles files(folder);
        for (const Case& c : cases) {
            SCOPED_TRACE(folder + ": " + c.path);
            const ContentRead read = files.ReadFile(c.path, ContentFiles::kNoLimit);
            EXPECT_EQ(read.kind, c.kind) << read.error;
            EXPECT_EQ(read.text, c.text);
            EXPECT_NE(read.error.find(c.error), std::string::npos) << read.error;
        }
    }
}

}  // namespace
}  // namespace tc
