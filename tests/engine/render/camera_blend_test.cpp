// Which virtual camera is live, and how the view blends between them.

#include <vector>

#include <gtest/gtest.h>

#include "platform/camera_blend.h"

namespace tc {
namespace {

// A pose that differs only in x and field of view, with the identity rotation (w comes first), so
// a blend can be checked as plain numbers.
CameraState At(float x, float fov = 60.0f) {
    return {{x, 0, 0}, {1, 0, 0, 0}, fov};
}

// The id identifies the shot and also ranks it by activation: a higher id counts as activated
// later.
CameraShot Shot(std::uint64_t id, const char* name, int priority, CameraState state = {}) {
    return {id, name, priority, state};
}

TEST(CameraBlender, LiveShotIsHighestPriorityThenMostRecentlyActivated) {
    // The winning shot stands at different places in the lists, so the choice must come from
    // priority and id and not from list order. In the tie row, id 7 comes before id 3 and still
    // wins.
    const struct {
        const char* name;
        std::vector<CameraShot> shots;
        std::uint64_t live;
    } table[] = {
        {"single", {Shot(1, "a", 10)}, 1},
        {"higher priority wins", {Shot(1, "a", 10), Shot(2, "b", 20)}, 2},
        {"higher priority wins even if older", {Shot(5, "a", 30), Shot(9, "b", 20)}, 5},
        {"tie goes to the later activation", {Shot(7, "a", 10), Shot(3, "b", 10)}, 7},
        {"tie among the top only", {Shot(2, "a", 10), Shot(4, "b", 10), Shot(9, "c", 5)}, 4},
        {"negative priorities", {Shot(1, "a", -5), Shot(2, "b", -1)}, 2},
    };
    for (const auto& t : table) {
        CameraBlender blender;
        blender.Update(0.0f, t.shots, 1.0f, {});
        EXPECT_TRUE(blender.hasLive()) << t.name;
        EXPECT_EQ(blender.liveId(), t.live) << t.name;
    }
}

TEST(CameraBlender, FirstShotIsACut) {
    CameraBlender blender;
    const std::vector<CameraShot> shots = {Shot(1, "ship", 10, At(3.0f, 40.0f))};
    // A 2 s default blend is passed, yet with nothing shown before there is no pose to blend from.
    // The exact comparisons hold because nothing is interpolated.
    const auto shown = blender.Update(0.02f, shots, 2.0f, {});
    ASSERT_TRUE(shown.has_value());
    EXPECT_EQ(shown->position.x, 3.0f);
    EXPECT_EQ(shown->fieldOfView, 40.0f);
    EXPECT_FALSE(blender.isBlending());
}

TEST(CameraBlender, BlendEasesInAndOutOverTheDefaultDuration) {
    CameraBlender blender;
    std::vector<CameraShot> shots = {Shot(1, "ship", 10, At(0.0f, 40.0f))};
    // Makes ship the live shot first. Without this update glide would be the first shot and would
    // cut.
    blender.Update(0.5f, shots, 2.0f, {});
    shots.push_back(Shot(2, "glide", 20, At(10.0f, 80.0f)));

    // Elapsed blend time after each step of 0.5 s, and the eased weight it must show.
    const struct {
        float elapsed;
        float weight;
    } steps[] = {{0.0f, 0.0f}, {0.5f, 0.15625f}, {1.0f, 0.5f}, {1.5f, 0.84375f}, {2.0f, 1.0f}};
    // The update that first sees the new shot starts the blend at zero and does not count its own
    // dt, so five updates cover 0 to 2 s. The weights fit 3t² - 2t³: at 0.5 s of 2 s, t is 0.25
    // and the weight is 0.1875 - 0.03125 = 0.15625.
    for (const auto& s : steps) {
        SCOPED_TRACE(s.elapsed);
        const auto shown = blender.Update(0.5f, shots, 2.0f, {});
        ASSERT_TRUE(shown.has_value());
        EXPECT_NEAR(shown->position.x, 10.0f * s.weight, 1e-5f);
        EXPECT_NEAR(shown->fieldOfView, 40.0f + 40.0f * s.weight, 1e-4f);
        // The new shot is live from the start of the blend, even while the view still shows the
        // old pose.
        EXPECT_EQ(blender.liveId(), 2u);
        EXPECT_EQ(blender.isBlending(), s.elapsed < 2.0f);
    }
}

TEST(CameraBlender, PairOverridesChooseTheDuration) {
    // The exact pair stands last on purpose of the check: taking the first matching rule would
    // give glide -> diver 0.5 instead of 1.0.
    const std::vector<CameraBlendOverride> rules = {
        {"ship", "glide", 0.0f},   // cut
        {"*", "diver", 0.5f},      // into the diver camera from anywhere
        {"glide", "*", 3.0f},      // out of the glide camera
        {"glide", "diver", 1.0f},  // exact pair beats both wildcards
    };
    // Diver -> ship matches no rule and gets the 2 s default. So does "Ship" -> "glide", because
    // names are compared with case.
    const struct {
        const char* from;
        const char* to;
        float duration;
    } table[] = {
        {"ship", "glide", 0.0f}, {"glide", "diver", 1.0f}, {"ship", "diver", 0.5f},
        {"glide", "ship", 3.0f}, {"diver", "ship", 2.0f},  {"Ship", "glide", 2.0f},
    };
    for (const auto& t : table)
        EXPECT_EQ(BlendDurationFor(t.from, t.to, 2.0f, rules), t.duration)
            << t.from << " -> " << t.to;

    // The blender uses them: glide -> diver takes 1 s, so 0.5 s in is halfway.
    CameraBlender blender;
    std::vector<CameraShot> shots = {Shot(1, "glide", 10, At(0.0f))};
    blender.Update(0.5f, shots, 2.0f, rules);
    shots.push_back(Shot(2, "diver", 20, At(8.0f)));
    // Only starts the blend, at weight 0; the 0.5 s that counts is in the next update.
    blender.Update(0.5f, shots, 2.0f, rules);
    EXPECT_FLOAT_EQ(blender.blendDuration(), 1.0f);
    EXPECT_NEAR(blender.Update(0.5f, shots, 2.0f, rules)->position.x, 4.0f, 1e-5f);

    // A zero-length rule cuts at once.
    CameraBlender cut;
    std::vector<CameraShot> shipThenGlide = {Shot(1, "ship", 10, At(0.0f))};
    cut.Update(0.5f, shipThenGlide, 2.0f, rules);
    shipThenGlide.push_back(Shot(2, "glide", 20, At(8.0f)));
    // The very update that sees glide already shows its pose, with no frame left on the ship.
    EXPECT_EQ(cut.Update(0.5f, shipThenGlide, 2.0f, rules)->position.x, 8.0f);
    EXPECT_FALSE(cut.isBlending());
}

TEST(CameraBlender, ChangeInMidBlendStartsFromThePoseOnScreen) {
    CameraBlender blender;
    std::vector<CameraShot> shots = {Shot(1, "a", 10, At(0.0f))};
    blender.Update(0.5f, shots, 2.0f, {});
    shots.push_back(Shot(2, "b", 20, At(10.0f)));
    blender.Update(0.5f, shots, 2.0f, {});
    // Blend time is now 1 s of 2 s, so the weight is 0.5 and x is 5.
    const float halfway = blender.Update(1.0f, shots, 2.0f, {})->position.x;  // 5
    ASSERT_NEAR(halfway, 5.0f, 1e-5f);

    // b goes away mid-blend: back to a, starting from where the view is, not from b.
    shots.pop_back();
    EXPECT_NEAR(blender.Update(0.5f, shots, 2.0f, {})->position.x, halfway, 1e-5f);
    EXPECT_EQ(blender.liveId(), 1u);
    // The way back is a new 2 s blend from 5 to 0. One second in, the weight is 0.5 and x is 2.5.
    EXPECT_NEAR(blender.Update(1.0f, shots, 2.0f, {})->position.x, halfway * 0.5f, 1e-5f);
}

TEST(CameraBlender, LiveShotFollowsItsMovingCamera) {
    CameraBlender blender;
    std::vector<CameraShot> shots = {Shot(1, "glide", 10, At(0.0f))};
    blender.Update(0.1f, shots, 2.0f, {});
    // The id stays the same, so a moved pose is no change of shot and shows at once, without a
    // blend.
    shots[0].state = At(7.0f);
    EXPECT_EQ(blender.Update(0.1f, shots, 2.0f, {})->position.x, 7.0f);
}

TEST(CameraBlender, NoShotLeavesTheCameraAndTheNextShotCuts) {
    CameraBlender blender;
    EXPECT_FALSE(blender.Update(0.1f, {}, 2.0f, {}).has_value());
    EXPECT_FALSE(blender.hasLive());

    const std::vector<CameraShot> a = {Shot(1, "a", 10, At(1.0f))};
    blender.Update(0.1f, a, 2.0f, {});
    // An update without shots also forgets the live one. Otherwise shot b would start a 2 s blend
    // and still show x = 1 in its first update.
    EXPECT_FALSE(blender.Update(0.1f, {}, 2.0f, {}).has_value());
    const std::vector<CameraShot> b = {Shot(2, "b", 10, At(9.0f))};
    EXPECT_EQ(blender.Update(0.1f, b, 2.0f, {})->position.x, 9.0f);
}

TEST(CameraBlender, RotationBlendsAlongTheShortArc) {
    CameraBlender blender;
    CameraState a = At(0.0f);
    CameraState b = At(0.0f);
    b.rotation = glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0));
    std::vector<CameraShot> shots = {Shot(1, "a", 10, a)};
    blender.Update(0.5f, shots, 1.0f, {});
    shots.push_back(Shot(2, "b", 20, b));
    blender.Update(0.5f, shots, 1.0f, {});
    // Half of the 1 s blend gives weight 0.5, so the 90 degree turn about y should stand at 45.
    const glm::quat half = blender.Update(0.5f, shots, 1.0f, {})->rotation;
    const glm::vec3 forward = half * glm::vec3(0, 0, 1);
    // Measures yaw as the angle of the turned +z axis in the xz plane.
    EXPECT_NEAR(glm::degrees(std::atan2(forward.x, forward.z)), 45.0f, 1e-3f);
}

TEST(EaseInOut, MeetsItsEndsAndIsClamped) {
    const struct {
        // The values outside 0 to 1 show why the clamp matters: the cubic 3t² - 2t³ would give -27
        // at t = 3.
        float t;
        float value;
    } table[] = {{-1.0f, 0.0f}, {0.0f, 0.0f}, {0.5f, 0.5f}, {1.0f, 1.0f}, {3.0f, 1.0f}};
    for (const auto& t : table)
        EXPECT_FLOAT_EQ(EaseInOut(t.t), t.value) << t.t;
}

}  // namespace
}  // namespace tc
