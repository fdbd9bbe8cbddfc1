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

// Text taken from outside (a file's names and entries, a path given on the command line) made
// fit for one log line: control characters come out as JSON escapes ("\n", "\u0001"), bytes that
// are not UTF-8 as "\xff"; everything else stays as it is. Applying it twice changes nothing more.
inline std::string OnOneLine(std::string_view text) {
    static const char kHex[] = "0123456789abcdef";
    std::string out;
    for (std::size_t i = 0; i < text.size();) {
        const unsigned char u = static_cast<unsigned char>(text[i]);
        if (u >= 0x80) {
            // One whole UTF-8 sequence (shortest form, no surrogates) stays as it is.
            const std::size_t length = u >= 0xF0 ? 4 : u >= 0xE0 ? 3 : u >= 0xC2 ? 2 : 0;
            bool whole = length != 0 && u <= 0xF4 && i + length <= text.size();
            for (std::size_t k = 1; whole && k < length; ++k) {
                whole = (static_cast<unsigned char>(text[i + k]) & 0xC0) == 0x80;
            }
            if (whole && length >= 3) {
                const unsigned char second = static_cast<unsigned char>(text[i + 1]);
                whole = !(u == 0xE0 && second < 0xA0) && !(u == 0xED && second >= 0xA0) &&
                        !(u == 0xF0 && second < 0x90) && !(u == 0xF4 && second >= 0x90);
            }
            if (whole) {
                out.append(text.substr(i, length));
                i += length;
            } else {
                out += "\\x";
                out += kHex[u >> 4];
                out += kHex[u & 0xF];
                ++i;
            }
            continue;
        }
        const char c = text[i++];
        if (c == '\n') {
            out += "\\n";
        } else if (c == '\r') {
            out += "\\r";
        } else if (c == '\t') {
            out += "\\t";
        } else if (u < 0x20 || u == 0x7F) {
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
