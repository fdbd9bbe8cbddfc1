// The animation state machine: triggers, clip ends, sampling.

#include <map>
#include <string>

#include <gtest/gtest.h>

#include "platform/animator.h"

namespace tc {
namespace {

// Builds a clip with exactly one channel, at path "Body" on EulerX, even when no curve is passed.
// The tests read sampled values back under that same path. Leaving next at its default makes a
// clip that leads nowhere when it ends.
AnimationClip Clip(std::string name, float duration, bool loop, std::string next = "",
                   AnimationCurve pitch = {}) {
    AnimationClip c;
    c.name = std::move(name);
    c.duration = duration;
    c.loop = loop;
    c.next = std::move(next);
    c.channels.push_back({"Body", AnimatedProperty::EulerX, std::move(pitch)});
    return c;
}

// The diver: idles; "Jump" dives (1 s) into a swim loop; "up" climbs (0.5 s) back to idle.
AnimatorController Diver() {
    AnimatorController c;
    c.entryState = "Idle";
    c.clips = {Clip("Idle", 2.0f, true),
               Clip("Dive", 1.0f, false, "Swim", AnimationCurve::Linear(0.0f, 0.0f, 1.0f, 90.0f)),
               Clip("Swim", 1.0f, true), Clip("Climb", 0.5f, false, "Idle"),
               Clip("Wave", 0.5f, false)};
    // Each row is trigger, source state, target clip. Both "*" and an empty source are taken from
    // whatever state is current: "up" leaves Swim as well as Wave, while "Jump" is bound to Idle
    // alone.
    c.transitions = {{"Jump", "Idle", "Dive"}, {"up", "*", "Climb"}, {"wave", "", "Wave"}};
    return c;
}

// Pairs one controller with one player. The player does not keep the controller, so every step and
// every sample has to be given the same one.
struct DiverRun {
    AnimatorController controller = Diver();
    AnimatorPlayer player;
    // Steps by dt after firing `trigger` (if any), like one Update.
    void Step(float dt, const char* trigger = nullptr) {
        // The trigger must be set before the step, because the step that sees it also takes the
        // transition and spends its whole dt in the new clip: Jump with 0.25 s leaves Dive at
        // 0.25.
        if (trigger)
            player.SetTrigger(trigger);
        player.Step(controller, dt);
    }
    std::map<std::string, float> Sampled() const {
        std::map<std::string, float> out;
        // Values are keyed by channel path alone, so two channels on one path would overwrite each
        // other. Each clip here has just one.
        player.Sample(controller, [&](const AnimationChannel& ch, float v) { out[ch.path] = v; });
        return out;
    }
};

TEST(AnimatorPlayer, TriggersDriveTheClipsToTheRightStates) {
    // Each row is played on a fresh player and then checked for state, playing flag and clock.
    // Time left over at a clip's end is carried on: Dive at 0.6 s plus 0.6 s makes 1.2, which ends
    // the 1 s dive and leaves Swim at 0.2. A looping clip wraps the same way, 1.5 + 1.0 in the 2 s
    // Idle giving 0.5.
    const struct {
        const char* name;
        std::vector<std::pair<float, const char*>> steps;  // dt, trigger fired before it
        const char* state;
        bool playing;
        float time;
    } table[] = {
        {"starts in the entry state", {{0.1f, nullptr}}, "Idle", true, 0.1f},
        {"idle loops", {{1.5f, nullptr}, {1.0f, nullptr}}, "Idle", true, 0.5f},
        {"jump starts the dive", {{0.1f, nullptr}, {0.25f, "Jump"}}, "Dive", true, 0.25f},
        {"dive runs into the swim loop with the time left over",
         {{0.1f, nullptr}, {0.6f, "Jump"}, {0.6f, nullptr}},
         "Swim",
         true,
         0.2f},
        {"up climbs from any state, then idles",
         {{0.1f, "Jump"}, {2.0f, nullptr}, {0.25f, "up"}, {0.5f, nullptr}},
         "Idle",
         true,
         0.25f},
        {"a clip without next holds its last frame",
         {{0.1f, "wave"}, {0.3f, nullptr}, {0.3f, nullptr}},
         "Wave",
         false,
         0.5f},
        {"jump is only taken from idle and waits there",
         {{0.1f, "wave"}, {1.0f, "Jump"}},
         "Wave",
         false,
         0.5f},
        // Climb ends at 0.5 s, Idle takes the other 2.6 s and wraps once.
        {"one long step passes a whole chain", {{0.1f, "up"}, {3.0f, nullptr}}, "Idle", true, 0.6f},
    };
    for (const auto& t : table) {
        SCOPED_TRACE(t.name);
        DiverRun run;
        for (const auto& [dt, trigger] : t.steps)
            run.Step(dt, trigger);
        EXPECT_EQ(run.player.currentState(), t.state);
        EXPECT_EQ(run.player.IsPlaying(), t.playing);
        EXPECT_NEAR(run.player.time(), t.time, 1e-5f);
    }
}

TEST(AnimatorPlayer, UnusedTriggerStaysSetUntilATransitionTakesIt) {
    DiverRun run;
    run.Step(0.1f, "wave");
    run.Step(0.1f, "Jump");  // Wave has no Jump transition: it waits
    EXPECT_TRUE(run.player.IsTriggerSet("Jump"));
    run.Step(0.1f, "up");  // Wave -> Climb
    // Climb stands at 0.1 s, so this step ends it and puts 0.1 s into Idle. The waiting Jump is
    // not looked at again after that hand-over, only in the next step.
    run.Step(0.5f);        // Climb -> Idle, and the waiting Jump is still there
    EXPECT_EQ(run.player.currentState(), "Idle");
    run.Step(0.1f);
    EXPECT_EQ(run.player.currentState(), "Dive");
    // Taking the transition clears the trigger, so one SetTrigger causes one dive.
    EXPECT_FALSE(run.player.IsTriggerSet("Jump"));

    run.player.SetTrigger("Jump");
    run.player.ResetTrigger("Jump");
    // Dive is at 0.1 s. Two more seconds end it at 1.0, and the 1.1 left wraps once in the looping
    // Swim.
    run.Step(2.0f);
    EXPECT_EQ(run.player.currentState(), "Swim");
}

TEST(AnimatorPlayer, SamplesTheCurrentClipAtItsClock) {
    DiverRun run;
    run.Step(0.1f);
    run.Step(0.25f, "Jump");
    // Dive's curve runs from 0 to 90 over 1 s, so a clock of 0.25 s gives 22.5.
    EXPECT_NEAR(run.Sampled().at("Body"), 22.5f, 1e-4f);
    EXPECT_NEAR(run.player.normalizedTime(run.controller), 0.25f, 1e-5f);
}

TEST(AnimatorPlayer, EmptyControllerIsHarmless) {
    AnimatorController empty;
    AnimatorPlayer player;
    player.SetTrigger("Jump");
    // With no clips there is no state to enter. The step must return without playing anything, and
    // sampling must not call back.
    player.Step(empty, 0.5f);
    EXPECT_EQ(player.currentState(), "");
    EXPECT_FALSE(player.IsPlaying());
    int calls = 0;
    player.Sample(empty, [&](const AnimationChannel&, float) { ++calls; });
    EXPECT_EQ(calls, 0);
}

TEST(AnimatorPlayer, ZeroLengthClipsCyclingDoNotHang) {
    AnimatorController c;
    // Neither clip uses up time, so the 0.1 s step never shrinks as A and B hand over to each
    // other. The player has to stop by itself; where it stops is left open, hence the check for
    // either name.
    c.clips = {Clip("A", 0.0f, false, "B"), Clip("B", 0.0f, false, "A")};
    AnimatorPlayer player;
    player.Step(c, 0.1f);
    EXPECT_TRUE(player.currentState() == "A" || player.currentState() == "B");
}

TEST(AnimatorController, ValidateNamesEveryBrokenReference) {
    AnimatorController c = Diver();
    EXPECT_TRUE(c.Validate().empty());
    c.entryState = "Sleep";
    // One bad clip breaks three rules at once: a second "Swim", a negative duration and a next
    // that names no clip.
    c.clips.push_back(Clip("Swim", -1.0f, false, "Fly"));
    c.transitions.push_back({"", "Nowhere", "Dive"});
    // Only the target is wrong here, since an empty source is valid, as the "wave" transition
    // shows.
    c.transitions.push_back({"x", "", "Ghost"});
    const std::vector<std::string> problems = c.Validate();
    // Fragments are searched for instead of whole messages, so neither the order of the problems
    // nor their full wording matters.
    const char* expected[] = {"name used twice", "duration",    "\"Fly\"",  "\"Sleep\"",
                              "no trigger",      "\"Nowhere\"", "\"Ghost\""};
    for (const char* e : expected) {
        bool found = false;
        for (const std::string& p : problems)
            found = found || p.find(e) != std::string::npos;
        EXPECT_TRUE(found) << e;
    }
}

}  // namespace
}  // namespace tc
