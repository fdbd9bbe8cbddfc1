#pragma once
// The look of the picture: fog, tint and vignette, from a profile shared by every volume that
// uses it. The game switches looks by giving a volume another profile; profiles are read-only
// data assets ({"type": "PostProcessProfile", ...} files under content/profiles/).

#include <memory>

#include <glm/glm.hpp>

#include "platform/reflect.h"
#include "platform/scene.h"

namespace tc {

class PostProcessProfile : public Asset {
  public:
    TC_ASSET(PostProcessProfile)
    ~PostProcessProfile() override;

    // Exponential-squared fog: visibility = exp(-(density * distance)^2); 0 is no fog.
    glm::vec4 fogColor{0.5f, 0.6f, 0.7f, 1.0f};
    float fogDensity = 0.0f;
    // Multiplies the picture's colour; alpha says how much (0 leaves it as it is).
    glm::vec4 tintColor{1.0f};
    // Darkening towards the corners, 0 (none) to 1.
    float vignetteIntensity = 0.0f;

    static void Reflect(Reflector& r) {
        r.Field("fogColor", &PostProcessProfile::fogColor);
        r.Field("fogDensity", &PostProcessProfile::fogDensity);
        r.Field("tintColor", &PostProcessProfile::tintColor);
        r.Field("vignetteIntensity", &PostProcessProfile::vignetteIntensity);
    }
};

using PostProcessProfileAsset = std::shared_ptr<const PostProcessProfile>;

class PostProcessVolume final : public Component {
  public:
    TC_COMPONENT(PostProcessVolume)
    ~PostProcessVolume() override;

    // Among active volumes the highest priority is shown (equal: the first created).
    int priority = 0;

    static void Reflect(Reflector& r) {
        r.Field("priority", &PostProcessVolume::priority);
        r.Field("sharedProfile", &PostProcessVolume::sharedProfile_);
    }

    // Shares `profile` (null shows no effects); the asset is not copied.
    void SetProfile(PostProcessProfileAsset profile);
    const PostProcessProfile* profile() const { return sharedProfile_.get(); }
    const PostProcessProfileAsset& sharedProfile() const { return sharedProfile_; }

    // The profile the picture uses now: that of the highest-priority active, enabled volume
    // that has one; null when none does.
    static const PostProcessProfile* ActiveProfile(const World& world);

  private:
    PostProcessProfileAsset sharedProfile_;
};

}  // namespace tc
