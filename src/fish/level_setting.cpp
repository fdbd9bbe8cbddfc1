/*
 * Resolves fish ids against the location's kinds and checks that the data agrees with itself. The
 * getters go through FindKind, which scans the list on each call and logs a failed look-up, so
 * they only pass that failure on as null or no value. ValidateContent works in two passes: it
 * collects the ids of fishSO, then tests the ids of the chance table against that set.
 */
#include "fish/level_setting.h"

#include <set>

#include "platform/log.h"

TC_REGISTER_COMPONENT(LevelSetting);

const FishSO* LevelSetting::FindKind(std::string_view id) const {
    const FishSO* found = nullptr;
    int matches = 0;
    // The walk goes to the end, so that a second kind with the id is found as well.
    for (const auto& kind : fishSO) {
        if (kind && kind->fishID == id) {
            found = kind.get();
            ++matches;
        }
    }
    // `found` holds the last match here, so the count must decide: with two kinds named "cod" the
    // result is null, not the second one. The returned pointer is borrowed from fishSO, which
    // keeps the asset alive.
    if (matches == 1)
        return found;
    world().log().Error("LevelSetting: fish id \"" + tc::OnOneLine(id) + "\" " +
                            (matches == 0 ? std::string("names no fish kind")
                                          : "names " + std::to_string(matches) + " fish kinds"),
                        &gameObject());
    return nullptr;
}

tc::GameObject* LevelSetting::GetPatternFishById(std::string_view id) const {
    const FishSO* kind = FindKind(id);
    // Null also comes back, without a log line, when the kind exists but its template is gone.
    return kind ? kind->patternFish.Get() : nullptr;
}

tc::GameObject* LevelSetting::GetPatternGoldFishById(std::string_view id) const {
    const FishSO* kind = FindKind(id);
    return kind ? kind->patternFishGold.Get() : nullptr;
}

tc::GameObject* LevelSetting::GetPatternDiamondFishById(std::string_view id) const {
    const FishSO* kind = FindKind(id);
    return kind ? kind->patternFishDiamond.Get() : nullptr;
}

std::optional<std::int32_t> LevelSetting::GetEarnedFishById(std::string_view id) const {
    const FishSO* kind = FindKind(id);
    // The optional keeps a kind that pays 0 coins apart from an unknown id.
    if (!kind)
        return std::nullopt;
    return kind->earned;
}

std::string LevelSetting::ValidateContent(std::string& where) const {
    std::set<std::string, std::less<>> ids;
    for (std::size_t i = 0; i < fishSO.size(); ++i) {
        where = "/fishSO/" + std::to_string(i);
        if (!fishSO[i])
            return "names no fish kind asset";
        const FishSO& kind = *fishSO[i];
        if (!ids.insert(kind.fishID).second)
            return "fish id \"" + kind.fishID + "\" of " + kind.contentPath() +
                   " occurs twice in fishSO";
    }
    where.clear();
    if (!settingLevelSO)
        return {};
    const auto& entries = settingLevelSO->levelFish;
    for (std::size_t e = 0; e < entries.size(); ++e) {
        const auto& chances = entries[e].fishChances;
        for (std::size_t c = 0; c < chances.size(); ++c) {
            // `ids` is complete only after the first loop, so this test cannot be merged into it.
            if (ids.count(chances[c].fishID))
                continue;
            where = "/settingLevelSO";
            return settingLevelSO->contentPath() + " at /levelFish/" + std::to_string(e) +
                   "/fishChances/" + std::to_string(c) + "/fishID names \"" + chances[c].fishID +
                   "\", which is no kind of fishSO";
        }
    }
    return {};
}
