#pragma once
// Interface pictures by name (an Image's `sprite`), from the content folder's ui/ folder:
//   ui/<name>.png   loaded through stb_image into a texture, stretched over the image's rect;
//   ui/<name>.json  a picture generated from a few numbers, drawn crisp at any size:
//       {"shape": "roundedRect" | "rect" | "circle", "color": [r, g, b, a],
//        "radius": 0.25 (corner radius as a share of the shorter side),
//        "border": 6 (reference pixels), "borderColor": [r, g, b, a],
//        "shade": 0.2 (how much darker the lower half is)}
// A name that is neither, or is not a plain name ([A-Za-z0-9_-]+, so it can never reach outside
// ui/), is a content error: logged once with the name and the object that shows it, and drawn
// as a plain rectangle of the image's colour so the game goes on.

#include <map>
#include <optional>
#include <string>
#include <string_view>

#include <glm/glm.hpp>

namespace tc {
class GameObject;
class Log;
}  // namespace tc

namespace tc::desktop {

struct GeneratedPicture {
    enum class Shape { Rect, RoundedRect, Circle };
    Shape shape = Shape::RoundedRect;
    glm::vec4 color{1.0f};
    float radius = 0.25f;
    float border = 0.0f;
    glm::vec4 borderColor{0.0f, 0.0f, 0.0f, 1.0f};
    float shade = 0.0f;
};

struct Picture {
    unsigned texture = 0;  // a loaded file's GL texture, else 0
    std::optional<GeneratedPicture> generated;
    bool missing = false;  // neither: drawn as a plain rectangle
};

// Reads a generated picture's description; "" on success, else the problem (with its place).
std::string ParseGeneratedPicture(std::string_view jsonText, GeneratedPicture& out);

class PictureLibrary {
  public:
    explicit PictureLibrary(std::string contentDir, Log* log = nullptr)
        : contentDir_(std::move(contentDir)), log_(log) {}
    ~PictureLibrary();
    PictureLibrary(const PictureLibrary&) = delete;
    PictureLibrary& operator=(const PictureLibrary&) = delete;

    // The picture for `name`, loaded on first use (needs the GL context for files). `user` is
    // the object showing it, named in the error line.
    const Picture& Get(const std::string& name, const GameObject* user);
    // Content errors met so far, one line each.
    int errors() const { return errors_; }

  private:
    void Fail(const std::string& problem, const GameObject* user);

    std::string contentDir_;
    Log* log_;
    std::map<std::string, Picture> cache_;
    int errors_ = 0;
};

}  // namespace tc::desktop
