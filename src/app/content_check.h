#pragma once
// tidecatch --check-content [DIR]: reads the whole content folder the way the game would and
// lists every problem it finds, each with its file and JSON pointer.
//
// What it reads: every scene under scenes/ (with the prefab instances, templates and assets it
// uses), every prefab under prefabs/ that no scene uses as an instance, every other .json file as
// a data asset, the generated pictures under ui/, and sounds.json. In a scene, every component's
// fields and checks are read past a problem, so each bad field is listed (a fault in a file's
// structure stops that file at its first); other files give their first problem. One fault in a
// prefab that several scenes use is listed once. Beyond what the
// loader checks, it checks what only the whole folder can tell: the location names of every
// LevelManager are scene names (not paths) with a scene file, every interface picture shown has its
// file under ui/, and sounds.json names every sound the game plays.
//
// Nothing runs: the scenes are built inside an activation batch and taken down before it closes,
// so no component gets a lifecycle call and nothing is written anywhere.

#include <string>
#include <vector>

namespace tc::app {

struct ContentReport {
    std::vector<std::string> problems;  // one line each
    int scenes = 0;
    int prefabs = 0;
    int assets = 0;
};

ContentReport CheckContent(const std::string& contentDir);

// Prints the report (problems on stderr, a summary on stdout) and returns the exit code: 0 when
// clean, 2 otherwise.
int RunContentCheck(const std::string& contentDir);

}  // namespace tc::app
