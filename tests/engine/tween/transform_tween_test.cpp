// Transform tweens inside a world: poses, jumps, turns, shakes, and dying with their object.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/tween/eases.h"
#include "engine/tween/tween_engine.h"
#include "engine/world/engine_world.h"
#include "engine/world/world_fixture.h"
#include "platform/scene.h"

namespace tc {
namespace {

// Tolerance for values that have been through float arithmetic on the way. Where a tween must land
// exactly, the tests compare with EXPECT_EQ instead.
constexpr float kEps = 1e-4f;

// Compares axis by axis, so a failure shows which axis is off. The reported line is the one in
// here, not the caller's.
void ExpectNear(const glm::vec3& a, const glm::vec3& b, float eps = kEps) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

// A world with a tween engine installed. The tests pass time in two ways: tweens->Step moves the
// tweens alone, while world.Tick runs a whole frame, in which the tweens also take a step.
class TweenTransforms : public ::testing::Test {
  protected:
    test::Journal journal;  // outlives the world, whose teardown still writes to it
    EngineWorld world;
    // Declared after the world because it is installed into it, and members are built in the order
    // they are declared.
    std::shared_ptr<TweenEngine> tweens = InstallTweenEngine(world);

    Transform& Make(const char* name, Transform* parent = nullptr) {
        return world.CreateGameObject(name, parent).transform();
    }
};

TEST_F(TweenTransforms, MoveWorldAndLocalUnderAMovedParent) {
    // The parent's offset makes world and local positions differ. World target (10, 5, 0) for one
    // child and local target (0, 5, 0) for the other are the same place, so both must meet there.
    Transform& parent = Make("parent");
    parent.localPosition = {10, 0, 0};
    Transform& a = Make("a", &parent);
    Transform& b = Make("b", &parent);
    tweens->Move(a, {10, 5, 0}, 1.0f).SetEase(Ease::Linear);
    tweens->LocalMove(b, {0, 5, 0}, 1.0f).SetEase(Ease::Linear);
    tweens->Step(0.5f);
    ExpectNear(a.position(), {10, 2.5f, 0});
    tweens->Step(0.5f);
    ExpectNear(a.position(), {10, 5, 0});
    // The local value is what the tween writes, so it is compared exactly. The world position goes
    // through the parent and gets a tolerance.
    EXPECT_EQ(b.localPosition, glm::vec3(0, 5, 0));
    ExpectNear(b.position(), {10, 5, 0});
}

TEST_F(TweenTransforms, SingleAxisMoveLeavesTheOtherAxesToOthers) {
    Transform& platform = Make("platform");
    // From 0 to -60 in 2 seconds gives -30 after the first second.
    tweens->MoveZ(platform, -60.0f, 2.0f).SetEase(Ease::Linear);
    tweens->Step(1.0f);
    ExpectNear(platform.position(), {0, 0, -30});
    platform.SetPosition({3, 4, 0});  // put back mid-move; the move keeps going on z only
    tweens->Step(0.5f);
    // The value on z comes from the tween's own start and progress, not from where the object was
    // put: three quarters of -60 is -45, although z had just been set to 0.
    ExpectNear(platform.position(), {3, 4, -45});
    tweens->Step(0.5f);
    EXPECT_EQ(platform.position(), glm::vec3(3, 4, -60));

    Transform& rig = Make("rig");
    rig.localPosition = {1, 0, 2};
    // Two tweens run on one transform at the same time, one in world and one in local space. The
    // object has no parent, so the spaces agree, and z keeps its 2 because neither tween writes
    // it.
    tweens->MoveY(rig, -20.0f, 2.0f);
    tweens->LocalMoveX(rig, 5.0f, 2.0f);
    tweens->Step(2.0f);
    EXPECT_EQ(rig.position(), glm::vec3(5, -20, 2));
}

TEST_F(TweenTransforms, JumpPassesItsPeakAndLandsExactly) {
    Transform& t = Make("fish");
    t.localPosition = {0, 1, 0};
    const glm::vec3 to{4, 1, 2};
    tweens->Jump(t, to, 2.0f, 1, 1.0f).SetEase(Ease::Linear);
    tweens->Step(0.5f);
    // The start and end heights are both 1 and the jump adds 2, so the top is at 3, reached at
    // half time. On the ground half the way is done: x is 2 and z is 1.
    EXPECT_GE(t.position().y, 1.0f + 2.0f - 1e-5f);
    EXPECT_NEAR(t.position().x, 2.0f, kEps);
    EXPECT_NEAR(t.position().z, 1.0f, kEps);
    tweens->Step(0.5f);
    EXPECT_EQ(t.position(), to);
}

TEST_F(TweenTransforms, JumpLandsExactlyWhateverTheEaseAndJumpCount) {
    struct Case {
        Ease ease;
        int jumps;
        glm::vec3 to;
    };
    const Case cases[] = {
        {Ease::OutQuad, 1, {0.3f, -20.1f, 7.7f}},
        {Ease::InExpo, 1, {-3.3f, 0.7f, 1.1f}},
        {Ease::OutBack, 3, {1.0f, 2.0f, 3.0f}},
        {Ease::Linear, 2, {0.1f, 0.2f, 0.3f}},
    };
    for (const Case& c : cases) {
        Transform& t = Make("jumper");
        t.localPosition = {0.7f, 3.0f, -1.3f};
        int completes = 0;
        glm::vec3 atCompletion{};
        // The position is recorded inside the callback, which shows that the landing is written
        // before completion is announced.
        tweens->Jump(t, c.to, 3.0f, c.jumps, 1.0f).SetEase(c.ease).OnComplete([&] {
            ++completes;
            atCompletion = t.position();
        });
        // Sixty steps of 1/60 can add up to slightly less than 1 second. The extra step makes sure
        // the end is reached, and the count shows that completion is not announced twice.
        for (int i = 0; i < 61; ++i)
            tweens->Step(1.0f / 60.0f);
        EXPECT_EQ(completes, 1);
        EXPECT_EQ(atCompletion, c.to) << EaseName(c.ease);
    }
}

TEST_F(TweenTransforms, JumpRisesOncePerJump) {
    Transform& t = Make("hopper");
    // Start and target are both the origin, so y is the height of the jump alone. Three jumps in 3
    // seconds make each one 100 steps long.
    tweens->Jump(t, {0, 0, 0}, 1.0f, 3, 3.0f).SetEase(Ease::Linear);
    int peaks = 0;
    float last = 0.0f;
    bool rising = true;
    for (int i = 0; i < 300; ++i) {
        tweens->Step(0.01f);
        float y = t.position().y;
        // A top is counted on the first step that goes down after a rise, when last still holds
        // the highest value.
        if (rising && y < last) {
            ++peaks;
            EXPECT_NEAR(last, 1.0f, 1e-3f);
        }
        rising = y >= last;
        last = y;
    }
    EXPECT_EQ(peaks, 3);
}

TEST_F(TweenTransforms, RotateTakesTheShortWayRoundEachAxis) {
    struct Case {
        bool local;
        glm::vec3 from, to;
    };
    const Case cases[] = {
        {false, {0, 350, 0}, {0, 10, 0}},
        {true, {0, 350, 0}, {0, 10, 0}},
        {true, {0, 10, 0}, {0, 350, 0}},
        {false, {0, 90, 0}, {0, 90 + 250, 0}},  // +250 is -110 the short way
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message()
                     << (c.local ? "local " : "world ") << c.from.y << " -> " << c.to.y);
        Transform& parent = Make("parent");
        // The parent's own turn of 30 degrees makes world and local angles differ, so a tween that
        // mixed them up would end at the wrong angle.
        parent.SetEulerAngles({0, 30, 0});
        Transform& t = Make("turner", &parent);
        c.local ? t.SetLocalEulerAngles(c.from) : t.SetEulerAngles(c.from);
        // Reads the angle in the same space in which the tween turns.
        auto yaw = [&] { return c.local ? t.localEulerAngles().y : t.eulerAngles().y; };
        Tween turn = c.local ? tweens->LocalRotate(t, c.to, 1.0f) : tweens->Rotate(t, c.to, 1.0f);
        turn.SetEase(Ease::Linear);
        // The length of the short way: 350 to 10 differ by 340, so 20 degrees are left, and 90 to
        // 340 differ by 250, so 110 are left.
        const float total = std::abs(c.to.y - c.from.y) > 180 ? 360 - std::abs(c.to.y - c.from.y)
                                                              : std::abs(c.to.y - c.from.y);
        for (int i = 0; i < 10; ++i) {
            tweens->Step(0.1f);
            // Never further from the start than the short way allows.
            float away = std::abs(std::remainder(yaw() - c.from.y, 360.0f));
            EXPECT_LE(away, total + 1e-3f) << "step " << i;
        }
        // The remainder folds the difference into -180 to 180, so 350 and -10 count as the same
        // angle.
        EXPECT_NEAR(std::remainder(yaw() - c.to.y, 360.0f), 0.0f, 1e-3f);
    }
}

TEST_F(TweenTransforms, TurnAboutByHalfATurnEndsFacingBack) {
    Transform& diver = Make("diver");
    diver.SetLocalEulerAngles({0, 20, 0});
    // Starts at 20 and adds 180, so the end is 200, which is still below a full circle and can be
    // compared directly.
    tweens->LocalRotate(diver, diver.localEulerAngles() + glm::vec3(0, 180, 0), 0.3f);
    tweens->Step(0.3f);
    EXPECT_NEAR(diver.localEulerAngles().y, 200.0f, 1e-3f);
}

// The diver's turn about by (0, 180, 0) goes the positive way: past +90 at half time, not -90.
TEST_F(TweenTransforms, HalfATurnGoesTheWayItWasAsked) {
    struct Case {
        bool local;
        float from, by, halfway;
    };
    const Case cases[] = {
        {true, 0, 180, 90},    {true, 10, 180, 100}, {false, 0, 180, 90},
        {false, 10, 180, 100}, {true, 0, -180, -90}, {false, 10, -180, -80},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message()
                     << (c.local ? "local " : "world ") << c.from << " by " << c.by);
        Transform& t = Make("diver");
        // For half a turn both ways are equally long, so only the sign of the amount can decide
        // the direction.
        const glm::vec3 from(0, c.from, 0), to(0, c.from + c.by, 0);
        c.local ? t.SetLocalEulerAngles(from) : t.SetEulerAngles(from);
        auto yaw = [&] { return c.local ? t.localEulerAngles().y : t.eulerAngles().y; };
        Tween turn = c.local ? tweens->LocalRotate(t, to, 1.0f) : tweens->Rotate(t, to, 1.0f);
        turn.SetEase(Ease::Linear);
        tweens->Step(0.5f);
        // Half time is the telling moment, because both ways end at the same angle. Turning 10 by
        // -180 must pass -80; the wrong way would pass 100, which is 180 off.
        EXPECT_NEAR(std::remainder(yaw() - c.halfway, 360.0f), 0.0f, 1e-3f);
        tweens->Step(0.5f);
        EXPECT_NEAR(std::remainder(yaw() - to.y, 360.0f), 0.0f, 1e-3f);
    }
}

