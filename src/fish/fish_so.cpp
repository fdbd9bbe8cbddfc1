/*
 * Checks a fish kind's three templates in a fixed order and reports the first one that is missing
 * or incomplete.
 */
#include "fish/fish_so.h"

#include "fish/fish_controller.h"

TC_REGISTER_ASSET(FishSO);

std::string FishSO::ValidateContent(std::string& where) const {
    const std::pair<const char*, const tc::Ref<tc::GameObject>*> patterns[] = {
        {"patternFish", &patternFish},
        {"patternFishGold", &patternFishGold},
        {"patternFishDiamond", &patternFishDiamond}};
    for (const auto& [name, pattern] : patterns) {
        where = std::string("/") + name;
        // Presence is tested first because the next check dereferences the template; `where` keeps
        // the failing field, such as "/patternFishGold".
        if (!*pattern)
            return "fish kind \"" + fishID + "\" has no " + name + " template";
        if (!(*pattern)->GetComponent<FishController>())
            return "the " + std::string(name) + " template of \"" + fishID +
                   "\" has no FishController";
    }
    where.clear();
    return {};
}
