// Implements platform/animator.h.

#include <algorithm>
#include <array>

#include "platform/animator.h"
#include "platform/log.h"

namespace tc {

TC_REGISTER_COMPONENT(Animator);

Animator::~Animator() = default;

namespace {

// The values one step writes to one transform; unwritten axes keep the transform's own.
struct TargetPose {
    // Slots run in groups of three axes: group 0 is position, 1 Euler angles, 2 scale. Slot 4 is
    // therefore the Euler y angle.
    Transform* target = nullptr;
    std::array<float, 9> value{};
    std::array<bool, 9> set{};

    bool Any(int group) const { return set[group * 3] || set[group * 3 + 1] || set[group * 3 + 2]; }
    glm::vec3 Merge(int group, glm::vec3 current) const {
        for (int axis = 0; axis < 3; ++axis)
            if (set[group * 3 + axis])
                current[axis] = value[group * 3 + axis];
        return current;
    }
};

}  // namespace

void Animator::Awake() {
    // Problems are only logged. Playback still runs, and names that match no clip are skipped
    // there.
    for (const std::string& problem : controller.Validate())
        world().log().Error("Animator: " + problem, &gameObject());
}

void Animator::Update() {
    Step(world().deltaTime());
}

// Descends one child name per path segment, taking the first child that matches; an empty path
// gives the animator's own transform. A missing path returns null and is logged once, since this
// runs for each channel on every step.
Transform* Animator::FindTarget(const std::string& path) {
    Transform* at = &transform();
    std::size_t begin = 0;
    while (at && begin < path.size()) {
        const std::size_t end = std::min(path.find('/', begin), path.size());
        const std::string_view name(path.data() + begin, end - begin);
        Transform* child = nullptr;
        for (Transform* c : at->children())
            if (c->gameObject().name == name) {
                child = c;
                break;
            }
        at = child;
        // After the last segment this passes the end of the path, which ends the loop: for "Body",
        // end is 4 and begin becomes 5.
        begin = end + 1;
    }
    if (!at &&
        std::find(reportedPaths_.begin(), reportedPaths_.end(), path) == reportedPaths_.end()) {
        reportedPaths_.push_back(path);
        world().log().Error("Animator: no child \"" + path + "\" to animate", &gameObject());
    }
    return at;
}

void Animator::Step(float dt) {
    player_.Step(controller, dt);

    // Values are gathered per transform before any is written, so the Euler axes are merged and
    // set in one go. If two channels drive the same slot, the later one wins.
    std::vector<TargetPose> poses;
    player_.Sample(controller, [&](const AnimationChannel& channel, float v) {
        Transform* target = FindTarget(channel.path);
        if (!target)
            return;
        auto it = std::find_if(poses.begin(), poses.end(),
                               [&](const TargetPose& p) { return p.target == target; });
        if (it == poses.end()) {
            poses.push_back({target, {}, {}});
            it = poses.end() - 1;
        }
        // The property's numeric value is used directly as the slot, so its enumerators must stay
        // within 0 to 8 and in the slot order of TargetPose.
        const auto slot = static_cast<std::size_t>(channel.property);
        it->value[slot] = v;
        it->set[slot] = true;
    });

    for (const TargetPose& p : poses) {
        Transform& t = *p.target;
        if (p.Any(0))
            t.localPosition = p.Merge(0, t.localPosition);
        if (p.Any(1))
            t.SetLocalEulerAngles(p.Merge(1, t.localEulerAngles()));
        if (p.Any(2))
            t.localScale = p.Merge(2, t.localScale);
    }
}

}  // namespace tc
