// The rope: its reach, spiral phase, point placement and the throws that restart it.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "dive/grapple_effect.h"
#include "dive/grapple_tester.h"
#include "dive_world_fixture.h"
#include "platform/camera.h"
#include "platform/line.h"
#include "platform/physics.h"

namespace dive_test {
namespace {

class RopeTest : public DiveWorld {
  protected:
    RopeTest() {
        tc::GameObject& obj = world.CreateGameObject("Rope");
        obj.transform().localPosition = kStart;
        line = &obj.AddComponent<tc::LineRenderer>();
        rope = &obj.AddComponent<GrappleEffect>();
    }

    // Throws at `target`, then runs frames of `dt` until `seconds` have passed.
    void ThrowAndRun(const glm::vec3& target, float seconds, float dt = 0.05f) {
        rope->DoGrapple(target);
        Run(seconds, dt);
    }

    static constexpr glm::vec3 kStart{1.0f, 2.0f, 3.0f};
    tc::LineRenderer* line = nullptr;
    GrappleEffect* rope = nullptr;
};

TEST_F(RopeTest, TheFirstFrameAfterAThrowHasEveryPointAtTheStart) {
    // The reach is taken from the clock before the frame's advance, so it is 0 in that frame.
    ThrowAndRun({1.0f, 2.0f, 13.0f}, 0.05f);
    ASSERT_EQ(line->positionCount(), 100);
    for (int i = 0; i < line->positionCount(); ++i)
        EXPECT_TRUE(Near(line->GetPosition(i), kStart)) << "point " << i;
}

TEST_F(RopeTest, WithAHundredPointsTheLastIs99PercentOfTheWayAtFullReach) {
    const glm::vec3 target{1.0f, 2.0f, 13.0f};
    ThrowAndRun(target, 0.5f);  // full reach after 1/6 s
    EXPECT_TRUE(Near(line->GetPosition(99), kStart + 0.99f * (target - kStart)));
    EXPECT_TRUE(Near(line->GetPosition(50), kStart + 0.50f * (target - kStart)));
    EXPECT_TRUE(Near(line->GetPosition(0), kStart));
}

TEST_F(RopeTest, TheRopeReachesOutAtSpeedTimesDistanceSpeed) {
    // Frames of 0.05 s with Speed 3, DistanceSpeed 2: the reach before frames 1..5 is 0, 0.3,
    // 0.6, 0.9, then 1; the last point lies at 99 % of that reach.
    const glm::vec3 target{1.0f, 2.0f, 13.0f};
    rope->DoGrapple(target);
    const float reach[] = {0.0f, 0.3f, 0.6f, 0.9f, 1.0f, 1.0f};
    for (float r : reach) {
        world.Tick(0.05f);
        EXPECT_TRUE(Near(line->GetPosition(99), kStart + 0.99f * r * (target - kStart), 1e-3f))
            << "reach " << r;
    }
}

TEST_F(RopeTest, TheSpiralPhaseStandsStillOnceTheRopeHasReachedItsTarget) {
    // Advanced by Speed x SpiralSpeed = 12 per second in the four frames with reach below 1.
    ThrowAndRun({1.0f, 2.0f, 13.0f}, 0.5f);
    EXPECT_NEAR(rope->spiralTimeOffset, 4 * 12.0f * 0.05f, 1e-4f);
    EXPECT_NEAR(rope->scaledTimeOffset, 10 * 3.0f * 0.05f, 1e-4f);
}

TEST_F(RopeTest, WithEmptyCurvesTheRopeIsAStraightLineHoweverStrongTheSettings) {
    rope->Magnitude = {5.0f, 7.0f};
    rope->Strength = 3.0f;
    rope->Gravity = 9.0f;
    const glm::vec3 target{-4.0f, 8.0f, 20.0f};
    ThrowAndRun(target, 0.5f);
    const glm::vec3 along = glm::normalize(target - kStart);
    for (int i = 0; i < line->positionCount(); ++i) {
        const glm::vec3 p = line->GetPosition(i) - kStart;
        EXPECT_TRUE(Near(p, along * glm::dot(p, along))) << "point " << i;
    }
}

// Each case sets curves to constants and gives the offset every point gets at full reach, in
// the rope object's frame (unturned here: right = +x, up = +y).
struct OffsetCase {
    std::string name;
    float curve, overTime, overDistance, gravityOverDistance, gravityOverTime, strength;
    glm::vec3 offset;
};

TEST_F(RopeTest, CurvesShapeTheOffsetsAsTheyAreMultiplied) {
    rope->Magnitude = {2.0f, 3.0f};
    rope->Gravity = 0.5f;
    const std::vector<OffsetCase> cases = {
        {"spiral", 1, 1, 1, 0, 0, 0, {2.0f, 3.0f, 0.0f}},
        {"spiral scaled over time and distance", 1, 0.5f, 2, 0, 0, 0, {2.0f, 3.0f, 0.0f}},
        {"spiral with no strength over time", 1, 0, 1, 0, 0, 0, {0.0f, 0.0f, 0.0f}},
        {"gravity", 0, 0, 0, 4, 0.5f, 0, {0.0f, 1.0f, 0.0f}},
        {"gravity needs both its curves", 0, 0, 0, 4, 0, 0, {0.0f, 0.0f, 0.0f}},
        {"spiral and gravity add", 1, 1, 1, 2, 1, 0, {2.0f, 4.0f, 0.0f}},
    };
    const glm::vec3 target{1.0f, 2.0f, 13.0f};
    for (const OffsetCase& c : cases) {
        SCOPED_TRACE(c.name);
        auto constant = [](float v) {
            return v == 0.0f ? tc::AnimationCurve() : tc::AnimationCurve::Constant(v);
        };
        rope->Curve = constant(c.curve);
        rope->MagnitudeOverTime = constant(c.overTime);
        rope->MagnitudeOverDistance = constant(c.overDistance);
        rope->GravityOverDistance = constant(c.gravityOverDistance);
        rope->GravityOverTime = constant(c.gravityOverTime);
        rope->Strength = c.strength;
        ThrowAndRun(target, 0.5f);
        for (int i : {0, 40, 99}) {
            const float d = static_cast<float>(i) / 100.0f;
            EXPECT_TRUE(Near(line->GetPosition(i), kStart + d * (target - kStart) + c.offset))
                << "point " << i;
        }
    }
}

TEST_F(RopeTest, NoiseDependsOnTheTimeOfTheThrow) {
    rope->MagnitudeOverTime = tc::AnimationCurve::Constant(1.0f);
    rope->MagnitudeOverDistance = tc::AnimationCurve::Constant(1.0f);
    const glm::vec3 target{1.0f, 2.0f, 13.0f};
    ThrowAndRun(target, 0.05f);
    const glm::vec3 first = line->GetPosition(0);
    Run(1.37f, 0.05f);
    ThrowAndRun(target, 0.05f);
    const glm::vec3 second = line->GetPosition(0);
    EXPECT_NEAR(rope->lastGrappleTime, world.time() * 10.0f - 0.5f, 1e-3f);
    // The same clock and distance, a different stretch of noise.
    EXPECT_FALSE(Near(first, second, 1e-3f));
    // The noise stays within Strength of the straight rope on each axis.
    EXPECT_LE(glm::length(second - kStart), 0.5f * glm::sqrt(2.0f) + 1e-4f);
}

TEST_F(RopeTest, ATargetAtTheStartGivesARopeOfLengthZero) {
    ThrowAndRun(kStart, 0.5f);
    for (int i = 0; i < line->positionCount(); ++i)
        EXPECT_TRUE(Near(line->GetPosition(i), kStart)) << "point " << i;
}

TEST_F(RopeTest, ASegmentsChangeTakesEffectAtTheNextThrow) {
    ThrowAndRun({0, 0, 10}, 0.1f);
    ASSERT_EQ(line->positionCount(), 100);
    rope->Segments = 12;
    Run(0.1f);
    EXPECT_EQ(line->positionCount(), 100);
    ThrowAndRun({0, 0, 10}, 0.1f);
    EXPECT_EQ(line->positionCount(), 12);
}

TEST_F(RopeTest, SetGrapplePointMovesTheEndWithoutRestartingTheThrow) {
    ThrowAndRun({1.0f, 2.0f, 13.0f}, 0.5f);
    const float clock = rope->scaledTimeOffset;
    rope->SetGrapplePoint({1.0f, 12.0f, 3.0f});
    world.Tick(0.05f);
    EXPECT_NEAR(rope->scaledTimeOffset, clock + 0.15f, 1e-4f);
    EXPECT_TRUE(Near(line->GetPosition(99), kStart + glm::vec3(0.0f, 9.9f, 0.0f)));
}

TEST_F(RopeTest, ADisabledLineIsNotComputed) {
    rope->StopGrapple();
    ThrowAndRun({1.0f, 2.0f, 13.0f}, 0.5f);
    EXPECT_FALSE(line->enabled());
    EXPECT_EQ(rope->scaledTimeOffset, 0.0f);
}

TEST_F(RopeTest, AThrowAlongTheForwardAxisShowsTheLineOnlyWhenItsRayHits) {
    tc::GameObject& wall = world.CreateGameObject("Wall");
    wall.transform().localPosition = kStart + glm::vec3(0.0f, 0.0f, 10.0f);
    wall.AddComponent<tc::BoxCollider>().size = {10.0f, 10.0f, 1.0f};
    world.Tick(0.05f);

    rope->DoGrapple();
    EXPECT_TRUE(line->enabled());
    EXPECT_TRUE(Near(rope->grapplePoint, kStart + glm::vec3(0.0f, 0.0f, 9.5f)));
    Run(0.5f, 0.05f);

    // Turned away from the wall: the ray hits nothing, the line hides, nothing else changes.
    const float clock = rope->scaledTimeOffset;
    rope->transform().SetEulerAngles({0.0f, 180.0f, 0.0f});
    rope->DoGrapple();
    EXPECT_FALSE(line->enabled());
    EXPECT_TRUE(Near(rope->grapplePoint, kStart + glm::vec3(0.0f, 0.0f, 9.5f)));
    EXPECT_EQ(rope->scaledTimeOffset, clock);
}

TEST_F(RopeTest, TheTesterThrowsAtThePointerHidesOnTheSecondButtonAndThrowsUpOnSpace) {
    tc::GameObject& eye = world.CreateGameObject("Camera");
    eye.tag = "MainCamera";
    eye.transform().localPosition = kStart + glm::vec3(0.0f, 0.0f, -5.0f);
    eye.AddComponent<tc::Camera>();
    tc::GameObject& wall = world.CreateGameObject("Wall");
    wall.transform().localPosition = kStart + glm::vec3(0.0f, 0.0f, 10.0f);
    wall.AddComponent<tc::BoxCollider>().size = {40.0f, 40.0f, 1.0f};
    GrappleTester& tester = rope->gameObject().AddComponent<GrappleTester>();
    ASSERT_EQ(tester.grappleEffect.Get(), rope);
    rope->transform().SetEulerAngles({0.0f, 180.0f, 0.0f});  // facing away: the tester turns it
    world.Tick(kFrame);

    const glm::vec2 centre = input->screenSize() * 0.5f;
    input->Tap(centre);
    world.Tick(kFrame);
    EXPECT_TRUE(line->enabled());
    EXPECT_TRUE(Near(rope->grapplePoint, kStart + glm::vec3(0.0f, 0.0f, 9.5f), 1e-3f));

    input->TapSecondary();
    world.Tick(kFrame);
    EXPECT_FALSE(line->enabled());

    input->TapKey(tc::KeyCode::Space);
    world.Tick(kFrame);
    EXPECT_TRUE(Near(rope->grapplePoint, kStart + glm::vec3(0.0f, 10.0f, 0.0f)));
    EXPECT_FALSE(line->enabled());  // a throw at a point leaves the line as it is
}

// The points are filled when read: whenever they are read, they are those of the last frame
// stepped, as if every frame had written them. A second rope, read after every frame, is the
// reference; after the last frame each case changes what a late fill could pick up wrongly.
TEST_F(RopeTest, PointsReadLateAreThoseOfTheLastFrameStepped) {
    struct Case {
        std::string name;
        std::function<void(GrappleEffect&, tc::World&)> afterLastFrame;
    };
    const std::vector<Case> cases = {
        {"nothing", [](GrappleEffect&, tc::World&) {}},
        {"settings changed",
         [](GrappleEffect& r, tc::World&) {
             r.Strength = 3.0f;
             r.Magnitude = {9.0f, 9.0f};
             r.Gravity = 7.0f;
         }},
        {"a new throw with another point count",
         [](GrappleEffect& r, tc::World&) {
             r.Segments = 12;
             r.DoGrapple({5.0f, 5.0f, 5.0f});
         }},
        {"the rope's component destroyed",
         [](GrappleEffect& r, tc::World& w) { w.DestroyImmediate(r); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        tc::GameObject& obj = world.CreateGameObject("Late rope");
        obj.transform().localPosition = kStart;
        auto& lateLine = obj.AddComponent<tc::LineRenderer>();
        auto& late = obj.AddComponent<GrappleEffect>();
        for (GrappleEffect* r : {rope, &late}) {
            r->MagnitudeOverTime = tc::AnimationCurve::Constant(1.0f);
            r->MagnitudeOverDistance = tc::AnimationCurve::Constant(1.0f);
            r->Curve = tc::AnimationCurve::Constant(0.5f);
            r->DoGrapple({1.0f, 2.0f, 13.0f});
        }
        std::vector<glm::vec3> eager;
        for (int frame = 0; frame < 7; ++frame) {
            world.Tick(0.05f);
            eager.assign(line->positions().begin(), line->positions().end());
        }
        c.afterLastFrame(late, world);
        // A new throw of fewer points keeps the first of them.
        ASSERT_LE(lateLine.positionCount(), static_cast<int>(eager.size()));
        ASSERT_GT(lateLine.positionCount(), 0);
        for (int i = 0; i < lateLine.positionCount(); ++i)
            EXPECT_EQ(lateLine.GetPosition(i), eager[static_cast<std::size_t>(i)]) << "point " << i;
        world.DestroyImmediate(obj);
    }
}

TEST_F(RopeTest, ALineDestroyedBeforeItsRopeLeavesTheRopeSound) {
    ThrowAndRun({1.0f, 2.0f, 13.0f}, 0.1f);
    world.DestroyImmediate(*line);  // its points were waiting for the rope
    Run(0.1f);
    EXPECT_FALSE(rope->strand);
}

}  // namespace
}  // namespace dive_test
