#include "engine/services/stream_log.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/scene.h"

namespace tc {

std::string FormatLogLine(LogLevel level, std::string_view message,
                          const std::string* contextName) {
    std::string line = level == LogLevel::Error ? "[error] " : "[debug] ";
    // One message, one line, whatever a path or a name in it holds.
    line += OnOneLine(message);
    if (contextName != nullptr) {
        line += " (context: " + OnOneLine(*contextName) + ")";
    }
    line += '\n';
    return line;
}

StreamLog::StreamLog(std::FILE* console, const std::string& filePath) : console_(console) {
    if (!filePath.empty()) {
        // Private to the player, like every file of ours; never through a link, never blocking
        // on a FIFO, and only ever a plain file.
        int fd = ::open(filePath.c_str(),
                        O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, 0600);
        struct stat st;
        if (fd >= 0 && (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode))) {
            ::close(fd);
            fd = -1;
            errno = EINVAL;
        }
        file_ = fd >= 0 ? ::fdopen(fd, "a") : nullptr;
        if (fd >= 0 && file_ == nullptr) {
            ::close(fd);
        }
        if (file_ == nullptr && console_ != nullptr) {
            std::fprintf(console_, "[error] cannot open the log file %s: %s\n",
                         OnOneLine(filePath).c_str(), std::strerror(errno));
        }
    }
}

StreamLog::~StreamLog() {
    if (file_ != nullptr) {
        std::fclose(file_);
    }
}

void StreamLog::Write(LogLevel level, std::string_view message, const GameObject* context) {
    const std::string line =
        FormatLogLine(level, message, context != nullptr ? &context->name : nullptr);
    for (std::FILE* out : {console_, file_}) {
        if (out != nullptr) {
            std::fwrite(line.data(), 1, line.size(), out);
            std::fflush(out);
        }
    }
}

}  // namespace tc
