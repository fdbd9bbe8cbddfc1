#pragma once
// The file-system steps the engine's own files are made of, behind an interface so that tests
// can stand in a file system that fails or "loses power" after any step.
//
// Paths are plain strings. A step reports failure as a readable error that names the path and
// the reason ("/x/prefs.json.tmp: No space left on device"); success is the empty error.
//
// Only regular files are ever opened, and never through a symbolic link: a link, a folder, a
// FIFO or a device under one of our names is reported as a failure (without blocking), so the
// caller can move it aside like any other damaged file. Nothing is followed out of the folder.

#include <cerrno>
#include <cstddef>
#include <string>
#include <string_view>

namespace tc {

struct FsStatus {
    std::string error;  // empty on success
    int code = 0;       // the errno value behind the error, 0 when there is none
    explicit operator bool() const { return error.empty(); }
};

struct FsRead {
    enum class Kind { Ok, Absent, Failed };
    Kind kind = Kind::Absent;
    std::string bytes;  // when Ok
    std::string error;  // when Failed
    int code = 0;       // when Failed: the errno value behind it, 0 when there is none

    // A failure that comes from what the name holds (a link, a FIFO, a folder, a file far larger
    // than ours): no file of ours is there, which is damage like bytes that do not parse. Every
    // other failure (no permission, too many open files, an I/O error) says nothing about the
    // file and may clear up by itself.
    bool NameHoldsNoFileOfOurs() const {
        return kind == Kind::Failed && (code == ELOOP || code == ENXIO || code == EISDIR ||
                                        code == EINVAL || code == EFBIG);
    }
};

class FileSystem {
  public:
    virtual ~FileSystem() = default;

    static constexpr std::size_t kNoLimit = static_cast<std::size_t>(-1);

    // Reads a whole regular file. A file larger than `maxBytes` is a failure, and so is
    // anything that is not a regular file (see above).
    [[nodiscard]] virtual FsRead ReadFile(const std::string& path, std::size_t maxBytes) = 0;
    [[nodiscard]] FsRead ReadFile(const std::string& path) { return ReadFile(path, kNoLimit); }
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
    // Renames `from` to `to` only when nothing has the name `to`; fails with EEXIST otherwise.
    virtual FsStatus RenameNoReplace(const std::string& from, const std::string& to) = 0;
    virtual FsStatus Remove(const std::string& path) = 0;
    // Makes the folder's entries (creations, renames, removals) durable.
    virtual FsStatus SyncFolder(const std::string& path) = 0;
};

// The real thing: POSIX open/write/fsync/rename.
class PosixFileSystem final : public FileSystem {
  public:
    using FileSystem::ReadFile;
    FsRead ReadFile(const std::string& path, std::size_t maxBytes) override;
    bool Exists(const std::string& path) override;
    FsStatus MakeFolders(const std::string& path, unsigned mode) override;
    FsStatus WriteFile(const std::string& path, std::string_view bytes, unsigned mode) override;
    FsStatus AppendFile(const std::string& path, std::string_view bytes, unsigned mode) override;
    FsStatus SyncFile(const std::string& path) override;
    FsStatus Rename(const std::string& from, const std::string& to) override;
    FsStatus RenameNoReplace(const std::string& from, const std::string& to) override;
    FsStatus Remove(const std::string& path) override;
    FsStatus SyncFolder(const std::string& path) override;
};

// "folder/name", without doubling a trailing slash.
std::string JoinPath(std::string_view folder, std::string_view name);
// The folder part of a path ("." when there is none).
std::string FolderOf(std::string_view path);

// Renames `path` to `base`, or to `base-2`, `base-3`, ... when a name is taken, so that files
// kept aside never replace each other. On success `keptAs` is the name used.
FsStatus MoveAsideUnique(FileSystem& fs, const std::string& path, const std::string& base,
                         std::string& keptAs);

}  // namespace tc
