// The animator, the post-processing volume and the line as components in a running world.

#include <memory>

#include <gtest/gtest.h>

#include "engine/world/engine_world.h"
#include "engine/world/world_fixture.h"
#include "platform/animator.h"
#include "platform/line.h"
#include "platform/post_process.h"

namespace tc {
namespace {

class SceneComponents : public ::testing::Test {
  protected:
    // Both members are already built when this body runs, so the world receives a real log. The
    // tests keep their own pointer to it and count the errors it collected.
    SceneComponents() { world.UseServices({.log = log}); }
    std::shared_ptr<CapturingLog> log = std::make_shared<CapturingLog>();
    EngineWorld world;
};

// A diver whose body bends forward while jumping, then swims.
AnimatorController JumpingDiver() {
    AnimatorController c;
    c.entryState = "Idle";
    AnimationClip idle{"Idle", 1.0f, true, "", {}};
    // Tracks name their target by a path below the animator's object, so "Body/Arm" is the child
    // Arm of the child Body. The clip lasts 1 second, does not loop, and hands over to "Swim" at
    // its end.
    AnimationClip jump{"Jump",
                       1.0f,
                       false,
                       "Swim",
                       {{"Body", AnimatedProperty::EulerX, AnimationCurve::Linear(0, 0, 1, 80)},
                        {"Body", AnimatedProperty::PositionY, AnimationCurve::Linear(0, 0, 1, -2)},
                        {"Body/Arm", AnimatedProperty::ScaleZ, AnimationCurve::Constant(3)}}};
    AnimationClip swim{"Swim", 2.0f, true, "", {}};
    c.clips = {idle, jump, swim};
    // Trigger, state to leave, state to enter. Here the trigger and the entered state are both
    // called "Jump".
    c.transitions = {{"Jump", "Idle", "Jump"}};
    return c;
}

TEST_F(SceneComponents, AnimatorTriggerPlaysTheClipOnTheNamedChildren) {
    GameObject& diver = world.CreateGameObject("Diver");
    GameObject& body = world.CreateGameObject("Body", &diver.transform());
    GameObject& arm = world.CreateGameObject("Arm", &body.transform());
    // Neither x nor y is 0, which shows what a track does: x has no track and must stay 0.5, while
    // y is replaced by the track's value and not added to it, giving -0.5 and not 0.5.
    body.transform().localPosition = {0.5f, 1.0f, 0.0f};
    Animator& animator = diver.AddComponent<Animator>();
    animator.controller = JumpingDiver();

    world.Tick(0.1f);
    EXPECT_TRUE(animator.IsInState("Idle"));
    animator.SetTrigger("Jump");
    // This one tick both takes the transition and plays 0.25 s of the new clip: EulerX is 80 *
    // 0.25 = 20 and PositionY is -2 * 0.25 = -0.5.
    world.Tick(0.25f);
    EXPECT_TRUE(animator.IsInState("Jump"));
    EXPECT_TRUE(animator.IsPlaying());
    EXPECT_NEAR(body.transform().localEulerAngles().x, 20.0f, 1e-3f);
    // Only the animated axes move.
    EXPECT_NEAR(body.transform().localPosition.x, 0.5f, 1e-6f);
    EXPECT_NEAR(body.transform().localPosition.y, -0.5f, 1e-5f);
    EXPECT_NEAR(arm.transform().localScale.z, 3.0f, 1e-6f);
    EXPECT_NEAR(arm.transform().localScale.x, 1.0f, 1e-6f);

    for (int i = 0; i < 4; ++i)
        world.Tick(0.25f);
    EXPECT_TRUE(animator.IsInState("Swim"));
    // Jump has had 0.25 + 4 * 0.25 = 1.25 s, so 0.25 s ran past its end. That rest must carry over
    // into Swim, which is 2 s long: 0.25 / 2 = 0.125.
    EXPECT_NEAR(animator.normalizedTime(), 0.125f, 1e-4f);
    EXPECT_EQ(log->errors(), 0);
}

TEST_F(SceneComponents, AnimatorReportsBrokenClipsOnceAndCarriesOn) {
    GameObject& diver = world.CreateGameObject("Diver", nullptr);
    // Inactive first, so that Awake waits until the controller has been filled in, broken
    // transition included.
    diver.SetActive(false);
    Animator& animator = diver.AddComponent<Animator>();
    animator.controller = JumpingDiver();
    animator.controller.transitions.push_back({"up", "*", "Surface"});  // no such clip
    diver.SetActive(true);  // Awake checks the controller
    EXPECT_EQ(log->errors(), 1);

    animator.SetTrigger("Jump");
    // One error from Awake plus one for each of the two missing paths makes 3. Reporting on each
    // tick would make 1 + 3 * 2 = 7.
    for (int i = 0; i < 3; ++i)
        world.Tick(0.1f);
    // "Body" and "Body/Arm" are missing: one line each, not one per frame.
    EXPECT_EQ(log->errors(), 3);
    EXPECT_TRUE(animator.IsInState("Jump"));
}

TEST_F(SceneComponents, ThePictureUsesTheProfileOfTheStrongestActiveVolume) {
    auto up = std::make_shared<PostProcessProfile>();
    auto down = std::make_shared<PostProcessProfile>();
    down->fogDensity = 0.08f;
    auto flash = std::make_shared<PostProcessProfile>();

    PostProcessVolume& mood = world.CreateGameObject("mood").AddComponent<PostProcessVolume>();
    PostProcessVolume& overlay = world.CreateGameObject("flash").AddComponent<PostProcessVolume>();
    overlay.priority = 5;

    // The steps build on each other, so their order matters. Disabling the overlay shows "down"
    // because an earlier step gave it to the mood volume, and clearing that profile leaves nothing
    // because the overlay is still disabled.
    const struct {
        const char* step;
        std::function<void()> act;
        const PostProcessProfile* shown;
    } steps[] = {
        {"no profiles yet", [] {}, nullptr},
        {"mood above water", [&] { mood.SetProfile(up); }, up.get()},
        {"switched under water", [&] { mood.SetProfile(down); }, down.get()},
        {"higher priority wins", [&] { overlay.SetProfile(flash); }, flash.get()},
        {"disabled volume does not count", [&] { overlay.SetEnabled(false); }, down.get()},
        {"profile cleared", [&] { mood.SetProfile(nullptr); }, nullptr},
    };
    for (const auto& s : steps) {
        s.act();
        // Compares addresses, since two profiles with equal settings would still be different
        // assets.
        EXPECT_EQ(PostProcessVolume::ActiveProfile(world), s.shown) << s.step;
    }
    // The volume shares the asset; it does not copy it.
    mood.SetProfile(down);
    EXPECT_EQ(mood.sharedProfile().get(), down.get());
    EXPECT_EQ(mood.profile()->fogDensity, 0.08f);
}

TEST_F(SceneComponents, LinePointCountGrowsAndShrinks) {
    LineRenderer& line = world.CreateGameObject("rope").AddComponent<LineRenderer>();
    line.SetPositionCount(3);
    line.SetPosition(2, {1, 2, 3});
    line.SetPositionCount(5);
    EXPECT_EQ(line.GetPosition(2), glm::vec3(1, 2, 3));
    EXPECT_EQ(line.GetPosition(4), glm::vec3(0.0f));
    // A negative count is taken as 0, which also sets up the next check: index 0 is now out of
    // range.
    line.SetPositionCount(-4);
    EXPECT_EQ(line.positionCount(), 0);
    // The statement runs in a child process, so its abort does not end the test run. The message
    // must mention SetPositionCount.
    EXPECT_DEATH(line.SetPosition(0, {}), "SetPositionCount");
}

}  // namespace
}  // namespace tc
