#pragma once
// The checks of the content checker that need more than one file at a time: what a scene's
// components name elsewhere in the folder, and the sound list.

#include <string>
#include <string_view>
#include <vector>

namespace tc {
class ContentFiles;
class GameObject;
}  // namespace tc

namespace tc::app {

// The list of sounds the desktop build synthesises, by the names the game plays.
inline constexpr const char* kSoundsFile = "sounds.json";

// Problems of a built scene (`roots` are its top-level objects): location names that are not
// scene names or have no scene file, and interface pictures with no file under ui/.
std::vector<std::string> CheckSceneRules(const std::string& scenePath,
                                         const std::vector<GameObject*>& roots,
                                         const ContentFiles& files);

// Interface pictures are ui/<name>.json (generated) or ui/<name>.png (loaded).
std::string PicturePath(std::string_view name, std::string_view extension);
// Problems of a generated picture file (engine/ui/picture_description.h): not an object, an
// unknown shape or field, a colour that is not four numbers, a number out of its range.
std::vector<std::string> CheckPicture(const std::string& path, const ContentFiles& files);
// A picture file under ui/ (a .png): decoded with the window's own reader, within its size.
std::vector<std::string> CheckPictureFile(const std::string& path, const ContentFiles& files);

// Problems of sounds.json: missing, malformed, a duplicate name, or a sound the game plays that
// it does not list.
std::vector<std::string> CheckSounds(const ContentFiles& files);

}  // namespace tc::app
