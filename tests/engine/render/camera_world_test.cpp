// Cameras inside a running world: the brain moving the main camera after LateUpdate, virtual
// cameras on paths, noise, and the screen conversions of the main camera.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/render/camera_director.h"
#include "engine/world/engine_world.h"
#include "engine/world/world_fixture.h"
#include "platform/camera.h"
#include "platform/input.h"
#include "platform/virtual_camera.h"

namespace tc {
namespace {

// An input that supplies only a fixed window size. Buttons are never down and the mouse stays at
// the origin, so the cameras' screen conversions depend on size_ alone.
class FixedScreen final : public Input {
  public:
    explicit FixedScreen(glm::vec2 size) : size_(size) {}
    bool GetMouseButtonDown(int) const override { return false; }
    bool GetMouseButton(int) const override { return false; }
    bool GetMouseButtonUp(int) const override { return false; }
    glm::vec2 mousePosition() const override { return {}; }
    glm::vec2 screenSize() const override { return size_; }

  private:
    glm::vec2 size_;
};

// Compares each component separately. A tolerance of 0 asks for exact equality, which some tests
// use to show that a pose was not touched at all.
void ExpectNear(const glm::vec3& actual, const glm::vec3& expected, float tolerance) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// Sets up a world with a tagged main camera, its brain and a director. Tests add virtual cameras,
// change them, call Tick and then read the main camera or the director. No virtual camera exists
// at the start, so the first one added is shown as a cut.
class CameraWorld : public ::testing::Test {
  protected:
    CameraWorld() {
        world.UseServices({.log = log});
        world.UseServices({.input = std::make_shared<FixedScreen>(glm::vec2(1080, 1920))});
        director = InstallCameras(world);
        GameObject& cam = world.CreateGameObject("Main Camera");
        // The tag makes this the director's main camera. Without it the choice falls back to
        // creation order.
        cam.tag = "MainCamera";
        camera = &cam.AddComponent<Camera>();
        brain = &cam.AddComponent<CameraBrain>();
        // With a 1 s blend, ticks of 0.25 s land on quarters of the blend.
        brain->defaultBlend = 1.0f;
    }

    // Adds an active virtual camera on an object of its own. Among equal priorities the last one
    // added therefore wins. The object's name is what LiveName returns and what the blend
    // overrides match.
    VirtualCamera& AddShot(const std::string& name, int priority, glm::vec3 position,
                           float fov = 60.0f) {
        GameObject& obj = world.CreateGameObject(name);
        obj.transform().SetPosition(position);
        VirtualCamera& v = obj.AddComponent<VirtualCamera>();
        v.priority = priority;
        v.fieldOfView = fov;
        return v;
    }
    std::string LiveName() const {
        VirtualCamera* live = director->liveCamera();
        return live ? live->gameObject().name : "(none)";
    }

