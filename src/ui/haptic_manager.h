#pragma once
// Haptic impulses of three strengths. Each reads isVibro of the live UIManager at the moment of
// the call, so a change of the haptics toggle takes effect at the next impulse; with the setting
// off, or with no live UIManager, nothing vibrates.

class HapticManager {
  public:
    static constexpr int kLightMilliseconds = 10;
    static constexpr int kMediumMilliseconds = 25;
    static constexpr int kHeavyMilliseconds = 50;

    static void TriggerImpactLight();   // the spear is fired
    static void TriggerImpactMedium();  // the diver lands in the water or on the ship
    static void TriggerImpactHeavy();   // the spear hits a fish
};
