#pragma once
// Every sound the game plays, by the name sounds.json gives it. The game plays them through
// these constants and the content check asks sounds.json for every name of both lists, so a
// misspelt name fails to compile and a sound the list lacks fails the check.
//
//   world().sound().PlayEffect(tc::sounds::kTap);

#include <string_view>

namespace tc::sounds {

// --- effects
inline constexpr std::string_view kTap = "Tap";
inline constexpr std::string_view kUpgradeBtn = "UpgradeBtn";
inline constexpr std::string_view kFireSpear = "FireSpear";
inline constexpr std::string_view kHitFish = "HitFish";
inline constexpr std::string_view kReturnSpear = "ReturnSpear";
inline constexpr std::string_view kBubbleStart = "bubbleStart";
inline constexpr std::string_view kAnimationDropFish = "animationDropFish";
inline constexpr std::string_view kStartJumpInWater = "StartJumpInWater";

// --- music connections
inline constexpr std::string_view kUpWater = "UpWater";
inline constexpr std::string_view kUnderWater = "UnderWater";

inline constexpr std::string_view kEffects[] = {
    kTap,         kUpgradeBtn,  kFireSpear,         kHitFish,
    kReturnSpear, kBubbleStart, kAnimationDropFish, kStartJumpInWater};
inline constexpr std::string_view kMusic[] = {kUpWater, kUnderWater};

}  // namespace tc::sounds
