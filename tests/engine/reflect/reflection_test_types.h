#pragma once
// Small reflected types for the reflection, scene-file and cloning tests: one component with a
// field of every kind, a call target, two asset types (one with a table invariant) and nested
// records. Names carry an "Rt" prefix so they cannot clash with the game's registered types.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/call_list.h"
#include "platform/reflect.h"
#include "platform/scene.h"

namespace tc::test {

enum class RtMood { Calm, Curious = 3, Angry = 7 };
TC_ENUM(RtMood, Calm, Curious, Angry);

// Every component made in a test, so a test can check that none of a failed load survives.
std::vector<Ref<Component>>& RtMadeComponents();

class RtTarget final : public Component {
  public:
    TC_COMPONENT(RtTarget)
    RtTarget() { RtMadeComponents().emplace_back(this); }
    std::string label;
    std::vector<std::string>* journal = nullptr;  // set by the test; not designer data
    std::function<void()> onHit;                  // likewise
    void Hit() {
        if (journal)
            journal->push_back(label + ".Hit");
        if (onHit)
            onHit();
    }
    void Miss() {
        if (journal)
            journal->push_back(label + ".Miss");
    }
    static void Reflect(Reflector& r) {
        r.Field("label", &RtTarget::label);
        r.Operation("Hit", &RtTarget::Hit);
        r.Operation("Miss", &RtTarget::Miss);
    }
};

struct RtWaypoint {
    glm::vec3 at{0.0f};
    Ref<Transform> marker;
    Ref<RtTarget> target;
    static void Reflect(Reflector& r) {
        r.Field("at", &RtWaypoint::at);
        r.Field("marker", &RtWaypoint::marker);
        r.Field("target", &RtWaypoint::target);
    }
};

struct RtRoute {
    std::string name;
    std::vector<RtWaypoint> points;
    std::vector<Ref<GameObject>> watchers;
    static void Reflect(Reflector& r) {
        r.Field("name", &RtRoute::name);
        r.Field("points", &RtRoute::points);
        r.Field("watchers", &RtRoute::watchers);
    }
};

// A record that holds a list of itself.
struct RtNode {
    std::string label;
    std::vector<RtNode> children;
    static void Reflect(Reflector& r) {
        r.Field("label", &RtNode::label);
        r.Field("children", &RtNode::children);
    }
};

class RtFishKind final : public Asset {
  public:
    TC_ASSET(RtFishKind)
    std::string fishID;
    Ref<GameObject> pattern;
    std::int32_t earned = 0;
    static void Reflect(Reflector& r) {
        r.Field("fishID", &RtFishKind::fishID);
        r.Field("pattern", &RtFishKind::pattern);
        r.Field("earned", &RtFishKind::earned);
    }
};

// A table of kinds whose ids must be unique (the kind of invariant the fish tables carry).
class RtKindTable final : public Asset {
  public:
    TC_ASSET(RtKindTable)
    std::vector<std::shared_ptr<const RtFishKind>> kinds;
    static void Reflect(Reflector& r) { r.Field("kinds", &RtKindTable::kinds); }
    std::string ValidateContent() const;
};

class RtEverything final : public Component {
  public:
    TC_COMPONENT(RtEverything)
    RtEverything() { RtMadeComponents().emplace_back(this); }
    bool flag = false;
    std::int32_t count = 0;
    float speed = 0.0f;
    double precise = 0.0;
    std::string label;
    RtMood mood = RtMood::Calm;
    glm::vec2 size{0.0f};
    glm::vec3 offset{0.0f};
    glm::vec4 colour{0.0f};
    glm::quat turn{1.0f, 0.0f, 0.0f, 0.0f};
    std::vector<std::int32_t> counts;
    std::vector<float> weights;
    std::vector<std::string> names;
    std::vector<RtMood> moods;
    std::vector<glm::vec3> points;
    RtRoute route;
    std::vector<RtRoute> routes;
    RtNode tree;
    Ref<GameObject> other;
    Ref<Transform> anchor;
    Ref<RtTarget> target;
    std::vector<Ref<RtTarget>> targets;
    Ref<GameObject> prefab;
    std::shared_ptr<const RtFishKind> kind;
    std::vector<std::shared_ptr<const RtFishKind>> kinds;
    std::shared_ptr<const RtKindTable> table;
    CallList onClick;

    std::string ValidateContent() const {
        return count < 0 ? "count must not be negative" : std::string();
    }

    static void Reflect(Reflector& r) {
        r.Field("flag", &RtEverything::flag)
            .Field("count", &RtEverything::count)
            .Field("speed", &RtEverything::speed)
            .Field("precise", &RtEverything::precise)
            .Field("label", &RtEverything::label)
            .Field("mood", &RtEverything::mood)
            .Field("size", &RtEverything::size)
            .Field("offset", &RtEverything::offset)
            .Field("colour", &RtEverything::colour)
            .Field("turn", &RtEverything::turn)
            .Field("counts", &RtEverything::counts)
            .Field("weights", &RtEverything::weights)
            .Field("names", &RtEverything::names)
            .Field("moods", &RtEverything::moods)
            .Field("points", &RtEverything::points)
            .Field("route", &RtEverything::route)
            .Field("routes", &RtEverything::routes)
            .Field("tree", &RtEverything::tree)
            .Field("other", &RtEverything::other)
            .Field("anchor", &RtEverything::anchor)
            .Field("target", &RtEverything::target)
            .Field("targets", &RtEverything::targets)
            .Field("prefab", &RtEverything::prefab)
            .Field("kind", &RtEverything::kind)
            .Field("kinds", &RtEverything::kinds)
            .Field("table", &RtEverything::table)
            .Field("onClick", &RtEverything::onClick);
    }
};

// A component that reports the lifecycle calls it gets, with what its Refs saw at Awake.
class RtLifecycle final : public Component {
  public:
    TC_COMPONENT(RtLifecycle)
    RtLifecycle() { RtMadeComponents().emplace_back(this); }
    Ref<RtTarget> partner;
    static std::vector<std::string>& Journal();
    void Awake() override;
    void OnEnable() override;
    static void Reflect(Reflector& r) { r.Field("partner", &RtLifecycle::partner); }
};

// A component that cannot do without its partner.
class RtNeedsPartner final : public Component {
  public:
    TC_COMPONENT(RtNeedsPartner)
    Ref<GameObject> partner;
    static void Reflect(Reflector& r) { r.Field("partner", &RtNeedsPartner::partner).Needed(); }
};

// A component that finds an RtNeedsPartner in its scene by type and cannot do without one.
class RtLooksUpPartner final : public Component {
  public:
    TC_COMPONENT(RtLooksUpPartner)
    static void Reflect(Reflector& r) { r.NeedsInScene<RtNeedsPartner>(); }
};

}  // namespace tc::test