TEST_F(TweenTransforms, ShakesEndExactlyAtTheirStartValues) {
    enum class What { Position, Scale, Rotation };
    struct Case {
        What what;
        float strength;
        int vibrato;
        bool fadeOut;
    };
    const Case cases[] = {
        {What::Position, 0.4f, 10, true},  {What::Scale, 0.1f, 30, true},
        {What::Rotation, 15.0f, 15, true}, {What::Position, 1.0f, 7, false},
        {What::Rotation, 0.5f, 15, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.what));
        Transform& t = Make("fish");
        t.localPosition = {0.3f, -1.7f, 12.9f};
        // Values such as 0.1 have no exact float form. Adding offsets and taking them away again
        // could leave a small error, and the exact checks below would catch it.
        t.localScale = {0.1f, 0.2f, 0.3f};
        t.SetLocalEulerAngles({10, 200, 5});
        const glm::vec3 pos = t.localPosition, scale = t.localScale;
        // The quaternion is read back after the angles were set, so the comparison is with the
        // stored rotation and not with one calculated again.
        const glm::quat rot = t.localRotation;
        Tween shake = c.what == What::Position
                          ? tweens->ShakePosition(t, 0.5f, c.strength, c.vibrato, 90, c.fadeOut)
                      : c.what == What::Scale
                          ? tweens->ShakeScale(t, 0.5f, c.strength, c.vibrato, 90, c.fadeOut)
                          : tweens->ShakeRotation(t, 0.5f, c.strength, c.vibrato, 90, c.fadeOut);
        shake.SetEase(Ease::InExpo);  // ignored by shakes
        bool moved = false;
        // The shake lasts 0.5 seconds, which is 30 of these steps, and one more makes up for
        // rounding.
        for (int i = 0; i < 31; ++i) {
            tweens->Step(1.0f / 60.0f);
            moved =
                moved || t.localPosition != pos || t.localScale != scale || t.localRotation != rot;
        }
        // Without this, a shake that did nothing would pass the checks on the end values.
        EXPECT_TRUE(moved);
        EXPECT_FALSE(shake.IsActive());
        EXPECT_EQ(t.localPosition, pos);
        EXPECT_EQ(t.localScale, scale);
        EXPECT_EQ(t.localRotation, rot);
    }
}

