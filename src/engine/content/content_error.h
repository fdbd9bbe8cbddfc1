#pragma once
// A problem in a content file (scene, prefab or asset), located by file and JSON pointer.
//
// Message(): "scenes/Dive.json at /objects/3/components/1/speed: expected a number, got \"fast\""
// A problem inside a file loaded on behalf of another (a prefab or asset named by a scene) also
// says where it was referenced from. A message is always one line: control characters in names
// taken from the file come out as JSON escapes ("\n").

#include <cstddef>
#include <string>
#include <string_view>
#include <utility>

namespace tc {

struct ContentError {
    std::string file;     // content path as written in references ("fish/tuna.json")
    std::string pointer;  // RFC 6901 pointer into the file; empty for the whole document
    std::string problem;
    // Set for JSON syntax errors, which have no pointer (1-based).
    std::size_t line = 0;
    std::size_t column = 0;
    // Where the file was referenced from, outermost last: "scenes/Dive.json at /objects/0/...".
    std::string referencedFrom;

    // The one way to make one. An empty `file` is filled in by the loader with the file being
    // loaded; an empty `pointer` means the whole document.
    static ContentError At(std::string file, std::string pointer, std::string problem) {
        ContentError e;
        e.file = std::move(file);
        e.pointer = std::move(pointer);
        e.problem = std::move(problem);
        return e;
    }
    // A problem in the file's text itself (JSON syntax), placed by line and column when known.
    static ContentError InText(std::string file, std::size_t line, std::size_t column,
                               std::string problem) {
        ContentError e = At(std::move(file), "", std::move(problem));
        e.line = line;
        e.column = column;
        return e;
    }

    bool empty() const { return problem.empty(); }
    std::string Message() const;
};

// Pointer of a member or element below `base` (keys escaped as RFC 6901 asks: ~ and /).
std::string PointerTo(const std::string& base, std::string_view key);
std::string PointerTo(const std::string& base, std::size_t index);

}  // namespace tc
