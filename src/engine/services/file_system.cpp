#include "engine/services/file_system.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace tc {
namespace {

FsStatus Fail(const std::string& path, int err) {
    return FsStatus{path + ": " + std::strerror(err)};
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
    Fd fd(::open(path.c_str(), flags | O_WRONLY | O_CREAT | O_CLOEXEC, mode));
    if (fd.get() < 0) {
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
    Fd fd(::open(path.c_str(), flags | O_CLOEXEC));
    if (fd.get() < 0) {
        return Fail(path, errno);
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

FsRead PosixFileSystem::ReadFile(const std::string& path) {
    FsRead out;
    Fd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    if (fd.get() < 0) {
        if (errno == ENOENT) {
            out.kind = FsRead::Kind::Absent;
        } else {
            out.kind = FsRead::Kind::Failed;
            out.error = Fail(path, errno).error;
        }
        return out;
    }
    char buf[8192];
    for (;;) {
        ssize_t n = ::read(fd.get(), buf, sizeof buf);
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            out.kind = FsRead::Kind::Failed;
            out.error = Fail(path, errno).error;  // e.g. a folder under the file's name
            out.bytes.clear();
            return out;
        }
        if (n == 0) {
            break;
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
    return SyncPath(path, O_RDONLY);
}

FsStatus PosixFileSystem::Rename(const std::string& from, const std::string& to) {
    if (::rename(from.c_str(), to.c_str()) != 0) {
        return FsStatus{from + " -> " + to + ": " + std::strerror(errno)};
    }
    return {};
}

FsStatus PosixFileSystem::Remove(const std::string& path) {
    if (::unlink(path.c_str()) != 0) {
        return Fail(path, errno);
    }
    return {};
}

FsStatus PosixFileSystem::SyncFolder(const std::string& path) {
    return SyncPath(path, O_RDONLY | O_DIRECTORY);
}

}  // namespace tc
