#pragma once
// The file-system steps the engine's own files are made of, behind an interface so that tests
// can stand in a file system that fails or "loses power" after any step.
//
// Paths are plain strings. A step reports failure as a readable error that names the path and
// the reason ("/x/prefs.json.tmp: No space left on device"); success is the empty error.

#include <string>
#include <string_view>

namespace tc {

struct FsStatus {
    std::string error;  // empty on success
    explicit operator bool() const { return error.empty(); }
};

struct FsRead {
    enum class Kind { Ok, Absent, Failed };
    Kind kind = Kind::Absent;
    std::string bytes;  // when Ok
    std::string error;  // when Failed
};

class FileSystem {
  public:
    virtual ~FileSystem() = default;

    virtual FsRead ReadFile(const std::string& path) = 0;
    // True when something (a file or a folder) has this name.
    virtual bool Exists(const std::string& path) = 0;
    // Creates the folder and any missing parents with the given mode; fine when it exists.
    virtual FsStatus MakeFolders(const std::string& path, unsigned mode) = 0;
    // Creates or truncates the file, sets its mode exactly and writes every byte. Not durable
    // until SyncFile.
    virtual FsStatus WriteFile(const std::string& path, std::string_view bytes, unsigned mode) = 0;
    // Appends every byte, creating the file with the given mode when absent.
    virtual FsStatus AppendFile(const std::string& path, std::string_view bytes, unsigned mode) = 0;
    // Makes the file's contents durable (fsync).
    virtual FsStatus SyncFile(const std::string& path) = 0;
    // Atomically replaces `to` with `from`.
    virtual FsStatus Rename(const std::string& from, const std::string& to) = 0;
    virtual FsStatus Remove(const std::string& path) = 0;
    // Makes the folder's entries (creations, renames, removals) durable.
    virtual FsStatus SyncFolder(const std::string& path) = 0;
};

// The real thing: POSIX open/write/fsync/rename.
class PosixFileSystem final : public FileSystem {
  public:
    FsRead ReadFile(const std::string& path) override;
    bool Exists(const std::string& path) override;
    FsStatus MakeFolders(const std::string& path, unsigned mode) override;
    FsStatus WriteFile(const std::string& path, std::string_view bytes, unsigned mode) override;
    FsStatus AppendFile(const std::string& path, std::string_view bytes, unsigned mode) override;
    FsStatus SyncFile(const std::string& path) override;
    FsStatus Rename(const std::string& from, const std::string& to) override;
    FsStatus Remove(const std::string& path) override;
    FsStatus SyncFolder(const std::string& path) override;
};

// "folder/name", without doubling a trailing slash.
std::string JoinPath(std::string_view folder, std::string_view name);
// The folder part of a path ("." when there is none).
std::string FolderOf(std::string_view path);

}  // namespace tc
