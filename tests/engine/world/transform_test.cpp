// Pose math: the Euler convention, parenting and the point/direction conversions.

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <vector>

#include <glm/gtc/epsilon.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/world/world_fixture.h"

namespace tc::test {
namespace {

::testing::AssertionResult Near(const glm::vec3& actual, const glm::vec3& expected,
                                float tol = 1e-4f) {
    // The tolerance applies to each component by itself, not to the distance between the points.
    if (glm::all(glm::epsilonEqual(actual, expected, tol)))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "(" << actual.x << ", " << actual.y << ", " << actual.z << ") != (" << expected.x
           << ", " << expected.y << ", " << expected.z << ")";
}

::testing::AssertionResult SameRotation(const glm::quat& a, const glm::quat& b) {
    // A quaternion and its negative are the same rotation, hence the absolute value. For unit
    // quaternions the dot is the cosine of half the angle between them, so this limit lets through
    // about half a degree.
    if (std::abs(glm::dot(a, b)) > 1.0f - 1e-5f)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "rotations differ, dot " << glm::dot(a, b);
}

// What each Euler rotation does to one axis: pins the axis signs and the z-x-y order.
struct AxisCase {
    glm::vec3 euler;
    glm::vec3 in;
    glm::vec3 out;
};

TEST(EulerConventionTest, RotatesAxesAsTheGameExpects) {
    // The rows with two angles pin the order. With {90, 90, 0}, pitch first takes +z to -y, which
    // yaw leaves alone; yaw first would end at +x. With {90, 0, 90}, roll takes +x to +y and pitch
    // takes that to +z; the other order would end at +y.
    const AxisCase cases[] = {
        {{0, 90, 0}, {0, 0, 1}, {1, 0, 0}},  // yaw right turns forward to +x
        {{0, -90, 0}, {0, 0, 1}, {-1, 0, 0}},
        {{90, 0, 0}, {0, 0, 1}, {0, -1, 0}},   // positive pitch looks down
        {{0, 0, 90}, {1, 0, 0}, {0, 1, 0}},    // positive roll lifts the right side
        {{90, 90, 0}, {0, 0, 1}, {0, -1, 0}},  // pitch before yaw
        {{90, 0, 90}, {1, 0, 0}, {0, 0, 1}},   // roll before pitch
        {{0, 180, 0}, {1, 0, 0}, {-1, 0, 0}},
    };
    for (const AxisCase& c : cases)
        EXPECT_TRUE(Near(EulerToQuat(c.euler) * c.in, c.out))
            << "euler (" << c.euler.x << ", " << c.euler.y << ", " << c.euler.z << ")";
}

struct EulerCase {
    glm::vec3 in;
    glm::vec3 readBack;  // wrapped into [0, 360)
};

TEST(EulerConventionTest, RoundTripsWrapIntoOneTurn) {
    // Pitch stays within 90 degrees either way, so each rotation has one set of angles to read
    // back, apart from whole turns: -30 returns as 330, and 370 as 10. The 359.99 row makes sure
    // that clearing noise near zero does not swallow a real small angle.
    const EulerCase cases[] = {
        {{0, 0, 0}, {0, 0, 0}},
        {{30, 45, 60}, {30, 45, 60}},
        {{-30, -90, -10}, {330, 270, 350}},
        {{10, 370, 720}, {10, 10, 0}},
        {{89, 179, 1}, {89, 179, 1}},
        {{0, 359.99f, 0}, {0, 359.99f, 0}},
        {{1e-6f, -1e-6f, 0}, {0, 0, 0}},  // noise around zero does not read as 359.9999
    };
    for (const EulerCase& c : cases) {
        const glm::vec3 back = QuatToEuler(EulerToQuat(c.in));
        // The tolerance is in degrees and the comparison knows nothing of wrapping, so 359.9999
        // read back for 0 would fail.
        EXPECT_TRUE(Near(back, c.readBack, 2e-3f))
            << "euler (" << c.in.x << ", " << c.in.y << ", " << c.in.z << ")";
    }
}

TEST(EulerConventionTest, PitchBeyondNinetyAndGimbalLockKeepTheRotation) {
    // Here the angles themselves may come back different. Past 90 degrees of pitch another triple
    // gives the same rotation, as (120, 10, 20) equals (60, 190, 200), and at exactly 90 yaw and
    // roll turn about the same axis, so only their combination is fixed. The test therefore
    // compares rotations and checks just the range of the angles.
    for (glm::vec3 e : {glm::vec3{90, 30, 0}, glm::vec3{-90, 10, 20}, glm::vec3{120, 10, 20},
                        glm::vec3{270, 45, 45}, glm::vec3{180, 0, 0}}) {
        const glm::vec3 back = QuatToEuler(EulerToQuat(e));
        for (int i = 0; i < 3; ++i) {
            EXPECT_GE(back[i], 0.0f);
            // The upper end is excluded: a full turn has to read as 0, not 360.
            EXPECT_LT(back[i], 360.0f);
        }
        EXPECT_TRUE(SameRotation(EulerToQuat(back), EulerToQuat(e)))
            << "euler (" << e.x << ", " << e.y << ", " << e.z << ")";
    }
}

class TransformTest : public ::testing::Test {
  protected:
    // The world owns the object, so the reference is good while the object lives. Without a parent
    // it is made at the top level.
    Transform& Make(const char* name, Transform* parent = nullptr) {
        return world.CreateGameObject(name, parent).transform();
    }
    EngineWorld world;
};

TEST_F(TransformTest, AxesFollowTheWorldRotation) {
    Transform& parent = Make("parent");
    Transform& child = Make("child", &parent);
    parent.SetEulerAngles({0, 90, 0});
    child.SetLocalEulerAngles({0, 90, 0});
    // The two yaws add up to 180 degrees, which turns +z to -z and +x to -x and leaves up alone.
    EXPECT_TRUE(Near(child.forward(), {0, 0, -1}));
    EXPECT_TRUE(Near(child.right(), {-1, 0, 0}));
    EXPECT_TRUE(Near(child.up(), {0, 1, 0}));
    EXPECT_TRUE(Near(child.eulerAngles(), {0, 180, 0}));
    EXPECT_TRUE(Near(child.localEulerAngles(), {0, 90, 0}));
}

TEST_F(TransformTest, ReparentingKeepsWorldPoseOrLocalPoseAsAsked) {
    Transform& parent = Make("parent");
    parent.localPosition = {1, 2, 3};
    parent.SetEulerAngles({0, 90, 0});
    parent.localScale = glm::vec3(2);
    const glm::vec3 pos{5, 0, -1};
    const glm::quat rot = EulerToQuat({10, 20, 30});

    Transform& kept = Make("kept");
    kept.SetPosition(pos);
    kept.SetRotation(rot);
    // Keeping the world pose means rewriting the local fields: under a parent of scale 2 the local
    // scale has to become 0.5 for the world scale to stay 1.
    kept.SetParent(&parent, true);
    EXPECT_TRUE(Near(kept.position(), pos));
    EXPECT_TRUE(SameRotation(kept.rotation(), rot));
    EXPECT_TRUE(Near(kept.lossyScale(), glm::vec3(1)));
    EXPECT_TRUE(Near(kept.localScale, glm::vec3(0.5f)));

    Transform& local = Make("local");
    local.localPosition = {1, 0, 0};
    // Here the local fields stay as they are, and the world position follows from the new parent
    // instead.
    local.SetParent(&parent, false);
    EXPECT_TRUE(Near(local.localPosition, {1, 0, 0}));
    EXPECT_TRUE(Near(local.position(), {1, 2, 1}));  // +x under a 90-degree yaw is -z, doubled

    // Detaching undoes the parent's move, turn and scale again, so the world pose must come
    // through a second time.
    kept.SetParent(nullptr, true);
    EXPECT_TRUE(Near(kept.position(), pos));
    EXPECT_TRUE(SameRotation(kept.rotation(), rot));
    // Only "local" is left, so the detached transform was also taken out of its old parent's list.
    EXPECT_EQ(parent.childCount(), 1);
}

TEST_F(TransformTest, PointAndDirectionConversions) {
    Transform& parent = Make("parent");
    parent.localPosition = {0, 10, 0};
    parent.SetEulerAngles({0, 90, 0});
    parent.localScale = {2, 2, 2};
    Transform& child = Make("child", &parent);
    child.localPosition = {0, 0, 1};

    // Scale comes first, then rotation, then translation: (0, 0, 1) doubles to (0, 0, 2), the yaw
    // turns it to (2, 0, 0), and the parent's height makes it (2, 10, 0).
    EXPECT_TRUE(Near(child.position(), {2, 10, 0}));
    EXPECT_TRUE(Near(parent.TransformPoint({0, 0, 1}), {2, 10, 0}));
    EXPECT_TRUE(Near(parent.InverseTransformPoint({2, 10, 0}), {0, 0, 1}));
    EXPECT_TRUE(Near(parent.TransformDirection({0, 0, 1}), {1, 0, 0}));  // no scale, no move

    child.SetPosition({0, 0, 0});
    EXPECT_TRUE(Near(child.position(), {0, 0, 0}));
    // The way back runs in reverse: the offset from the parent is (0, -10, 0), the yaw does not
    // touch y, and dividing by the scale of 2 gives -5.
    EXPECT_TRUE(Near(child.localPosition, {0, -5, 0}));
}

TEST_F(TransformTest, LookAtPointsForwardAtTheTarget) {
    // The last two targets lie straight down and straight up, where forward is parallel to the up
    // axis and the cross product of the two, the usual source of the right axis, is zero.
    const glm::vec3 targets[] = {{0, 0, -5}, {3, 0, 0}, {1, 1, 1}, {0, -5, 0}, {0, 7, 0}};
    for (const glm::vec3& target : targets) {
        // A new object for each target, so no rotation is carried over from the one before.
        Transform& t = Make("looker");
        t.localPosition = {0, 0, 0};
        t.LookAt(target);
        EXPECT_TRUE(Near(t.forward(), glm::normalize(target)))
            << "target (" << target.x << ", " << target.y << ", " << target.z << ")";
        EXPECT_NEAR(glm::dot(t.right(), glm::vec3(0, 1, 0)), 0.0f, 1e-4f);  // no roll
    }
}

TEST_F(TransformTest, LookRotationOfNothingIsIdentity) {
    // A zero vector has no direction, and normalizing it would divide by zero; the result has to
    // be the identity instead. The quaternion's first argument is w.
    EXPECT_TRUE(SameRotation(LookRotation({0, 0, 0}), glm::quat(1, 0, 0, 0)));
    // A direction of length 3 shows that the input need not be normalized.
    EXPECT_TRUE(Near(LookRotation({0, 0, 3}) * glm::vec3(0, 1, 0), {0, 1, 0}));
}

TEST_F(TransformTest, ParentCyclesAreRefused) {
    Transform& a = Make("a");
    Transform& b = Make("b", &a);
    // The death test runs the call in a child process, so the hierarchy here is unchanged and the
    // second check starts from the same one. The text must appear in what the dying process writes
    // to its error stream.
    EXPECT_DEATH(a.SetParent(&b), "ancestor");
    EXPECT_DEATH(a.SetParent(&a), "ancestor");
}

// World poses are kept between calls; every way of changing a pose must show at the next
// read, including direct writes to the local fields of the transform or of any parent.
TEST_F(TransformTest, KeptWorldPosesFollowEveryChange) {
    struct Case {
        const char* name;
        // Each change gets all three levels but touches one of them, and the check is made on the
        // child.
        std::function<void(Transform& grand, Transform& parent, Transform& child)> change;
    };
    const Case cases[] = {
        {"child's local position",
         [](Transform&, Transform&, Transform& c) { c.localPosition += glm::vec3(1.5f, 0, 0); }},
        {"child's local rotation",
         [](Transform&, Transform&, Transform& c) {
             c.localRotation = EulerToQuat({0, 40, 0});
         }},
        {"child's local scale",
         [](Transform&, Transform&, Transform& c) { c.localScale.SetAt(1, 3.0f); }},
        {"parent's local position",
         [](Transform&, Transform& p, Transform&) { p.localPosition -= glm::vec3(0, 0, 2); }},
        {"parent's local scale",
         [](Transform&, Transform& p, Transform&) { p.localScale.SetAt(0, 2.0f); }},
        {"grandparent's local rotation",
         [](Transform& g, Transform&, Transform&) {
             g.localRotation = EulerToQuat({10, 0, 20});
         }},
        {"sign of a zero",
         [](Transform&, Transform&, Transform& c) { c.localPosition.SetAt(1, -0.0f); }},
        {"reparented to the top",
         [](Transform&, Transform&, Transform& c) { c.SetParent(nullptr, false); }},
        {"reparented to the grandparent",
         [](Transform& g, Transform&, Transform& c) { c.SetParent(&g, false); }},
        {"set in world space",
         [](Transform&, Transform&, Transform& c) {
             c.SetPosition({7, 8, 9});
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case builds its own three levels, so an earlier change cannot hide a stale pose in
        // a later one.
        Transform& grand = Make("grand");
        grand.localPosition = {1, 2, 3};
        grand.localRotation = EulerToQuat({0, 90, 0});
        Transform& parent = Make("parent", &grand);
        parent.localPosition = {0, 0, 4};
        parent.localScale = {1, 1, 2};
        Transform& child = Make("child", &parent);
        child.localPosition = {0.5f, 0, 1};
        // Read everything once, so the poses are kept, then change one thing.
        (void)child.localToWorldMatrix();
        (void)child.InverseTransformPoint({0, 0, 0});
        c.change(grand, parent, child);

        // The expected matrix, worked out from the local poses alone.
        glm::mat4 expected(1.0f);
        std::vector<const Transform*> chain;
        // The parents are walked after the change, so the reparenting cases give a shorter chain:
        // the child alone, or the grandparent and the child. Inserting at the front puts the
        // topmost transform first, the order in which the matrices are multiplied.
        for (const Transform* t = &child; t; t = t->parent())
            chain.insert(chain.begin(), t);
        for (const Transform* t : chain)
            expected = expected * glm::translate(glm::mat4(1.0f), t->localPosition.get()) *
                       glm::mat4_cast(t->localRotation.get()) *
                       glm::scale(glm::mat4(1.0f), t->localScale.get());
        const glm::mat4 actual = child.localToWorldMatrix();
        // The comparison is bit for bit, so it tells -0 from 0 and allows no rounding difference.
        // The expected product must therefore keep the same order of operations as the engine's.
        EXPECT_EQ(std::memcmp(&actual, &expected, sizeof(glm::mat4)), 0);
        // The fourth column of the matrix holds the translation.
        EXPECT_TRUE(Near(child.position(), glm::vec3(expected[3])));
        // The inverse was read before the change as well, so a kept inverse that was not renewed
        // would show up here.
        EXPECT_TRUE(Near(child.InverseTransformPoint(child.position()), glm::vec3(0.0f)));
    }
}

// Local pose fields count every write (the ray casts' kept shapes rest on it), whichever way it
// is made, and read their axes in place.
TEST_F(TransformTest, PoseWritesCountAsSceneEditsAndAxesReadTheValue) {
    Transform& t = world.CreateGameObject("fish").transform();
    t.localPosition = glm::vec3(1, 2, 3);
    t.localRotation = glm::quat(0.5f, 0.5f, 0.5f, 0.5f);
    // An axis is not a plain float but an accessor, so the cast does the reading.
    EXPECT_EQ(float(t.localPosition.x), 1.0f);
    EXPECT_EQ(float(t.localPosition.z), 3.0f);
    EXPECT_EQ(float(t.localRotation.w), 0.5f);
    // The z accessor begins at the address of the whole field, not two floats further on, so it is
    // a view of the field's own storage and holds no copy.
    EXPECT_EQ(static_cast<const void*>(&t.localPosition.z),
              static_cast<const void*>(&t.localPosition));
    struct Case {
        const char* name;
        std::function<void(Transform&)> write;
    };
    // Writing an equal value, or only flipping the sign of a zero, counts too: the counter follows
    // writes, not differences, so a check with == before counting would break these cases.
    const Case cases[] = {
        {"whole value", [](Transform& x) { x.localPosition = glm::vec3(0, 5, 6); }},
        {"one axis", [](Transform& x) { x.localScale.SetAt(1, 2.0f); }},
        {"compound", [](Transform& x) { x.localPosition += glm::vec3(0, 0, 1); }},
        {"sign of a zero", [](Transform& x) { x.localPosition.SetAt(0, -0.0f); }},
        {"the same value again",
         [](Transform& x) { x.localPosition = glm::vec3(x.localPosition); }},
        {"through a world setter",
         [](Transform& x) {
             x.SetPosition({9, 9, 9});
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The counter is shared by all transforms and is read again for each case. The test asks
        // only that it moves, not by how much, since one call may write more than once.
        const std::uint64_t before = detail::sceneEdits;
        c.write(t);
        EXPECT_NE(detail::sceneEdits, before);
    }
}

}  // namespace
}  // namespace tc::test
