// The frame loop: fixed-step counts, the order of one frame, time, application events.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/world/world_fixture.h"
#include "platform/launch_hooks.h"
#include "test_names.h"

namespace tc::test {
namespace {

// Ticks a world by hand and checks what runs, how often and in which order. Fixed steps are
// counted per frame, while the order tests let systems, components, routines and scene changes
// write to one journal and compare it line by line. Further tests make a component from different
// places of a frame, send application events, look up services, run launch hooks and check which
// update overrides get called. Where set-up would write lines of its own, the journal is cleared
// first. It is declared before the world because teardown still writes to it.
struct StepCounter final : EngineSystem {
    int steps = 0;
    float lastStep = 0;
    void OnFixedStep(float dt) override {
        ++steps;
        lastStep = dt;
    }
};

// The two lists run in parallel: the n-th count belongs to the n-th frame time.
struct FixedStepCase {
    const char* name;
    std::vector<float> frames;
    std::vector<int> stepsPerFrame;
};

void PrintTo(const FixedStepCase& c, std::ostream* os) {
    *os << c.name;
}

class FixedStepTest : public ::testing::TestWithParam<FixedStepCase> {};

TEST_P(FixedStepTest, StepsPerFrame) {
    EngineWorld world;
    auto counter = std::make_shared<StepCounter>();
    world.AddSystem(counter);
    std::vector<int> steps;
    for (float dt : GetParam().frames) {
        // The counter runs on over all frames, so the difference gives the steps of this frame
        // alone.
        const int before = counter->steps;
        world.Tick(dt);
        steps.push_back(counter->steps - before);
    }
    EXPECT_EQ(steps, GetParam().stepsPerFrame);
}

// A step is 0.02 s and the unused rest carries over: 0.05 gives two steps and leaves 0.01, which
// the next 0.01 completes to a third. The 10 s frame is cut to about a third of a second, enough
// for 16 steps (0.32 s), and its rest is too short for another in the zero frame. Negative, NaN
// and infinite times add nothing and leave the carry intact, so the 0.02 after them still gives
// one step.
INSTANTIATE_TEST_SUITE_P(
    Engine, FixedStepTest,
    ::testing::Values(FixedStepCase{"TwoStepsAndACarry", {0.05f, 0.01f}, {2, 1}},
                      FixedStepCase{"ShortFramesAccumulate", {0.01f, 0.01f, 0.01f}, {0, 1, 0}},
                      FixedStepCase{"ExactMultiples", {0.02f, 0.04f, 0.06f}, {1, 2, 3}},
                      FixedStepCase{"SixtyHertz", {1.0f / 60, 1.0f / 60, 1.0f / 60}, {0, 1, 1}},
                      FixedStepCase{"HugeFrameCatchesUpAtMostAThird", {10.0f, 0.0f}, {16, 0}},
                      FixedStepCase{"NegativeOrBrokenTimesCountAsZero",
                                    {-1.0f, NAN, INFINITY, 0.02f},
                                    {0, 0, 0, 1}}),
    tc::test::CaseName());

// time() adds up the capped frames, not the real ones: 5 s counts as kMaxFrameTime.
TEST(FrameTimeTest, DeltaTimeAndTimeFollowTheCappedFrame) {
    EngineWorld world;
    world.Tick(0.25f);
    EXPECT_FLOAT_EQ(world.deltaTime(), 0.25f);
    world.Tick(5.0f);
    EXPECT_FLOAT_EQ(world.deltaTime(), EngineWorld::kMaxFrameTime);
    EXPECT_FLOAT_EQ(world.time(), 0.25f + EngineWorld::kMaxFrameTime);
    EXPECT_FLOAT_EQ(world.fixedDeltaTime(), 0.02f);
}

// deltaTime() depends on the phase. It reads 0.02 while fixed updates run and is back at the
// frame's 0.05 after the tick.
TEST(FrameTimeTest, DeltaTimeInsideFixedUpdateIsTheFixedStep) {
    Journal j;
    EngineWorld world;
    Probe& p = AddProbe(world, j, "p");
    float seen = 0;
    p.onFixedUpdate = [&](Probe&) { seen = world.deltaTime(); };
    world.Tick(0.05f);
    EXPECT_FLOAT_EQ(seen, 0.02f);
    EXPECT_FLOAT_EQ(world.deltaTime(), 0.05f);
}

// Every hook of a frame, once, in order.
struct OrderSystem final : EngineSystem {
    // Not owned, and must be set before the first tick, since the hooks write through it
    // unchecked.
    Journal* j;
    void OnFrameStart() override { j->push_back("OnFrameStart"); }
    void OnEventSystem() override { j->push_back("OnEventSystem"); }
    void OnFixedStep(float) override { j->push_back("OnFixedStep"); }
    void OnTweens(float) override { j->push_back("OnTweens"); }
    void OnLateUpdate(float) override { j->push_back("OnLateUpdate"); }
    void OnFrameEnd() override { j->push_back("OnFrameEnd"); }
    void OnSceneUnloaded() override { j->push_back("OnSceneUnloaded"); }
};

// Waits before it writes, so its first line comes from a resume within a frame and not from being
// started.
Routine NoteEachFrame(Journal& j) {
    for (;;) {
        co_await NextFrame();
        j.push_back("routine");
    }
}

TEST(FrameOrderTest, OneFrameRunsInTheDocumentedOrder) {
    Journal j;
    EngineWorld world;
    auto system = std::make_shared<OrderSystem>();
    system->j = &j;
    world.AddSystem(system);
    world.SetInputPoll([&] { j.push_back("poll"); });
    auto scenes = std::make_shared<CodeSceneSource>();
    scenes->Add("Next", [&](EngineWorld&) { j.push_back("build Next"); });
    world.SetSceneSource(scenes);

    Probe& p = AddProbe(world, j, "p");
    // Fixed updates are written to the journal only on request.
    p.recordFixed = true;
    p.StartRoutine(NoteEachFrame(j));
    // Both requests are made in LateUpdate but carried out later. The probe is torn down after
    // OnLateUpdate, then the old scene is unloaded and the next one built, all before OnFrameEnd.
    p.onLateUpdate = [&](Probe& self) {
        world.Destroy(self.gameObject());
        world.LoadScene("Next");
    };
    // Drops the lines written while the probe was set up.
    j.clear();
    // Exactly one fixed step long, so each fixed line appears once.
    world.Tick(0.02f);
    EXPECT_EQ(j, (Journal{"poll", "OnFrameStart", "OnEventSystem", "p.Start", "p.FixedUpdate",
                          "OnFixedStep", "p.Update", "routine", "OnTweens", "p.LateUpdate",
                          "OnLateUpdate", "p.OnDisable", "p.OnDestroy", "OnSceneUnloaded",
                          "build Next", "OnFrameEnd"}));
}

// Makes one component from the named place of a frame, once it is armed.
struct Maker {
    std::string where;
    bool armed = false;
    std::function<void()> make;
    void At(const char* here) {
        if (armed && where == here) {
            // Disarmed before make runs, so one arming makes one component even if the place is
            // reached again.
            armed = false;
            make();
        }
    }
};

struct MakerHooks final : EngineSystem {
    Maker* maker;
    void OnFrameStart() override { maker->At("OnFrameStart"); }
    void OnEventSystem() override { maker->At("OnEventSystem"); }
    void OnFixedStep(float) override { maker->At("OnFixedStep"); }
    void OnTweens(float) override { maker->At("OnTweens"); }
    void OnLateUpdate(float) override { maker->At("OnLateUpdate"); }
    void OnFrameEnd() override { maker->At("OnFrameEnd"); }
};

Routine MakeFromRoutine(Maker& maker) {
    for (;;) {
        co_await NextFrame();
        maker.At("routine");
    }
}

class CreatedDuringAFrame : public ::testing::TestWithParam<const char*> {};

// Wherever in a frame a component is made, its Start and updates begin with the next frame.
TEST_P(CreatedDuringAFrame, StartsInTheNextFrame) {
    Journal j;
    EngineWorld world;
    // Starts disarmed, so the hooks below do nothing until the set-up frame is over.
    Maker maker{GetParam(), false, [&] { AddProbe(world, j, "new"); }};
    auto hooks = std::make_shared<MakerHooks>();
    hooks->maker = &maker;
    world.AddSystem(hooks);
    world.SetInputPoll([&] { maker.At("poll"); });
    Probe& host = AddProbe(world, j, "host");
    host.onFixedUpdate = [&](Probe&) { maker.At("FixedUpdate"); };
    host.onUpdate = [&](Probe&) { maker.At("Update"); };
    host.onLateUpdate = [&](Probe&) { maker.At("LateUpdate"); };
    host.StartRoutine(MakeFromRoutine(maker));
    // Gets the host's own start out of the way before anything is made.
    world.Tick(0.02f);

    j.clear();
    maker.armed = true;
    // Each frame opens with a "--" line. The new probe wakes in the first frame and starts in the
    // second, even when it was made by the poll, ahead of that frame's starts and updates.
    Frame(world, j, 0.02f);
    Frame(world, j, 0.02f);
    // The host updates in both frames too; only the markers and the new probe's lines matter here.
    std::erase_if(j, [](const std::string& line) { return line.rfind("host.", 0) == 0; });
    EXPECT_EQ(j, (Journal{"--", "new.Awake", "new.OnEnable", "--", "new.Start", "new.Update",
                          "new.LateUpdate"}));
}

// The places are plain identifiers, so they can serve as test names directly.
INSTANTIATE_TEST_SUITE_P(Engine, CreatedDuringAFrame,
                         ::testing::Values("poll", "OnFrameStart", "OnEventSystem", "FixedUpdate",
                                           "OnFixedStep", "Update", "routine", "OnTweens",
                                           "LateUpdate", "OnLateUpdate", "OnFrameEnd"),
                         [](const auto& info) { return std::string(info.param); });

// The second component joins an object whose first one is already running, yet its -100 puts it
// ahead in both Update and LateUpdate. Its Start comes in the first tick after it was added.
TEST(FrameOrderTest, ComponentAddedToAnObjectKeepsItsOwnOrderValue) {
    struct Early final : Probe {
        using Probe::Probe;
        int ExecutionOrder() const override { return -100; }
    };
    Journal j;
    EngineWorld world;
    Probe& late = AddProbe(world, j, "late");
    late.quiet = true;
    world.Tick(0.01f);
    late.gameObject().AddComponent<Early>(j, "early");
    late.quiet = false;
    j.clear();
    world.Tick(0.01f);
    world.Tick(0.01f);
    EXPECT_EQ(j, (Journal{"early.Start", "early.Update", "late.Update", "early.LateUpdate",
                          "late.LateUpdate", "early.Update", "late.Update", "early.LateUpdate",
                          "late.LateUpdate"}));
}

// a hears each event before b, whatever their 5 and -5, because it was created first. The
// inactive, disabled and destroyed probes hear nothing.
TEST(ApplicationEventsTest, FocusAndQuitReachLiveActiveEnabledComponentsInCreationOrder) {
    Journal j;
    EngineWorld world;
    AddProbe(world, j, "a", 5);
    AddProbe(world, j, "off").gameObject().SetActive(false);
    AddProbe(world, j, "disabled").SetEnabled(false);
    AddProbe(world, j, "b", -5);
    Probe& gone = AddProbe(world, j, "gone");
    world.DestroyImmediate(gone.gameObject());
    j.clear();
    world.SendFocus(false);
    world.SendFocus(true);
    world.SendQuit();
    EXPECT_EQ(j, (Journal{"a.Focus(false)", "b.Focus(false)", "a.Focus(true)", "b.Focus(true)",
                          "a.Quit", "b.Quit"}));
}

// A load takes effect at the end of a tick, so scene A is built in one tick and starts in the
// next, followed by the focus event. Loading A again gives a new start but no second focus event.
TEST(ApplicationEventsTest, LaunchFocusComesOnceAfterTheFirstScenesStarts) {
    Journal j;
    EngineWorld world;
    auto scenes = std::make_shared<CodeSceneSource>();
    // Quiet leaves out the update lines but keeps Start, focus and teardown.
    scenes->Add("A", [&](EngineWorld& w) { AddProbe(w, j, "a").quiet = true; });
    world.SetSceneSource(scenes);
    world.Tick(0.01f);  // frames before any scene report nothing
    world.LoadScene("A");
    world.Tick(0.01f);
    j.clear();
    world.Tick(0.01f);
    world.LoadScene("A");
    world.Tick(0.01f);
    world.Tick(0.01f);
    EXPECT_EQ(j, (Journal{"a.Start", "a.Focus(true)", "a.OnDisable", "a.OnDestroy", "a.Awake",
                          "a.OnEnable", "a.Start"}));
}

// A missing service ends the process, so each call runs in a death test, which uses a child
// process and matches its error output.
TEST(ServicesTest, MissingServiceNamesItsSlot) {
    EngineWorld world;
    EXPECT_DEATH(world.sound(), "no sound service");
    EXPECT_DEATH(world.physics(), "no physics service");
    EXPECT_DEATH(world.log(), "no log service");
}

TEST(ServicesTest, InstalledServiceIsReturned) {
    EngineWorld world;
    auto log = std::make_shared<CapturingLog>();
    world.UseServices({.log = log});
    // Reads the service through the World base, to show that one installed on the engine's world
    // is visible there.
    World& asGame = world;
    asGame.log().Error("x");
    EXPECT_EQ(log->errors(), 1);
}

// The hook added during the first run is run as well, and the second RunAll repeats none of them.
// The journal is read after both runs, so the test does not fix which of them runs "late".
TEST(LaunchHooksTest, RunOnceInRegistrationOrder) {
    LaunchHookRegistry hooks;
    Journal j;
    hooks.Add("first", [&] { j.push_back("first"); });
    hooks.Add("second", [&] {
        j.push_back("second");
        hooks.Add("late", [&] { j.push_back("late"); });
    });
    hooks.RunAll();
    hooks.RunAll();
    EXPECT_EQ(j, (Journal{"first", "second", "late"}));
}

// The frame loop visits a component in an update phase only when its type overrides the hook;
// these are the ways a type can override one that must still be called.
class CountsHooks : public Component {
  public:
    TC_COMPONENT(CountsHooks)
    int fixed = 0, updates = 0, late = 0;
};

class OverridesAll : public CountsHooks {
  public:
    TC_COMPONENT(OverridesAll)
    void FixedUpdate() override { ++fixed; }
    void Update() override { ++updates; }
    void LateUpdate() override { ++late; }
};

// Overridden in a base between it and Component.
class InheritsOverrides final : public OverridesAll {
  public:
    TC_COMPONENT(InheritsOverrides)
};

// Overridden privately: not visible to the engine's check, so it counts as overridden.
class OverridesPrivately final : public CountsHooks {
  public:
    TC_COMPONENT(OverridesPrivately)

