#include "progression/level_manager.h"

#include <string>

#include "core/data_loader_controller.h"
#include "platform/log.h"
#include "progression/upgrade_manager.h"

TC_REGISTER_COMPONENT(LevelManager);

namespace {
constexpr const char* kCurrentLevelKey = "currentLevel";
// An index into the locations, of which the shop offers UpgradeManager::kLastLocation.
const Data_LoaderController::RangeRegistration kCurrentLevelRange{
    kCurrentLevelKey, {0, UpgradeManager::kLastLocation - 1}};
}  // namespace

void LevelManager::Awake() {
    RegisterInstance();
    world().DontDestroyOnLoad(gameObject());
    Init();
}

void LevelManager::Init() {
    currentLevel = Data_LoaderController::HasKey(kCurrentLevelKey)
                       ? Data_LoaderController::GetInt(kCurrentLevelKey)
                       : 0;
    LoadLevel(currentLevel);
}

void LevelManager::NextLevel() {
    if (levelNames.empty()) {
        world().log().Error("LevelManager: levelNames is empty, there is no next location to load",
                            &gameObject());
        return;
    }
    const int last = static_cast<int>(levelNames.size()) - 1;
    // currentLevel is always a valid index here (LoadLevel falls back to 0), so +1 cannot overflow.
    currentLevel = currentLevel + 1 > last ? last : currentLevel + 1;
    Data_LoaderController::SetInt(kCurrentLevelKey, currentLevel);
    LoadLevel(currentLevel);
}

void LevelManager::LoadLevel(int index) {
    const int count = static_cast<int>(levelNames.size());
    if (index >= 0 && index < count) {
        world().LoadScene(levelNames[static_cast<std::size_t>(index)]);
        return;
    }
    if (count == 0) {
        world().log().Error("LevelManager: location index " + std::to_string(index) +
                                " cannot be loaded, levelNames is empty",
                            &gameObject());
        return;
    }
    world().log().Error("LevelManager: location index " + std::to_string(index) +
                            " is outside levelNames (0.." + std::to_string(count - 1) +
                            "); loading the first location \"" + levelNames.front() + "\"",
                        &gameObject());
    // Play on from the first location; the stored index is left as it is until the next
    // location purchase rewrites it.
    currentLevel = 0;
    world().LoadScene(levelNames.front());
}
