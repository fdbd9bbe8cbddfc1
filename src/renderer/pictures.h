#pragma once
// Interface pictures by name (an Image's `sprite`), from the content folder's ui/ folder:
//   ui/<name>.json  a picture generated from a few numbers (engine/ui/picture_description.h),
//                   drawn crisp at any size;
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

#include "engine/ui/picture_description.h"

namespace tc {
class ContentFiles;
class GameObject;
class Log;
}  // namespace tc

namespace tc::renderer {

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

}  // namespace tc::renderer
