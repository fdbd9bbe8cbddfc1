#pragma once
// The game's one idiom for a reference to another scene component that is taken once by type
// (usually in Awake) and looked up again when it is missing at the time of use: its target was
// destroyed, or was created after this component.
//
//   UpgradeManager* upgrades = tc::FindAgainIfMissing(world(), upgradeManager);
//   if (!upgrades) return;   // still none in the scene
//
// Returns the target, or nullptr when the scene has no active, enabled T either.

#include "platform/ref.h"
#include "platform/scene.h"

namespace tc {

template <class T>
T* FindAgainIfMissing(World& world, Ref<T>& kept) {
    if (!kept)
        kept = world.FindObjectOfType<T>();
    return kept.Get();
}

}  // namespace tc
