#pragma once
// Estimates how the fish on screen move from where the bot saw them in earlier frames, and
// predicts where one will be a moment later: the bot leads a moving fish the way a player
// aims ahead of it.

#include <vector>

#include <glm/glm.hpp>

#include "app/bot/screen.h"

namespace tc::app::bot {

class FishTracker {
  public:
    // Fish faster than this (units per second) are taken for an object that was replaced by
    // another at the same address between two looks; their motion is not trusted.
    static constexpr float kMaxTrustedSpeed = 60.0f;

    // Records the sightings of this frame at simulated time `time`.
    void Observe(const std::vector<FishSighting>& fish, double time);
    // The fish's velocity as last seen, zero for a fish seen once.
    glm::vec3 Velocity(const GameObject* fish) const;
    // Where the fish will be `seconds` from now, moving as it does.
    glm::vec3 Predict(const FishSighting& fish, float seconds) const {
        return fish.position + Velocity(fish.object) * seconds;
    }
    void Clear() { seen_.clear(); }

  private:
    struct Track {
        const GameObject* fish = nullptr;
        glm::vec3 position{0.0f};
        glm::vec3 velocity{0.0f};
        double time = 0.0;
    };
    // The fish of the last look, in address order (a look sees each object once); two lists
    // swapped each look, so that a look allocates nothing once they have grown.
    const Track* Find(const GameObject* fish) const;
    std::vector<Track> seen_;
    std::vector<Track> next_;
};

}  // namespace tc::app::bot
