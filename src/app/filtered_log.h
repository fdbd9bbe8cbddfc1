#pragma once
// Passes lines at or above a level on to another log (--log-level).

#include <memory>

#include "platform/log.h"

namespace tc::app {

class FilteredLog final : public Log {
  public:
    FilteredLog(std::shared_ptr<Log> out, LogLevel minimum) : out_(std::move(out)), min_(minimum) {}
    void Write(LogLevel level, std::string_view message, const GameObject* context) override {
        if (static_cast<int>(level) >= static_cast<int>(min_))
            out_->Write(level, message, context);
    }

  private:
    std::shared_ptr<Log> out_;
    LogLevel min_;
};

}  // namespace tc::app
