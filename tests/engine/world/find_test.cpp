// Look-up by type.

#include <gtest/gtest.h>

#include "engine/world/world_fixture.h"

namespace tc::test {
namespace {

// Checks look-up by type and by name in small worlds of probe components. Results come in the
// order the components were created, which can differ from the order of their objects, and
// inactive or disabled ones are left out unless the caller asks for them. A derived probe shows
// that a look-up of the base type finds it too. Destruction is covered in both forms: deferred,
// where the object is still found until the frame ends, and immediate, where it is gone at once.
class Special final : public Probe {
  public:
    using Probe::Probe;
    std::string_view TypeName() const override { return "Special"; }
};

class FindTest : public ::testing::Test {
  protected:
    // The activity is set before the probe is added, so a probe on an inactive object is created
    // without ever having been active.
    Probe& Add(const std::string& name, bool active = true, bool enabled = true) {
        GameObject& obj = world.CreateGameObject(name);
        obj.SetActive(active);
        Probe& p = obj.AddComponent<Probe>(j, name);
        p.SetEnabled(enabled);
        return p;
    }
    // Declared before the world and so destroyed after it, because probes can still write to it
    // during teardown.
    Journal j;
    EngineWorld world;
};

TEST_F(FindTest, FirstActiveEnabledInCreationOrder) {
    Add("inactive", false);
    Add("disabled", true, false);
    Probe& first = Add("first");
    Add("second");
    EXPECT_EQ(world.FindObjectOfType<Probe>(), &first);
    // With inactive ones included, the earliest created probe wins.
    EXPECT_EQ(world.FindObjectOfType<Probe>(true)->gameObject().name, "inactive");
    std::vector<std::string> names;
    for (Probe* p : world.FindObjectsOfType<Probe>())
        names.push_back(p->gameObject().name);
    EXPECT_EQ(names, (std::vector<std::string>{"first", "second"}));
    EXPECT_EQ(world.FindObjectsOfType<Probe>(true).size(), 4u);
}

// The object "old" is older than "middle" but gets its probe later, so it comes second.
TEST_F(FindTest, ComponentsAddedLaterToOlderObjectsComeInCreationOrder) {
    GameObject& old = world.CreateGameObject("old");
    Add("middle");
    old.AddComponent<Probe>(j, "late");
    std::vector<std::string> labels;
    world.ForEachComponent([&](Component& c) {
        labels.push_back(c.gameObject().name);
        return true;
    });
    EXPECT_EQ(labels, (std::vector<std::string>{"middle", "old"}));
}

TEST_F(FindTest, DerivedTypesMatchTheirBase) {
    Add("plain");
    Special& s = world.CreateGameObject("special").AddComponent<Special>(j, "special");
    EXPECT_EQ(world.FindObjectOfType<Special>(), &s);
    EXPECT_EQ(world.FindObjectsOfType<Probe>().size(), 2u);
}

TEST_F(FindTest, PendingDestroyIsFoundUntilTheEndOfFrame) {
    Probe& doomed = Add("doomed");
    Probe& other = Add("other");
    Probe* foundInFrame = nullptr;
    other.onUpdate = [&](Probe&) {
        // The frame count is already 1 inside the first Tick.
        if (world.frameCount() != 1)
            return;
        world.Destroy(doomed.gameObject());
        foundInFrame = world.FindObjectOfType<Probe>();
    };
    world.Tick(0.01f);
    // Created before the other probe, so it is the first match while its destruction is pending.
    EXPECT_EQ(foundInFrame, &doomed);
    EXPECT_EQ(world.FindObjectOfType<Probe>(), &other);
    EXPECT_EQ(world.FindObjectsOfType<Probe>(true).size(), 1u);
}

TEST_F(FindTest, ImmediatelyDestroyedIsNotFound) {
    Probe& gone = Add("gone");
    Add("kept");
    world.DestroyImmediate(gone.gameObject());
    EXPECT_EQ(world.FindObjectOfType<Probe>()->gameObject().name, "kept");
    EXPECT_EQ(world.FindObjectByName("gone"), nullptr);
}

TEST_F(FindTest, GetComponentSkipsADestroyedComponent) {
    Probe& first = Add("obj");
    Probe& second = first.gameObject().AddComponent<Probe>(j, "second");
    // Destroys only the component; its object lives on with the second probe.
    world.DestroyImmediate(first);
    EXPECT_EQ(second.gameObject().GetComponent<Probe>(), &second);
}

TEST_F(FindTest, GetComponentInChildrenRespectsActivity) {
    GameObject& root = world.CreateGameObject("root");
    GameObject& hidden = world.CreateGameObject("hidden", &root.transform());
    hidden.SetActive(false);
    Probe& p = hidden.AddComponent<Probe>(j, "p");
    EXPECT_EQ(root.GetComponentInChildren<Probe>(), nullptr);
    EXPECT_EQ(root.GetComponentInChildren<Probe>(true), &p);
}

}  // namespace
}  // namespace tc::test
