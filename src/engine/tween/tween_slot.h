#pragma once
// One pooled tween of the tween engine: its timing, what it lives by, and the parameters of its
// kind (engine/tween/tween_kinds.h).

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/ref.h"
#include "platform/transform.h"
#include "platform/tween.h"

namespace tc {

struct TweenKind;

// A life token held weakly. The token is read through the plain pointer only while the weak
// pointer says it still exists (one thread: nothing can end it in between), which spares a
// lock, two atomic counts, per check.
struct TweenLifeLink {
    std::weak_ptr<LifeToken> weak;
    const LifeToken* token = nullptr;
    const Object* object = nullptr;
    void Set(const Object& o) {
        weak = o.Life();
        token = o.Life().get();
        object = &o;
    }
    void Reset() {
        weak.reset();
        token = nullptr;
        object = nullptr;
    }
    bool Alive() const { return token && !weak.expired() && token->alive; }
};

struct TweenSlot {
    enum class State : std::uint8_t { Free, Live, Dead };

    std::uint32_t generation = 1;
    State state = State::Free;
    std::uint64_t serial = 0;  // creation order among all the engine's tweens
    const TweenKind* kind = nullptr;
    Ease ease = Ease::OutQuad;
    Axis axis = Axis::X;
    bool autoKill = true;
    bool playing = true;
    bool backwards = false;
    bool started = false;
    bool completed = false;  // on-complete ran and the tween has not moved back since
    float duration = 0.0f;
    float delayLeft = 0.0f;
    float elapsed = 0.0f;

    // What the tween lives by: the life target (a Transform's object for the transform
    // kinds) and an optional extra link. `transform` is touched only while `life` is alive.
    Transform* transform = nullptr;
    TweenLifeLink life;

    // Kind parameters; `from` and the rotations are read at the start. What every step reads
    // comes first.
    glm::vec3 from{0.0f};
    glm::vec3 to{0.0f};
    glm::vec3 delta{0.0f};
    TweenLifeLink link;
    glm::quat fromRotation{1, 0, 0, 0};
    glm::quat toRotation{1, 0, 0, 0};
    float jumpPower = 0.0f;
    int numJumps = 1;
    int vibrato = 0;
    float randomness = 0.0f;
    bool fadeOut = true;
    int fromInt = 0;
    int toInt = 0;
    std::vector<glm::vec3> shake;

    std::function<float()> getFloat;
    std::function<void(float)> setFloat;
    std::function<int()> getInt;
    std::function<void(int)> setInt;
    std::function<void()> onUpdate;
    std::function<void()> onComplete;
    std::string id;
};

}  // namespace tc
