#include "engine/services/file_system.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>

namespace tc {
namespace {

FsStatus Fail(const std::string& path, int err) {
    return FsStatus{path + ": " + std::strerror(err), err};
}

// Every open of ours: never through a symbolic link (the name itself is what we own), never
// blocking on a FIFO or a device, closed on exec.
constexpr int kSafeOpen = O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC;

// What a failed open means for one of our names, in words a player can act on.
FsStatus OpenFailure(const std::string& path, int err) {
    if (err == ELOOP) {
        return FsStatus{path + ": is a symbolic link, not a file (links are never followed)", err};
    }
    if (err == ENXIO) {
        return FsStatus{path + ": is a FIFO or a socket, not a file", err};
    }
    return Fail(path, err);
}

// The open file must be a plain file: a FIFO, device or folder under our name is damage.
FsStatus CheckRegular(int fd, const std::string& path, struct stat& st) {
    if (::fstat(fd, &st) != 0) {
        return Fail(path, errno);
    }
    if (S_ISDIR(st.st_mode)) {
        return FsStatus{path + ": " + std::strerror(EISDIR), EISDIR};
    }
    if (!S_ISREG(st.st_mode)) {
        return FsStatus{path + ": is not a regular file (a FIFO, socket or device)", EINVAL};
    }
    return {};
}

// Closes on every path out; a failed close after writing is a failed write.
class Fd {
  public:
    explicit Fd(int fd) : fd_(fd) {}
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    ~Fd() {
        if (fd_ >= 0) {
            ::close(fd_);
        }
    }
    int get() const { return fd_; }
    int Close() {
        int r = ::close(fd_);
        fd_ = -1;
        return r;
    }

  private:
    int fd_;
};

FsStatus WriteAll(int fd, const std::string& path, std::string_view bytes) {
    while (!bytes.empty()) {
        ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            return Fail(path, errno);
        }
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return {};
}

FsStatus WriteWithFlags(const std::string& path, std::string_view bytes, unsigned mode, int flags) {
    // Truncation waits until the name is known to be a regular file: opening with O_TRUNC would
    // already have emptied whatever the name pointed at.
    const bool truncate = (flags & O_TRUNC) != 0;
    Fd fd(::open(path.c_str(), (flags & ~O_TRUNC) | O_WRONLY | O_CREAT | kSafeOpen, mode));
    if (fd.get() < 0) {
        return OpenFailure(path, errno);
    }
    struct stat st;
    if (FsStatus s = CheckRegular(fd.get(), path, st); !s) {
        return s;
    }
    if (truncate && ::ftruncate(fd.get(), 0) != 0) {
        return Fail(path, errno);
    }
    // Exactly this mode, whatever the umask or an earlier file's mode was.
    if (::fchmod(fd.get(), mode) != 0) {
        return Fail(path, errno);
    }
    if (FsStatus s = WriteAll(fd.get(), path, bytes); !s) {
        return s;
    }
    if (fd.Close() != 0) {
        return Fail(path, errno);
    }
    return {};
}

FsStatus SyncPath(const std::string& path, int flags) {
    Fd fd(::open(path.c_str(), flags | O_NONBLOCK | O_CLOEXEC));
    if (fd.get() < 0) {
        return OpenFailure(path, errno);
    }
    if (::fsync(fd.get()) != 0) {
        return Fail(path, errno);
    }
    return {};
}

}  // namespace

std::string JoinPath(std::string_view folder, std::string_view name) {
    std::string out(folder);
    if (!out.empty() && out.back() != '/') {
        out += '/';
    }
    out += name;
    return out;
}

std::string FolderOf(std::string_view path) {
    const auto slash = path.rfind('/');
    if (slash == std::string_view::npos) {
        return ".";
    }
    return slash == 0 ? "/" : std::string(path.substr(0, slash));
}

FsStatus MoveAsideUnique(FileSystem& fs, const std::string& path, const std::string& base,
                         std::string& keptAs) {
    // A bounded search: thousands of kept copies under one stamp mean something else is wrong.
    constexpr int kMostCopies = 10000;
    for (int n = 1; n <= kMostCopies; ++n) {
        const std::string name = n == 1 ? base : base + "-" + std::to_string(n);
        if (fs.Exists(name)) {
            continue;
        }
        FsStatus s = fs.RenameNoReplace(path, name);
        if (s) {
            keptAs = name;
            return s;
        }
        if (s.code != EEXIST) {
            return s;
        }
        // Taken between the look and the rename: try the next name.
    }
    return FsStatus{path + ": no free name to keep it aside under " + base + "-<n>", EEXIST};
}

FsRead PosixFileSystem::ReadFile(const std::string& path, std::size_t maxBytes) {
    FsRead out;
    auto failed = [&](const FsStatus& s) {
        out.kind = FsRead::Kind::Failed;
        out.error = s.error;
        out.code = s.code;
        out.bytes.clear();
        return out;
    };
    Fd fd(::open(path.c_str(), O_RDONLY | kSafeOpen));
    if (fd.get() < 0) {
        if (errno == ENOENT) {
            out.kind = FsRead::Kind::Absent;
            return out;
        }
        return failed(OpenFailure(path, errno));
    }
    struct stat st;
    if (FsStatus s = CheckRegular(fd.get(), path, st); !s) {
        return failed(s);
    }
    auto tooLarge = [&] {
        return failed(FsStatus{path + ": is larger than " + std::to_string(maxBytes) +
                                   " bytes, far more than any file of ours",
                               EFBIG});
    };
    if (static_cast<std::uintmax_t>(st.st_size) > maxBytes) {
        return tooLarge();
    }
    char buf[8192];
    for (;;) {
        ssize_t n = ::read(fd.get(), buf, sizeof buf);
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            return failed(Fail(path, errno));
        }
        if (n == 0) {
            break;
        }
        // The file may grow while it is read; the limit holds whatever fstat said.
        if (static_cast<std::size_t>(n) > maxBytes - out.bytes.size()) {
            return tooLarge();
        }
        out.bytes.append(buf, static_cast<std::size_t>(n));
    }
    out.kind = FsRead::Kind::Ok;
    return out;
}

