/*
 * Estimates fish velocities by matching each look against the previous one by object address and
 * dividing the change in position by the time between them. A fish absent from one look loses its
 * history and starts again at zero velocity.
 */
#include "app/bot/fish_tracker.h"

#include <algorithm>
#include <functional>

#include <glm/geometric.hpp>

namespace tc::app::bot {

void FishTracker::Observe(const std::vector<FishSighting>& fish, double time) {
    next_.clear();
    for (const FishSighting& f : fish) {
        Track t{f.object, f.position, glm::vec3(0.0f), time};
        if (const Track* before = Find(f.object); before && time > before->time) {
            const glm::vec3 v =
                (f.position - before->position) / static_cast<float>(time - before->time);
            // A jump of 2 units in 0.02 s gives 100 units per second: the velocity stays zero, but
            // the new position is kept for the next look.
            if (glm::length(v) <= kMaxTrustedSpeed)
                t.velocity = v;
        }
        next_.push_back(t);
    }
    // Find's binary search relies on this order.
    std::sort(next_.begin(), next_.end(), [](const Track& a, const Track& b) {
        return std::less<const GameObject*>()(a.fish, b.fish);
    });
    seen_.swap(next_);
}

const FishTracker::Track* FishTracker::Find(const GameObject* fish) const {
    auto it =
        std::lower_bound(seen_.begin(), seen_.end(), fish, [](const Track& t, const GameObject* f) {
            return std::less<const GameObject*>()(t.fish, f);
        });
    return it != seen_.end() && it->fish == fish ? &*it : nullptr;
}

glm::vec3 FishTracker::Velocity(const GameObject* fish) const {
    const Track* t = Find(fish);
    return t ? t->velocity : glm::vec3(0.0f);
}

}  // namespace tc::app::bot
