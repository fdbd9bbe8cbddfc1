/*
 * Condenses recorded runs into medians per location and puts these into words or JSON. The times
 * are kept in seconds throughout and become minutes when written. The two line writers take the
 * medians as computed, plus the number of runs, which an empty list of medians could not tell
 * them.
 */
#include "app/balance/balance_run.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <map>

#include <nlohmann/json.hpp>

namespace tc::app::balance {

std::vector<LocationMedian> MedianTimes(const std::vector<BalanceRun>& runs) {
    // The map sorts by location number, which gives the result its order. The first name that is
    // not empty is kept for a number.
    std::map<int, LocationMedian> byNumber;
    for (const BalanceRun& run : runs) {
        for (const bot::LocationReached& l : run.locations) {
            LocationMedian& m = byNumber[l.number];
            m.number = l.number;
            if (m.location.empty())
                m.location = l.location;
        }
    }
    // Infinity sorts behind every real time, so runs that did not arrive take the last places.
    constexpr double kNever = std::numeric_limits<double>::infinity();
    std::vector<LocationMedian> out;
    for (auto& [number, m] : byNumber) {
        std::vector<double> times;
        for (const BalanceRun& run : runs) {
            double t = kNever;
            for (const bot::LocationReached& l : run.locations) {
                if (l.number == number) {
                    t = l.seconds;
                    break;
                }
            }
            times.push_back(t);
            if (t != kNever)
                ++m.reachedBy;
        }
        m.runs = static_cast<int>(runs.size());
        std::sort(times.begin(), times.end());
        // Both indexes meet in the middle for an odd count. Four runs at 600, 660, 720 and never
        // give (660 + 720) / 2 = 690; with two nevers `high` is infinite and there is no median.
        // The list has at least one entry, since a number comes from a run.
        const double low = times[(times.size() - 1) / 2];
        const double high = times[times.size() / 2];
        if (high != kNever)
            m.seconds = (low + high) / 2.0;
        out.push_back(m);
    }
    return out;
}

// Stops at the first later sample, so the samples must be in time order. Of several at the same
// moment the last one counts.
float MoneyAt(const BalanceRun& run, double seconds) {
    float money = 0.0f;
    for (const MoneySample& s : run.money) {
        if (s.seconds > seconds)
            break;
        money = s.money;
    }
    return money;
}

namespace {

std::string Minutes(double seconds) {
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", seconds / 60.0);
    return text;
}

}  // namespace

std::string MedianLineText(const std::vector<LocationMedian>& medians, int runs) {
    std::string line =
        "balance median over " + std::to_string(runs) + (runs == 1 ? " seed:" : " seeds:");
    for (const LocationMedian& m : medians) {
        line += " location " + std::to_string(m.number) + " " + m.location + " " +
                (m.seconds ? "at " + Minutes(*m.seconds) + " min" : std::string("not reached")) +
                " (" + std::to_string(m.reachedBy) + " of " + std::to_string(m.runs) + ");";
    }
    return line;
}

std::string MedianLineJson(const std::vector<LocationMedian>& medians, int runs) {
    nlohmann::ordered_json j;
    // Made an array up front, so that no medians are written as [] and not as null.
    nlohmann::ordered_json list = nlohmann::ordered_json::array();
    for (const LocationMedian& m : medians) {
        nlohmann::ordered_json e;
        e["location"] = m.location;
        e["number"] = m.number;
        // Rounded to two decimals: 1000 seconds are 16.666... minutes and become 16.67.
        if (m.seconds)
            e["medianMinutes"] = std::round(*m.seconds / 60.0 * 100.0) / 100.0;
        else
            e["medianMinutes"] = nullptr;
        e["reachedBy"] = m.reachedBy;
        list.push_back(e);
    }
    j["balanceMedian"] = list;
    j["seeds"] = runs;
    return j.dump();
}

}  // namespace tc::app::balance
