#pragma once
// A log that keeps its lines: the one capturing log of the tests and fuzz harnesses.

#include <string>
#include <string_view>
#include <vector>

#include "platform/log.h"

namespace tc {

class CapturingLog final : public Log {
  public:
    struct Line {
        LogLevel level;
        std::string message;
        const GameObject* context;  // identity only; may be stale after the object is gone
    };

    void Write(LogLevel level, std::string_view message, const GameObject* context) override {
        lines_.push_back(Line{level, std::string(message), context});
    }

    const std::vector<Line>& lines() const { return lines_; }
    // The messages of one level, in order.
    std::vector<std::string> Messages(LogLevel level) const {
        std::vector<std::string> out;
        for (const Line& l : lines_) {
            if (l.level == level) {
                out.push_back(l.message);
            }
        }
        return out;
    }
    // How many error lines were written.
    int errors() const {
        int n = 0;
        for (const Line& l : lines_)
            n += l.level == LogLevel::Error;
        return n;
    }
    void Clear() { lines_.clear(); }

  private:
    std::vector<Line> lines_;
};

}  // namespace tc
