/*
 * Builds report lines from plain records, in two independent forms: text through a printf-style
 * format string, JSON through an object dumped without line breaks. The functions hold no state
 * and print nothing, so they can be called in any order and the caller picks which form to show.
 * As the two forms share no list of fields, a new field has to be added to both.
 */
#include "app/bot/bot_report.h"

#include <cmath>
#include <cstdio>

#include <nlohmann/json.hpp>

namespace tc::app::bot {

namespace {

using Json = nlohmann::ordered_json;

// Seconds and money in the lines carry a fixed number of decimals, so a line reads the same on
// every machine; the JSON form keeps the same rounding.
double Rounded(double value, int decimals) {
    // Halves go away from zero. With 3.14159 and 2 decimals, 314.159 becomes 314 and then 3.14.
    // The result is still a number, so JSON prints 12.5 where the text line prints 12.50.
    const double scale = std::pow(10.0, decimals);
    return std::round(value * scale) / scale;
}

// Measures first, then writes, so no line is cut at a fixed buffer size. The arguments go through
// C varargs: strings must come in as c_str(), and each type must match its specifier exactly,
// hence the casts to long long for %lld.
std::string Format(const char* fmt, auto... args) {
    const int n = std::snprintf(nullptr, 0, fmt, args...);
    std::string out(static_cast<std::size_t>(n), '\0');
    // The extra byte is for the terminating zero, which lands on the string's own terminator.
    std::snprintf(out.data(), out.size() + 1, fmt, args...);
    return out;
}

// An empty list gives "-", so the field never vanishes from a text line.
std::string Joined(const std::vector<std::string>& names) {
    std::string out;
    for (const std::string& n : names)
        out += (out.empty() ? "" : ",") + n;
    return out.empty() ? "-" : out;
}

}  // namespace

std::string DiveLineText(const DiveRecord& d) {
    // The temporary string from Joined lives until the whole call ends, so its pointer stays valid
    // while Format reads it.
    return Format(
        "dive %lld %s: rooms %d, fish %d (gold %d, diamond %d), shots %d, misses %d, coins %.2f, "
        "balance %.2f, depth %d, capacity %d, earning %d, bought %s, at %.2f s",
        static_cast<long long>(d.dive), d.location.c_str(), d.rooms, d.fish, d.gold, d.diamond,
        d.shots, d.misses, static_cast<double>(d.coins), static_cast<double>(d.balance),
        d.levelDepth, d.levelCapacity, d.levelEarning, Joined(d.bought).c_str(), d.seconds);
}

std::string DiveLineJson(const DiveRecord& d) {
    // ordered_json keeps insertion order, so the order of these assignments is the order of keys
    // in the line.
    Json j;
    j["dive"] = d.dive;
    j["location"] = d.location;
    j["rooms"] = d.rooms;
    j["fish"] = d.fish;
    j["gold"] = d.gold;
    j["diamond"] = d.diamond;
    j["shots"] = d.shots;
    j["misses"] = d.misses;
    // Rounding also removes the noise of widening a float: 0.1f becomes 0.10000000149 as a double,
    // and 0.1 again here.
    j["coins"] = Rounded(d.coins, 2);
    j["balance"] = Rounded(d.balance, 2);
    j["levelDepth"] = d.levelDepth;
    j["levelCapacity"] = d.levelCapacity;
    j["levelEarning"] = d.levelEarning;
    // With nothing bought this is an empty array, not the "-" of the text form.
    j["bought"] = d.bought;
    j["seconds"] = Rounded(d.seconds, 2);
    return j.dump();
}

std::string LocationLineText(const LocationReached& l) {
    return Format("location %d %s reached after %.2f simulated minutes (%lld dives)", l.number,
                  l.location.c_str(), l.seconds / 60.0, static_cast<long long>(l.dive));
}

std::string LocationLineJson(const LocationReached& l) {
    Json j;
    j["location"] = l.location;
    j["number"] = l.number;
    j["minutes"] = Rounded(l.seconds / 60.0, 2);
    j["dives"] = l.dive;
    return j.dump();
}

std::string OfflineLineText(float amount, double seconds) {
    return Format("offline earnings %.2f confirmed at %.2f s", static_cast<double>(amount),
                  seconds);
}

std::string OfflineLineJson(float amount, double seconds) {
    Json j;
    j["offline"] = Rounded(amount, 2);
    j["seconds"] = Rounded(seconds, 2);
    return j.dump();
}

std::string SummaryLineText(const RunSummary& s) {
    std::string reached;
    for (const LocationReached& l : s.locations)
        reached += (reached.empty() ? "" : ",") + l.location;
    // Wall time is zero until the caller fills it in; the guard then gives 0.0 instead of dividing
    // by zero. 600 simulated seconds in 4 wall seconds give 150.0.
    const double speed = s.wallSeconds > 0.0 ? s.simulatedSeconds / s.wallSeconds : 0.0;
    return Format(
        "bot summary: dives %lld, money earned %.2f (offline %.2f), upgrades bought %d, "
        "locations %s, shots %d, misses %d, simulated %.2f s, wall %.3f s, %.1f simulated s per "
        "wall s",
        static_cast<long long>(s.dives), static_cast<double>(s.moneyEarned),
        static_cast<double>(s.offlineEarned), s.upgradesBought,
        reached.empty() ? "-" : reached.c_str(), s.shots, s.misses, s.simulatedSeconds,
        s.wallSeconds, speed);
}

std::string SummaryLineJson(const RunSummary& s) {
    Json j;
    j["summary"] = true;
    j["dives"] = s.dives;
    j["moneyEarned"] = Rounded(s.moneyEarned, 2);
    j["offlineEarned"] = Rounded(s.offlineEarned, 2);
    j["upgradesBought"] = s.upgradesBought;
    // Made an array up front, so a run without locations prints [] and not null.
    Json locations = Json::array();
    for (const LocationReached& l : s.locations)
        locations.push_back(l.location);
    j["locations"] = locations;
    j["shots"] = s.shots;
    j["misses"] = s.misses;
    j["simulatedSeconds"] = Rounded(s.simulatedSeconds, 2);
    j["wallSeconds"] = Rounded(s.wallSeconds, 3);
    j["simulatedPerWallSecond"] =
        Rounded(s.wallSeconds > 0.0 ? s.simulatedSeconds / s.wallSeconds : 0.0, 1);
    return j.dump();
}

namespace {

// "within", "sooner than" or "later than" the target; "not reached" without a second location.
std::string AgainstTarget(const RunSummary& s) {
    // Goes by position in the list, where index 0 is the starting location. Both bounds count as
    // within, and the minutes are compared unrounded: 1199.9 s prints as 20.00 but is still
    // "sooner than".
    if (s.locations.size() < 2)
        return "not reached";
    const double minutes = s.locations[1].seconds / 60.0;
    if (minutes < kSecondLocationTargetMinutes[0])
        return "sooner than";
    if (minutes > kSecondLocationTargetMinutes[1])
        return "later than";
    return "within";
}

}  // namespace

std::string BalanceLineText(const RunSummary& s) {
    std::string line = "balance:";
    for (const LocationReached& l : s.locations)
        line +=
            Format(" location %d %s at %.2f min;", l.number, l.location.c_str(), l.seconds / 60.0);
    const std::string against = AgainstTarget(s);
    // Gives "second location within the 20-40 minutes", or "second location not reached, aim 20-40
    // minutes". The wording hangs on the exact text AgainstTarget returns, so change both
    // together.
    return line + " second location " + against + (against == "not reached" ? ", aim" : "") +
           Format(" %s%.0f-%.0f minutes", against == "not reached" ? "" : "the ",
                  kSecondLocationTargetMinutes[0], kSecondLocationTargetMinutes[1]);
}

std::string BalanceLineJson(const RunSummary& s) {
    Json j;
    Json reached = Json::array();
    for (const LocationReached& l : s.locations)
        reached.push_back(Json{{"location", l.location},
                               {"number", l.number},
                               {"minutes", Rounded(l.seconds / 60.0, 2)}});
    j["balance"] = reached;
    // A braced list of two numbers becomes a JSON array; the braced pairs above, each led by a
    // string, become an object.
    j["secondLocationTargetMinutes"] = {kSecondLocationTargetMinutes[0],
                                        kSecondLocationTargetMinutes[1]};
    j["secondLocation"] = AgainstTarget(s);
    return j.dump();
}

}  // namespace tc::app::bot
