// Designer-wired event receivers: each pair reacts once per listed name and send, while enabled.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/event_manager.h"
#include "core/event_manager_receiver.h"
#include "engine/services/capturing_log.h"
#include "engine/world/engine_world.h"
#include "platform/reflect.h"

namespace {

// The target of the wired actions: counts its calls.
class Bell : public tc::Component {
  public:
    TC_COMPONENT(Bell)
    int rings = 0;
    void Ring() { ++rings; }
    // The action wired in Pair finds its method by the text "Ring", so the name given here must
    // stay equal to the one there.
    static void Reflect(tc::Reflector& r) { r.Operation("Ring", &Bell::Ring); }
};

}  // namespace

TC_REGISTER_COMPONENT(Bell);

namespace {

class EventReceiverTest : public ::testing::Test {
  protected:
    // The bus is created first because receivers subscribe as they are enabled, and a subscription
    // without a bus is not kept.
    void SetUp() override {
        world.UseServices({.log = log});
        world.CreateGameObject("Events").AddComponent<EventManager>();
        first = &world.CreateGameObject("First").AddComponent<Bell>();
        second = &world.CreateGameObject("Second").AddComponent<Bell>();
    }

    // Wires a single call to the target, given as its object plus component and operation names.
    // One send that reaches the pair therefore adds one ring for each matching name.
    static EventPair Pair(std::vector<std::string> names, Bell& target) {
        EventPair pair;
        pair.EventNames = std::move(names);
        pair.Actions.calls.push_back({&target.gameObject(), "Bell", "Ring"});
        return pair;
    }

    // A receiver whose pairs are set before it is enabled, as a scene load does.
    EventManagerReceiver& Receiver(std::vector<EventPair> pairs) {
        tc::GameObject& object = world.CreateGameObject("Receiver");
        // On an active object AddComponent would enable the receiver while EventsPairs is still
        // empty, and it would subscribe to nothing.
        object.SetActive(false);
        auto& receiver = object.AddComponent<EventManagerReceiver>();
        receiver.EventsPairs = std::move(pairs);
        object.SetActive(true);
        return receiver;
    }

    tc::EngineWorld world;
    std::shared_ptr<tc::CapturingLog> log = std::make_shared<tc::CapturingLog>();
    Bell* first = nullptr;
    Bell* second = nullptr;
};

// "Shut" stands in both pairs and "Open" only in the first, so the two sends leave first at 2 and
// second at 1.
TEST_F(EventReceiverTest, EachPairRunsItsActionsForItsOwnNames) {
    Receiver({Pair({"Open", "Shut"}, *first), Pair({"Shut"}, *second)});
    EventManager::SendEvent("Open");
    EXPECT_EQ(first->rings, 1);
    EXPECT_EQ(second->rings, 0);
    EventManager::SendEvent("Shut");
    EXPECT_EQ(first->rings, 2);
    EXPECT_EQ(second->rings, 1);
}

TEST_F(EventReceiverTest, ANameListedTwiceReactsTwicePerSend) {
    Receiver({Pair({"Open", "Open"}, *first)});
    EventManager::SendEvent("Open");
    EXPECT_EQ(first->rings, 2);
}

TEST_F(EventReceiverTest, APairWithoutNamesIsReportedOnceAndTheOthersStillWork) {
    // The pair without names comes first, which shows that its error does not stop the pairs after
    // it from subscribing.
    EventManagerReceiver& receiver = Receiver({Pair({}, *second), Pair({"Open"}, *first)});
    const std::vector<tc::CapturingLog::Line>& lines = log->lines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].level, tc::LogLevel::Error);
    EXPECT_EQ(lines[0].message, "EventNames is empty");
    EXPECT_EQ(lines[0].context, &receiver.gameObject());

    EventManager::SendEvent("Open");
    EXPECT_EQ(first->rings, 1);
    EXPECT_EQ(second->rings, 0);
}

// Disabling the component or deactivating its object both unsubscribe; coming back
// subscribes exactly once again.
TEST_F(EventReceiverTest, DisabledItIsDeafEnabledAgainItReactsOnce) {
    struct Case {
        const char* what;
        // Plain function pointers suffice because the lambdas capture nothing and get the receiver
        // as an argument.
        void (*off)(EventManagerReceiver&);
        void (*on)(EventManagerReceiver&);
    };
    const Case cases[] = {
        {"component", [](EventManagerReceiver& r) { r.SetEnabled(false); },
         [](EventManagerReceiver& r) { r.SetEnabled(true); }},
        {"object", [](EventManagerReceiver& r) { r.gameObject().SetActive(false); },
         [](EventManagerReceiver& r) { r.gameObject().SetActive(true); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Both rows ring the same Bell, so its count starts again from zero.
        first->rings = 0;
        EventManagerReceiver& receiver = Receiver({Pair({"Open", "Open"}, *first)});

        c.off(receiver);
        EventManager::SendEvent("Open");
        EXPECT_EQ(first->rings, 0);

        // The extra round of on, off and on exposes subscriptions that pile up: one set left
        // behind would give 4 rings instead of 2.
        c.on(receiver);
        c.off(receiver);
        c.on(receiver);
        EventManager::SendEvent("Open");
        EXPECT_EQ(first->rings, 2);  // the name is listed twice

        // Without this the receiver would stay subscribed and ring first during the next row,
        // where 0 is expected after switching off.
        world.DestroyImmediate(receiver.gameObject());
    }
}

TEST_F(EventReceiverTest, ADestroyedReceiverNoLongerReacts) {
    EventManagerReceiver& receiver = Receiver({Pair({"Open"}, *first)});
    world.Destroy(receiver.gameObject());
    // Destroy, unlike DestroyImmediate, is followed by a Tick so that the removal is carried out
    // before the event is sent.
    world.Tick(0.01f);
    EventManager::SendEvent("Open");
    EXPECT_EQ(first->rings, 0);
}

}  // namespace
