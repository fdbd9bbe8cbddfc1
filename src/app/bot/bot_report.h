#pragma once
// What the bot reports: one record per dive and a summary of the run, each printed as one text
// line or as one JSON Lines object. Everything in a dive line comes from the simulated game, so
// the same seed and data folder give the same lines; only the summary's wall-clock figures vary.

#include <cstdint>
#include <string>
#include <vector>

namespace tc::app::bot {

struct DiveRecord {
    std::int64_t dive = 0;  // the game's dive count after this dive
    std::string location;   // the scene the dive was made in
    int rooms = 0;          // rooms visited, the first included
    int fish = 0;           // fish caught
    int gold = 0;           // of them gold (coins x2)
    int diamond = 0;        // of them diamond (coins x5)
    int shots = 0;          // spears fired
    int misses = 0;         // spears that came back empty
    float coins = 0.0f;     // money the catch sold for
    float balance = 0.0f;   // money after the sale
    int levelDepth = 0;
    int levelCapacity = 0;
    int levelEarning = 0;
    std::vector<std::string> bought;  // upgrades bought on the ship before this dive, in order
    double seconds = 0.0;             // simulated seconds since the start, at the landing
};

// A location reached during the run (the first one at the start, later ones by purchase).
struct LocationReached {
    std::string location;
    int number = 0;  // the location's number, from 1
    double seconds = 0.0;
    std::int64_t dive = 0;  // dives ended before it was reached
};

struct RunSummary {
    std::int64_t dives = 0;
    float moneyEarned = 0.0f;  // from catches and offline earnings
    float offlineEarned = 0.0f;
    int upgradesBought = 0;
    std::vector<LocationReached> locations;
    int shots = 0;
    int misses = 0;
    double simulatedSeconds = 0.0;
    double wallSeconds = 0.0;
};

std::string DiveLineText(const DiveRecord& d);
std::string DiveLineJson(const DiveRecord& d);
std::string LocationLineText(const LocationReached& l);
std::string LocationLineJson(const LocationReached& l);
std::string OfflineLineText(float amount, double seconds);
std::string OfflineLineJson(float amount, double seconds);
// The simulated minutes at which each location was reached, against the content's aim for the
// second one: 20 to 40 minutes of play from a new game.
inline constexpr double kSecondLocationTargetMinutes[2] = {20.0, 40.0};
std::string BalanceLineText(const RunSummary& s);
std::string BalanceLineJson(const RunSummary& s);
std::string SummaryLineText(const RunSummary& s);
std::string SummaryLineJson(const RunSummary& s);

}  // namespace tc::app::bot
