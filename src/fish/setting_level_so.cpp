/*
 * Picks table entries for a depth level and rejects weights or tables that the draw cannot use.
 * Both index functions fall back to the last entry, and their rules can give different entries for
 * one level.
 */
#include "fish/setting_level_so.h"

#include <cmath>

TC_REGISTER_ASSET(SettingLevelSO);

std::string FishChance::ValidateContent(std::string& where) const {
    where = "/chance";
    // Tested before the sign because NaN < 0 is false and would slip through.
    if (!std::isfinite(chance))
        return "chance of \"" + fishID + "\" is not a finite number";
    if (chance < 0.0f)
        return "chance of \"" + fishID + "\" is negative (" + std::to_string(chance) +
               "); a weight is 0 or more";
    return {};
}

int SettingLevelSO::DrawEntryIndex(int levelDepth) const {
    const int n = static_cast<int>(levelFish.size());
    if (n == 0)
        return -1;
    // Widened so that a level far below minusLvl cannot overflow.
    const long long offset = static_cast<long long>(levelDepth) - minusLvl;
    // With minusLvl 3 and four entries, level 5 gives 2, level 1 stays 1, and level 9 gives 6,
    // which becomes the last position, 3.
    const long long t = offset < 0 ? levelDepth : offset;
    return t >= 0 && t < n ? static_cast<int>(t) : n - 1;
}

int SettingLevelSO::SumEntryIndex(int levelDepth) const {
    const int n = static_cast<int>(levelFish.size());
    if (n == 0)
        return -1;
    if (levelDepth >= 0 && levelDepth < n && !levelFish[levelDepth].fishChances.empty())
        return levelDepth;
    return n - 1;
}

std::string SettingLevelSO::ValidateContent(std::string& where) const {
    where = "/levelFish";
    if (levelFish.empty())
        return "levelFish is empty: the table needs at least one entry";
    return {};
}
