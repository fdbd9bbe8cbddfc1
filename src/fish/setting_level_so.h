#pragma once
// A location's chance tables: one entry per depth level, each a weighted list of fish kinds.
//
// Two rules pick an entry for a depth level L, with m = minusLvl and n entries:
//   draw entry (the kind draw): t = L - m, or L when that is negative; position t if t < n,
//                               else the last entry;
//   sum entry (the draw's upper bound): position L; the last entry if L >= n or that entry has
//                               no elements.
// Within an entry the elements lay out consecutive half-open intervals [s, s + chance) from 0.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/reflect.h"

// One kind of an entry and its relative weight; a weight of 0 never wins.
struct FishChance {
    std::string fishID;
    float chance = 0.0f;

    // A negative or non-finite weight breaks the interval walk.
    std::string ValidateContent(std::string& where) const;

    static void Reflect(tc::Reflector& r) {
        r.Field("fishID", &FishChance::fishID);
        r.Field("chance", &FishChance::chance);
    }
};

// The kinds of one depth level, in draw order.
struct LevelFish {
    std::vector<FishChance> fishChances;

    static void Reflect(tc::Reflector& r) { r.Field("fishChances", &LevelFish::fishChances); }
};

class SettingLevelSO final : public tc::Asset {
  public:
    TC_ASSET(SettingLevelSO)

    std::int32_t minusLvl = 0;  // depth level served by the draw entry at position 0
    std::vector<LevelFish> levelFish;

    // The position of the draw entry and of the sum entry for a depth level; -1 when the
    // table has no entries.
    int DrawEntryIndex(int levelDepth) const;
    int SumEntryIndex(int levelDepth) const;

    // An empty table has no entry for any level.
    std::string ValidateContent(std::string& where) const;

    static void Reflect(tc::Reflector& r) {
        r.Field("minusLvl", &SettingLevelSO::minusLvl);
        r.Field("levelFish", &SettingLevelSO::levelFish);
    }
};
