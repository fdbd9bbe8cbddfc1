#pragma once
// The location's fish data in the scene: its chance table and its list of fish kinds, and the
// look-ups by kind id. An id must name exactly one kind (exact, case-sensitive text equality);
// no match or several matches log an error naming the id and give nothing, never another kind.
//
// Checked when the scene loads: every id occurs once in `fishSO`, and every id the table names
// is one of them.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "fish/fish_so.h"
#include "fish/setting_level_so.h"
#include "platform/reflect.h"
#include "platform/scene.h"

class LevelSetting : public tc::Component {
  public:
    TC_COMPONENT(LevelSetting)

    std::shared_ptr<const SettingLevelSO> settingLevelSO;
    std::vector<std::shared_ptr<const FishSO>> fishSO;

    // Null (and an error line) when the id names no kind or several.
    tc::GameObject* GetPatternFishById(std::string_view id) const;
    tc::GameObject* GetPatternGoldFishById(std::string_view id) const;
    tc::GameObject* GetPatternDiamondFishById(std::string_view id) const;
    // No value (and an error line) when the id names no kind or several.
    std::optional<std::int32_t> GetEarnedFishById(std::string_view id) const;

    // The one kind with this id, or null after logging why.
    const FishSO* FindKind(std::string_view id) const;

    std::string ValidateContent(std::string& where) const;

    static void Reflect(tc::Reflector& r) {
        r.Field("settingLevelSO", &LevelSetting::settingLevelSO).Needed();
        r.Field("fishSO", &LevelSetting::fishSO);
    }
};
