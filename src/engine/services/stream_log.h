#pragma once
// The desktop log: every line to stderr (or another stream) and, when a file is named, appended
// to that file as well. Lines read "[debug] message" or "[error] message", followed by
// " (context: ObjectName)" when a context object is given.

#include <cstdio>
#include <string>
#include <string_view>

#include "platform/log.h"

namespace tc {

std::string FormatLogLine(LogLevel level, std::string_view message, const std::string* contextName);

class StreamLog final : public Log {
  public:
    // `console` is borrowed (stderr by default). An empty `filePath` means no log file; a file
    // that cannot be opened is reported once on the console and then left out.
    explicit StreamLog(std::FILE* console = stderr, const std::string& filePath = {});
    ~StreamLog() override;
    StreamLog(const StreamLog&) = delete;
    StreamLog& operator=(const StreamLog&) = delete;

    void Write(LogLevel level, std::string_view message, const GameObject* context) override;

  private:
    std::FILE* console_;
    std::FILE* file_ = nullptr;
};

}  // namespace tc
