#include "engine/services/data_folder_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <utility>

#include "engine/services/file_system.h"

namespace tc {
namespace {

// The process id the holder wrote into the lock file, or "unknown" while it has not yet.
std::string HolderOf(int fd) {
    char buf[32] = {};
    const ssize_t n = ::pread(fd, buf, sizeof buf - 1, 0);
    std::string pid;
    for (ssize_t i = 0; i < n && buf[i] >= '0' && buf[i] <= '9'; ++i) {
        pid += buf[i];
    }
    return pid.empty() ? "unknown" : pid;
}

}  // namespace

Result DataFolderLock::Acquire(const std::string& folder) {
    Release();
    const std::string path = JoinPath(folder, kFileName);
    // Never through a link, never blocking on a FIFO; not handed to programs we start.
    const int fd =
        ::open(path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0600);
    if (fd < 0)
        return Result::Failed("cannot open the lock file " + path + ": " + std::strerror(errno));
    while (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        if (errno == EINTR) {
            continue;
        }
        const std::string why =
            errno == EWOULDBLOCK ? "another tidecatch (pid " + HolderOf(fd) + ") is using " + folder
                                 : "cannot lock " + path + ": " + std::strerror(errno);
        ::close(fd);
        return Result::Failed(why);
    }
    // Only the holder writes the file, so the pid never mixes with another game's. Should the
    // write fail the lock holds all the same; a refused game's message then lacks the pid.
    const std::string pid = std::to_string(::getpid()) + "\n";
    [[maybe_unused]] const bool told =
        ::ftruncate(fd, 0) == 0 &&
        ::pwrite(fd, pid.data(), pid.size(), 0) == static_cast<ssize_t>(pid.size());
    fd_ = fd;
    return Result::Ok();
}

DataFolderLock::DataFolderLock(DataFolderLock&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)) {}

DataFolderLock& DataFolderLock::operator=(DataFolderLock&& other) noexcept {
    if (this != &other) {
        Release();
        fd_ = std::exchange(other.fd_, -1);
    }
    return *this;
}

void DataFolderLock::Release() {
    if (fd_ >= 0) {
        ::close(fd_);  // drops the lock
        fd_ = -1;
    }
}

}  // namespace tc
