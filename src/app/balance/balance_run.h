#pragma once
// What one balance run (a new game played by the bot until the last location) leaves for the
// report: money over simulated time and the moments the locations were reached.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "app/bot/bot_report.h"

namespace tc::app::balance {

struct MoneySample {
    double seconds = 0.0;  // simulated seconds since the start of the run
    float money = 0.0f;    // money held at that moment
};

struct BalanceRun {
    std::uint32_t seed = 0;
    std::vector<MoneySample> money;  // in time order
    std::vector<bot::LocationReached> locations;
};

// The median simulated time to reach one location, over all runs. A run that never reached it
// counts as later than every run that did, so the median is only there when at least half of
// the runs (the middle ones) got there.
struct LocationMedian {
    int number = 0;
    std::string location;
    std::optional<double> seconds;
    int reachedBy = 0;  // runs that reached it
    int runs = 0;
};

// One entry for every location any run reached, by number.
std::vector<LocationMedian> MedianTimes(const std::vector<BalanceRun>& runs);

// The money a run held at `seconds`: the last sample at or before it (0 before the first).
float MoneyAt(const BalanceRun& run, double seconds);

// "balance median over 5 seeds: location 1 Lagoon at 0.00 min (5 of 5); ..."
std::string MedianLineText(const std::vector<LocationMedian>& medians, int runs);
std::string MedianLineJson(const std::vector<LocationMedian>& medians, int runs);

}  // namespace tc::app::balance