TEST_F(TweenTransforms, ShakeStaysWithinItsStrength) {
    Transform& t = Make("fish");
    // Each axis has a strength of its own. A strength of 0 must leave y at exactly 0, while x and
    // z may swing to either side up to their limits.
    tweens->ShakePosition(t, 1.0f, glm::vec3(0.5f, 0.0f, 0.25f), 20, 180);
    for (int i = 0; i < 100; ++i) {
        tweens->Step(0.01f);
        EXPECT_LE(std::abs(t.localPosition.x), 0.5f + 1e-5f);
        EXPECT_EQ(t.localPosition.y, 0.0f);
        EXPECT_LE(std::abs(t.localPosition.z), 0.25f + 1e-5f);
    }
}

TEST_F(TweenTransforms, SeededEnginesShakeAlike) {
    // Each run builds its own world and engine, so nothing but the seed can differ between two
    // results.
    auto run = [](std::uint64_t seed) {
        EngineWorld w;
        auto engine = InstallTweenEngine(w);
        engine->Seed(seed);
        Transform& t = w.CreateGameObject("fish").transform();
        engine->ShakePosition(t, 1.0f, 1.0f);
        // Stops in the middle of the shake, because at the end every seed would be back at the
        // start position.
        engine->Step(0.37f);
        return t.localPosition;
    };
    EXPECT_EQ(run(5), run(5));
    EXPECT_NE(run(5), run(6));
}

