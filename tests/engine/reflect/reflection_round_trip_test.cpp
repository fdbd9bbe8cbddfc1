// Every field kind read from JSON and written back, alone and inside a whole scene file with
// references, prefabs, assets and call lists.

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "engine/content/content_fixture.h"
#include "engine/content/scene_file_source.h"
#include "engine/content/scene_file_writer.h"
#include "engine/reflect/json_near.h"

namespace tc::test {
namespace {

// Value kinds need no scene around them.
class NoReferences final : public ReferenceSource {
  public:
    // Each lookup fails with a message, so a value that unexpectedly needs a reference fails the
    // read and the message says why.
    ResultOf<GameObject*> FindObject(std::string_view) override {
        return ResultOf<GameObject*>::Failed("no scene here");
    }
    GameObject* LoadPrefab(std::string_view, ContentError& e) override {
        e.problem = "no prefabs here";
        return nullptr;
    }
    std::shared_ptr<const Asset> LoadAsset(std::string_view, ContentError& e) override {
        e.problem = "no assets here";
        return nullptr;
    }
};

struct KindCase {
    const char* field;
    const char* json;
};

// JsonNear compares member counts, so a record has to spell out each member the writer puts out,
// including null Refs and empty lists. The numbers include both ends of the 32-bit range and the
// largest float. The lowest count is one that RtEverything::ValidateContent refuses, but this test
// only reads single values and does not call it.
const KindCase kValueKinds[] = {
    {"flag", "true"},
    {"count", "-2147483648"},
    {"count", "2147483647"},
    {"speed", "-3.75"},
    {"speed", "3.4028234663852886e38"},
    {"precise", "0.1"},
    {"label", R"("line\nbreak \"quoted\" \u00e9")"},
    {"label", R"("")"},
    {"mood", R"("Curious")"},
    {"mood", R"("Angry")"},
    {"size", "[0.5, -0.5]"},
    {"offset", "[1, 2, 3]"},
    {"colour", "[0.25, 0.5, 0.75, 1]"},
    {"turn", "[0, 90, 0]"},
    {"turn", "[30, 45, 60]"},
    {"turn", "[0, 0, 0]"},
    {"counts", "[]"},
    {"counts", "[3, -1, 0]"},
    {"weights", "[0.5, 2]"},
    {"names", R"(["a", "", "b"])"},
    {"moods", R"(["Angry", "Calm"])"},
    {"points", "[[1, 2, 3], [0, 0, -60]]"},
    {"route", R"({"name": "r", "points": [{"at": [1, 2, 3], "marker": null, "target": null}],
                 "watchers": [null]})"},
    {"routes", R"([{"name": "a", "points": [], "watchers": []},
                   {"name": "b", "points": [], "watchers": [null, null]}])"},
    {"tree", R"({"label": "a", "children": [{"label": "b", "children": [
                 {"label": "c", "children": []}]}]})"},
    {"other", "null"},
    {"kind", "null"},
    {"onClick", "[]"},
};

TEST(FieldRoundTrip, EveryValueKindReadsAndWritesBack) {
    const ReflectedType* type = FindComponentType("RtEverything");
    ASSERT_NE(type, nullptr);
    NoReferences refs;
    JsonFieldWriter writer;
    for (const KindCase& c : kValueKinds) {
        SCOPED_TRACE(std::string(c.field) + " = " + c.json);
        const FieldDesc* field = type->FindField(c.field);
        ASSERT_NE(field, nullptr);
        // A new component and a new reader for each row keep a value or an error from one row out
        // of the next.
        RtEverything e;
        JsonFieldReader reader("test.json", refs);
        const Json in = Json::parse(c.json);
        // The field's description gives the type, and access gives the place inside e, so the
        // value is read without naming the C++ member.
        ASSERT_TRUE(reader.ReadValue(*field->type, field->access(InstanceOf(e)), in, ""))
            << reader.error().Message();
        EXPECT_TRUE(JsonNear(in, writer.WriteValue(*field->type, field->access(InstanceOf(e)))));
    }
}

