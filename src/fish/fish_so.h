#pragma once
// One fish kind of a location: its id, its three templates (normal, gold, diamond) and the coins
// one caught fish of it pays at multiplier 1. Shared, read-only data loaded from a content file
// ({"type": "FishSO", ...}); the coin multipliers 1, 2 and 5 belong to the created fish.

#include <cstdint>
#include <string>

#include "platform/reflect.h"
#include "platform/scene.h"

class FishSO final : public tc::Asset {
  public:
    TC_ASSET(FishSO)

    std::string fishID;                          // compared exactly, case-sensitively
    tc::Ref<tc::GameObject> patternFish;         // normal variant, coins x1
    tc::Ref<tc::GameObject> patternFishGold;     // gold variant, coins x2
    tc::Ref<tc::GameObject> patternFishDiamond;  // diamond variant, coins x5
    std::int32_t earned = 0;                     // coins for one fish at multiplier 1

    // Each of the three templates must be a complete fish (it carries a FishController).
    std::string ValidateContent(std::string& where) const;

    static void Reflect(tc::Reflector& r) {
        r.Field("fishID", &FishSO::fishID);
        r.Field("patternFish", &FishSO::patternFish);
        r.Field("patternFishGold", &FishSO::patternFishGold);
        r.Field("patternFishDiamond", &FishSO::patternFishDiamond);
        r.Field("earned", &FishSO::earned);
    }
};
