#pragma once
// Read access to the content folder (scenes/, prefabs/, fish/, levels/, profiles/).
//
// Content paths are relative, '/'-separated names of letters, digits, '_', '-' and '.', with no
// empty, "." or ".." parts; so one file has exactly one path, which keys the loader's caches,
// and no content file can name anything outside the content folder.

#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace tc {

// True for a well-formed content path; otherwise `problem` says what is wrong with it.
bool IsValidContentPath(std::string_view path, std::string& problem);

class ContentFiles {
  public:
    virtual ~ContentFiles() = default;
    virtual bool Exists(std::string_view path) const = 0;
    // The file's text, or nullopt when it does not exist or cannot be read.
    virtual std::optional<std::string> Read(std::string_view path) const = 0;
};

// Files under a folder on disk.
class DiskContentFiles final : public ContentFiles {
  public:
    explicit DiskContentFiles(std::string root) : root_(std::move(root)) {}
    bool Exists(std::string_view path) const override;
    std::optional<std::string> Read(std::string_view path) const override;
    const std::string& root() const { return root_; }

  private:
    std::string FullPath(std::string_view path) const;
    std::string root_;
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
