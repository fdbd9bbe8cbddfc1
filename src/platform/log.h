#pragma once
// Debug and error lines. The context object (may be null) is named in the line.

#include <string>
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

// Text taken from outside (a file's names and entries) made fit for one log line: control
// characters come out as JSON escapes ("\n", "\u0001"); everything else stays as it is.
inline std::string OnOneLine(std::string_view text) {
    std::string out;
    for (char c : text) {
        const unsigned char u = static_cast<unsigned char>(c);
        if (c == '\n') {
            out += "\\n";
        } else if (c == '\r') {
            out += "\\r";
        } else if (c == '\t') {
            out += "\\t";
        } else if (u < 0x20 || u == 0x7F) {
            static const char kHex[] = "0123456789abcdef";
            out += "\\u00";
            out += kHex[u >> 4];
            out += kHex[u & 0xF];
        } else {
            out += c;
        }
    }
    return out;
}

}  // namespace tc
