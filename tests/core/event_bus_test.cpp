// The named-event bus: who is called, in which order, how often, and what a removal takes away.

#include <gtest/gtest.h>

#include <any>
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "core/event_manager.h"
#include "engine/services/capturing_log.h"
#include "engine/world/engine_world.h"
#include "platform/reflect.h"

namespace {

using Journal = std::vector<std::string>;

// A listening component with two operations of each kind.
class Ear : public tc::Component {
  public:
    TC_COMPONENT(Ear)
    Journal* journal = nullptr;
    // Starts every journal entry, so the tests can tell which Ear was called.
    std::string label;

    // Records what arrived: a vec3 as its components cut to whole numbers, an absent argument as
    // "()", and a value of another type with no suffix at all. The pointer form of any_cast gives
    // null on a type mismatch instead of throwing.
    void Heard(const EventParam& param) {
        std::string what = label + ".Heard";
        if (const auto* v = std::any_cast<glm::vec3>(&param))
            what += "(" + std::to_string(static_cast<int>(v->x)) + "," +
                    std::to_string(static_cast<int>(v->y)) + "," +
                    std::to_string(static_cast<int>(v->z)) + ")";
        else if (!param.has_value())
            what += "()";
        journal->push_back(what);
    }
    // Leaves the argument out of its entry, so it reads "a.AlsoHeard" whatever was sent.
    void AlsoHeard(const EventParam&) { journal->push_back(label + ".AlsoHeard"); }
    void Poked() { journal->push_back(label + ".Poked"); }
    void AlsoPoked() { journal->push_back(label + ".AlsoPoked"); }

    // These four build a new listener on each call, so a removal in the tests has to match by
    // content and not by being the same listener object.
    EventListener heard() { return EventListener::Of<&Ear::Heard>(this); }
    EventListener alsoHeard() { return EventListener::Of<&Ear::AlsoHeard>(this); }
    EventListenerNoParam poked() { return EventListenerNoParam::Of<&Ear::Poked>(this); }
    EventListenerNoParam alsoPoked() { return EventListenerNoParam::Of<&Ear::AlsoPoked>(this); }
};

class EventBusTest : public ::testing::Test {
  protected:
    // The bus must exist before a test registers anything, because the static StartListening only
    // logs an error without one.
    void SetUp() override {
        world.UseServices({.log = log});
        bus = &world.CreateGameObject("Events").AddComponent<EventManager>();
        a = &Make("a");
        b = &Make("b");
    }
    // Also called inside tests that need a further listener. The Ear belongs to the world, so the
    // returned reference is good only until its object is destroyed.
    Ear& Make(const std::string& label) {
        Ear& ear = world.CreateGameObject(label).AddComponent<Ear>();
        ear.journal = &journal;
        ear.label = label;
        return ear;
    }

