// Implements the post-processing volume of platform/post_process.h: its profile.

#include "platform/post_process.h"

namespace tc {

TC_REGISTER_COMPONENT(PostProcessVolume);
TC_REGISTER_ASSET(PostProcessProfile);

PostProcessProfile::~PostProcessProfile() = default;
PostProcessVolume::~PostProcessVolume() = default;

void PostProcessVolume::SetProfile(PostProcessProfileAsset profile) {
    sharedProfile_ = std::move(profile);
}

// A volume without a profile is skipped, so it cannot hide a lower one that has a profile. On
// equal priority the first one found stays. The result is null when no volume found has a profile.
const PostProcessProfile* PostProcessVolume::ActiveProfile(const World& world) {
    const PostProcessVolume* best = nullptr;
    for (const PostProcessVolume* v : world.FindObjectsOfType<PostProcessVolume>())
        if (v->profile() && (!best || v->priority > best->priority))
            best = v;
    return best ? best->profile() : nullptr;
}

}  // namespace tc