    // Declared before the world, so it is built first and destroyed last.
    std::shared_ptr<CapturingLog> log = std::make_shared<CapturingLog>();
    EngineWorld world;
    std::shared_ptr<CameraDirector> director;
    // Points into the world, which owns the component; the same goes for brain.
    Camera* camera = nullptr;
    CameraBrain* brain = nullptr;
};

TEST_F(CameraWorld, LiveCameraIsHighestPriorityThenMostRecentlyActivated) {
    VirtualCamera& ship = AddShot("ship", 10, {0, 0, 0});
    VirtualCamera& glide = AddShot("glide", 10, {0, 5, 0});
    // The steps build on each other and must keep their order: each acts on the state the previous
    // one left, then one tick passes and the live name is checked.
    const struct {
        const char* step;
        std::function<void()> act;
        const char* live;
    } steps[] = {
        {"equal priorities: the later one", [] {}, "glide"},
        {"live one switched off", [&] { glide.gameObject().SetActive(false); }, "ship"},
        {"switched on again: newest", [&] { glide.gameObject().SetActive(true); }, "glide"},
        {"re-enabling the other makes it newest",
         [&] {
             // Off and on again between two ticks still counts as a new activation, though no
             // frame ever saw the camera disabled.
             ship.SetEnabled(false);
             ship.SetEnabled(true);
         },
         "ship"},
        {"priority raised", [&] { glide.priority = 11; }, "glide"},
        {"priority dropped below", [&] { glide.priority = 9; }, "ship"},
        // Shown in the frame of the destroy call, and no longer live once the frame has ended.
        {"destroyed", [&] { world.Destroy(ship.gameObject()); }, "(none)"},
        {"the next frame picks another", [] {}, "glide"},
        {"none left", [&] { glide.gameObject().SetActive(false); }, "(none)"},
    };
    for (const auto& s : steps) {
        s.act();
        world.Tick(0.02f);
        EXPECT_EQ(LiveName(), s.live) << s.step;
    }
}

TEST_F(CameraWorld, MainCameraFollowsTheBlendAfterLateUpdate) {
    AddShot("ship", 10, {0, 0, 0}, 40.0f);
    // Lets ship become live by a cut, so the next camera has a pose to blend from.
    world.Tick(0.25f);
    ExpectNear(camera->transform().position(), {0, 0, 0}, 1e-5f);
    EXPECT_FLOAT_EQ(camera->fieldOfView, 40.0f);

    // The higher priority makes this shot live in the next tick, which shows weight 0. The later
    // rows follow the eased weight: 10 * 0.15625 = 1.5625, and 40 + 40 * 0.15625 = 46.25.
    AddShot("glide", 20, {10, 0, 0}, 80.0f);
    const struct {
        float x;
        float fov;
        bool blending;
    } frames[] = {
        {0.0f, 40.0f, true},      // the switch: still the old view
        {1.5625f, 46.25f, true},  // 0.25 s of 1 s, eased
        {5.0f, 60.0f, true},      // halfway
        {8.4375f, 73.75f, true},  // three quarters, eased
        {10.0f, 80.0f, false},    // there
    };
    for (const auto& f : frames) {
        world.Tick(0.25f);
        EXPECT_NEAR(camera->transform().position().x, f.x, 1e-4f);
        EXPECT_NEAR(camera->fieldOfView, f.fov, 1e-3f);
        // The blend counts as over in the frame that reaches its full length, not one frame later.
        EXPECT_EQ(brain->isBlending(), f.blending);
    }
}

TEST_F(CameraWorld, PairOverrideCutsOrStretchesTheBlend) {
    // The rules are matched by the names of the virtual cameras' objects and depend on direction,
    // so going out and coming back can have different lengths.
    brain->customBlends = {{"ship", "glide", 0.0f}, {"glide", "ship", 2.0f}};
    AddShot("ship", 10, {0, 0, 0});
    world.Tick(0.25f);
    VirtualCamera& glide = AddShot("glide", 20, {10, 0, 0});
    world.Tick(0.25f);
    EXPECT_NEAR(camera->transform().position().x, 10.0f, 1e-5f);  // cut

    glide.gameObject().SetActive(false);
    // This tick only starts the blend at zero. The four after it add up to 1 s of 2 s, so x is
    // halfway from 10 to 0. With the default of 1 s the camera would already be at 0.
    world.Tick(0.25f);  // switch back to the ship over 2 s
    world.Tick(0.25f);
    world.Tick(0.25f);
    world.Tick(0.25f);
    world.Tick(0.25f);  // 1 s in: halfway
    EXPECT_NEAR(camera->transform().position().x, 5.0f, 1e-4f);
}

TEST_F(CameraWorld, DollyCameraRidesItsPathInThePathsFrame) {
    GameObject& track = world.CreateGameObject("track");
    // The waypoints are local to this object, so its offset of 10 in y must show up in every
    // expected position.
    track.transform().SetPosition({0, 10, 0});
    DollyPath& path = track.AddComponent<DollyPath>();
    // The segments are uneven, 1, 3 and 6 long, to tell distance from waypoint count. Position 0.5
    // is half of the total length of 10 and gives z = 5; halfway by waypoint number would be z =
    // 2.5.
    path.waypoints = {{0, 0, 0}, {0, 0, 1}, {0, 0, 4}, {0, 0, 10}};
    // The far-off start position shows that the path, once set, replaces the camera's own
    // placement.
    VirtualCamera& glide = AddShot("glide", 10, {99, 99, 99});
    glide.path = &path;

    const struct {
        float pathPosition;
        // Values beyond either end are held there: 1.02 stays at z = 10 and -0.01 at z = 0.
        glm::vec3 expected;
    } table[] = {
        {0.0f, {0, 10, 0}}, {0.5f, {0, 10, 5}}, {1.02f, {0, 10, 10}}, {-0.01f, {0, 10, 0}}};
    for (const auto& t : table) {
        glide.pathPosition = t.pathPosition;
        world.Tick(0.02f);
        SCOPED_TRACE(t.pathPosition);
        // Unlike noise, riding the path moves the virtual camera's own transform, and the main
        // camera follows it.
        ExpectNear(glide.transform().position(), t.expected, 5e-3f);
        ExpectNear(camera->transform().position(), t.expected, 5e-3f);
    }

    // Facing along the path, or at a target when it has one.
    glide.faceAlongPath = true;
    glide.pathPosition = 0.5f;
    world.Tick(0.02f);
    ExpectNear(camera->transform().forward(), {0, 0, 1}, 1e-3f);
    GameObject& fish = world.CreateGameObject("fish");
    fish.transform().SetPosition({5, 10, 5});
    // The target takes precedence although faceAlongPath is still on. From (0, 10, 5) the fish at
    // (5, 10, 5) lies along +x.
    glide.lookAt = &fish.transform();
    world.Tick(0.02f);
    ExpectNear(camera->transform().forward(), {1, 0, 0}, 1e-3f);
}

TEST_F(CameraWorld, NoiseShakesTheViewOnlyWhileItsGainIsUp) {
    VirtualCamera& shot = AddShot("diver", 10, {1, 2, 3});
    shot.noise.positionAmplitude = {0.5f, 0.5f, 0.0f};
    shot.noise.rotationAmplitude = {2.0f, 2.0f, 1.0f};

    float largest = 0.0f;
    for (int frame = 0; frame < 30; ++frame) {
        // Gain is up only in frames 10 to 19. The quiet frames on both sides show that noise
        // starts from nothing and leaves no offset behind.
        shot.noise.amplitudeGain = frame < 10 || frame >= 20 ? 0.0f : 0.3f;
        world.Tick(0.05f);
        const float off = glm::length(camera->transform().position() - glm::vec3(1, 2, 3));
        if (frame < 10 || frame >= 20) {
            // Exact, because a gain of 0 must add nothing at all, not just a small amount.
            EXPECT_EQ(off, 0.0f) << frame;
            EXPECT_NEAR(glm::dot(camera->transform().rotation(), glm::quat(1, 0, 0, 0)), 1.0f,
                        1e-6f);
        } else {
            // The offset can be at most the gain times the length of the amplitude vector, 0.3 *
            // 0.707 or about 0.212. The z amplitude is 0 and adds nothing.
            EXPECT_LE(off, 0.3f * glm::length(glm::vec2(0.5f, 0.5f)) + 1e-5f) << frame;
            largest = std::max(largest, off);
        }
        // The shake is in the view only; the virtual camera stays where it was put.
        ExpectNear(shot.transform().position(), {1, 2, 3}, 0.0f);
    }
    // The upper bound alone would also hold with no shake, so at least one frame has to show a
    // visible one.
    EXPECT_GT(largest, 0.01f);
}

TEST_F(CameraWorld, ScreenConversionsUseTheWindowOrTheViewport) {
    AddShot("diver", 10, {0, -20, 0});
    world.Tick(0.02f);
    // Half of the 1080 x 1920 window that FixedScreen reports.
    const Ray centre = camera->ScreenPointToRay({540, 960});
    ExpectNear(centre.direction, camera->transform().forward(), 1e-5f);
    EXPECT_NEAR(camera->aspect(), 1080.0f / 1920.0f, 1e-6f);

    // A point 5 units in front under the counter and back again.
    const glm::vec3 world5 = camera->ScreenToWorldPoint({900, 1700, 5});
    // The third component is the depth in world units, and it must survive the round trip along
    // with the pixel position.
    ExpectNear(camera->WorldToScreenPoint(world5), {900, 1700, 5}, 1e-2f);

    // A viewport size that is set takes the place of the window size, so the centre moves to (100,
    // 50) and the aspect becomes 2.
    camera->viewportSize = {200, 100};
    EXPECT_NEAR(camera->aspect(), 2.0f, 1e-6f);
    ExpectNear(camera->ScreenPointToRay({100, 50}).direction, camera->transform().forward(), 1e-5f);
}

TEST_F(CameraWorld, WithoutVirtualCamerasTheMainCameraKeepsItsPose) {
    camera->transform().SetPosition({4, 5, 6});
    // An unusual value, so that a reset to some default would show up.
    camera->fieldOfView = 33.0f;
    world.Tick(0.02f);
    // Zero tolerance: with no live shot the brain must not write to the camera at all.
    ExpectNear(camera->transform().position(), {4, 5, 6}, 0.0f);
    EXPECT_EQ(camera->fieldOfView, 33.0f);
    EXPECT_EQ(director->liveCamera(), nullptr);
}

TEST_F(CameraWorld, MainCameraIsTheTaggedOneElseTheFirst) {
    GameObject& other = world.CreateGameObject("Minimap");
    Camera& minimap = other.AddComponent<Camera>();
    EXPECT_EQ(director->main(), camera);
    EXPECT_EQ(director->brain(), brain);
    camera->gameObject().tag = "Untagged";
    // No tick runs anywhere in this test, so every answer has to reflect the change just made.
    EXPECT_EQ(director->main(), camera);  // first in creation order
    camera->gameObject().SetActive(false);
    // Inactive cameras are passed over, so the later one moves up. Once both are off there is no
    // main camera.
    EXPECT_EQ(director->main(), &minimap);
    other.SetActive(false);
    EXPECT_EQ(director->main(), nullptr);
}

// The director keeps its cameras between frames: every change below comes after it has looked
// them up, and each must show in the next frame's pick.
TEST_F(CameraWorld, LiveCameraFollowsCamerasMadeChangedAndDestroyedMidRun) {
    AddShot("ship", 10, {0, 0, 0});
    world.Tick(0.02f);
    // Filled in by the steps below and used by later ones, so a step cannot be moved ahead of the
    // one that creates its camera. After the step that destroys a component, its pointer must not
    // be used again.
    VirtualCamera* late = nullptr;
    VirtualCamera* rigged = nullptr;
    GameObject& rig = world.CreateGameObject("rig");
    const struct {
        const char* step;
        std::function<void()> act;
        const char* live;
    } steps[] = {
        {"made with a higher priority",
         [&] {
             late = &AddShot("late", 20, {0, 1, 0});
         },
         "late"},
        {"its priority dropped", [&] { late->priority = 5; }, "ship"},
        {"its priority raised", [&] { late->priority = 20; }, "late"},
        {"its component destroyed at once", [&] { world.DestroyImmediate(*late); }, "ship"},
        {"a copy made: the newest of equal priority",
         [&] {
             // The copy takes over priority 10 from ship and is activated later, so it wins the
             // tie.
             GameObject* ship = world.FindObjectByName("ship");
             world.Instantiate(*ship).name = "copy";
         },
         "copy"},
        {"made under an inactive parent",
         [&] {
             // The parent is switched off before the child exists, so the new camera is not active
             // in the hierarchy. Its priority of 30 counts only once the parent is on.
             rig.SetActive(false);
             GameObject& obj = world.CreateGameObject("rigged", &rig.transform());
             rigged = &obj.AddComponent<VirtualCamera>();
             rigged->priority = 30;
         },
         "copy"},
        {"the parent activated", [&] { rig.SetActive(true); }, "rigged"},
        {"the parent deactivated", [&] { rig.SetActive(false); }, "copy"},
        {"the parent activated again", [&] { rig.SetActive(true); }, "rigged"},
        // Shown in the frame of the destroy call, so no longer live once the frame has ended.
        {"its component destroyed at the frame's end", [&] { world.Destroy(*rigged); }, "(none)"},
        {"the next frame", [] {}, "copy"},
        {"its object destroyed at once",
         [&] { world.DestroyImmediate(*world.FindObjectByName("copy")); }, "ship"},
    };
    // Immediate and deferred destruction differ here: after DestroyImmediate the same tick already
    // picks the next camera, while Destroy leaves none for one tick.
    for (const auto& s : steps) {
        s.act();
        world.Tick(0.02f);
        EXPECT_EQ(LiveName(), s.live) << s.step;
    }
}

TEST_F(CameraWorld, MainCameraFollowsCamerasMadeAndDestroyedMidRun) {
    world.Tick(0.02f);
    EXPECT_EQ(director->main(), camera);
    // The old camera gives up its tag, so the late one is the only tagged camera, although it was
    // created second.
    camera->gameObject().tag = "Untagged";
    GameObject& late = world.CreateGameObject("Late");
    late.tag = "MainCamera";
    Camera& lateCamera = late.AddComponent<Camera>();
    CameraBrain& lateBrain = late.AddComponent<CameraBrain>();
    EXPECT_EQ(director->main(), &lateCamera);
    EXPECT_EQ(director->brain(), &lateBrain);
    world.Tick(0.02f);
    world.DestroyImmediate(lateBrain);
    // The late camera is still the main one here. Brain lookup falls back on its own and does not
    // change which camera is main.
    EXPECT_EQ(director->brain(), brain);  // no brain on the main camera: the first active one
    world.DestroyImmediate(late);
    // No camera carries the tag any more, so this is the creation-order fallback finding the one
    // that is left.
    EXPECT_EQ(director->main(), camera);
    EXPECT_EQ(director->brain(), brain);
}

}  // namespace
}  // namespace tc