TEST_F(TweenTransforms, LookAtKeepsTheDirectionFoundWhenItStarts) {
    Transform& fish = Make("fish");
    const glm::vec3 point{10, 0, 0};
    tweens->LookAt(fish, point, 1.0f).SetDelay(0.2f);
    fish.localPosition = {0, 0, -10};  // moved during the delay: the direction is taken after it
    // This step passes the 0.2 seconds of delay and goes 0.1 seconds into the turn, so the
    // direction is fixed now, from (0, 0, -10).
    tweens->Step(0.3f);
    // From there the point lies along (10, 0, 10), or about (0.71, 0, 0.71) at unit length. Seen
    // from the later position it would be (10, 0, -10), so following the object would give a
    // clearly different result.
    const glm::vec3 expected = glm::normalize(point - glm::vec3(0, 0, -10));
    fish.localPosition = {0, 0, 10};  // moved again: the turn does not follow
    // Only 0.9 seconds of the turn are left, so this finishes it.
    tweens->Step(1.0f);
    ExpectNear(fish.forward(), expected);
}

TEST_F(TweenTransforms, ScaleUniformAndPerAxis) {
    Transform& a = Make("a");
    Transform& b = Make("b");
    tweens->Scale(a, 0.01f, 0.5f);
    // With the delay this ends at 0.7 + 0.5 = 1.2 seconds, which is the sum of the two steps
    // below. After the first step it is still waiting, and the scale must be untouched.
    tweens->Scale(b, glm::vec3(1, 2, 3), 0.5f).SetDelay(0.7f);
    tweens->Step(0.5f);
    EXPECT_EQ(a.localScale, glm::vec3(0.01f));
    EXPECT_EQ(b.localScale, glm::vec3(1.0f));
    tweens->Step(0.7f);
    EXPECT_EQ(b.localScale, glm::vec3(1, 2, 3));
}