  private:
    void FixedUpdate() override { ++fixed; }
    void Update() override { ++updates; }
    void LateUpdate() override { ++late; }
};

// Overrides Update only, which also starts it.
class OverridesUpdateOnly final : public CountsHooks {
  public:
    TC_COMPONENT(OverridesUpdateOnly)
    void Start() override { ++starts; }
    void Update() override { ++updates; }
    int starts = 0;
};

TEST(UpdatePhases, EveryOverrideIsCalledHoweverItIsDeclared) {
    EngineWorld world;
    auto& all = world.CreateGameObject("all").AddComponent<OverridesAll>();
    auto& inherited = world.CreateGameObject("inherited").AddComponent<InheritsOverrides>();
    auto& hidden = world.CreateGameObject("hidden").AddComponent<OverridesPrivately>();
    // Attached without its type's phases (the engine's untyped path): every phase is visited.
    auto& untyped = *new OverridesAll;
    // Attach takes ownership, and the reference stays usable while the object lives.
    world.CreateGameObject("untyped").Attach(std::unique_ptr<Component>(&untyped));
    auto& updateOnly = world.CreateGameObject("update only").AddComponent<OverridesUpdateOnly>();
    // Each tick is one fixed step long, so the fixed, update and late counters must all reach 3. A
    // phase that was wrongly skipped would stay at 0.
    for (int i = 0; i < 3; ++i)
        world.Tick(0.02f);
    const struct {
        const char* name;
        const CountsHooks& c;
    } cases[] = {{"all", all}, {"inherited", inherited}, {"hidden", hidden}, {"untyped", untyped}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.c.fixed, 3);
        EXPECT_EQ(c.c.updates, 3);
        EXPECT_EQ(c.c.late, 3);
    }
    // Start runs once, not once per tick.
    EXPECT_EQ(updateOnly.starts, 1);
    EXPECT_EQ(updateOnly.updates, 3);
}

// A component that overrides no update phase still starts, once, and one that is added while
// the frame lists stay unchanged for many frames joins them.
TEST(UpdatePhases, ComponentsJoinAndStartAfterQuietFrames) {
    Journal j;  // outlives the world, whose teardown still writes to it
    EngineWorld world;
    // Ticks with no components at all, so the probe added next has to join lists that have been
    // unchanged for five frames.
    for (int i = 0; i < 5; ++i)
        world.Tick(0.02f);
    Probe& late = AddProbe(world, j, "late");
    world.Tick(0.02f);
    world.Tick(0.02f);
    EXPECT_EQ(std::count(j.begin(), j.end(), "late.Start"), 1);
    // One update for each of the two ticks since it was added, including the tick in which it
    // started.
    EXPECT_EQ(std::count(j.begin(), j.end(), "late.Update"), 2);
    // Disabling takes it out of the updates again: the third tick leaves the count at 2.
    late.SetEnabled(false);
    world.Tick(0.02f);
    EXPECT_EQ(std::count(j.begin(), j.end(), "late.Update"), 2);
}

}  // namespace
}  // namespace tc::test
