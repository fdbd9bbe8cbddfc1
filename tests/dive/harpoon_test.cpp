// The harpoon in the small location: what a press does in each phase, the open-water aim, the
// bubble sounds and the swim between rooms.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "dive/grapple_effect.h"
#include "dive_scene_fixture.h"
#include "platform/virtual_camera.h"

namespace dive_test {
namespace {

// Drives the whole dive scene with taps and stepped time, then reads the spear, rope, sound log
// and catch to see what came of it. Tests that need a ready harpoon start with DiveToWorkingDepth;
// the one about refused presses loads the scene itself, because one of its cases presses earlier,
// during the descent.
class HarpoonTest : public DiveScene {
  protected:
    // Dives and waits at working depth.
    void DiveToWorkingDepth() {
        LoadLocation();
        Tap(kOpenScreen);
        // A failed ASSERT leaves only this helper and not the calling test, so a loop that calls
        // it has to look at HasFatalFailure before going on.
        ASSERT_TRUE(RunUntil([&] { return HarpoonReady(); }, 6.0f));
    }
    int Played(const std::string& effect) const {
        int n = 0;
        for (const std::string& e : sound->Effects())
            n += e == effect;
        return n;
    }
    // A window point whose ray rises over the fish into open water.
    static constexpr glm::vec2 kOpenWater{1070.0f, 1910.0f};
};

TEST_F(HarpoonTest, APressAtOpenWaterAims25UnitsAlongTheRayAndComesBackAsAMiss) {
    DiveToWorkingDepth();
    // The ray is taken before the tap, so the expected aim comes from the camera as it stands now.
    // The aim is compared to within 1e-3, so a camera that moved in between would fail the test.
    const tc::Ray ray = world.cameras().main()->ScreenPointToRay(kOpenWater);
    tc::RaycastHit hit;
    ASSERT_FALSE(world.physics().Raycast(ray, hit)) << "the press must find open water";
    const glm::vec3 aim = ray.GetPoint(HarpoonController::kMissDistance);

    Tap(kOpenWater);
    Run(0.1f);
    ASSERT_TRUE(spear->isMove) << "the spear is thrown";
    EXPECT_TRUE(Near(spear->target, aim, 1e-3f));
    EXPECT_TRUE(Near(harpoon->grappleEffect->grapplePoint, aim, 1e-3f));

    // Called back in the first frame that finds it 25 units away, then 0.1 s home.
    float lastFlying = 0.0f;
    ASSERT_TRUE(RunUntil(
        [&] {
            if (!spear->isMove)
                return true;
            // Overwritten in each check that finds the spear still flying, so it ends as the
            // distance at the last check before the recall. After that the spear is heading home
            // and its position says nothing about how far it got.
            lastFlying =
                glm::distance(spear->transform().position(), harpoon->transform().position());
            return false;
        },
        2.0f));
    EXPECT_LT(lastFlying, HarpoonController::kMissDistance);
    // One more frame of flight must reach the limit. If a frame covered 1 unit, the last distance
    // would have to lie between 24 and 25; a lower one means the spear was called back too early.
    // The 1e-3 absorbs rounding.
    EXPECT_GE(lastFlying + spear->speed * kFrame + 1e-3f, HarpoonController::kMissDistance);
    EXPECT_FALSE(spear->isHit);
    Run(0.12f);
    EXPECT_TRUE(Near(spear->transform().localPosition, spear->startPos, 1e-4f));
    EXPECT_EQ(Played("ReturnSpear"), 1);
    EXPECT_EQ(Played("HitFish"), 0);
    EXPECT_EQ(fishManager->capacity(), 0);
    EXPECT_TRUE(HarpoonReady()) << "ready for the next press";
}

TEST_F(HarpoonTest, APressFiresNothingWhileTheHarpoonCannotShoot) {
    auto ready = [this] { return HarpoonReady(); };
    struct Case {
        std::string name;
        std::function<void()> into;  // brings the dive into the phase
        glm::vec2 press;
    };
    const std::vector<Case> cases = {
        {"descending",
         [this] {
             // Waits for the harpoon's component to be running while the diver is still above
             // water, so that a disabled component cannot be the reason why nothing is fired.
             ASSERT_TRUE(RunUntil([this] { return harpoon->isActiveAndEnabled(); }, 3.0f));
             ASSERT_FALSE(diver->isUnderWater());
         },
         kOpenWater},
        {"between rooms",
         [&] {
             ASSERT_TRUE(RunUntil(ready, 6.0f));
             harpoon->Lock();
         },
         kOpenWater},
        {"surfacing",
         [&] {
             ASSERT_TRUE(RunUntil(ready, 6.0f));
             // The ascent is only started here, not waited for, so the press lands at its
             // beginning.
             fishManager->StartRoutine(diver->Up());
         },
         kOpenWater},
        {"pressing an interface control",
         [&] {
             ASSERT_TRUE(RunUntil(ready, 6.0f));
             world.FindObjectByName("StartScreen")->SetActive(true);  // its buttons, under water
         },
         kDepthButton},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh load for each case keeps a lock or an opened screen of the case before from
        // being what stops the press.
        LoadLocation();
        Tap(kOpenScreen);
        c.into();
        if (HasFatalFailure())
            return;
        // The count and the rope point are baselines taken once the phase is reached. The checks
        // below ask for no change, whatever sounds or aim the way there left behind.
        const int fired = Played("FireSpear");
        const glm::vec3 rope = harpoon->grappleEffect->grapplePoint;
        Tap(c.press);
        Run(0.2f);
        EXPECT_EQ(Played("FireSpear"), fired);
        EXPECT_FALSE(spear->isMove);
        EXPECT_TRUE(Near(harpoon->grappleEffect->grapplePoint, rope));
    }
}

TEST_F(HarpoonTest, ALockHidesTheRopeAtOnceUnlessTheSpearIsBringingFishHome) {
    struct Case {
        std::string name;
        bool bringingFish;  // a hit that starts a room change locks mid-return
    };
    const std::vector<Case> cases = {{"ready", false}, {"spear on its way back with fish", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DiveToWorkingDepth();
        if (HasFatalFailure())
            return;
        tc::GameObject& rope = harpoon->grappleEffect->gameObject();
        if (c.bringingFish) {
            // Stages a hit without a fish or a flight: the spear is put 12 units away and flagged,
            // then sent home with true, the return that brings a catch.
            spear->transform().SetPosition(spear->transform().position() +
                                           glm::vec3(0.0f, 0.0f, 12.0f));
            spear->isHit = true;
            spear->ReturnToWeapon(true);
        }
        harpoon->Lock();
        // Read with no frame in between, so hiding the rope has to happen inside Lock itself and
        // not in a later update.
        EXPECT_EQ(rope.activeSelf(), c.bringingFish);
        if (c.bringingFish) {
            // Half way home the rope's end rides on the spear.
            Run(0.25f);
            EXPECT_TRUE(rope.activeSelf());
            // The return takes half a second, so 12 units mean 24 units a second on average. The
            // tolerance of 0.8 is about a thirtieth of a second of that travel, which lets the
            // rope's end lag slightly behind the spear.
            EXPECT_TRUE(
                Near(harpoon->grappleEffect->grapplePoint, spear->transform().position(), 0.8f));
            Run(0.4f);  // home: the rope goes
        }
        EXPECT_FALSE(rope.activeSelf());
        EXPECT_TRUE(harpoon->isLock());
    }
}

TEST_F(HarpoonTest, BubblesComeEveryOneTwoOrThreeSecondsAndStopWhileDisabled) {
    DiveToWorkingDepth();
    std::vector<float> at;
    auto watch = [&](float seconds) {
        for (float t = 0.0f; t < seconds; t += kFrame) {
            // Comparing the count around a single tick ties each sound to the world time of its
            // frame, which Run over a longer stretch could not give.
            const int before = Played("bubbleStart");
            world.Tick(kFrame);
            if (Played("bubbleStart") > before)
                at.push_back(world.time());
        }
    };
    watch(60.0f);
    // Even if each gap were 3 seconds, a minute would hold about 20 sounds, so this floor holds
    // whichever gaps come up.
    ASSERT_GE(at.size(), 15u);
    std::set<int> intervals;
    for (size_t i = 1; i < at.size(); ++i) {
        const float gap = at[i] - at[i - 1];
        const float whole = std::round(gap);
        // Sounds start on frame boundaries, so a gap can miss the whole second slightly; one and a
        // half frames cover that.
        EXPECT_NEAR(gap, whole, 1.5f * kFrame) << "gap " << gap;
        intervals.insert(static_cast<int>(whole));
    }
    // Equal sets ask for two things: no other gap occurs, and each of the three turns up at least
    // once, which a short watch could miss.
    EXPECT_EQ(intervals, (std::set<int>{1, 2, 3}));

    harpoon->SetEnabled(false);
    at.clear();
    watch(10.0f);
    EXPECT_TRUE(at.empty());

    harpoon->SetEnabled(true);
    // Longer than the longest gap of 3 seconds, so at least one sound is due however the wait
    // falls out.
    watch(3.5f);
    EXPECT_FALSE(at.empty());
}

TEST_F(HarpoonTest, SwimmingWidensTheViewTo70In15SecondsAndSettlesAt60At2Seconds) {
    DiveToWorkingDepth();
    tc::VirtualCamera& view = *harpoon->camDiver;
    ASSERT_FLOAT_EQ(view.fieldOfView, 60.0f);
    harpoon->Lock();
    harpoon->Swiming();
    EXPECT_FALSE(spear->gameObject().activeSelf());
    EXPECT_TRUE(harpoon->diverHand->activeSelf());
    EXPECT_TRUE(harpoon->fxSwiming->activeSelf());
    EXPECT_FALSE(harpoon->fxIdle->activeSelf());
    struct Sample {
        float at;
        float low, high;
    };
    // Equal bounds pin the view at the peak and at the end. The wide ones only ask that it is on
    // its way, so the easing may change freely: a straight line would give about 63.3 at 0.5 s and
    // 65 at 1.75 s.
    const std::vector<Sample> samples = {{0.5f, 60.5f, 69.5f},
                                         {1.5f, 70.0f, 70.0f},
                                         {1.75f, 60.5f, 69.5f},
                                         {2.0f, 60.0f, 60.0f},
                                         {3.0f, 60.0f, 60.0f}};
    float t = 0.0f;
    for (const Sample& s : samples) {
        // Adding 0.05 repeatedly can end a hair below the sample time. Without the 1e-4 one more
        // tick would run, and the peak would be read at 1.55 s, when the view is already
        // narrowing.
        while (t < s.at - 1e-4f) {
            world.Tick(0.05f);
            t += 0.05f;
        }
        EXPECT_GE(view.fieldOfView, s.low - 1e-3f) << "at " << s.at;
        EXPECT_LE(view.fieldOfView, s.high + 1e-3f) << "at " << s.at;
    }
    // Idle alone must undo both earlier calls, the lock and the swim, as no tick runs before the
    // checks. That includes the rope, which Lock had hidden.
    harpoon->Idle();
    EXPECT_FALSE(harpoon->isLock());
    EXPECT_TRUE(spear->gameObject().activeSelf());
    EXPECT_TRUE(harpoon->grappleEffect->gameObject().activeSelf());
    EXPECT_FALSE(harpoon->diverHand->activeSelf());
    EXPECT_TRUE(harpoon->fxIdle->activeSelf() && harpoon->fxIdle2->activeSelf());
}

}  // namespace
}  // namespace dive_test
