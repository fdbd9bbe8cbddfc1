#pragma once
// The two analytics service clients: named events with ordered parameters, and progression
// reports.

#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace tc {

using AnalyticsValue = std::variant<int, float, double, bool, std::string>;
using AnalyticsParams = std::vector<std::pair<std::string, AnalyticsValue>>;

class AnalyticsEvents {
  public:
    virtual ~AnalyticsEvents() = default;
    virtual void ReportEvent(std::string_view name, const AnalyticsParams& params) = 0;
    // Sends (writes out) everything buffered so far.
    virtual void SendBufferNow() = 0;
};

enum class ProgressionStatus { Start, Complete, Fail };

class AnalyticsProgression {
  public:
    virtual ~AnalyticsProgression() = default;
    virtual void Initialize() = 0;
    virtual void ReportProgression(ProgressionStatus status, std::string_view name) = 0;
};

}  // namespace tc