// What reading does to the C++ values, so that reading and writing cannot be wrong in the same
// way unnoticed.
TEST(FieldRoundTrip, ReadingSetsTheCppValues) {
    const ReflectedType* type = FindComponentType("RtEverything");
    NoReferences refs;
    RtEverything e;
    JsonFieldReader reader("test.json", refs);
    // Only some fields are given, and the waypoint has only "at", so the read must also accept
    // members that are left out.
    const Json in = Json::parse(R"({"type": "RtEverything", "mood": "Angry", "count": 12,
        "size": [1, 2], "colour": [0.1, 0.2, 0.3, 0.4], "turn": [0, 90, 0],
        "moods": ["Curious"], "routes": [{"name": "x", "points": [{"at": [4, 5, 6]}]}]})");
    // The "type" member names the component and is not one of its fields, so the reader is told to
    // pass over it.
    const std::string_view skip[] = {"type"};
    ASSERT_TRUE(reader.ReadFields(type->fields(), InstanceOf(e), in, "", skip, "RtEverything"))
        << reader.error().Message();
    EXPECT_EQ(e.mood, RtMood::Angry);
    // Angry has the value 7 although it is third in the list, so a reader that stored the position
    // would give 2 and be caught.
    EXPECT_EQ(static_cast<int>(e.mood), 7);
    EXPECT_EQ(e.count, 12);
    EXPECT_EQ(e.size, glm::vec2(1, 2));
    EXPECT_FLOAT_EQ(e.colour.w, 0.4f);
    const glm::quat expected = EulerToQuat({0, 90, 0});
    // The absolute value is taken because a quaternion and its negation are the same rotation.
    EXPECT_NEAR(std::fabs(glm::dot(e.turn, expected)), 1.0f, 1e-5f);
    EXPECT_EQ(e.moods, std::vector<RtMood>{RtMood::Curious});
    ASSERT_EQ(e.routes.size(), 1u);
    ASSERT_EQ(e.routes[0].points.size(), 1u);
    EXPECT_EQ(e.routes[0].points[0].at, glm::vec3(4, 5, 6));
    EXPECT_EQ(e.label, "") << "members not in the file keep their defaults";
}

// Whatever is registered (the engine's components and assets as well as these tests'), a
// default instance writes JSON that reads back into an equal instance.
TEST(FieldRoundTrip, EveryRegisteredTypeRoundTripsItsDefaults) {
    // No reference can be resolved here, so the test relies on default instances not holding any.
    NoReferences refs;
    JsonFieldWriter writer;
    const std::string_view skip[] = {"type"};
    for (const ReflectedType* t : ComponentTypes()) {
        SCOPED_TRACE(std::string(t->name));
        // One instance is written and the other is read into, so the second write shows what the
        // reader stored and not what was there from the start.
        std::unique_ptr<Component> a = t->createComponent();
        std::unique_ptr<Component> b = t->createComponent();
        const Json written = writer.WriteComponent(*a);
        EXPECT_EQ(written["type"], std::string(t->name));
        JsonFieldReader reader("test.json", refs);
        ASSERT_TRUE(reader.ReadFields(t->fields(), InstanceOf(*b), written, "", skip, t->name))
            << reader.error().Message();
        // The written forms are compared, which works for any registered type without an equality
        // operator of its own.
        EXPECT_TRUE(JsonNear(written, writer.WriteComponent(*b)));
    }
    for (const ReflectedType* t : AssetTypes()) {
        SCOPED_TRACE(std::string(t->name));
        std::unique_ptr<Asset> a = t->createAsset();
        std::unique_ptr<Asset> b = t->createAsset();
        const Json written = writer.WriteAsset(*a);
        JsonFieldReader reader("test.json", refs);
        ASSERT_TRUE(reader.ReadFields(t->fields(), InstanceOf(*b), written, "", skip, t->name))
            << reader.error().Message();
        EXPECT_TRUE(JsonNear(written, writer.WriteAsset(*b)));
    }
}

