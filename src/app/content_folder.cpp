/*
 * Builds the candidate folders from the program's path and picks the first one holding the
 * start-up scene, judging by that file and not by the folder's existence.
 */
#include "app/content_folder.h"

#include <system_error>

namespace tc::app {

namespace {

// The file every content folder has: the scene the game starts from.
constexpr const char* kStartupSceneFile = "scenes/Startup.json";

}  // namespace

std::vector<std::filesystem::path> ContentFolderCandidates(const std::filesystem::path& program) {
    // An empty program path gives relative candidates, so the search then starts from the working
    // directory.
    const std::filesystem::path folder = program.parent_path();
    return {folder / "content",
            (folder / ".." / "share" / "games" / "tidecatch").lexically_normal()};
}

std::filesystem::path FindContentFolder(const std::filesystem::path& program) {
    const std::vector<std::filesystem::path> candidates = ContentFolderCandidates(program);
    for (const std::filesystem::path& c : candidates) {
        // With an error code, a candidate that cannot be examined counts as a miss instead of
        // throwing.
        std::error_code ec;
        if (std::filesystem::is_regular_file(c / kStartupSceneFile, ec))
            return c;
    }
    return candidates.back();
}

std::filesystem::path RunningProgramPath() {
    std::error_code ec;
    std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::filesystem::path() : self;
}

}  // namespace tc::app
