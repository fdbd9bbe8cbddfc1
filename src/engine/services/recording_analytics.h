#pragma once
// Analytics clients that record every report, for tests and headless runs.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "platform/analytics.h"

namespace tc {

class RecordingAnalyticsEvents final : public AnalyticsEvents {
  public:
    struct Event {
        std::string name;
        AnalyticsParams params;
    };

    void ReportEvent(std::string_view name, const AnalyticsParams& params) override {
        events_.push_back({std::string(name), params});
    }
    void SendBufferNow() override {
        sent_ = events_.size();
        ++sends_;
    }

    // Every event reported, in order.
    const std::vector<Event>& events() const { return events_; }
    // How many of them had been sent by the last SendBufferNow.
    std::size_t sentCount() const { return sent_; }
    int sends() const { return sends_; }

  private:
    std::vector<Event> events_;
    std::size_t sent_ = 0;
    int sends_ = 0;
};

class RecordingAnalyticsProgression final : public AnalyticsProgression {
  public:
    struct Report {
        ProgressionStatus status;
        std::string name;
        bool operator==(const Report&) const = default;
    };

    void Initialize() override { ++initializations_; }
    void ReportProgression(ProgressionStatus status, std::string_view name) override {
        reports_.push_back({status, std::string(name)});
    }

    int initializations() const { return initializations_; }
    const std::vector<Report>& reports() const { return reports_; }

  private:
    int initializations_ = 0;
    std::vector<Report> reports_;
};

}  // namespace tc
