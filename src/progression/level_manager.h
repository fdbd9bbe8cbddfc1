#pragma once
// Knows the ordered list of location scenes, remembers which one the player has reached (store
// key "currentLevel") and loads it. Lives in the start-up scene and survives every later load;
// the start-up scene itself is not a location.
//
// An index outside `levelNames` (kept from a longer list, say) is not a dead end: the loader logs
// an error naming the index and loads the first location. With no location names at all there is
// nothing to load; that too is logged.

#include <string>
#include <vector>

#include "platform/instance.h"
#include "platform/reflect.h"
#include "platform/scene.h"

// Reached through `Instance`: the registered loader, the last one created wins.
class LevelManager : public tc::Component, public tc::RegisteredInstance<LevelManager> {
  public:
    TC_COMPONENT(LevelManager)

    std::vector<std::string> levelNames;
    int currentLevel = 0;

    void Awake() override;

    // Reads the stored location index (0 on a new game) and loads that location.
    void Init();
    // Moves on to the next location, stopping at the last; stores the index and loads it.
    void NextLevel();

    static void Reflect(tc::Reflector& r) {
        r.Field("levelNames", &LevelManager::levelNames);
        r.Operation("NextLevel", &LevelManager::NextLevel);
    }

  private:
    void LoadLevel(int index);
};
