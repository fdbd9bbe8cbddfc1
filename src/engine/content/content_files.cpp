/*
 * Checks the form of content paths and reads content files from disk or from memory. A disk read
 * first turns the path into one without links, then tests that the result still lies under the
 * resolved root, and only then opens it. Type and size are taken from the open descriptor, so they
 * belong to the file that is read even if the name changes meanwhile. A ContentRead starts out as
 * Missing, so returning it untouched reports a missing file.
 */
#include "engine/content/content_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <optional>
#include <system_error>

namespace tc {

Result CheckContentPath(std::string_view path) {
    auto fail = [&](const char* why) {
        return Result::Failed("invalid content path \"" + std::string(path) + "\": " + why);
    };
    if (path.empty())
        return fail("it is empty");
    if (path.front() == '/')
        return fail("it must be relative to the content folder");
    // With `<=` the loop runs once more after a trailing '/': "fish/" gives the parts "fish" and
    // "", and the empty one is refused. For "fish" start becomes 5, past the size of 4, and the
    // loop ends.
    std::size_t start = 0;
    while (start <= path.size()) {
        std::size_t end = path.find('/', start);
        if (end == std::string_view::npos)
            end = path.size();
        std::string_view part = path.substr(start, end - start);
        if (part.empty())
            return fail("it has an empty part");
        if (part == "." || part == "..")
            return fail("\".\" and \"..\" are not allowed");
        for (char c : part) {
            const bool ok = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') ||
                            (c >= '0' && c <= '9') || c == '_' || c == '-' || c == '.';
            if (!ok)
                return fail("use letters, digits, '_', '-', '.' and '/' only");
        }
        start = end + 1;
    }
    return Result::Ok();
}

std::string DiskContentFiles::FullPath(std::string_view path) const {
    if (root_.empty())
        return std::string(path);
    return root_ + (root_.back() == '/' ? "" : "/") + std::string(path);
}

bool DiskContentFiles::Exists(std::string_view path) const {
    std::error_code ec;
    // The overload with an error code does not throw; a path that cannot be examined counts as not
    // existing.
    return std::filesystem::is_regular_file(FullPath(path), ec);
}

std::optional<std::string> DiskContentFiles::Read(std::string_view path) const {
    // Missing and Failed both become nullopt here, so a caller that needs the reason has to use
    // ReadFile.
    ContentRead read = ReadFile(path, kNoLimit);
    if (read.kind != ContentRead::Kind::Ok)
        return std::nullopt;
    return std::move(read.text);
}

namespace {

// The path with every link resolved, or empty with errno set.
std::string Resolved(const std::string& path) {
    // Given a null buffer, realpath allocates the result with malloc, so it has to be released
    // with free.
    char* real = ::realpath(path.c_str(), nullptr);
    if (real == nullptr)
        return {};
    std::string out(real);
    std::free(real);
    return out;
}

// `path` under the resolved folder `realRoot` when no part of `path` is a link (the common case:
// a few lstat calls instead of a readlink for every part of the whole path); nothing when one
// is, when a part is "." or "..", or when lstat fails otherwise than for a missing file, so
// that the caller resolves the whole path as before. `missing` is set for a missing file.
std::optional<std::string> UnderRealRoot(const std::string& realRoot, std::string_view path,
                                         bool& missing) {
    missing = false;
    if (realRoot.empty() || path.empty() || path.front() == '/')
        return std::nullopt;
    std::string out = realRoot;
    std::size_t start = 0;
    while (start <= path.size()) {
        std::size_t end = path.find('/', start);
        if (end == std::string_view::npos)
            end = path.size();
        const std::string_view part = path.substr(start, end - start);
        if (part.empty() || part == "." || part == "..")
            return std::nullopt;
        if (out.back() != '/')
            out += '/';
        out += part;
        struct stat st;
        // lstat describes the link itself, not its target, and runs on each longer prefix in turn,
        // so a linked folder in the middle of the path is noticed too.
        if (::lstat(out.c_str(), &st) != 0) {
            // ENOTDIR means that an earlier part is a file, as in "fish/tuna.json/x". The path
            // returned then stops at the part that failed; the caller looks only at `missing`.
            if (errno == ENOENT || errno == ENOTDIR) {
                missing = true;
                return out;
            }
            return std::nullopt;
        }
        if (S_ISLNK(st.st_mode))
            return std::nullopt;
        start = end + 1;
    }
    return out;
}

}  // namespace

const std::string& DiskContentFiles::RealRoot() const {
    // An empty root stands for the working directory. A failed resolution leaves the cache empty,
    // so the next call tries again.
    if (realRoot_.empty())
        realRoot_ = Resolved(root_.empty() ? "." : root_);
    return realRoot_;
}

ContentRead DiskContentFiles::ReadFile(std::string_view path, std::size_t maxBytes) const {
    ContentRead out;
    auto failed = [&](std::string why) {
        out.kind = ContentRead::Kind::Failed;
        out.error = std::move(why);
        return out;
    };
    bool missing = false;
    std::optional<std::string> under = UnderRealRoot(RealRoot(), path, missing);
    if (under && missing)
        return out;
    const std::string real = under ? std::move(*under) : Resolved(FullPath(path));
    // Only Resolved can leave this empty, and errno still holds its reason.
    if (real.empty()) {
        if (errno == ENOENT || errno == ENOTDIR)
            return out;  // missing
        return failed(std::string("cannot be read: ") + std::strerror(errno));
    }
    const std::string& realRoot = RealRoot();
    if (realRoot.empty())
        return failed(std::string("cannot be read: the content folder: ") + std::strerror(errno));
    // The character after the prefix must be '/', or the root "/data/content" would also accept
    // "/data/content2/a.json". The root "/" already ends in the separator, so it is exempt.
    if (real.compare(0, realRoot.size(), realRoot) != 0 ||
        (real.size() > realRoot.size() && real[realRoot.size()] != '/' && realRoot != "/"))
        return failed("is a symbolic link that leads out of the content folder (to " + real +
                      "), which is never followed");
    // O_NONBLOCK keeps the open from waiting for a writer when the path names a FIFO; the type
    // check below then refuses it.
    const int fd = ::open(real.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        return failed(std::string("cannot be read: ") + std::strerror(errno));
    struct Closer {
        int fd;
        ~Closer() { ::close(fd); }
    } closer{fd};
    struct stat st;
    if (::fstat(fd, &st) != 0)
        return failed(std::string("cannot be read: ") + std::strerror(errno));
    // A directory is reported as missing, not as an error.
    if (!S_ISREG(st.st_mode))
        return S_ISDIR(st.st_mode) ? out : failed("is not a regular file");
    auto tooLarge = [&] {
        return failed("is larger than " + std::to_string(maxBytes) +
                      " bytes, the most a content file of its kind may hold");
    };
    // This spares reading a file already known to be too large. The loop checks again, because the
    // file can grow after fstat.
    if (static_cast<std::uintmax_t>(st.st_size) > maxBytes)
        return tooLarge();
    char buf[65536];
    for (;;) {
        const ssize_t n = ::read(fd, buf, sizeof buf);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return failed(std::string("cannot be read: ") + std::strerror(errno));
        }
        if (n == 0)
            break;
        // The text never exceeds maxBytes, so the subtraction cannot wrap, while a sum could with
        // kNoLimit. With a limit of 10 and 8 bytes held, a read of 3 is refused because 3 > 2.
        if (static_cast<std::size_t>(n) > maxBytes - out.text.size())
            return tooLarge();
        out.text.append(buf, static_cast<std::size_t>(n));
    }
    out.kind = ContentRead::Kind::Ok;
    return out;
}

// Fallback for sources that implement only Read: the whole text is loaded before its size is
// compared with the limit.
ContentRead ContentFiles::ReadFile(std::string_view path, std::size_t maxBytes) const {
    ContentRead out;
    std::optional<std::string> text = Read(path);
    if (!text)
        return out;
    if (text->size() > maxBytes) {
        out.kind = ContentRead::Kind::Failed;
        out.error = "is larger than " + std::to_string(maxBytes) +
                    " bytes, the most a content file of its kind may hold";
        return out;
    }
    out.kind = ContentRead::Kind::Ok;
    out.text = std::move(*text);
    return out;
}

std::optional<std::string> MemoryContentFiles::Read(std::string_view path) const {
    // The map's std::less<> comparator lets find take a string_view without building a string.
    auto it = files_.find(path);
    if (it == files_.end())
        return std::nullopt;
    return it->second;
}

}  // namespace tc