// A file that cannot be opened gives an empty string, which Json::parse then rejects, so a missing
// file still fails the test.
std::string ReadFile(const std::string& path) {
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Loads the scene "every_kind" from disk through the world's scene source and keeps its two root
// objects for the tests.
class EveryKindScene : public ::testing::Test {
  protected:
    void SetUp() override {
        // The path is joined from neighbouring literals, so the macro has to expand to a string
        // literal.
        files = std::make_shared<DiskContentFiles>(TIDECATCH_TEST_DATA_DIR "/reflect");
        source = std::make_shared<FileSceneSource>(files);
        world.SetSceneSource(source);
        world.LoadScene("every_kind");
        world.Tick(0.02f);
        // Checked after one tick and before the lookups, so a load error is reported with its own
        // text and not as missing objects.
        ASSERT_EQ(world.LastSceneError(), "");
        targets = world.FindObjectByName("Targets");
        everything = world.FindObjectByName("Everything");
        ASSERT_TRUE(targets && everything);
    }

    std::shared_ptr<DiskContentFiles> files;
    std::shared_ptr<FileSceneSource> source;
    // Declared after files and source, so it is destroyed before them. The two pointers below it
    // refer to objects in this world.
    EngineWorld world;
    GameObject* targets = nullptr;
    GameObject* everything = nullptr;
};

TEST_F(EveryKindScene, ReferencesResolveToTheNamedThings) {
    auto* e = everything->GetComponent<RtEverything>();
    ASSERT_NE(e, nullptr);
    // Children are taken by position, so the order under "Targets" in the scene file matters to
    // this test.
    GameObject* t1 = &targets->transform().GetChild(0)->gameObject();
    GameObject* hidden = &targets->transform().GetChild(1)->gameObject();
    EXPECT_EQ(e->other.Get(), t1);
    EXPECT_EQ(e->anchor.Get(), &targets->transform());
    EXPECT_EQ(e->target.Get(), t1->GetComponent<RtTarget>());
    ASSERT_EQ(e->targets.size(), 3u);
    // The file names an object, but the Ref is to an RtTarget, so it must lead to the component on
    // that object.
    EXPECT_EQ(e->targets[0].Get(), targets->GetComponent<RtTarget>());
    EXPECT_FALSE(e->targets[1]);
    EXPECT_EQ(e->route.points.at(0).marker.Get(), &hidden->transform());
    EXPECT_EQ(e->route.watchers.at(0).Get(), everything);

    ASSERT_TRUE(e->prefab);
    EXPECT_TRUE(e->prefab->isTemplate());
    EXPECT_EQ(e->prefab->name, "Fish");
    ASSERT_TRUE(e->kind);
    EXPECT_EQ(e->kind->fishID, "tuna");
    // The template is reached here by two routes, directly from the component and through the
    // asset's pattern, and both must end at the same object.
    EXPECT_EQ(e->kind->pattern.Get(), e->prefab.Get()) << "one template per prefab file";
    ASSERT_EQ(e->kinds.size(), 2u);
    EXPECT_EQ(e->kinds[1], e->kind) << "one asset instance per file";
    EXPECT_EQ(e->table, nullptr);

    EXPECT_FALSE(hidden->activeSelf());
    EXPECT_EQ(hidden->layer, Layer::IgnoreRaycast);
    EXPECT_EQ(hidden->tag, "Secret");
    EXPECT_FALSE(t1->components().at(1)->enabled());
    EXPECT_EQ(everything->transform().localScale, glm::vec3(2));
}

TEST_F(EveryKindScene, WritesBackWhatTheFileSays) {
    const Json file =
        Json::parse(ReadFile(TIDECATCH_TEST_DATA_DIR "/reflect/scenes/every_kind.json"));
    // The roots are passed in the order the file has them, because JsonNear compares arrays by
    // position. The writer comes from the loader that belongs to this world, so references,
    // prefabs and assets can be written as the file names them.
    const Json written = SceneToJson({targets, everything}, source->LoaderFor(world).Writer());
    EXPECT_TRUE(JsonNear(file, written));
}

}  // namespace
}  // namespace tc::test