TEST_F(TweenTransforms, DestroyedObjectGetsNoCompletionAndNoMoreUpdates) {
    GameObject& fish = world.CreateGameObject("fish");
    int updates = 0, completes = 0;
    Tween t = tweens->Move(fish.transform(), {0, 0, 10}, 1.0f)
                  .OnUpdate([&] { ++updates; })
                  .OnComplete([&] { ++completes; });
    world.Tick(0.1f);
    EXPECT_EQ(updates, 1);
    world.Destroy(fish);  // deferred: this frame's step still runs
    world.Tick(0.1f);
    EXPECT_EQ(updates, 2);
    // The handle can still be asked after the object has gone, and reports that the tween is dead.
    EXPECT_FALSE(t.IsActive());
    // Another 2 seconds, well past the 1 second the tween would have taken, so a completion that
    // was still pending would show up.
    for (int i = 0; i < 20; ++i)
        world.Tick(0.1f);
    EXPECT_EQ(updates, 2);
    EXPECT_EQ(completes, 0);
}

TEST_F(TweenTransforms, ChildDiesWithItsParentAndImmediateDestroyInsideACallback) {
    GameObject& parent = world.CreateGameObject("parent");
    GameObject& child = world.CreateGameObject("child", &parent.transform());
    int childCompletes = 0;
    // The tween names only the child, while the test destroys only the parent. It must die because
    // the child goes with its parent.
    tweens->Scale(child.transform(), 2.0f, 1.0f).OnComplete([&] { ++childCompletes; });

    GameObject& other = world.CreateGameObject("other");
    int otherUpdates = 0, otherCompletes = 0;
    // The duration equals one tick, so the first step is also the last and completion would come
    // right after the update callback. Destroying the object inside that callback must cancel it.
    tweens->Move(other.transform(), {1, 1, 1}, 0.1f)
        .OnUpdate([&] {
            ++otherUpdates;
            world.DestroyImmediate(other);
        })
        .OnComplete([&] { ++otherCompletes; });

    world.Destroy(parent);
    for (int i = 0; i < 20; ++i)
        world.Tick(0.1f);
    EXPECT_EQ(childCompletes, 0);
    EXPECT_EQ(otherUpdates, 1);
    EXPECT_EQ(otherCompletes, 0);
    // Dead tweens must also leave the engine's count, not merely stop calling back.
    EXPECT_EQ(tweens->ActiveCount(), 0);
}

TEST_F(TweenTransforms, ValueTweenDiesWithTheComponentItLivesBy) {
    test::Probe& probe = test::AddProbe(world, journal, "ui");
    float alpha = 1.0f;
    int completes = 0;
    // The tween reads and writes a plain variable through two callbacks and has no transform to
    // follow. The component passed first decides how long it lives.
    tweens
        ->Fade(
            probe, [&] { return alpha; }, [&](float a) { alpha = a; }, 0.0f, 1.0f)
        .OnComplete([&] { ++completes; });
    world.Tick(0.1f);
    // Only the component is destroyed, not the object that carries it.
    world.Destroy(probe);
    for (int i = 0; i < 20; ++i)
        world.Tick(0.1f);
    EXPECT_EQ(completes, 0);
    // The fade stopped part way, so alpha never got to its target 0.
    EXPECT_GT(alpha, 0.0f);
    EXPECT_EQ(tweens->ActiveCount(), 0);
}

// Objects destroyed one by one out of a row, each with a move of its own and a move of the next
// one linked to it: exactly the tweens naming a destroyed object die, at once; the others keep
// stepping once a frame, and so do tweens made after many have died (their slots recycled).
struct DestroyPattern {
    const char* name;
    // Indexes into the row, destroyed in the order given. The order matters because the checks run
    // again after each one.
    std::vector<int> destroyed;
};

// Uses the same world and engine as the tests above, and runs once for each pattern.
class TweenDestroyPatterns : public TweenTransforms,
                             public ::testing::WithParamInterface<DestroyPattern> {};

