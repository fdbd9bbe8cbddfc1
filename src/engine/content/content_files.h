#pragma once
// Read access to the content folder (scenes/, prefabs/, fish/, levels/, profiles/).
//
// Content paths are relative, '/'-separated names of letters, digits, '_', '-' and '.', with no
// empty, "." or ".." parts; so one file has exactly one path, which keys the loader's caches,
// and no content file can name anything outside the content folder.

#include <cstddef>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "platform/result.h"

namespace tc {

// Fine for a well-formed content path; otherwise says what is wrong with it.
Result CheckContentPath(std::string_view path);

// How large each kind of content file may be: far above anything a designer writes (the largest
// shipped file is some tens of kilobytes), far below what would take the machine's memory.
inline constexpr std::size_t kMaxSceneFileBytes = std::size_t{8} << 20;
inline constexpr std::size_t kMaxPrefabFileBytes = std::size_t{4} << 20;
inline constexpr std::size_t kMaxAssetFileBytes = std::size_t{4} << 20;
inline constexpr std::size_t kMaxPictureDescriptionBytes = std::size_t{64} << 10;
inline constexpr std::size_t kMaxPictureFileBytes = std::size_t{16} << 20;
inline constexpr std::size_t kMaxSoundListBytes = std::size_t{1} << 20;

// A read of one content file: its text, or that there is no such file, or why it could not be
// read ("cannot be read: Permission denied", "is larger than ...", "leads out of ...").
struct ContentRead {
    enum class Kind { Ok, Missing, Failed };
    Kind kind = Kind::Missing;
    std::string text;   // when Ok
    std::string error;  // when Failed
};

class ContentFiles {
  public:
    static constexpr std::size_t kNoLimit = static_cast<std::size_t>(-1);

    virtual ~ContentFiles() = default;
    virtual bool Exists(std::string_view path) const = 0;
    // The file's text, or nullopt when it does not exist or cannot be read.
    virtual std::optional<std::string> Read(std::string_view path) const = 0;
    // The file's text when it has at most `maxBytes`; otherwise what is wrong. Files that only
    // know Read tell no reasons.
    virtual ContentRead ReadFile(std::string_view path, std::size_t maxBytes) const;
};

// Files under a folder on disk. A file (or a folder on its path) that is a symbolic link leading
// out of the folder is refused: the content folder is all the game reads.
class DiskContentFiles final : public ContentFiles {
  public:
    explicit DiskContentFiles(std::string root) : root_(std::move(root)) {}
    bool Exists(std::string_view path) const override;
    std::optional<std::string> Read(std::string_view path) const override;
    ContentRead ReadFile(std::string_view path, std::size_t maxBytes) const override;
    const std::string& root() const { return root_; }
    // The full path of a content path in this folder.
    std::string FullPath(std::string_view path) const;

  private:
    // The folder with every link resolved, worked out at the first read that succeeds in it
    // (resolving it again for every file was half the program's start-up system calls).
    const std::string& RealRoot() const;

    std::string root_;
    mutable std::string realRoot_;
};

// Files held in memory (tests, tools).
class MemoryContentFiles final : public ContentFiles {
  public:
    void Add(std::string path, std::string text) { files_[std::move(path)] = std::move(text); }
    bool Exists(std::string_view path) const override {
        return files_.count(std::string(path)) > 0;
    }
    std::optional<std::string> Read(std::string_view path) const override;

  private:
    std::map<std::string, std::string, std::less<>> files_;
};

}  // namespace tc
