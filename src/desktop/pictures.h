#pragma once
// Interface pictures by name (an Image's `sprite`), from the content folder's ui/ folder:
//   ui/<name>.json  a picture generated from a few numbers, drawn crisp at any size:
//       {"shape": "roundedRect" | "rect" | "circle", "color": [r, g, b, a],
//        "radius": 0.25 (corner radius as a share of the shorter side, 0 to 0.5),
//        "border": 6 (reference pixels, 0 to 200), "borderColor": [r, g, b, a],
//        "shade": 0.2 (how much darker the lower half is, 0 to 1)}
//   ui/<name>.png   a picture file loaded through stb_image into a texture, stretched over the
//                   image's rect.
// A name that is neither, a broken file, or a name that is not plain ([A-Za-z0-9_-]+, so it can
// never reach outside ui/) is a content error: logged once with the name and the object that
// shows it, and drawn as a plain rectangle of the image's colour so the game goes on.

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include <glm/glm.hpp>

namespace tc {
class ContentFiles;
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

// Reads a generated picture's description: "" on success, else the problem with its JSON
// pointer ("at /radius: must be from 0 to 0.5").
std::string ParseGeneratedPicture(std::string_view jsonText, GeneratedPicture& out);

struct Picture {
    unsigned texture = 0;  // a picture file's GL texture, else 0
    std::optional<GeneratedPicture> generated;
    bool missing = false;  // neither: drawn as a plain rectangle
};

class PictureLibrary {
  public:
    explicit PictureLibrary(std::shared_ptr<const ContentFiles> files, Log* log = nullptr);
    ~PictureLibrary();
    PictureLibrary(const PictureLibrary&) = delete;
    PictureLibrary& operator=(const PictureLibrary&) = delete;

    // The picture for `name`, loaded on first use (picture files need the GL context). `user`
    // is the object showing it, named in the error line.
    const Picture& Get(const std::string& name, const GameObject* user);
    // Content errors met so far, one line each.
    int errors() const { return errors_; }

  private:
    void Fail(const std::string& problem, const GameObject* user);

    std::shared_ptr<const ContentFiles> files_;
    Log* log_;
    std::map<std::string, Picture> cache_;
    int errors_ = 0;
};

}  // namespace tc::desktop
