// Timed sequences: when they step, and that stopping them is final and safe.

#include <gtest/gtest.h>

#include "engine/world/world_fixture.h"
#include "test_names.h"

namespace tc::test {
namespace {

// Writes "cleanup" when the coroutine frame goes, whether it finished or was stopped.
struct FrameGuard {
    Journal* j;
    // The guard lives in the coroutine's frame, so its destructor runs at the end of the body or
    // when a suspended frame is destroyed.
    ~FrameGuard() { j->push_back("cleanup"); }
};

Routine WaitThenNote(Journal& j, float seconds) {
    FrameGuard guard{&j};
    j.push_back("begin");
    co_await Wait(seconds);
    j.push_back("after wait");
}

// Has no guard, so "after wait" stays the last entry once the routine is done, which a test below
// reads with back().
Routine NextFrameThenNote(Journal& j) {
    j.push_back("begin");
    co_await NextFrame();
    j.push_back("after wait");
}

// The tag is taken by value so that it is copied into the coroutine frame. A reference to a
// caller's temporary would dangle after the first wait. The loop has no end, so something outside
// must stop it.
Routine Forever(Journal& j, std::string tag) {
    for (;;) {
        co_await NextFrame();
        j.push_back(tag);
    }
}

// Counts the ticks until the routine's second step has run.
int FramesUntilResumed(float waitSeconds, float frameDt) {
    // Declared before the world so that it is destroyed after it: a routine still waiting at
    // teardown writes "cleanup" here.
    Journal j;
    EngineWorld world;
    Host& p = AddHost(world, "p");
    p.StartRoutine(waitSeconds < 0 ? NextFrameThenNote(j) : WaitThenNote(j, waitSeconds));
    // Frames count from 1, so a routine resumed by the first Tick gives 1. The limit of 1000 turns
    // a routine that does not resume into -1 and not an endless loop.
    for (int frame = 1; frame <= 1000; ++frame) {
        world.Tick(frameDt);
        if (std::find(j.begin(), j.end(), "after wait") != j.end())
            return frame;
    }
    return -1;
}

struct WaitCase {
    float waitSeconds;  // negative: NextFrame
    float frameDt;
    int expectedFrame;
};

void PrintTo(const WaitCase& c, std::ostream* os) {
    *os << "wait " << c.waitSeconds << " at " << c.frameDt;
}

class RoutineWaitTest : public ::testing::TestWithParam<WaitCase> {};

TEST_P(RoutineWaitTest, ResumesWhenGameTimeIsUp) {
    const WaitCase& c = GetParam();
    EXPECT_EQ(FramesUntilResumed(c.waitSeconds, c.frameDt), c.expectedFrame)
        << "wait " << c.waitSeconds << " at frame time " << c.frameDt;
}

// Waits end on the first frame whose summed time reaches them. For 0.5 at 0.3 the sums are 0.3 and
// 0.6, so frame 2. For 5 at 10 a frame counts as 0.333, so 15 frames give 4.995 and the 16th
// passes 5.
INSTANTIATE_TEST_SUITE_P(Engine, RoutineWaitTest,
                         ::testing::Values(WaitCase{-1.0f, 0.02f, 1},   // NextFrame
                                           WaitCase{0.0f, 0.02f, 1},    // Wait(0): next frame
                                           WaitCase{0.05f, 0.02f, 3},   // 0.02, 0.04, 0.06
                                           WaitCase{0.04f, 0.02f, 2},   // exactly two frames
                                           WaitCase{2.0f, 0.02f, 100},  // float sums land on it
                                           WaitCase{1.0f, 1.0f / 60, 60}, WaitCase{0.5f, 0.3f, 2},
                                           WaitCase{5.0f, 10.0f, 16}));  // frames capped at 0.333

TEST(RoutineTest, FirstStepRunsInsideStart) {
    Journal j;
    EngineWorld world;
    Host& p = AddHost(world, "p");
    j.clear();
    // The body runs up to its first wait before StartRoutine returns, so "begin" is there without
    // a Tick.
    RoutineHandle h = p.StartRoutine(WaitThenNote(j, 1.0f));
    EXPECT_EQ(j, (Journal{"begin"}));
    EXPECT_TRUE(h.IsRunning());
}

TEST(RoutineTest, FinishedRoutineFreesItsFrameAndHandleTurnsFalse) {
    Journal j;
    EngineWorld world;
    Host& p = AddHost(world, "p");
    j.clear();
    RoutineHandle h = p.StartRoutine(WaitThenNote(j, 0.0f));
    world.Tick(0.02f);
    // "cleanup" comes last because the guard is destroyed after the final statement of the body.
    EXPECT_EQ(j, (Journal{"begin", "after wait", "cleanup"}));
    EXPECT_FALSE(h.IsRunning());
}

TEST(RoutineTest, StartedDuringUpdateDoesNotResumeInTheSameFrame) {
    Journal j;
    EngineWorld world;
    Probe& p = AddProbe(world, j, "p");
    p.quiet = true;
    // Clearing in the start hook removes the probe's own lifecycle entries, so that what follows
    // comes from the routine.
    p.onStart = [&](Probe&) { j.clear(); };
    p.onUpdate = [&](Probe& self) {
        // Limits the start to the first frame. Without it the second Tick would start another
        // routine, whose "begin" could end up last.
        if (world.frameCount() == 1)
            self.StartRoutine(NextFrameThenNote(j));
    };
    world.Tick(0.02f);
    EXPECT_EQ(j, (Journal{"begin"}));
    world.Tick(0.02f);
    EXPECT_EQ(j.back(), "after wait");
}

// Each way of ending a routine early: it never resumes, and its frame is freed.
struct StopCase {
    const char* name;
    std::function<void(EngineWorld&, Host&, RoutineHandle&)> stop;
};

void PrintTo(const StopCase& c, std::ostream* os) {
    *os << c.name;
}

class RoutineStopTest : public ::testing::TestWithParam<StopCase> {};

TEST_P(RoutineStopTest, StoppedMidWaitNeverResumes) {
    Journal j;
    EngineWorld world;
    Host& p = AddHost(world, "p");
    // The wait of 0.05 s outlasts the first Tick and the next one, at 0.04 s. The stop cases that
    // use Destroy take effect at the end of that second frame, so they still come before the wait
    // is up.
    RoutineHandle h = p.StartRoutine(WaitThenNote(j, 0.05f));
    world.Tick(0.02f);
    GetParam().stop(world, p, h);
    // Ten more ticks carry the time to 0.22 s, far past the wait, so a routine that was still
    // alive would have resumed.
    for (int i = 0; i < 10; ++i)
        world.Tick(0.02f);
    EXPECT_EQ(std::count(j.begin(), j.end(), "after wait"), 0);
    // The world still exists at this point, so the one "cleanup" comes from the stop and not from
    // teardown, and the frame was freed once.
    EXPECT_EQ(std::count(j.begin(), j.end(), "cleanup"), 1);
    EXPECT_FALSE(h.IsRunning());
}

INSTANTIATE_TEST_SUITE_P(
    Engine, RoutineStopTest,
    ::testing::Values(
        StopCase{"StopRoutine", [](EngineWorld&, Host& p, RoutineHandle& h) { p.StopRoutine(h); }},
        StopCase{"StopAllRoutines",
                 [](EngineWorld&, Host& p, RoutineHandle&) { p.StopAllRoutines(); }},
        StopCase{"DeactivateObject",
                 [](EngineWorld&, Host& p, RoutineHandle&) { p.gameObject().SetActive(false); }},
        StopCase{"DeactivateThenReactivate",
                 [](EngineWorld&, Host& p, RoutineHandle&) {
                     p.gameObject().SetActive(false);
                     // Reactivation does not bring the routine back: deactivating ended it and did
                     // not just pause it.
                     p.gameObject().SetActive(true);
                 }},
        StopCase{"DeactivateParent",
                 [](EngineWorld& w, Host& p, RoutineHandle&) {
                     GameObject& parent = w.CreateGameObject("parent");
                     p.transform().SetParent(&parent.transform());
                     parent.SetActive(false);
                 }},
        StopCase{"DestroyObject",
                 [](EngineWorld& w, Host& p, RoutineHandle&) { w.Destroy(p.gameObject()); }},
        StopCase{"DestroyComponent", [](EngineWorld& w, Host& p, RoutineHandle&) { w.Destroy(p); }},
        StopCase{"DestroyImmediate", [](EngineWorld& w, Host& p,
                                        RoutineHandle&) { w.DestroyImmediate(p.gameObject()); }}),
    tc::test::CaseName());

TEST(RoutineTest, DisablingTheComponentKeepsItRunning) {
    Journal j;
    EngineWorld world;
    Host& p = AddHost(world, "p");
    RoutineHandle h = p.StartRoutine(WaitThenNote(j, 0.03f));
    // Unlike deactivating the object, this leaves the routine alone. Two ticks make 0.04 s, past
    // the wait of 0.03 s, so it resumes once.
    p.SetEnabled(false);
    world.Tick(0.02f);
    world.Tick(0.02f);
    EXPECT_EQ(std::count(j.begin(), j.end(), "after wait"), 1);
}

TEST(RoutineTest, InactiveObjectCannotStartOne) {
    Journal j;
    EngineWorld world;
    auto log = std::make_shared<CapturingLog>();
    // The capturing log is installed so that the refused start can be counted as one error.
    world.UseServices({.log = log});
    Host& p = AddHost(world, "p");
    p.gameObject().SetActive(false);
    j.clear();
    RoutineHandle h = p.StartRoutine(WaitThenNote(j, 0.0f));
    EXPECT_FALSE(h.IsRunning());
    EXPECT_TRUE(j.empty());  // the body never ran, not even up to its first wait
    EXPECT_EQ(log->errors(), 1);
}

// With atOnce the destruction happens in the first step, still inside StartRoutine, and otherwise
// inside a Tick. In both cases the running step goes on to its next co_await and ends there. After
// the destroy it must not use self.
Routine DestroyOwnObject(Journal& j, EngineWorld& world, Host& self, bool atOnce) {
    if (!atOnce)
        co_await NextFrame();
    world.DestroyImmediate(self.gameObject());
    j.push_back("went on after destroy");
    co_await NextFrame();
    j.push_back("resumed after destroy");
}

TEST(RoutineTest, RoutineDestroyingItsOwnObjectIsSafe) {
    for (bool atOnce : {true, false}) {
        Journal j;
        EngineWorld world;
        Host& p = AddHost(world, "p");
        Ref<Host> ref = &p;
        j.clear();
        RoutineHandle h = p.StartRoutine(DestroyOwnObject(j, world, p, atOnce));
        for (int i = 0; i < 3; ++i)
            world.Tick(0.02f);
        EXPECT_FALSE(ref) << "atOnce " << atOnce;
        EXPECT_FALSE(h.IsRunning());
        EXPECT_EQ(std::count(j.begin(), j.end(), "went on after destroy"), 1);
        EXPECT_EQ(std::count(j.begin(), j.end(), "resumed after destroy"), 0);
    }
}

// The handle is taken by reference because the coroutine is created before StartRoutine has
// returned one. The first wait gives the caller time to store it, so StopRoutine sees the filled
// handle.
Routine StopsItself(Journal& j, Host& self, RoutineHandle& mine) {
    co_await NextFrame();
    self.StopRoutine(mine);
    j.push_back("still in the step");
    co_await NextFrame();
    j.push_back("resumed");
}

TEST(RoutineTest, RoutineStoppingItselfEndsAtItsNextWait) {
    Journal j;
    EngineWorld world;
    Host& p = AddHost(world, "p");
    j.clear();
    RoutineHandle h;
    h = p.StartRoutine(StopsItself(j, p, h));
    for (int i = 0; i < 3; ++i)
        world.Tick(0.02f);
    EXPECT_EQ(j, (Journal{"still in the step"}));
}

// "other" belongs to self, so it is stopped through self, while the replacement runs on starter.
Routine StopsOther(Journal& j, Host& self, RoutineHandle& other, Host& starter) {
    co_await NextFrame();
    self.StopRoutine(other);
    // The new routine waits before it writes, so its first step inside this call adds nothing and
    // "new" appears from the following frame.
    starter.StartRoutine(Forever(j, "new"));
    j.push_back("switched");
}

TEST(RoutineTest, RoutineMayStopAnotherAndStartMore) {
    Journal j;
    EngineWorld world;
    Host& a = AddHost(world, "a");
    Host& b = AddHost(world, "b");
    RoutineHandle old = a.StartRoutine(Forever(j, "old"));
    b.StartRoutine(StopsOther(j, a, old, b));
    j.clear();
    // "old" was started first, so it steps before "StopsOther" stops it in frame 1.
    for (int i = 0; i < 3; ++i)
        world.Tick(0.02f);
    // Frame 1 gives "old" and then "switched", and frames 2 and 3 give one "new" each. A second
    // "old" would mean that the stop had failed.
    EXPECT_EQ(j, (Journal{"old", "switched", "new", "new"}));
}

}  // namespace
}  // namespace tc::test
