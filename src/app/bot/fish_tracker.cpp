#include "app/bot/fish_tracker.h"

#include <glm/geometric.hpp>

namespace tc::app::bot {

void FishTracker::Observe(const std::vector<FishSighting>& fish, double time) {
    std::unordered_map<const GameObject*, Track> next;
    next.reserve(fish.size());
    for (const FishSighting& f : fish) {
        Track t{f.position, glm::vec3(0.0f), time};
        if (auto it = seen_.find(f.object); it != seen_.end() && time > it->second.time) {
            const glm::vec3 v =
                (f.position - it->second.position) / static_cast<float>(time - it->second.time);
            if (glm::length(v) <= kMaxTrustedSpeed)
                t.velocity = v;
        }
        next.emplace(f.object, t);
    }
    seen_ = std::move(next);
}

glm::vec3 FishTracker::Velocity(const GameObject* fish) const {
    auto it = seen_.find(fish);
    return it == seen_.end() ? glm::vec3(0.0f) : it->second.velocity;
}

}  // namespace tc::app::bot
