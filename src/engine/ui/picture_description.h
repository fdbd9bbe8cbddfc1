#pragma once
// A generated interface picture's description, ui/<name>.json in the content folder: a picture
// made from a few numbers, drawn crisp at any size by the desktop renderer.
//
//   {"shape": "roundedRect" | "rect" | "circle", "color": [r, g, b, a],
//    "radius": 0.25 (corner radius as a share of the shorter side, 0 to 0.5),
//    "border": 6 (reference pixels, 0 to 200), "borderColor": [r, g, b, a],
//    "shade": 0.2 (how much darker the lower half is, 0 to 1),
//    "label": "ON" (a word written across the middle, at most 16 characters),
//    "labelColor": [r, g, b, a]}
//
// One reader serves the window and the content checker, so a file the checker passes is one the
// window draws.

#include <string>
#include <string_view>

#include <glm/glm.hpp>

namespace tc {

struct GeneratedPicture {
    enum class Shape { Rect, RoundedRect, Circle };
    Shape shape = Shape::RoundedRect;
    glm::vec4 color{1.0f};
    float radius = 0.25f;
    float border = 0.0f;
    glm::vec4 borderColor{0.0f, 0.0f, 0.0f, 1.0f};
    float shade = 0.0f;
    std::string label;  // a toggle's picture says which state it shows
    glm::vec4 labelColor{1.0f};
};

// Reads a description: "" on success; else the problem, with `pointer` set to the JSON pointer
// of the bad member ("" for the whole file).
std::string ParseGeneratedPicture(std::string_view jsonText, GeneratedPicture& out,
                                  std::string& pointer);

}  // namespace tc