    tc::EngineWorld world;
    std::shared_ptr<tc::CapturingLog> log = std::make_shared<tc::CapturingLog>();
    Journal journal;
    EventManager* bus = nullptr;
    Ear* a = nullptr;
    Ear* b = nullptr;
};

// The two kinds are registered interleaved, b.poked, a.heard, a.poked, b.heard, to show that the
// kind decides first and registration order only within a kind.
TEST_F(EventBusTest, OneArgumentListenersRunFirstThenTheOthersEachInRegistrationOrder) {
    EventManager::StartListening("Go", b->poked());
    EventManager::StartListening("Go", a->heard());
    EventManager::StartListening("Go", a->poked());
    EventManager::StartListening("Go", b->heard());

    EventManager::SendEvent("Go", glm::vec3(1, 2, 3));

    EXPECT_EQ(journal, (Journal{"a.Heard(1,2,3)", "b.Heard(1,2,3)", "b.Poked", "a.Poked"}));
}

TEST_F(EventBusTest, AnAbsentArgumentReachesOneArgumentListenersAsEmpty) {
    EventManager::StartListening("Go", a->heard());
    EventManager::SendEvent("Go");
    EXPECT_EQ(journal, (Journal{"a.Heard()"}));
}

TEST_F(EventBusTest, NamesAreExactAndCaseSensitive) {
    EventManager::StartListening("FinisAnimFish", a->poked());
    EventManager::SendEvent("finisanimfish");
    EventManager::SendEvent("FinisAnimFish ");
    EventManager::SendEvent("Unknown");
    EXPECT_TRUE(journal.empty());
    // Sending a name nobody listens to is normal and must not be logged.
    EXPECT_TRUE(log->lines().empty());
}

TEST_F(EventBusTest, ADuplicateRunsOncePerRegistrationAndOneRemovalTakesThemAll) {
    EventManager::StartListening("Go", a->heard());
    EventManager::StartListening("Go", b->heard());
    EventManager::StartListening("Go", a->heard());
    EventManager::SendEvent("Go", glm::vec3(0));
    EXPECT_EQ(journal, (Journal{"a.Heard(0,0,0)", "b.Heard(0,0,0)", "a.Heard(0,0,0)"}));

    // The journal keeps growing across sends, so it is emptied to show the second send alone.
    journal.clear();
    EventManager::StopListening("Go", a->heard());
    EventManager::SendEvent("Go", glm::vec3(0));
    EXPECT_EQ(journal, (Journal{"b.Heard(0,0,0)"}));
}

// A listener built anew for the same operation on the same object is the same listener; any
// other object or operation is not.
TEST_F(EventBusTest, RemovalMatchesTheSameOperationOnTheSameObjectOnly) {
    // Each row removes something from the same four listeners, and left lists the calls that must
    // still happen, in order.
    struct Case {
        const char* what;
        std::function<void()> stop;
        Journal left;
    };
    const std::vector<Case> cases = {
        {"same op, same object, made anew",
         [&] { EventManager::StopListening("Go", a->heard()); },
         {"a.AlsoHeard", "b.Heard()", "a.Poked"}},
        {"same op, other object",
         [&] { EventManager::StopListening("Go", Make("c").heard()); },
         {"a.Heard()", "a.AlsoHeard", "b.Heard()", "a.Poked"}},
        {"other op, same object",
         [&] { EventManager::StopListening("Go", a->alsoPoked()); },
         {"a.Heard()", "a.AlsoHeard", "b.Heard()", "a.Poked"}},
        {"no-argument form",
         [&] { EventManager::StopListening("Go", a->poked()); },
         {"a.Heard()", "a.AlsoHeard", "b.Heard()"}},
        {"other name",
         [&] { EventManager::StopListening("Stop", a->heard()); },
         {"a.Heard()", "a.AlsoHeard", "b.Heard()", "a.Poked"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Both tables are emptied because listeners remaining from the previous row would run
        // again and add entries.
        bus->_eventDictionaryWithParam.clear();
        bus->_eventDictionaryNoParam.clear();
        EventManager::StartListening("Go", a->heard());
        EventManager::StartListening("Go", a->alsoHeard());
        EventManager::StartListening("Go", b->heard());
        EventManager::StartListening("Go", a->poked());

        c.stop();
        journal.clear();
        // Sent without an argument, which is why the expected entries read "a.Heard()".
        EventManager::SendEvent("Go");
        EXPECT_EQ(journal, c.left);
    }
}

TEST_F(EventBusTest, StopListeningWithoutABusDoesNothing) {
    EventManager::StartListening("Go", a->heard());
    // DestroyImmediate takes effect before the next line, so instance is already empty there.
    world.DestroyImmediate(bus->gameObject());
    ASSERT_FALSE(EventManager::instance);

    // Removing and sending are silent without a bus, whereas registering logs an error.
    EventManager::StopListening("Go", a->heard());
    EventManager::StopListening("Go", a->poked());
    EventManager::SendEvent("Go");
    EXPECT_TRUE(journal.empty());
    EXPECT_TRUE(log->lines().empty());
}

TEST_F(EventBusTest, StartListeningWithoutABusIsLoggedAgainstTheListener) {
    world.DestroyImmediate(bus->gameObject());
    EventManager::StartListening("Go", a->heard());
    // Ends the test if the count is wrong, since the next lines index the first entry.
    ASSERT_EQ(log->Messages(tc::LogLevel::Error).size(), 1u);
    EXPECT_NE(log->Messages(tc::LogLevel::Error)[0].find("\"Go\""), std::string::npos);
    EXPECT_EQ(log->lines()[0].context, &a->gameObject());
}

TEST_F(EventBusTest, ASecondBusRemovesItselfAndTheFirstKeepsItsListeners) {
    EventManager::StartListening("Go", a->poked());
    EventManager& second = world.CreateGameObject("Events2").AddComponent<EventManager>();
    // The Ref is taken while the object lives, because it can be tested after the object is gone;
    // the plain reference second cannot.
    tc::Ref<tc::GameObject> secondObject = &second.gameObject();
    world.Tick(0.01f);

    EXPECT_FALSE(secondObject);
    EXPECT_EQ(EventManager::instance.Get(), bus);
    EventManager::SendEvent("Go");
    EXPECT_EQ(journal, (Journal{"a.Poked"}));
}

// Listeners belong to one bus and are not carried over: a was registered with the destroyed bus,
// so the new one does not call it.
TEST_F(EventBusTest, TheNextScenesBusStartsEmpty) {
    EventManager::StartListening("Go", a->poked());
    world.DestroyImmediate(bus->gameObject());
    world.CreateGameObject("Events").AddComponent<EventManager>();
    EventManager::SendEvent("Go");
    EXPECT_TRUE(journal.empty());
}

// Ear has no code that unsubscribes it, so the bus itself has to pass over a and go on to b.
TEST_F(EventBusTest, ADestroyedListenerIsSkipped) {
    EventManager::StartListening("Go", a->heard());
    EventManager::StartListening("Go", b->poked());
    world.DestroyImmediate(a->gameObject());
    EventManager::SendEvent("Go");
    EXPECT_EQ(journal, (Journal{"b.Poked"}));
}

TEST_F(EventBusTest, AListenerMayUnsubscribeWhileTheEventRuns) {
    Ear& c = Make("c");
    // The removal passes a null callable and still finds the listener, so the two object pointers
    // are enough to match it. Removing it during the send must not make the bus skip a, which is
    // next in line.
    EventManager::StartListening("Go", EventListenerNoParam(&c, &c, [&] {
                                     journal.push_back("c.once");
                                     EventManager::StopListening(
                                         "Go", EventListenerNoParam(&c, &c, nullptr));
                                 }));
    EventManager::StartListening("Go", a->poked());
    EventManager::SendEvent("Go");
    EventManager::SendEvent("Go");
    EXPECT_EQ(journal, (Journal{"c.once", "a.Poked", "a.Poked"}));
}

}  // namespace
