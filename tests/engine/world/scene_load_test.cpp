// Scene loads: what survives, what is refused, and when the new scene comes up.

#include <gtest/gtest.h>

#include "engine/world/world_fixture.h"

namespace tc::test {
namespace {

// Drives scene switching in EngineWorld with a code-built scene source whose "First" and "Second"
// each add one quiet Probe. The probes write their lifecycle calls to the shared journal, which
// most expectations compare as a whole, order included. LoadScene only files the request, and the
// Tick after it runs a frame of the old scene and then switches. A freshly loaded scene has
// therefore had Awake and OnEnable but not Start, which comes with the next Tick. That is why
// "first.Start" turns up in the journal of the load that replaces "First".
class SceneLoadTest : public ::testing::Test {
  protected:
    // Launch focus is off so that no Focus lines mix into the journals; the test that needs them
    // turns it on again. The builders run only when their scene is loaded.
    SceneLoadTest() {
        world.UseServices({.log = log});
        world.SetSceneSource(scenes);
        world.SetLaunchFocus(false);
        scenes->Add("First", [this](EngineWorld& w) { AddProbe(w, j, "first").quiet = true; });
        scenes->Add("Second", [this](EngineWorld& w) { AddProbe(w, j, "second").quiet = true; });
    }
    void Load(const std::string& name) {
        world.LoadScene(name);
        world.Tick(0.01f);
    }

