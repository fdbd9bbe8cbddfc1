// The generic singleton base: registration on creation, and the getter's find-or-make rules.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/singleton.h"
#include "engine/services/capturing_log.h"
#include "engine/world/engine_state.h"
#include "engine/world/engine_world.h"
#include "platform/reflect.h"

namespace {

// Exercises a singleton base through a small component that counts how often its initialisation
// hook runs. The registered instance is static and would carry over from one test to the next, so
// the fixture clears it before and after each test. Tests add components to a world, or clear the
// registration by hand to reach states that adding alone does not give. They then call the getter
// and look at the registered instance, the objects left in the world and the error log.
class Jukebox : public Singleton<Jukebox> {
  public:
    TC_COMPONENT(Jukebox)
    int initialised = 0;

  protected:
    void Initialization() override { ++initialised; }
};

// Compared as a whole string, so it must match the base's message letter for letter.
const std::string kDuplicate =
    "Have more that one Jukebox in scene. But this is Singleton! Check project.";

class SingletonTest : public ::testing::Test {
  protected:
    void SetUp() override {
        world.UseServices({.log = log});
        Jukebox::Instance(nullptr);
    }
    void TearDown() override { Jukebox::Instance(nullptr); }

    Jukebox& Add(const std::string& name) {
        return world.CreateGameObject(name).AddComponent<Jukebox>();
    }
    // Two live jukeboxes of which neither is registered.
    std::vector<Jukebox*> TwoUnregistered() {
        Jukebox& a = Add("A");
        // With A still registered, B would log the duplicate error and remove itself on being
        // added, and only one component would be left.
        Jukebox::Instance(nullptr);
        Jukebox& b = Add("B");
        // B registered itself when it was added, so the registration is cleared once more.
        Jukebox::Instance(nullptr);
        return {&a, &b};
    }
    std::vector<std::string> Errors() const { return log->Messages(tc::LogLevel::Error); }

    tc::EngineWorld world;
    std::shared_ptr<tc::CapturingLog> log = std::make_shared<tc::CapturingLog>();
};

TEST_F(SingletonTest, TheFirstComponentRegistersSurvivesLoadsAndInitialises) {
    Jukebox& a = Add("A");
    EXPECT_EQ(Jukebox::instance.Get(), &a);
    EXPECT_TRUE(a.gameObject().surviveSceneLoads());
    EXPECT_EQ(a.initialised, 1);
    EXPECT_TRUE(Jukebox::IsAlive());
    EXPECT_EQ(Jukebox::Instance(world), &a);
    EXPECT_TRUE(Errors().empty());
}

TEST_F(SingletonTest, ALaterComponentLogsAndRemovesItselfButItsObjectStays) {
    Jukebox& a = Add("A");
    tc::GameObject& other = world.CreateGameObject("B");
    // Held in a Ref because the component is expected to be gone before any tick; a Ref turns
    // false once its target is destroyed.
    tc::Ref<Jukebox> b = &other.AddComponent<Jukebox>();

    EXPECT_FALSE(b);
    tc::Ref<tc::GameObject> otherRef = &other;
    // The tick lets a pending destruction take effect, so a removal of the whole object would show
    // in the next check.
    world.Tick(0.01f);
    EXPECT_TRUE(otherRef);
    EXPECT_EQ(Jukebox::Instance(world), &a);
    EXPECT_EQ(Errors(), std::vector<std::string>{kDuplicate});
}

TEST_F(SingletonTest, TheGetterAdoptsTheOnlyUnregisteredComponent) {
    Jukebox& a = Add("A");
    Jukebox::Instance(nullptr);
    // Adding A already set this flag. It is reset so that the check below proves the getter sets
    // it by itself.
    tc::EngineState::Of(a.gameObject()).surviveSceneLoads = false;

    EXPECT_EQ(Jukebox::Instance(world), &a);
    EXPECT_EQ(Jukebox::instance.Get(), &a);
    EXPECT_TRUE(a.gameObject().surviveSceneLoads());
    EXPECT_TRUE(Errors().empty());
}

TEST_F(SingletonTest, WithSeveralTheGetterLogsDestroysThemAllAndMakesANewOne) {
    std::vector<Jukebox*> old = TwoUnregistered();
    // Taken while both objects exist. After the getter has run, the raw pointers in `old` must not
    // be followed.
    std::vector<tc::Ref<tc::GameObject>> oldObjects = {&old[0]->gameObject(),
                                                       &old[1]->gameObject()};

    Jukebox* made = Jukebox::Instance(world);
    world.Tick(0.01f);

    // One error for the whole clean-up, not one for each component found.
    EXPECT_EQ(Errors(), std::vector<std::string>{kDuplicate});
    EXPECT_FALSE(oldObjects[0]);
    EXPECT_FALSE(oldObjects[1]);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->gameObject().name, "Jukebox");
    EXPECT_EQ(Jukebox::instance.Get(), made);
    EXPECT_TRUE(made->gameObject().surviveSceneLoads());
    EXPECT_EQ(Jukebox::Instance(world), made);
}

TEST_F(SingletonTest, WithNoneTheGetterMakesAnObjectNamedAfterTheClass) {
    Jukebox* made = Jukebox::Instance(world);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->gameObject().name, "Jukebox");
    EXPECT_EQ(world.FindObjectsOfType<Jukebox>().size(), 1u);
    EXPECT_TRUE(made->gameObject().surviveSceneLoads());
    EXPECT_EQ(Jukebox::Instance(world), made);
    EXPECT_TRUE(Errors().empty());
}

TEST_F(SingletonTest, ADestroyedComponentIsNoComponent) {
    Jukebox& a = Add("A");
    world.Destroy(a.gameObject());
    world.Tick(0.01f);

    EXPECT_FALSE(Jukebox::IsAlive());
    Jukebox* made = Jukebox::Instance(world);
    ASSERT_NE(made, nullptr);
    // The name tells the new component from the destroyed one, which sat on "A".
    EXPECT_EQ(made->gameObject().name, "Jukebox");
}

TEST_F(SingletonTest, QuittingTheApplicationMarksItNotAlive) {
    Add("A");
    // The test destroys nothing itself, so the quit message alone has to turn IsAlive false.
    world.SendQuit();
    EXPECT_FALSE(Jukebox::IsAlive());
}

}  // namespace