bool PosixFileSystem::Exists(const std::string& path) {
    struct stat st;
    return ::lstat(path.c_str(), &st) == 0;
}

FsStatus PosixFileSystem::MakeFolders(const std::string& path, unsigned mode) {
    if (path.empty()) {
        return FsStatus{"cannot create a folder with an empty name"};
    }
    // Each prefix in turn, so that every folder we create gets the mode.
    for (std::size_t pos = 1; pos <= path.size(); ++pos) {
        if (pos != path.size() && path[pos] != '/') {
            continue;
        }
        const std::string prefix = path.substr(0, pos);
        if (::mkdir(prefix.c_str(), mode) != 0 && errno != EEXIST) {
            return Fail(prefix, errno);
        }
    }
    struct stat st;
    if (::stat(path.c_str(), &st) != 0) {
        return Fail(path, errno);
    }
    if (!S_ISDIR(st.st_mode)) {
        return FsStatus{path + ": exists and is not a folder"};
    }
    return {};
}

FsStatus PosixFileSystem::WriteFile(const std::string& path, std::string_view bytes,
                                    unsigned mode) {
    return WriteWithFlags(path, bytes, mode, O_TRUNC);
}

FsStatus PosixFileSystem::AppendFile(const std::string& path, std::string_view bytes,
                                     unsigned mode) {
    return WriteWithFlags(path, bytes, mode, O_APPEND);
}

FsStatus PosixFileSystem::SyncFile(const std::string& path) {
    return SyncPath(path, O_RDONLY | O_NOFOLLOW);
}

FsStatus PosixFileSystem::Rename(const std::string& from, const std::string& to) {
    if (::rename(from.c_str(), to.c_str()) != 0) {
        return FsStatus{from + " -> " + to + ": " + std::strerror(errno), errno};
    }
    return {};
}

FsStatus PosixFileSystem::RenameNoReplace(const std::string& from, const std::string& to) {
#ifdef RENAME_NOREPLACE
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) {
        return {};
    }
    if (errno != EINVAL && errno != ENOSYS) {
        return FsStatus{from + " -> " + to + ": " + std::strerror(errno), errno};
    }
    // A file system without the flag: fall through to check-then-rename.
#endif
    struct stat st;
    if (::lstat(to.c_str(), &st) == 0) {
        return FsStatus{from + " -> " + to + ": " + std::strerror(EEXIST), EEXIST};
    }
    return Rename(from, to);
}

FsStatus PosixFileSystem::Remove(const std::string& path) {
    if (::unlink(path.c_str()) != 0) {
        return Fail(path, errno);
    }
    return {};
}

FsStatus PosixFileSystem::SyncFolder(const std::string& path) {
    // The data folder itself may be a link the player made (--data-dir); that one is followed.
    return SyncPath(path, O_RDONLY | O_DIRECTORY);
}

}  // namespace tc
