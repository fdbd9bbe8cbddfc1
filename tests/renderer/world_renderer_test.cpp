// The world renderer on an off-screen GL context: meshes are generated once per distinct
// (shape, params), not per frame; every object sharing one is drawn by one instanced call, with
// see-through ones in a call of their own; hidden objects are not drawn; lines add a call each.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "desktop/offscreen_gl_fixture.h"
#include "engine/services/capturing_log.h"
#include "engine/world/engine_world.h"
#include "engine/world/install_engine_systems.h"
#include "platform/camera.h"
#include "platform/line.h"
#include "platform/looks.h"
#include "renderer/world_renderer.h"

namespace tc::renderer {
namespace {

class WorldRendering : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string why;
        if (!gl_.Open(SDL_GL_CONTEXT_PROFILE_CORE, 3, 3, why))
            GTEST_SKIP() << why;
        world.UseServices({.log = log});
        InstallEngineSystems(world, 1);
        GameObject& camera = world.CreateGameObject("Main Camera");
        camera.tag = "MainCamera";
        camera.transform().localPosition = {0.0f, 0.0f, -10.0f};
        camera.AddComponent<Camera>();
        ASSERT_EQ(renderer.Init().error, "");
    }

    MeshRenderer& Add(const std::string& shape, float sway = 0.0f, float alpha = 1.0f) {
        GameObject& obj = world.CreateGameObject(shape);
        auto& mesh = obj.AddComponent<MeshRenderer>();
        mesh.mesh = shape;
        mesh.params.sway = sway;
        mesh.color.w = alpha;
        return mesh;
    }
    void Frame() {
        world.Tick(1.0f / 60.0f);
        renderer.Draw(world, {90, 160});
    }

    desktop::test::OffscreenGl gl_;
    std::shared_ptr<CapturingLog> log = std::make_shared<CapturingLog>();
    EngineWorld world;
    WorldRenderer renderer;
};

TEST_F(WorldRendering, OneMeshAndOneCallPerShapeAndParams) {
    for (int i = 0; i < 40; ++i)
        Add("fish", 0.2f);
    for (int i = 0; i < 5; ++i)
        Add("fish", 0.3f);  // other params: a mesh and a call of its own
    for (int i = 0; i < 7; ++i)
        Add("rock");
    for (int frame = 0; frame < 3; ++frame) {
        Frame();
        EXPECT_EQ(renderer.stats().meshesBuilt, 3) << "frame " << frame;
        EXPECT_EQ(renderer.stats().drawCalls, 3) << "frame " << frame;
        EXPECT_EQ(renderer.stats().instances, 52) << "frame " << frame;
    }
}

TEST_F(WorldRendering, SeeThroughHiddenAndLines) {
    for (int i = 0; i < 4; ++i)
        Add("sphere");
    Add("sphere", 0.0f, 0.5f);  // a bubble: same mesh, drawn after the opaque ones
    MeshRenderer& hidden = Add("box");
    hidden.SetEnabled(false);
    MeshRenderer& gone = Add("weed");
    gone.gameObject().SetActive(false);
    GameObject& rope = world.CreateGameObject("Rope");
    auto& line = rope.AddComponent<LineRenderer>();
    line.SetPositions(std::vector<glm::vec3>{{0, 0, 0}, {1, 1, 1}, {2, 0, 3}});
    Frame();
    EXPECT_EQ(renderer.stats().meshesBuilt, 1);
    EXPECT_EQ(renderer.stats().instances, 5);
    EXPECT_EQ(renderer.stats().drawCalls, 3) << "opaque spheres, the bubble, the rope";
    EXPECT_TRUE(log->Messages(LogLevel::Error).empty());
}

}  // namespace
}  // namespace tc::renderer
