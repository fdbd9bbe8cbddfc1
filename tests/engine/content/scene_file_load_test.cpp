// Scene files come up wired: every reference is resolved before the first Awake, Awake and
// OnEnable run in creation order, and objects saved inactive wait until they are activated.

#include <gtest/gtest.h>

#include "engine/content/content_fixture.h"
#include "engine/content/scene_file_source.h"
#include "engine/reflect/live_references.h"
#include "engine/world/world_fixture.h"

namespace tc::test {
namespace {

using Lines = std::vector<std::string>;

// Loads scene text held in memory, in the first tests straight through the loader and in the
// FileScenes ones by name through a world, then reads the outcome from the lifecycle journal, the
// object tree, LastSceneError or the captured log. The last test sets fields of a component from
// JSON while a scene is up. The journal is reached through a static call, so tests that read it
// clear it just before the step they measure. In this shared scene First points ahead to Second,
// Second points back, and Third is nested.
const char* kPartners = R"({"objects": [
  {"name": "First", "components": [{"type": "RtLifecycle", "partner": {"ref": "Second"}},
                                   {"type": "RtTarget"}]},
  {"name": "Second", "components": [{"type": "RtTarget"},
                                    {"type": "RtLifecycle", "partner": {"ref": "First"}}],
   "children": [{"name": "Third", "components": [
                   {"type": "RtLifecycle", "partner": {"ref": "Second"}}]}]}
]})";

TEST(SceneFileLoad, AwakeSeesEveryReferenceAndRunsInCreationOrder) {
    ContentWorld cw;
    cw.files->Add("scenes/s.json", kPartners);
    RtLifecycle::Journal().clear();
    ASSERT_EQ(cw.loader.LoadScene("scenes/s.json").error, "");
    // First names its partner although Second stands later in the text, so a reference cannot be
    // settled at the moment its own object is read. All three Awake lines precede the first
    // OnEnable, and Third follows its parent.
    EXPECT_EQ(RtLifecycle::Journal(),
              (Lines{"First.Awake partner=Second", "Second.Awake partner=First",
                     "Third.Awake partner=Second", "First.OnEnable", "Second.OnEnable",
                     "Third.OnEnable"}));
}

TEST(SceneFileLoad, InactiveObjectsWaitForActivation) {
    ContentWorld cw;
    // Child carries no active flag of its own; it waits because its parent is inactive. The last
    // object is itself named Awake, which makes its journal line read Awake.Awake.
    cw.files->Add("scenes/s.json", R"({"objects": [
      {"name": "Sleeper", "active": false, "components": [{"type": "RtLifecycle"}],
       "children": [{"name": "Child", "components": [{"type": "RtLifecycle"}]}]},
      {"name": "Awake", "components": [{"type": "RtLifecycle", "enabled": false}]}
    ]})");
    RtLifecycle::Journal().clear();
    ASSERT_EQ(cw.loader.LoadScene("scenes/s.json").error, "");
    EXPECT_EQ(RtLifecycle::Journal(), (Lines{"Awake.Awake partner=none"}))
        << "a disabled component is awoken but not enabled";

    RtLifecycle::Journal().clear();
    // Activating the parent wakes the child too, and both Awakes come before either OnEnable, the
    // same order as in a load.
    cw.Find("Sleeper")->SetActive(true);
    EXPECT_EQ(RtLifecycle::Journal(),
              (Lines{"Sleeper.Awake partner=none", "Child.Awake partner=none", "Sleeper.OnEnable",
                     "Child.OnEnable"}));
}

TEST(SceneFileLoad, ReturnsTheTopLevelObjectsInFileOrder) {
    ContentWorld cw;
    cw.files->Add("scenes/s.json", kPartners);
    const ResultOf<std::vector<GameObject*>> loaded = cw.loader.LoadScene("scenes/s.json");
    ASSERT_TRUE(loaded) << loaded.error;
    const std::vector<GameObject*>& roots = loaded.value;
    // Third is a child of Second, so it is not among the two roots yet counts as one of the three
    // live objects.
    ASSERT_EQ(roots.size(), 2u);
    EXPECT_EQ(roots[0]->name, "First");
    EXPECT_EQ(roots[1]->name, "Second");
    EXPECT_EQ(cw.LiveObjects(), 3);
}

class FileScenes : public ::testing::Test {
  protected:
    void SetUp() override {
        files->Add("scenes/Good.json", kPartners);
        // The first object is valid and the second has a number for a name, so the fault comes
        // after a good object.
        files->Add("scenes/Broken.json", R"({"objects": [{"name": "A"}, {"name": 5}]})");
        world.SetSceneSource(source);
        world.UseServices({.log = log});
    }
    std::shared_ptr<CapturingLog> log = std::make_shared<CapturingLog>();
    // Declared before source, whose initializer takes this pointer; members are initialized in
    // declaration order. Sharing it lets a test add files after SetUp and still load them.
    std::shared_ptr<MemoryContentFiles> files = std::make_shared<MemoryContentFiles>();
    std::shared_ptr<FileSceneSource> source = std::make_shared<FileSceneSource>(files);
    EngineWorld world;
};

