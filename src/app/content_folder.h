#pragma once
// Where the program finds its content when --content does not say.
//
// In order, the first folder that holds scenes/Startup.json:
//   1. <folder of the program>/content: a build tree (the build links the source tree's
//      content/ there);
//   2. <folder of the program>/../share/games/tidecatch: an installed program. The rule is
//      relative to the program, so an installed tree works wherever its prefix is: /usr/games
//      gives /usr/share/games/tidecatch, and a package unpacked into a scratch folder finds the
//      content unpacked beside it.
// With neither present the installed path is the answer, so that the error names where the
// content was expected.

#include <filesystem>
#include <string>
#include <vector>

namespace tc::app {

// The folders looked at for a program at `program`, in order.
std::vector<std::filesystem::path> ContentFolderCandidates(const std::filesystem::path& program);

// The first candidate that holds the start-up scene; the last candidate when none does.
std::filesystem::path FindContentFolder(const std::filesystem::path& program);

// The running program's own path (/proc/self/exe); empty when it cannot be read.
std::filesystem::path RunningProgramPath();

}  // namespace tc::app
