// The looks-as-data components in scene files: well-formed ones load with every field, broken
// ones stop the load with the component's place and the problem, and clones keep the looks.

#include <gtest/gtest.h>

#include <string>

#include "engine/content/content_fixture.h"
#include "platform/looks.h"
#include "test_names.h"

namespace tc::test {
namespace {

// Pastes the text between the brackets of the component list of a single object, "Thing". The text
// may therefore hold several components separated by commas, as in SceneFileGivesEveryField. A
// lone component ends up at /objects/0/components/0, the place on which the rows of kBrokenLooks
// are built.
std::string SceneWithComponent(const std::string& component) {
    return R"({"objects": [{"name": "Thing", "components": [)" + component + "]}]}";
}

TEST(Looks, SceneFileGivesEveryField) {
    ContentWorld cw;
    cw.files->Add("scenes/s.json", SceneWithComponent(R"(
        {"type": "MeshRenderer", "mesh": "rock", "color": [0.5, 0.4, 0.3, 1],
         "emission": 0.25, "params": {"segments": 12, "bumpiness": 0.6, "seed": 3}},
        {"type": "Light", "color": [1, 0.9, 0.8, 1], "intensity": 1.5,
         "ambient": [0.1, 0.2, 0.3, 1]})"));
    // Comparing with the empty string, rather than testing a flag, prints the loader's message
    // when the load fails.
    ASSERT_EQ(cw.loader.LoadScene("scenes/s.json").error, "");
    GameObject* thing = cw.Find("Thing");
    ASSERT_NE(thing, nullptr);
    auto* mesh = thing->GetComponent<MeshRenderer>();
    ASSERT_NE(mesh, nullptr);
    EXPECT_EQ(mesh->mesh, "rock");
    // Compared exactly: 0.4 read from the file must become the same float as the literal 0.4f.
    EXPECT_EQ(mesh->color, glm::vec4(0.5f, 0.4f, 0.3f, 1.0f));
    EXPECT_FLOAT_EQ(mesh->emission, 0.25f);
    EXPECT_FLOAT_EQ(mesh->params.segments, 12.0f);
    EXPECT_FLOAT_EQ(mesh->params.bumpiness, 0.6f);
    EXPECT_FLOAT_EQ(mesh->params.seed, 3.0f);
    EXPECT_FLOAT_EQ(mesh->params.sway, 0.0f);  // unnamed numbers keep their defaults
    auto* light = thing->GetComponent<Light>();
    ASSERT_NE(light, nullptr);
    EXPECT_FLOAT_EQ(light->intensity, 1.5f);
    EXPECT_EQ(light->ambient, glm::vec4(0.1f, 0.2f, 0.3f, 1.0f));
    // The scene has one light, so the lookup through the world must return that very component.
    EXPECT_EQ(Light::ActiveLight(cw.world), light);
}

// Takes the names from MeshRenderer itself, so a shape added to MeshNames() is tested without a
// change here. Each name gets its own world, so nothing loaded for one shape is present for the
// next.
TEST(Looks, EveryShapeNameLoads) {
    for (std::string_view name : MeshRenderer::MeshNames()) {
        ContentWorld cw;
        cw.files->Add("scenes/s.json", SceneWithComponent(R"({"type": "MeshRenderer", "mesh": ")" +
                                                          std::string(name) + R"("})"));
        EXPECT_EQ(cw.loader.LoadScene("scenes/s.json").error, "") << name;
    }
}

// Both where and problem are searched for inside the error message, so a row may give just a part:
// "segments must be from 0" leaves out the upper limit.
struct BrokenLook {
    const char* name;
    const char* component;
    const char* where;
    const char* problem;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// BrokenLook. Without it a failure would print the struct as raw bytes.
void PrintTo(const BrokenLook& c, std::ostream* os) {
    *os << c.name;
}

// An unknown field or a wrong type is reported at the field itself, such as params/wiggle. A
// number out of range is reported one level up: segments at params, intensity at the component.
const BrokenLook kBrokenLooks[] = {
    {"UnknownShape", R"({"type": "MeshRenderer", "mesh": "dolphin"})", "at /objects/0/components/0",
     "unknown mesh \"dolphin\" (known meshes: box, sphere"},
    {"ShapeNameIsCaseSensitive", R"({"type": "MeshRenderer", "mesh": "Fish"})",
     "at /objects/0/components/0", "unknown mesh \"Fish\""},
    {"UnknownParam", R"({"type": "MeshRenderer", "mesh": "fish", "params": {"wiggle": 1}})",
     "at /objects/0/components/0/params/wiggle", "unknown field \"wiggle\""},
    {"HugeSegments", R"({"type": "MeshRenderer", "mesh": "sphere", "params": {"segments": 1e9}})",
     "at /objects/0/components/0/params", "segments must be from 0"},
    {"NegativeSegments", R"({"type": "MeshRenderer", "mesh": "weed", "params": {"segments": -2}})",
     "at /objects/0/components/0/params", "segments must be from 0"},
    {"BumpinessAboveOne", R"({"type": "MeshRenderer", "mesh": "rock", "params": {"bumpiness": 2}})",
     "at /objects/0/components/0/params", "bumpiness must be from 0 to 1"},
    {"ColorNotAVector", R"({"type": "MeshRenderer", "color": "red"})",
     "at /objects/0/components/0/color", "wrong value type"},
    {"NegativeLight", R"({"type": "Light", "intensity": -1})", "at /objects/0/components/0",
     "light intensity must not be negative"},
};

class BrokenLookFile : public ::testing::TestWithParam<BrokenLook> {};

TEST_P(BrokenLookFile, StopsTheLoadNamingThePlace) {
    const BrokenLook& c = GetParam();
    ContentWorld cw;
    cw.files->Add("scenes/s.json", SceneWithComponent(c.component));
    std::string error;
    error = cw.loader.LoadScene("scenes/s.json").error;
    EXPECT_NE(error, "");
    EXPECT_NE(error.find("scenes/s.json"), std::string::npos) << error;
    EXPECT_NE(error.find(c.where), std::string::npos) << error;
    EXPECT_NE(error.find(c.problem), std::string::npos) << error;
    // The object "Thing" is itself well formed, so a count of 1 would mean that the failed load
    // left it behind.
    EXPECT_EQ(cw.LiveObjects(), 0);
}

INSTANTIATE_TEST_SUITE_P(Looks, BrokenLookFile, ::testing::ValuesIn(kBrokenLooks),
                         tc::test::CaseName());

TEST(Looks, InstantiateCopiesTheLooks) {
    EngineWorld world;
    GameObject& fish = world.CreateGameObject("Fish");
    auto& mesh = fish.AddComponent<MeshRenderer>();
    mesh.mesh = "fish";
    // The default sway is 0, so a copy that merely got fresh default params would fail the
    // comparison below.
    mesh.params.sway = 0.2f;
    mesh.color = {1.0f, 0.5f, 0.0f, 1.0f};
    GameObject& copy = world.Instantiate(fish);
    auto* copied = copy.GetComponent<MeshRenderer>();
    ASSERT_NE(copied, nullptr);
    EXPECT_EQ(copied->mesh, "fish");
    EXPECT_EQ(copied->params, mesh.params);
    EXPECT_EQ(copied->color, mesh.color);
}

}  // namespace
}  // namespace tc::test
