// A look-up by type kept between frames must answer what a fresh look-up answers after every
// kind of change to the world, whether or not the change adds or removes a component.

#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/world/components_of_type.h"
#include "engine/world/world_fixture.h"

namespace tc::test {
namespace {

std::vector<std::string> Names(const std::vector<Probe*>& probes) {
    std::vector<std::string> names;
    for (Probe* p : probes)
        names.push_back(p->gameObject().name + "/" + std::to_string(p->enabled()));
    return names;
}

TEST(ComponentsOfType, AnswersWhatAFreshLookUpAnswersAfterEveryChange) {
    Journal j;
    EngineWorld world;
    ComponentsOfType<Probe> kept;
    GameObject& parent = world.CreateGameObject("parent");
    Probe& a = world.CreateGameObject("a").AddComponent<Probe>(j, "a");
    Probe& b = world.CreateGameObject("b", &parent.transform()).AddComponent<Probe>(j, "b");
    Probe* c = nullptr;
    const Probe* inFrame = nullptr;

    const struct {
        const char* step;
        std::function<void()> act;
    } steps[] = {
        {"as built", [] {}},
        {"a frame later", [&] { world.Tick(0.01f); }},
        {"one disabled", [&] { a.SetEnabled(false); }},
        {"enabled again", [&] { a.SetEnabled(true); }},
        {"parent deactivated", [&] { parent.SetActive(false); }},
        {"created under the inactive parent",
         [&] {
             c = &world.CreateGameObject("c", &parent.transform()).AddComponent<Probe>(j, "c");
         }},
        {"parent activated", [&] { parent.SetActive(true); }},
        {"second component on an old object", [&] { a.gameObject().AddComponent<Probe>(j, "a2"); }},
        {"component destroyed at once", [&] { world.DestroyImmediate(*c); }},
        {"object destroyed: kept until the frame ends",
         [&] {
             b.onUpdate = [&](Probe& self) {
                 world.Destroy(self.gameObject());
                 for (Probe* p : kept.Active(world))
                     if (p == &self)
                         inFrame = p;
             };
             world.Tick(0.01f);
         }},
        {"object destroyed at once", [&] { world.DestroyImmediate(a.gameObject()); }},
        {"created after the last frame",
         [&] { world.CreateGameObject("d").AddComponent<Probe>(j, "d"); }},
        {"a frame later again", [&] { world.Tick(0.01f); }},
    };
    for (const auto& s : steps) {
        s.act();
        EXPECT_EQ(Names(kept.Active(world)), Names(world.FindObjectsOfType<Probe>())) << s.step;
        EXPECT_EQ(Names(kept.All(world)), Names(world.FindObjectsOfType<Probe>(true))) << s.step;
    }
    // In the frame of the destroy call the destroyed object was still found, as by a fresh look.
    ASSERT_NE(inFrame, nullptr);
    EXPECT_EQ(inFrame, &b);
}

}  // namespace
}  // namespace tc::test
