#pragma once
// Small doubles for engine tests: a component that writes its lifecycle calls to a shared
// journal; the capturing log comes from engine/services/capturing_log.h.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/services/capturing_log.h"
#include "engine/world/engine_world.h"
#include "platform/log.h"
#include "platform/reflect.h"

namespace tc::test {

using Journal = std::vector<std::string>;

// Writes "<label>.<Call>" for each lifecycle call; optional hooks let a test act inside one.
class Probe : public Component {
  public:
    TC_COMPONENT(Probe)
    Probe(Journal& journal, std::string label, int order = 0)
        : journal_(&journal), label_(std::move(label)), order_(order) {}

    void Awake() override { Note("Awake", onAwake); }
    void OnEnable() override { Note("OnEnable", onEnable); }
    void Start() override { Note("Start", onStart); }
    void FixedUpdate() override { Note("FixedUpdate", onFixedUpdate); }
    void Update() override { Note("Update", onUpdate); }
    void LateUpdate() override { Note("LateUpdate", onLateUpdate); }
    void OnDisable() override { Note("OnDisable", onDisable); }
    void OnDestroy() override { Note("OnDestroy", onDestroy); }
    void OnApplicationFocus(bool focus) override {
        Note(focus ? "Focus(true)" : "Focus(false)", nullptr);
    }
    void OnApplicationQuit() override { Note("Quit", nullptr); }
    int ExecutionOrder() const override { return order_; }

    std::function<void(Probe&)> onAwake, onEnable, onStart, onFixedUpdate, onUpdate, onLateUpdate,
        onDisable, onDestroy;
    bool quiet = false;        // keep Update/LateUpdate out of the journal
    bool recordFixed = false;  // FixedUpdate goes into the journal only when asked

  private:
    void Note(const char* call, const std::function<void(Probe&)>& hook) {
        std::string c = call;
        const bool perFrame = c == "Update" || c == "LateUpdate";
        if (!(quiet && perFrame) && (c != "FixedUpdate" || recordFixed))
            journal_->push_back(label_ + "." + c);
        if (hook)
            hook(*this);
    }
    Journal* journal_;
    std::string label_;
    int order_;
};

// A component that only hosts routines and calls nothing of its own.
class Host final : public Component {
  public:
    TC_COMPONENT(Host)
};

inline Host& AddHost(EngineWorld& world, const std::string& name = "host") {
    return world.CreateGameObject(name).AddComponent<Host>();
}

// Ticks one frame and marks it in the journal, so expectations show which frame did what.
inline void Frame(EngineWorld& world, Journal& journal, float dt = 0.01f) {
    journal.push_back("--");
    world.Tick(dt);
}

// An object named `name` with one Probe labelled `name`.
inline Probe& AddProbe(EngineWorld& world, Journal& journal, const std::string& name, int order = 0,
                       Transform* parent = nullptr) {
    GameObject& obj = world.CreateGameObject(name, parent);
    return obj.AddComponent<Probe>(journal, name, order);
}

}  // namespace tc::test