TEST_P(TweenDestroyPatterns, OnlyTheTweensNamingTheDestroyedDie) {
    constexpr int kRow = 8;
    std::vector<GameObject*> row;
    std::vector<Tween> own, linked;
    for (int i = 0; i < kRow; ++i)
        row.push_back(&world.CreateGameObject("o" + std::to_string(i)));
    for (int i = 0; i < kRow; ++i) {
        // This one moves only x, the linked tween only y and the later ones only z, so each axis
        // of an object shows what happened to one particular tween.
        own.push_back(tweens->MoveX(row[i]->transform(), 10.0f, 1.0f).SetEase(Ease::Linear));
        // Lives by the next object, linked to this one.
        linked.push_back(tweens->MoveY(row[(i + 1) % kRow]->transform(), 10.0f, 1.0f)
                             .SetEase(Ease::Linear)
                             .SetLink(*row[i]));
    }
    world.Tick(0.1f);
    std::vector<bool> gone(kRow, false);
    for (int i : GetParam().destroyed) {
        world.DestroyImmediate(*row[i]);
        gone[i] = true;
        // All the tweens are checked after every single destruction, before any tick, so a tween
        // that died late or died wrongly is found at the step that caused it.
        for (int k = 0; k < kRow; ++k) {
            EXPECT_EQ(own[k].IsActive(), !gone[k]) << "own move of o" << k;
            // A linked tween needs both objects it names. Destroying o3 alone ends the one linked
            // to o3 and also the one linked to o2, which moves o3.
            EXPECT_EQ(linked[k].IsActive(), !gone[k] && !gone[(k + 1) % kRow])
                << "move linked to o" << k;
        }
    }
    // Fresh tweens on the survivors, after the slots of the dead were recycled.
    std::vector<Tween> fresh;
    // These start after the first tick, so they get one step where the older tweens get two.
    for (int k = 0; k < kRow; ++k)
        if (!gone[k])
            fresh.push_back(tweens->MoveZ(row[k]->transform(), 10.0f, 1.0f).SetEase(Ease::Linear));
    world.Tick(0.1f);
    for (int k = 0; k < kRow; ++k) {
        if (gone[k])
            continue;
        const glm::vec3 p = row[k]->transform().position();
        // Ten units in 1 second is 1 per tick, and the object's own move has had two ticks.
        EXPECT_NEAR(p.x, 2.0f, kEps) << "o" << k;
        // The y move is linked to the object before this one. If that one was destroyed after the
        // first tick, y stays at 1. Adding kRow before subtracting keeps the index from going
        // negative for o0.
        EXPECT_NEAR(p.y, gone[(k + kRow - 1) % kRow] ? 1.0f : 2.0f, kEps) << "o" << k;
        EXPECT_NEAR(p.z, 1.0f, kEps) << "o" << k;
    }
    // Tweens that took over recycled slots must not be ended by anything left from the dead ones.
    for (const Tween& t : fresh)
        EXPECT_TRUE(t.IsActive());
}

// The patterns range from one gap to a single survivor: MostBackwards leaves o0 and o3, AllButOne
// leaves o4. The function at the end makes the pattern's name part of the test name.
INSTANTIATE_TEST_SUITE_P(Rows, TweenDestroyPatterns,
                         ::testing::Values(DestroyPattern{"One", {3}},
                                           DestroyPattern{"Neighbours", {2, 3}},
                                           DestroyPattern{"EveryOther", {0, 2, 4, 6}},
                                           DestroyPattern{"MostBackwards", {7, 6, 5, 4, 2, 1}},
                                           DestroyPattern{"AllButOne", {0, 1, 2, 3, 5, 6, 7}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(TweenTransforms, TweenMadeInUpdateTakesItsFirstStepThatFrame) {
    test::Probe& probe = test::AddProbe(world, journal, "maker");
    Transform& target = Make("target");
    bool made = false;
    probe.onUpdate = [&](test::Probe&) {
        // Update runs every frame, so the flag keeps the probe from making a second tween.
        if (made)
            return;
        made = true;
        tweens->MoveX(target, 1.0f, 1.0f).SetEase(Ease::Linear);
    };
    world.Tick(0.1f);
    // One tick of 0.1 on a 1 second move of length 1 gives 0.1. A tween that waited for the next
    // frame would leave x at 0.
    EXPECT_NEAR(target.position().x, 0.1f, 1e-6f);
}

}  // namespace
}  // namespace tc
