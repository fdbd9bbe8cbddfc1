// Value tweens, delays, callbacks, ids and handles, on plain objects (no scene needed).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/tween/eases.h"
#include "engine/tween/tween_engine.h"

namespace tc {
namespace {

// Drives a TweenEngine by hand through Step, so time passes only as far as a test says, and checks
// values, callback counts and handle states after the steps. The fixture holds the engine, one
// target object, a float to tween and a list of events; the setter made by FloatTo logs its writes
// in that list, so the order of writes and callbacks can be compared. Tests chain ease, delay and
// callbacks onto the returned handle, then step. Locals captured by reference in those lambdas
// have to outlive the steps that call them.
struct Target : Object {
    void Destroy() { ObjectLifetime::MarkDead(*this); }
};

// googletest builds a fresh fixture for each test, so no tween, value or event carries over from
// one to the next.
class TweenValues : public ::testing::Test {
  protected:
    TweenEngine tweens;
    Target target;
    float value = 0.0f;
    std::vector<std::string> events;

    // The end value and the duration are fixed by this call, but the start is fetched through the
    // getter, so a test can still change value until the tween really starts.
    Tween FloatTo(float to, float duration) {
        return tweens.To(
            target, [this] { return value; },
            [this](float v) {
                value = v;
                events.push_back("set");
            },
            to, duration);
    }
};

TEST_F(TweenValues, StartValueIsReadAfterTheDelayAndLeftoverDelayCarriesIntoTheFirstStep) {
    FloatTo(10.0f, 1.0f).SetEase(Ease::Linear).SetDelay(0.5f);
    tweens.Step(0.3f);
    EXPECT_EQ(value, 0.0f);
    value = 5.0f;       // someone moves the value during the delay
    tweens.Step(0.4f);  // 0.2 s of delay left; 0.2 s of tween in this step
    EXPECT_NEAR(value, 5.0f + 5.0f * 0.2f, 1e-5f);
    // 0.2 s played plus 0.8 s makes the whole second. The comparison is exact because the last
    // write has to be the end value itself, not a rounded interpolation.
    tweens.Step(0.8f);
    EXPECT_EQ(value, 10.0f);
}

TEST_F(TweenValues, DefaultEaseIsOutQuad) {
    FloatTo(1.0f, 1.0f);
    tweens.Step(0.5f);
    // Out-quad at half time is 1 - (1 - 0.5)^2 = 0.75, where a linear ease would give 0.5.
    EXPECT_NEAR(value, 0.75f, 1e-6f);
}

TEST_F(TweenValues, UpdateFollowsEachValueAndCompleteComesOnceAfterTheExactEndValue) {
    Tween t =
        FloatTo(0.7f, 1.0f)
            .SetEase(Ease::InOutSine)
            .OnUpdate([this] { events.push_back("update " + std::to_string(value)); })
            .OnComplete([this] { events.push_back(value == 0.7f ? "complete at end" : "early"); });
    // Three steps of 0.4 s reach progress 0.4 and 0.8, then 1.2, which has to be held at 1 so that
    // the last value is exactly 0.7.
    for (int i = 0; i < 3; ++i)
        tweens.Step(0.4f);
    // std::to_string prints six decimals, so these texts forgive tiny rounding differences; the
    // exact end value is tested inside OnComplete instead.
    const std::vector<std::string> expected = {
        "set",
        "update " + std::to_string(EaseValue(Ease::InOutSine, 0.4f) * 0.7f),
        "set",
        "update " + std::to_string(EaseValue(Ease::InOutSine, 0.8f) * 0.7f),
        "set",
        "update " + std::to_string(0.7f),
        "complete at end",
    };
    EXPECT_EQ(events, expected);
    EXPECT_FALSE(t.IsActive());
    // One more step must add nothing to the list: the finished tween neither writes nor calls back
    // again.
    tweens.Step(0.4f);
    EXPECT_EQ(events.size(), expected.size());
}

TEST_F(TweenValues, IntTweenRoundsEveryStepHalfToEven) {
    struct Case {
        int from, to;
        float at;  // linear progress of the one step taken
        int expected;
    };
    const Case cases[] = {
        {0, 5, 0.5f, 2},     // 2.5 -> 2
        {0, 3, 0.5f, 2},     // 1.5 -> 2
        {0, -5, 0.5f, -2},   // -2.5 -> -2
        {0, 7, 0.5f, 4},     // 3.5 -> 4
        {10, 0, 0.25f, 8},   // 7.5 -> 8
        {0, -30, 0.1f, -3},  // the depth label's count
        {0, -30, 1.0f, -30},
    };
    for (const Case& c : cases) {
        int counter = c.from;
        std::vector<int> seen;
        // The tween lasts one second with a linear ease, so the length of the single step is also
        // its progress: 10 to 0 at 0.25 gives 7.5, which rounds to the even 8.
        tweens
            .ToInt(
                target, [&] { return counter; }, [&](int v) { counter = v; }, c.to, 1.0f)
            .SetEase(Ease::Linear)
            .OnUpdate([&] { seen.push_back(counter); });
        tweens.Step(c.at);
        ASSERT_EQ(seen.size(), 1u);
        EXPECT_EQ(seen[0], c.expected) << c.from << " -> " << c.to << " at " << c.at;
        // Most rows stop midway. Their tweens hold references to counter and seen, which end with
        // this pass of the loop, so they must be gone before the next Step.
        tweens.KillAll();
    }
}

TEST_F(TweenValues, DestroyedTargetGetsNoUpdateNoCompletionAndTheTweenDies) {
    int updates = 0, completes = 0;
    Tween t = FloatTo(1.0f, 1.0f).OnUpdate([&] { ++updates; }).OnComplete([&] { ++completes; });
    tweens.Step(0.5f);
    EXPECT_EQ(updates, 1);
    target.Destroy();
    // The handle turns inactive as soon as the target is dead, before any further Step has run.
    EXPECT_FALSE(t.IsActive());
    float frozen = value;
    tweens.Step(0.5f);
    tweens.Step(0.5f);
    EXPECT_EQ(updates, 1);
    EXPECT_EQ(completes, 0);
    EXPECT_EQ(value, frozen);
    EXPECT_FALSE(t.IsActive());
    EXPECT_EQ(tweens.ActiveCount(), 0);
}

TEST_F(TweenValues, TargetDestroyedByTheSetterGetsNoCallbackOfThatStep) {
    int updates = 0, completes = 0;
    tweens
        .To(
            target, [] { return 0.0f; }, [this](float) { target.Destroy(); }, 1.0f, 0.1f)
        .OnUpdate([&] { ++updates; })
        .OnComplete([&] { ++completes; });
    // This step covers the whole 0.1 s, so the write, the update and the completion all fall due
    // in it. The setter runs first and kills the target, so the engine has to look at the target
    // again after the setter returns.
    tweens.Step(1.0f);
    EXPECT_EQ(updates, 0);
    EXPECT_EQ(completes, 0);
}

TEST_F(TweenValues, LinkedObjectEndsTheTweenToo) {
    Target owner;
    int completes = 0;
    // The tween's own target stays alive throughout, so only the link to owner can end it.
    FloatTo(1.0f, 1.0f).SetLink(owner).OnComplete([&] { ++completes; });
    tweens.Step(0.5f);
    owner.Destroy();
    tweens.Step(1.0f);
    EXPECT_EQ(completes, 0);
    EXPECT_EQ(tweens.ActiveCount(), 0);
}

TEST_F(TweenValues, TweenStartedFromACompletionStepsFromTheNextFrame) {
    float second = 0.0f;
    int secondCompletes = 0;
    FloatTo(1.0f, 0.5f).OnComplete([&] {
        tweens
            .To(
                target, [&] { return second; }, [&](float v) { second = v; }, 2.0f, 0.5f)
            .SetEase(Ease::Linear)
            .OnComplete([&] { ++secondCompletes; });
    });
    tweens.Step(0.5f);
    EXPECT_EQ(value, 1.0f);
    EXPECT_EQ(second, 0.0f);  // not stepped in the frame it was made
    tweens.Step(0.25f);
    // 0.25 s of a 0.5 s tween is half of the way to 2. Had the new tween also been stepped in the
    // frame that made it, it would already be finished.
    EXPECT_NEAR(second, 1.0f, 1e-6f);
    tweens.Step(0.25f);
    EXPECT_EQ(second, 2.0f);
    EXPECT_EQ(secondCompletes, 1);
    EXPECT_EQ(tweens.ActiveCount(), 0);
}

TEST_F(TweenValues, ChainOfTweensFromCompletionsReusesSlotsSafely) {
    // Each completion makes and kills a throwaway tween, then starts the next link.
    int done = 0;
    std::function<void()> next = [&] {
        ++done;
        // The last link returns before it starts another, which is why no tween is left at the
        // end.
        if (done == 600)
            return;
        tweens.Delay(target, 5.0f, [] {}).Kill();  // churn a slot while stepping
        tweens.Delay(target, 0.0f, next);
    };
    tweens.Delay(target, 0.0f, next);
    // A tween made in a completion waits for the next step, so 600 links need 600 steps. The other
    // 100 show that the chain stays stopped.
    for (int i = 0; i < 700; ++i)
        tweens.Step(0.016f);
    EXPECT_EQ(done, 600);
    EXPECT_EQ(tweens.ActiveCount(), 0);
}

TEST_F(TweenValues, CallbackMayKillItsOwnTween) {
    int updates = 0, completes = 0;
    // Declared before it is assigned because the callback captures it by reference. The handle is
    // filled in by the time Step first runs the callback.
    Tween self;
    self = FloatTo(1.0f, 1.0f)
               .OnUpdate([&] {
                   ++updates;
                   self.Kill();
               })
               .OnComplete([&] { ++completes; });
    tweens.Step(0.25f);
    tweens.Step(0.25f);
    EXPECT_EQ(updates, 1);
    EXPECT_EQ(completes, 0);
    EXPECT_FALSE(self.IsActive());
}

TEST_F(TweenValues, CallbackMayReplaceItsOwnUpdate) {
    std::vector<int> calls;
    Tween self;
    self = FloatTo(1.0f, 1.0f).OnUpdate([&] {
        calls.push_back(1);
        // This replaces the function that is running at that moment. The new one must wait for the
        // next step, which gives 1, 2, 2 and not a 2 within the first step.
        self.OnUpdate([&] { calls.push_back(2); });
    });
    tweens.Step(0.25f);
    tweens.Step(0.25f);
    tweens.Step(0.25f);
    EXPECT_EQ(calls, (std::vector<int>{1, 2, 2}));
}

TEST_F(TweenValues, KillingALaterTweenFromACallbackStopsItThisFrame) {
    float other = 0.0f;
    Tween later;
    // This tween was made first and is stepped first, so its update kills the other one before
    // that has had its turn in the same Step.
    FloatTo(1.0f, 1.0f).OnUpdate([&] { later.Kill(); });
    later = tweens.To(
        target, [&] { return other; }, [&](float v) { other = v; }, 1.0f, 1.0f);
    tweens.Step(0.5f);
    EXPECT_EQ(other, 0.0f);
    EXPECT_FALSE(later.IsActive());
}

TEST_F(TweenValues, KillingAnEarlierTweenFromACallbackSkipsNoOtherTweenAndStepsNoneTwice) {
    float a = 0.0f, c = 0.0f, d = 0.0f;
    auto linear = [&](float& v) {
        return tweens
            .To(
                target, [&v] { return v; }, [&v](float x) { v = x; }, 1.0f, 1.0f)
            .SetEase(Ease::Linear);
    };
    // Made first, so it has already been stepped when the second tween kills it. Removing it in
    // mid-loop must not shift the tweens that follow.
    Tween first = linear(a);
    FloatTo(1.0f, 1.0f).OnUpdate([&] { first.Kill(); });
    linear(c);
    linear(d);
    tweens.Step(0.5f);
    // A skipped tween would still be at 0 here and one stepped twice would be at 1.
    EXPECT_EQ(c, 0.5f);
    EXPECT_EQ(d, 0.5f);
    tweens.Step(0.25f);
    EXPECT_EQ(c, 0.75f);
    EXPECT_EQ(d, 0.75f);
    // The tween on value and the ones on c and d remain. Nobody kept handles to them, and they run
    // on without.
    EXPECT_EQ(tweens.ActiveCount(), 3);
}

TEST_F(TweenValues, KillWithCompleteWritesTheEndAndCallsBackOnce) {
    int updates = 0, completes = 0;
    Tween t = FloatTo(3.0f, 1.0f).SetDelay(5.0f).OnUpdate([&] { ++updates; }).OnComplete([&] {
        ++completes;
    });
    // The tween is still in its 5 s delay and no Step has run, yet the end value is written and
    // both callbacks are called at once.
    t.Kill(true);
    EXPECT_EQ(value, 3.0f);
    EXPECT_EQ(updates, 1);
    EXPECT_EQ(completes, 1);
    EXPECT_FALSE(t.IsActive());
    t.Kill(true);
    EXPECT_EQ(completes, 1);

    // A completion that completes its own tween is not called twice.
    Tween self;
    int selfCompletes = 0;
    self = FloatTo(1.0f, 0.1f).OnComplete([&] {
        ++selfCompletes;
        // The tween has to count as completed before its callback runs, or this call would
        // complete it again from within.
        self.Kill(true);
    });
    tweens.Step(1.0f);
    EXPECT_EQ(selfCompletes, 1);

    // A plain kill calls nothing.
    int plain = 0;
    Tween quiet = FloatTo(1.0f, 1.0f).OnComplete([&] { ++plain; });
    quiet.Kill();
    tweens.Step(2.0f);
    EXPECT_EQ(plain, 0);
}

TEST_F(TweenValues, StaleHandleDoesNotTouchTheTweenThatReusesItsSlot) {
    Tween old = FloatTo(1.0f, 0.1f);
    tweens.Step(1.0f);  // done and auto-killed: its slot is free again
    ASSERT_FALSE(old.IsActive());
    int completes = 0;
    Tween fresh = FloatTo(2.0f, 1.0f).SetEase(Ease::Linear).OnComplete([&] { ++completes; });
    // Both handles carry the same index, so the index alone cannot tell them apart and the old
    // handle must be refused on other grounds.
    ASSERT_EQ(fresh.index(), old.index());
    // Each of these calls would show if it reached the new tween: the delay or the pause would
    // hold value back, and the null callback would leave completes at 0.
    old.SetEase(Ease::InExpo).SetDelay(9.0f).OnComplete(nullptr).Pause();
    old.Kill();
    EXPECT_TRUE(fresh.IsPlaying());
    tweens.Step(1.0f);
    EXPECT_EQ(value, 2.0f);
    EXPECT_EQ(completes, 1);
    // A default handle is harmless too.
    Tween none;
    none.SetEase(Ease::Linear).Kill(true);
    EXPECT_FALSE(none.IsActive());
}

TEST_F(TweenValues, KeptTweenPlaysForwardsAndBackwardsById) {
    int completes = 0;
    float other = 0.0f;
    Tween panel = FloatTo(100.0f, 1.0f)
                      .SetEase(Ease::Linear)
                      .SetId("OpenSetting")
                      .SetAutoKill(false)
                      .OnComplete([&] { ++completes; })
                      .Pause();
    tweens
        .To(
            target, [&] { return other; }, [&](float v) { other = v; }, 1.0f, 1.0f)
        .SetId("Other")
        .SetAutoKill(false)
        .Pause();
    // Set after the tween was made and paused, so the later run shows when the start value is
    // read.
    value = 20.0f;
    tweens.PlayBackwards("OpenSetting");  // never played: nothing to go back to
    tweens.Step(0.5f);
    EXPECT_EQ(value, 20.0f);
    EXPECT_EQ(events.size(), 0u);

    tweens.PlayForward("OpenSetting");
    tweens.Step(0.5f);
    EXPECT_NEAR(value, 60.0f, 1e-4f);  // started from 20, read when it started
    // Runs past the end. With auto-kill off the tween stops there but stays active, so it can be
    // played back.
    tweens.Step(0.75f);
    EXPECT_EQ(value, 100.0f);
    EXPECT_EQ(completes, 1);
    EXPECT_TRUE(panel.IsActive());
    EXPECT_FALSE(panel.IsPlaying());

    tweens.PlayBackwards("OpenSetting");
    tweens.Step(0.25f);
    // A quarter of the way back over the 80 between 20 and 100.
    EXPECT_NEAR(value, 80.0f, 1e-4f);
    // Much longer than the 0.75 s that are left, so the rewind has to stop at the stored start
    // value.
    tweens.Step(2.0f);
    EXPECT_EQ(value, 20.0f);
    EXPECT_EQ(completes, 1);  // rewinding is not completing

    tweens.PlayForward("OpenSetting");
    tweens.Step(2.0f);
    EXPECT_EQ(value, 100.0f);
    EXPECT_EQ(completes, 2);
    EXPECT_EQ(other, 0.0f);  // a different id was left alone

    tweens.Kill("OpenSetting");
    EXPECT_FALSE(panel.IsActive());
    EXPECT_EQ(tweens.ActiveCount(), 1);
}

TEST_F(TweenValues, ReversingMidwayTurnsAround) {
    Tween t = FloatTo(10.0f, 1.0f).SetEase(Ease::Linear).SetAutoKill(false);
    tweens.Step(0.6f);
    t.PlayBackwards();
    tweens.Step(0.2f);
    // Turning around keeps the position: 0.6 - 0.2 = 0.4 here, then 0.4 + 0.3 = 0.7 after playing
    // forward again.
    EXPECT_NEAR(value, 4.0f, 1e-5f);
    t.PlayForward();
    tweens.Step(0.3f);
    EXPECT_NEAR(value, 7.0f, 1e-5f);
}

TEST_F(TweenValues, FadeStaysWithinZeroAndOne) {
    float alpha = 0.0f;
    float highest = 0.0f;
    tweens
        .Fade(
            target, [&] { return alpha; }, [&](float a) { alpha = a; }, 1.0f, 1.0f)
        .SetEase(Ease::OutBack)
        .OnUpdate([&] { highest = std::max(highest, alpha); });
    for (int i = 0; i < 20; ++i)
        tweens.Step(0.05f);
    EXPECT_EQ(highest, 1.0f);
    EXPECT_EQ(alpha, 1.0f);
}

TEST_F(TweenValues, DelayCallsOnceAfterItsTime) {
    int calls = 0;
    tweens.Delay(target, 1.0f, [&] { ++calls; });
    tweens.Step(0.6f);
    EXPECT_EQ(calls, 0);
    tweens.Step(0.6f);
    // The second step passed the one second mark at 1.2 s; this third one would show a repeated
    // call.
    tweens.Step(0.6f);
    EXPECT_EQ(calls, 1);
}

TEST_F(TweenValues, PausedTweenHoldsAndResumes) {
    Tween t = FloatTo(1.0f, 1.0f).SetEase(Ease::Linear);
    tweens.Step(0.25f);
    t.Pause();
    tweens.Step(0.5f);
    EXPECT_NEAR(value, 0.25f, 1e-6f);
    EXPECT_FALSE(t.IsPlaying());
    t.Play();
    tweens.Step(0.5f);
    // The 0.5 s spent paused does not count: 0.25 + 0.5 = 0.75.
    EXPECT_NEAR(value, 0.75f, 1e-6f);
}

TEST_F(TweenValues, ZeroAndNegativeDurationsFinishOnTheFirstStep) {
    int completes = 0;
    FloatTo(4.0f, 0.0f).OnComplete([&] { ++completes; });
    // With no time passed and no duration, elapsed over duration would be 0 / 0, so this case
    // cannot go through the plain division.
    tweens.Step(0.0f);
    EXPECT_EQ(value, 4.0f);
    FloatTo(-1.0f, -2.0f).OnComplete([&] { ++completes; });
    tweens.Step(0.016f);
    EXPECT_EQ(value, -1.0f);
    EXPECT_EQ(completes, 2);
}

}  // namespace
}  // namespace tc
