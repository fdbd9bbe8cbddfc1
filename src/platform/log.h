#pragma once
// Debug and error lines. The context object (may be null) is named in the line.

#include <string_view>

namespace tc {

class GameObject;

enum class LogLevel { Debug, Error };

class Log {
  public:
    virtual ~Log() = default;
    virtual void Write(LogLevel level, std::string_view message, const GameObject* context) = 0;
    void Debug(std::string_view message, const GameObject* context = nullptr) {
        Write(LogLevel::Debug, message, context);
    }
    void Error(std::string_view message, const GameObject* context = nullptr) {
        Write(LogLevel::Error, message, context);
    }
};

}  // namespace tc