TEST_F(FileScenes, ASceneLackingANeededReferencePlaysAndOneErrorSaysWhere) {
    files->Add("scenes/Lonely.json", R"({"objects": [{"name": "Rig", "children": [
        {"name": "Hand", "components": [{"type": "RtNeedsPartner"}]}]}]})");
    world.LoadScene("Lonely");
    world.Tick(0.02f);
    // A second tick must not repeat the error: the log is compared with a list of exactly one
    // line.
    world.Tick(0.02f);
    EXPECT_EQ(world.LastSceneError(), "");
    EXPECT_NE(world.FindObjectByName("Hand"), nullptr);
    EXPECT_EQ(log->Messages(LogLevel::Error),
              (Lines{"scenes/Lonely.json: \"Rig/Hand\" RtNeedsPartner.partner needs a reference "
                     "(Ref<GameObject>) and none is set"}));
}

// A component that looks another up by type: one line when the scene has none; one anywhere in
// the scene, active or not, is enough.
TEST_F(FileScenes, ASceneLackingAComponentLookedUpByTypePlaysAndOneErrorSaysWhere) {
    struct Case {
        const char* scene;
        Lines errors;
    };
    // The second scene's only RtNeedsPartner sits under an inactive object, which is enough for
    // the lookup. Its own partner is set to Rig, so that no missing reference can add a line to
    // the empty list.
    const Case cases[] = {
        {R"({"objects": [{"name": "Rig", "children": [
             {"name": "Eye", "components": [{"type": "RtLooksUpPartner"}]}]}]})",
         {"scenes/Lonely.json: \"Rig/Eye\" RtLooksUpPartner needs one RtNeedsPartner in the "
          "scene and there is none"}},
        {R"({"objects": [{"name": "Rig", "children": [
             {"name": "Eye", "components": [{"type": "RtLooksUpPartner"}]}]},
             {"name": "Far", "active": false, "children": [{"name": "Partner",
                 "components": [{"type": "RtNeedsPartner", "partner": {"ref": "Rig"}}]}]}]})",
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scene);
        // The log outlives a round, so without this the first scene's error would be counted
        // against the second.
        log->Clear();
        files->Add("scenes/Lonely.json", c.scene);
        world.LoadScene("Lonely");
        world.Tick(0.02f);
        world.Tick(0.02f);
        EXPECT_EQ(world.LastSceneError(), "");
        EXPECT_NE(world.FindObjectByName("Eye"), nullptr);
        EXPECT_EQ(log->Messages(LogLevel::Error), c.errors);
    }
}

TEST_F(FileScenes, KnowsOnlyValidNamesWithFiles) {
    struct Case {
        const char* name;
        bool has;
    };
    // A name is bare, with no folder and no extension. Broken counts as known because Has does not
    // judge the contents, and ../scenes/Good is refused although it would lead back to a real
    // file.
    const Case cases[] = {{"Good", true},       {"Broken", true},
                          {"Missing", false},   {"../scenes/Good", false},
                          {"Good.json", false}, {"", false}};
    for (const Case& c : cases)
        EXPECT_EQ(source->Has(c.name), c.has) << c.name;
}

TEST_F(FileScenes, WorldLoadsByName) {
    world.LoadScene("Good");
    world.Tick(0.02f);
    EXPECT_EQ(world.LastSceneError(), "");
    EXPECT_EQ(world.ActiveSceneName(), "Good");
    EXPECT_NE(world.FindObjectByName("Third"), nullptr);
}

TEST_F(FileScenes, BrokenSceneReportsAndLeavesNothing) {
    world.LoadScene("Broken");
    world.Tick(0.02f);
    EXPECT_NE(world.LastSceneError().find("scenes/Broken.json at /objects/1/name: wrong value "
                                          "type: expected a string, got the number 5"),
              std::string::npos)
        << world.LastSceneError();
    // A stood before the fault and was valid by itself, yet nothing of a failed scene may remain.
    EXPECT_EQ(world.FindObjectByName("A"), nullptr);
    EXPECT_EQ(log->errors(), 1);
}

}  // namespace
}  // namespace tc::test

namespace tc::test {
namespace {

// The inspector's live edit: a field set from JSON while the scene runs, references included.
TEST(LiveEdit, ReadsFieldsAgainstTheRunningWorld) {
    ContentWorld cw;
    cw.files->Add("scenes/s.json", kPartners);
    ASSERT_EQ(cw.loader.LoadScene("scenes/s.json").error, "");
    GameObject& probe = cw.world.CreateGameObject("Probe");
    auto& e = probe.AddComponent<RtEverything>();
    const ReflectedType* type = FindComponentType("RtEverything");
    LiveReferences refs(cw.loader);
    JsonFieldReader reader("inspector", refs);
    const std::string_view skip[] = {"type"};

    ASSERT_TRUE(reader.ReadFields(type->fields(), InstanceOf(e),
                                  Json::parse(R"({"target": {"ref": "Second"},
                                    "anchor": {"ref": "Second/Third"},
                                    "kind": {"asset": "fish/cod.json"}})"),
                                  "", skip, "RtEverything"))
        << reader.error().Message();
    // The JSON names the object Second, but the field takes the RtTarget component found on it.
    EXPECT_EQ(e.target.Get(), cw.Find("Second")->GetComponent<RtTarget>());
    EXPECT_EQ(e.anchor.Get(), &cw.Find("Second/Third")->transform());
    EXPECT_EQ(e.kind->fishID, "cod");

    EXPECT_FALSE(reader.ReadFields(type->fields(), InstanceOf(e),
                                   Json::parse(R"({"other": {"ref": "Second/Fourth"}})"), "", skip,
                                   "RtEverything"));
    // Second is found and only the last step fails, so the message names both the missing child
    // and the parent searched.
    EXPECT_NE(reader.error().Message().find("no object named \"Fourth\" under \"Second\""),
              std::string::npos)
        << reader.error().Message();
}

}  // namespace
}  // namespace tc::test
