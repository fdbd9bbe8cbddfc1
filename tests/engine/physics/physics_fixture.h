#pragma once
// A world with the collision module installed, and a component that writes down its contacts.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/physics/physics_world.h"
#include "engine/world/engine_world.h"
#include "platform/physics.h"
#include "platform/reflect.h"

namespace tc::test {

// Writes "<own object> <- <other object>" for each contact begin it is told about.
class ContactLog : public Component {
  public:
    TC_COMPONENT(ContactLog)
    explicit ContactLog(std::vector<std::string>& journal) : journal_(&journal) {}

    void OnTriggerEnter(Collider& other) override {
        journal_->push_back(gameObject().name + " <- " + other.gameObject().name);
        if (onEnter)
            onEnter(other);
    }
    std::function<void(Collider&)> onEnter;

  private:
    std::vector<std::string>* journal_;
};

class PhysicsWorldTest : public ::testing::Test {
  protected:
    template <class C>
    C& Add(const std::string& name, const glm::vec3& position, bool trigger = false) {
        GameObject& obj = world.CreateGameObject(name);
        obj.transform().SetPosition(position);
        obj.AddComponent<ContactLog>(journal);
        C& c = obj.AddComponent<C>();
        c.isTrigger = trigger;
        return c;
    }
    // One frame of exactly one fixed step.
    void Step() { world.Tick(world.fixedDeltaTime()); }
    std::vector<std::string> TakeJournal() { return std::exchange(journal, {}); }

    EngineWorld world;
    std::shared_ptr<PhysicsWorld> physics = InstallPhysics(world);
    std::vector<std::string> journal;
};

}  // namespace tc::test
