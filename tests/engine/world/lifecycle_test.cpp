// Which lifecycle calls run, in which order and in which frame.

#include <gtest/gtest.h>

#include "engine/world/world_fixture.h"
#include "test_names.h"

namespace tc::test {
namespace {

// A case drives the world through run, and the journal it leaves must equal expected entry for
// entry, including the "--" that opens a frame.
struct LifecycleCase {
    const char* name;
    std::function<void(EngineWorld&, Journal&)> run;
    Journal expected;
};

void PrintTo(const LifecycleCase& c, std::ostream* os) {
    *os << c.name;
}

class LifecycleTest : public ::testing::TestWithParam<LifecycleCase> {};

TEST_P(LifecycleTest, CallsInOrder) {
    Journal j;  // outlives the world: teardown still writes to it
    EngineWorld world;
    GetParam().run(world, j);
    // The comparison happens while the world still exists, so expected leaves out the OnDisable
    // and OnDestroy calls of its teardown.
    EXPECT_EQ(j, GetParam().expected);
}

const LifecycleCase kLifecycleCases[] = {
    {"ActiveObjectAwakesInsideAddComponent",
     [](EngineWorld& w, Journal& j) {
         // By the time AddProbe returns, Awake and OnEnable have run, which is why "added" comes
         // after them and before the first frame.
         AddProbe(w, j, "a");
         j.push_back("added");
         Frame(w, j);
         Frame(w, j);
     },
     {"a.Awake", "a.OnEnable", "added", "--", "a.Start", "a.Update", "a.LateUpdate", "--",
      "a.Update", "a.LateUpdate"}},

    {"InactiveObjectWaitsForActivation",
     [](EngineWorld& w, Journal& j) {
         GameObject& obj = w.CreateGameObject("a");
         obj.SetActive(false);
         // quiet keeps Update and LateUpdate out of the journal, while the other calls are still
         // written. Nothing runs here yet, as the object is inactive.
         obj.AddComponent<Probe>(j, "a").quiet = true;
         Frame(w, j);
         obj.SetActive(true);
         Frame(w, j);
         obj.SetActive(false);
         // A second activation repeats OnEnable but not Awake, and Start does not come back
         // either.
         obj.SetActive(true);
     },
     {"--", "a.Awake", "a.OnEnable", "--", "a.Start", "a.OnDisable", "a.OnEnable"}},

    {"ActivatingParentActivatesChildrenButNotInactiveOnes",
     [](EngineWorld& w, Journal& j) {
         GameObject& root = w.CreateGameObject("root");
         root.SetActive(false);
         AddProbe(w, j, "child", 0, &root.transform()).quiet = true;
         Probe& off = AddProbe(w, j, "off", 0, &root.transform());
         // "off" is now inactive in its own right as well as through its parent, so activating the
         // root below leaves it asleep.
         off.gameObject().SetActive(false);
         root.SetActive(true);
         Frame(w, j);
         root.SetActive(false);
     },
     {"child.Awake", "child.OnEnable", "--", "child.Start", "child.OnDisable"}},

    {"AllAwakesOfABatchRunBeforeItsFirstOnEnable",
     [](EngineWorld& w, Journal& j) {
         GameObject& root = w.CreateGameObject("root");
         // Building under an inactive root lets both children wake in one activation. With an
         // active root, x would be enabled before y existed.
         root.SetActive(false);
         AddProbe(w, j, "x", 0, &root.transform());
         AddProbe(w, j, "y", 0, &root.transform());
         root.SetActive(true);
     },
     {"x.Awake", "y.Awake", "x.OnEnable", "y.OnEnable"}},

    {"DestroyRunsDisableThenDestroyAtFrameEnd",
     [](EngineWorld& w, Journal& j) {
         Probe& a = AddProbe(w, j, "a");
         a.quiet = true;
         // The hook still runs on a quiet probe. It asks for destruction in the middle of the
         // frame, so "destroy asked" lands before OnDisable and shows that the call itself runs
         // neither callback.
         a.onUpdate = [&](Probe& p) {
             w.Destroy(p.gameObject());
             j.push_back("destroy asked");
         };
         Frame(w, j);
         // The second frame adds just its "--", which shows that the destroyed probe gets no
         // further calls.
         Frame(w, j);
     },
     {"a.Awake", "a.OnEnable", "--", "a.Start", "destroy asked", "a.OnDisable", "a.OnDestroy",
      "--"}},

    {"NeverActiveObjectGetsNoOnDestroy",
     [](EngineWorld& w, Journal& j) {
         GameObject& obj = w.CreateGameObject("a");
         obj.SetActive(false);
         obj.AddComponent<Probe>(j, "a");
         // OnDestroy is paired with Awake: a component that was never awake goes without it, so
         // the frame stays empty.
         w.Destroy(obj);
         Frame(w, j);
     },
     {"--"}},

    {"OnceActiveThenInactiveObjectGetsOnlyOnDestroy",
     [](EngineWorld& w, Journal& j) {
         Probe& a = AddProbe(w, j, "a");
         // OnDisable runs here, at the deactivation, so the later destruction has just OnDestroy
         // left to call.
         a.gameObject().SetActive(false);
         w.Destroy(a.gameObject());
         Frame(w, j);
     },
     {"a.Awake", "a.OnEnable", "a.OnDisable", "--", "a.OnDestroy"}},

    {"StartRunsOnceAndBeforeFirstFixedUpdate",
     [](EngineWorld& w, Journal& j) {
         Probe& a = AddProbe(w, j, "a");
         a.quiet = true;
         a.recordFixed = true;
         // A frame of 0.02 s gives one fixed step here, so the list shows one FixedUpdate per
         // frame, with Start ahead of the first.
         Frame(w, j, 0.02f);
         Frame(w, j, 0.02f);
     },
     {"a.Awake", "a.OnEnable", "--", "a.Start", "a.FixedUpdate", "--", "a.FixedUpdate"}},

    {"DisabledComponentStartsWhenFirstEnabled",
     [](EngineWorld& w, Journal& j) {
         GameObject& obj = w.CreateGameObject("a");
         Probe& a = obj.AddComponent<Probe>(j, "a");
         // The object is active, so Awake and OnEnable have already run. Disabling before the
         // first frame holds back Start, which the frame below then skips.
         a.SetEnabled(false);
         a.quiet = true;
         Frame(w, j);
         // OnEnable runs at once inside this call, and the delayed Start comes with the next
         // frame.
         a.SetEnabled(true);
         Frame(w, j);
     },
     {"a.Awake", "a.OnEnable", "a.OnDisable", "--", "a.OnEnable", "--", "a.Start"}},

    {"CreatedDuringAFrameUpdatesFromTheNextFrame",
     [](EngineWorld& w, Journal& j) {
         Probe& a = AddProbe(w, j, "a");
         a.quiet = true;
         a.onUpdate = [&](Probe& p) {
             // frameCount() is 1 during the first Tick, so "b" is made once. It wakes inside that
             // frame but gets Start and its first Update in the second.
             if (w.frameCount() == 1)
                 AddProbe(w, j, "b");
             (void)p;
         };
         Frame(w, j);
         Frame(w, j);
     },
     {"a.Awake", "a.OnEnable", "--", "a.Start", "b.Awake", "b.OnEnable", "--", "b.Start",
      "b.Update", "b.LateUpdate"}},

    {"UpdateOrderIsExecutionOrderThenCreation",
     [](EngineWorld& w, Journal& j) {
         // "late" is created first but has order 5, so it runs last. "first" with -10 leads, and
         // the two zeros keep their creation order: first, mid1, mid2, late.
         for (auto [name, order] : {std::pair{"late", 5}, {"first", -10}, {"mid1", 0}, {"mid2", 0}})
             AddProbe(w, j, name, order).onAwake = [&](Probe& p) { p.quiet = false; };
         // Drops the Awake and OnEnable entries, which follow creation and would blur the order
         // under test.
         j.clear();
         Frame(w, j);
     },
     {"--", "first.Start", "mid1.Start", "mid2.Start", "late.Start", "first.Update", "mid1.Update",
      "mid2.Update", "late.Update", "first.LateUpdate", "mid1.LateUpdate", "mid2.LateUpdate",
      "late.LateUpdate"}},

    {"DisabledComponentSkipsUpdatesOthersContinue",
     [](EngineWorld& w, Journal& j) {
         Probe& a = AddProbe(w, j, "a");
         Probe& b = AddProbe(w, j, "b");
         // Disabling in LateUpdate lets the first frame's Update and LateUpdate be written before
         // OnDisable. In the second frame "a" writes nothing.
         a.onLateUpdate = [](Probe& p) { p.SetEnabled(false); };
         b.quiet = true;
         Frame(w, j);
         Frame(w, j);
     },
     {"a.Awake", "a.OnEnable", "b.Awake", "b.OnEnable", "--", "a.Start", "b.Start", "a.Update",
      "a.LateUpdate", "a.OnDisable", "--"}},

    {"DeactivatedMidFrameMissesLaterCallsOfThatFrame",
     [](EngineWorld& w, Journal& j) {
         // Order -1 puts a's Update before b's. Both Starts still come first, so "b" has started
         // when it is switched off and then misses its Update, which would show because "b" is not
         // quiet.
         Probe& a = AddProbe(w, j, "a", -1);
         Probe& b = AddProbe(w, j, "b");
         a.quiet = true;
         a.onUpdate = [&](Probe&) { b.gameObject().SetActive(false); };
         Frame(w, j);
     },
     {"a.Awake", "a.OnEnable", "b.Awake", "b.OnEnable", "--", "a.Start", "b.Start", "b.OnDisable"}},

    {"ReparentingUnderInactiveParentDisables",
     [](EngineWorld& w, Journal& j) {
         GameObject& hidden = w.CreateGameObject("hidden");
         hidden.SetActive(false);
         Probe& a = AddProbe(w, j, "a");
         // Moving under an inactive parent changes whether the object is active in the hierarchy,
         // so OnDisable runs inside the call though its own flag is untouched.
         a.transform().SetParent(&hidden.transform());
         // Back at the top level no inactive parent holds it down, so OnEnable runs again, without
         // a second Awake.
         a.transform().SetParent(nullptr);
     },
     {"a.Awake", "a.OnEnable", "a.OnDisable", "a.OnEnable"}},

    {"DestroyingParentDestroysChildren",
     [](EngineWorld& w, Journal& j) {
         Probe& parent = AddProbe(w, j, "parent");
         AddProbe(w, j, "child", 0, &parent.transform());
         // No frame follows, so the whole teardown of the tree happens inside this call: OnDisable
         // for parent and child, then OnDestroy for both.
         w.DestroyImmediate(parent.gameObject());
     },
     {"parent.Awake", "parent.OnEnable", "child.Awake", "child.OnEnable", "parent.OnDisable",
      "child.OnDisable", "parent.OnDestroy", "child.OnDestroy"}},

    {"ComponentDestroyLeavesObject",
     [](EngineWorld& w, Journal& j) {
         Probe& a = AddProbe(w, j, "a");
         Probe& b = a.gameObject().AddComponent<Probe>(j, "b");
         a.quiet = b.quiet = true;
         // Destroying the component and not the object takes away "a" alone, and it still gets its
         // Start before the end of the frame.
         w.Destroy(a);
         Frame(w, j);
         Frame(w, j);
         // Both components are Probes on one object, so finding "b" here means that "a" has left
         // the object's component list.
         j.push_back(b.gameObject().GetComponent<Probe>() == &b ? "b remains" : "wrong");
     },
     {"a.Awake", "a.OnEnable", "b.Awake", "b.OnEnable", "--", "a.Start", "b.Start", "a.OnDisable",
      "a.OnDestroy", "--", "b remains"}},

    {"ComponentDestroyingItselfInAwakeGetsNoOnEnable",
     [](EngineWorld& w, Journal& j) {
         GameObject& obj = w.CreateGameObject("b");
         // The object is inactive so that the hook can be set before Awake runs. On an active
         // object Awake would be over when AddComponent returned.
         obj.SetActive(false);
         Probe& self = obj.AddComponent<Probe>(j, "b");
         // Awake has begun, so OnDestroy is owed. The component was not enabled yet, so neither
         // OnEnable nor OnDisable appears.
         self.onAwake = [&](Probe& me) { w.DestroyImmediate(me); };
         obj.SetActive(true);
         Frame(w, j);
     },
     {"b.Awake", "b.OnDestroy", "--"}},
};

INSTANTIATE_TEST_SUITE_P(Engine, LifecycleTest, ::testing::ValuesIn(kLifecycleCases),
                         tc::test::CaseName());

// Refs go stale exactly at the end-of-frame pass, not at the Destroy call.
TEST(DestroyTest, RefsStayValidUntilTheEndOfTheFrame) {
    Journal j;  // outlives the world: teardown still writes to it
    EngineWorld world;
    Probe& a = AddProbe(world, j, "a");
    Ref<GameObject> obj = &a.gameObject();
    Ref<Probe> comp = &a;
    Ref<Transform> tr = &a.transform();
    bool validAfterCall = false;
    a.onUpdate = [&](Probe& p) {
        world.Destroy(p.gameObject());
        // The Refs are tested inside the hook, right after Destroy. After Tick it would be too
        // late to see that they were still good.
        validAfterCall = obj && comp && tr;
    };
    world.Tick(0.01f);
    EXPECT_TRUE(validAfterCall);
    EXPECT_FALSE(obj);
    EXPECT_FALSE(comp);
    EXPECT_FALSE(tr);
    world.Tick(0.01f);
    EXPECT_FALSE(obj);
}

TEST(DestroyTest, DestroyedChildLeavesParentsChildren) {
    EngineWorld world;
    GameObject& parent = world.CreateGameObject("parent");
    GameObject& keep = world.CreateGameObject("keep", &parent.transform());
    GameObject& gone = world.CreateGameObject("gone", &parent.transform());
    world.Destroy(gone);
    EXPECT_EQ(parent.transform().childCount(), 2);  // still there in the frame of the call
    world.Tick(0.01f);
    // ASSERT stops the test on a wrong count, as the next line dereferences child 0.
    ASSERT_EQ(parent.transform().childCount(), 1);
    EXPECT_EQ(&parent.transform().GetChild(0)->gameObject(), &keep);
}

TEST(DestroyTest, DelayedDestroyCountsGameTime) {
    EngineWorld world;
    Ref<GameObject> obj = &world.CreateGameObject("a");
    // The delay adds up over ticks of 0.02 s: after four of them 0.08 s have passed and the object
    // must live, and the fifth reaches 0.1 s and ends it.
    world.Destroy(*obj, 0.1f);
    for (int frame = 1; frame <= 4; ++frame) {
        world.Tick(0.02f);
        EXPECT_TRUE(obj) << "frame " << frame;
    }
    world.Tick(0.02f);  // 0.1 s have passed
    EXPECT_FALSE(obj);
}

TEST(DestroyTest, ImmediateDestroyStalesRefsAtOnceAndIsSafeInsideUpdate) {
    Journal j;  // outlives the world: teardown still writes to it
    EngineWorld world;
    // With order -1 the killer updates first, so the victim dies while its own Update of the same
    // frame is still due. The expected list has victim.Start but no victim.Update.
    Probe& killer = AddProbe(world, j, "killer", -1);
    Probe& victim = AddProbe(world, j, "victim");
    Ref<Probe> victimRef = &victim;
    killer.onUpdate = [&](Probe&) {
        if (victimRef)
            world.DestroyImmediate(victimRef->gameObject());
        // The same Ref is read again within the same Update, so "stale" proves that it did not
        // wait for the end of the frame.
        j.push_back(victimRef ? "alive" : "stale");
    };
    j.clear();
    world.Tick(0.01f);
    EXPECT_EQ(j, (Journal{"killer.Start", "victim.Start", "killer.Update", "victim.OnDisable",
                          "victim.OnDestroy", "stale", "killer.LateUpdate"}));
}

TEST(DestroyTest, WorldTeardownRunsDisableAndDestroy) {
    // The journal sits outside the block so that it can be read after the world, destroyed at the
    // closing brace, has written to it.
    Journal j;
    {
        EngineWorld world;
        AddProbe(world, j, "a").quiet = true;
        j.clear();
    }
    EXPECT_EQ(j, (Journal{"a.OnDisable", "a.OnDestroy"}));
}

}  // namespace
}  // namespace tc::test