    Journal j;
    std::shared_ptr<CapturingLog> log = std::make_shared<CapturingLog>();
    std::shared_ptr<CodeSceneSource> scenes = std::make_shared<CodeSceneSource>();
    // Declared last, so it is destroyed first: its probes hold a raw pointer to the journal, which
    // has to outlive them.
    EngineWorld world;
};

TEST_F(SceneLoadTest, SurvivorsStayOthersAreDestroyedThenTheNewSceneBuilds) {
    Load("First");
    Probe& keeper = AddProbe(world, j, "keeper");
    keeper.quiet = true;
    // The child is never marked itself; it survives because its parent does.
    AddProbe(world, j, "keeperChild", 0, &keeper.transform()).quiet = true;
    world.DontDestroyOnLoad(keeper.gameObject());
    Ref<Probe> keeperRef = &keeper;
    j.clear();
    Load("Second");
    // Both keepers were added after the last Tick, so their Starts fall into this frame. Neither
    // gets OnDisable or OnDestroy, and neither is woken a second time.
    EXPECT_EQ(j, (Journal{"first.Start", "keeper.Start", "keeperChild.Start", "first.OnDisable",
                          "first.OnDestroy", "second.Awake", "second.OnEnable"}));
    EXPECT_TRUE(keeperRef);
    EXPECT_EQ(world.ActiveSceneName(), "Second");
}

TEST_F(SceneLoadTest, MarkingAChildKeepsItsWholeHierarchy) {
    Load("First");
    GameObject& root = world.CreateGameObject("root");
    GameObject& child = world.CreateGameObject("child", &root.transform());
    // The mark is put on the child, yet the root must survive too, since a kept child cannot
    // outlive a destroyed parent.
    world.DontDestroyOnLoad(child);
    Ref<GameObject> rootRef = &root, childRef = &child;
    Load("Second");
    EXPECT_TRUE(rootRef);
    EXPECT_TRUE(childRef);
}

TEST_F(SceneLoadTest, LoadIsDeferredToTheEndOfTheFrame) {
    Load("First");
    Probe& asker = *world.FindObjectOfType<Probe>();
    Ref<Probe> askerRef = &asker;
    bool aliveAfterAsking = false;
    // The request comes from inside the asker's own Update, so destroying the scene at once would
    // pull the object out from under its running hook.
    asker.onUpdate = [&](Probe&) {
        world.LoadScene("Second");
        aliveAfterAsking = static_cast<bool>(askerRef);
    };
    world.Tick(0.01f);
    EXPECT_TRUE(aliveAfterAsking);
    EXPECT_FALSE(askerRef);
    EXPECT_EQ(world.ActiveSceneName(), "Second");
}

TEST_F(SceneLoadTest, InvalidNamesAreLoggedAndIgnored) {
    Load("First");
    int builds = 0;
    scenes->Add("Counted", [&](EngineWorld&) { ++builds; });
    for (const char* bad :
         {"", "../First", "Level 1", "levels/First", "First.json", "Fïrst", "First\n", "a;rm"}) {
        // The count is taken anew for each name, so every refusal must log exactly one error.
        const int errorsBefore = log->errors();
        Load(bad);
        EXPECT_EQ(log->errors(), errorsBefore + 1) << '"' << bad << '"';
        EXPECT_EQ(world.ActiveSceneName(), "First") << '"' << bad << '"';
    }
    EXPECT_NE(world.FindObjectOfType<Probe>(), nullptr);
    EXPECT_TRUE(EngineWorld::IsValidSceneName("Level_2-b"));
    EXPECT_EQ(builds, 0);
}

TEST_F(SceneLoadTest, UnknownSceneKeepsTheCurrentOne) {
    Load("First");
    // The name is well formed, so it passes the name check and fails only because the source has
    // no such scene.
    Load("Nowhere");
    EXPECT_EQ(world.ActiveSceneName(), "First");
    EXPECT_NE(world.FindObjectOfType<Probe>(), nullptr);
    EXPECT_EQ(log->errors(), 1);
    EXPECT_NE(world.LastSceneError().find("Nowhere"), std::string::npos);
}

TEST_F(SceneLoadTest, FailedBuildLeavesNothingHalfBuilt) {
    struct Broken final : SceneSource {
        Journal* j;
        Result Build(std::string_view, EngineWorld& w) override {
            // The probe is added before the failure is reported, so there is something to undo.
            // Its Awake is held back until the build has succeeded.
            AddProbe(w, *j, "half");
            return Result::Failed(
                "scenes/Broken.json: /objects/1/components/0: unknown type \"Nope\"");
        }
    };
    auto broken = std::make_shared<Broken>();
    broken->j = &j;
    world.SetSceneSource(broken);
    Load("Broken");
    EXPECT_TRUE(j.empty());  // the half-built object never had a lifecycle call
    EXPECT_EQ(world.FindObjectByName("half"), nullptr);
    EXPECT_EQ(world.LastSceneError(),
              "scenes/Broken.json: /objects/1/components/0: unknown type \"Nope\"");
    EXPECT_EQ(log->errors(), 1);
}

TEST_F(SceneLoadTest, SelfDestroyingAwakeIsGoneBeforeTheScenesFirstFrame) {
    scenes->Add("Dup", [this](EngineWorld& w) {
        Probe& p = AddProbe(w, j, "dup");
        p.quiet = true;
        // Setting the hook after AddProbe is early enough, because Awake runs once the builder has
        // returned. Destroy takes effect later still: OnEnable follows, and the object goes before
        // any Start.
        p.onAwake = [&w](Probe& self) { w.Destroy(self.gameObject()); };
    });
    Load("Dup");
    world.Tick(0.01f);
    EXPECT_EQ(j, (Journal{"dup.Awake", "dup.OnEnable", "dup.OnDisable", "dup.OnDestroy"}));
}

// A start-up scene whose loader asks for the location from Awake: both load in one frame end,
// and the launch focus reaches the location's components right after their Starts.
TEST_F(SceneLoadTest, LoaderSceneChainsIntoTheLocationAndLaunchFocusFollowsItsStarts) {
    world.SetLaunchFocus(true);
    scenes->Add("Startup", [this](EngineWorld& w) {
        Probe& loader = AddProbe(w, j, "loader");
        loader.quiet = true;
        loader.onAwake = [&w](Probe& self) {
            // Without this mark the load of "First" would destroy the loader, and its Start and
            // Focus lines would be missing below.
            w.DontDestroyOnLoad(self.gameObject());
            w.LoadScene("First");
        };
    });
    world.LoadScene("Startup");
    world.Tick(0.01f);
    EXPECT_EQ(world.ActiveSceneName(), "First");
    // One Tick made both loads: building "Startup" woke the loader, whose request was served in
    // the same frame end.
    EXPECT_EQ(world.scenesLoaded(), 2);
    j.clear();
    world.Tick(0.01f);
    // The second frame adds nothing to the journal, which shows that the focus call is sent once.
    world.Tick(0.01f);
    EXPECT_EQ(j,
              (Journal{"loader.Start", "first.Start", "loader.Focus(true)", "first.Focus(true)"}));
}

TEST_F(SceneLoadTest, LaunchFocusCanBeTurnedOff) {
    Load("First");
    j.clear();
    world.Tick(0.01f);
    EXPECT_EQ(j, (Journal{"first.Start"}));
}

TEST_F(SceneLoadTest, EndlessReloadingDoesNotHangAFrame) {
    // Every build asks for the next one, so a frame that served requests until none was left would
    // never return.
    scenes->Add("Loop", [](EngineWorld& w) { w.LoadScene("Loop"); });
    Load("Loop");
    const int afterOne = world.scenesLoaded();
    world.Tick(0.01f);
    EXPECT_GT(afterOne, 1);
    EXPECT_GT(world.scenesLoaded(), afterOne);  // it carries on in the next frame
}

struct RecordingSystem final : EngineSystem {
    Journal* j;
    void OnSceneUnloaded() override { j->push_back("system.OnSceneUnloaded"); }
    void OnObjectDestroyed(GameObject& obj) override {
        j->push_back("system.OnObjectDestroyed(" + obj.name + ")");
    }
};

TEST_F(SceneLoadTest, SystemsHearOfTheUnloadBeforeTheNewSceneBuilds) {
    auto system = std::make_shared<RecordingSystem>();
    system->j = &j;
    world.AddSystem(system);
    Load("First");
    j.clear();
    Load("Second");
    // The system hears of an object after its components' OnDestroy, and of the unload after the
    // last object has gone.
    EXPECT_EQ(j, (Journal{"first.Start", "first.OnDisable", "first.OnDestroy",
                          "system.OnObjectDestroyed(first)", "system.OnSceneUnloaded",
                          "second.Awake", "second.OnEnable"}));
}

TEST_F(SceneLoadTest, TemplatesAreInertAndKeptAcrossLoads) {
    Load("First");
    GameObject& prefab = world.CreateTemplateObject("FishPrefab");
    Probe& inside = prefab.AddComponent<Probe>(j, "template");
    // Made by the ordinary call; it becomes a template through its parent.
    GameObject& part = world.CreateGameObject("Fin", &prefab.transform());
    part.AddComponent<Probe>(j, "templateChild");
    Ref<Probe> ref = &inside;
    for (const char* scene : {"Second", "First"})
        Load(scene);
    // On an ordinary object this pair would call OnDisable and OnEnable; on a template it must
    // stay silent.
    prefab.SetActive(false);
    prefab.SetActive(true);
    EXPECT_TRUE(ref);
    EXPECT_TRUE(part.isTemplate());
    // The journal was never cleared, so this covers the whole test, and the search text matches
    // the labels of both template probes.
    for (const std::string& line : j)
        EXPECT_EQ(line.find("template"), std::string::npos) << line;
    int seen = 0;
    world.ForEachComponent([&](Component& c) {
        seen += c.gameObject().isTemplate();
        return true;
    });
    EXPECT_EQ(seen, 0);
    EXPECT_EQ(world.FindObjectsOfType<Probe>(true).size(), 1u);  // just the scene's own
}

}  // namespace
}  // namespace tc::test