namespace tc::test {
namespace {

// What Instantiate and scene loads rely on: nothing runs until the whole batch exists, then
// every Awake, then every OnEnable, with no Start until the next frame.
TEST(ActivationBatchTest, BuildsFirstThenAwakesAllThenEnablesAll) {
    Journal j;
    EngineWorld world;
    Ref<Probe> inner;
    {
        // While a batch is open, new objects hold back their Awake and OnEnable. Closing the
        // outermost one releases them.
        EngineWorld::ActivationBatch outer(world);
        Probe& root = AddProbe(world, j, "root");
        {
            // Closing this nested batch runs nothing because the outer one is still open.
            // Otherwise "inner.Awake" would come before "built".
            EngineWorld::ActivationBatch nested(world);
            inner = &AddProbe(world, j, "inner", 0, &root.transform());
        }
        GameObject& off = world.CreateGameObject("off", &root.transform());
        // An object that is inactive when the batch closes is passed over, so "off" has no entry
        // in the list.
        off.SetActive(false);
        off.AddComponent<Probe>(j, "off");
        j.push_back("built");
    }
    EXPECT_EQ(j,
              (Journal{"built", "root.Awake", "inner.Awake", "root.OnEnable", "inner.OnEnable"}));
    // Once the batch has closed and the calls have run, the object no longer counts as waiting for
    // activation.
    EXPECT_FALSE(inner->gameObject().activationPending());
}

TEST(ActivationBatchTest, ComponentAddedToADestroyedObjectIsDeadAtOnce) {
    Journal j;
    EngineWorld world;
    GameObject& obj = world.CreateGameObject("gone");
    world.DestroyImmediate(obj);
    // AddComponent still hands back a reference on a destroyed object, but the Ref made from it is
    // false straight away and the probe is never woken.
    Ref<Probe> late = &obj.AddComponent<Probe>(j, "late");
    EXPECT_FALSE(late);
    world.Tick(0.01f);  // its memory goes with the object's, and nothing touches it after
    world.Tick(0.01f);
    EXPECT_TRUE(j.empty());
}

}  // namespace
}  // namespace tc::test
