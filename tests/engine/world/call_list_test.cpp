// Designer-wired call lists: calls run in list order; a call whose target object or component
// has been destroyed since does nothing.

#include <gtest/gtest.h>

#include "engine/content/content_fixture.h"

namespace tc::test {
namespace {

// Loads a scene whose button holds four calls on two targets, invokes the list and compares the
// journal that both targets write. The calls switch between left and right and mix Hit with Miss,
// so a wrong order or a wrongly dropped call changes the sequence. The table cases destroy part of
// the scene before or during the run and expect only the calls on what is left. The button names
// objects that come later in the scene text, so its references cannot be resolved in reading
// order.
const char* kScene = R"({"objects": [
  {"name": "Button", "components": [{"type": "RtEverything", "onClick": [
     {"target": {"ref": "Panel/Left"}, "component": "RtTarget", "operation": "Hit"},
     {"target": {"ref": "Panel/Right"}, "component": "RtTarget", "operation": "Miss"},
     {"target": {"ref": "Panel/Left"}, "component": "RtTarget", "operation": "Miss"},
     {"target": {"ref": "Panel/Right"}, "component": "RtTarget", "operation": "Hit"}]}]},
  {"name": "Panel", "children": [
     {"name": "Left", "components": [{"type": "RtTarget", "label": "left"}]},
     {"name": "Right", "components": [{"type": "RtTarget", "label": "right"}]}]}
]})";

// The scene above, loaded, with both targets writing to `journal`.
struct Wired {
    // A constructor cannot use the fatal ASSERT form, so the result is kept in loaded. Tests must
    // assert it before they touch the pointers, which stay null after a failed load.
    Wired() {
        cw.files->Add("scenes/s.json", kScene);
        const std::string error = cw.loader.LoadScene("scenes/s.json").error;
        loaded = error.empty();
        EXPECT_TRUE(loaded) << error;
        if (!loaded)
            return;
        left = cw.Find("Panel/Left")->GetComponent<RtTarget>();
        right = cw.Find("Panel/Right")->GetComponent<RtTarget>();
        // One shared journal keeps the order of calls across both targets. The targets hold its
        // address, so a Wired must stay where it was built.
        left->journal = right->journal = &journal;
        onClick = &cw.Find("Button")->GetComponent<RtEverything>()->onClick;
    }
    ContentWorld cw;
    bool loaded = false;
    std::vector<std::string> journal;
    RtTarget* left = nullptr;
    RtTarget* right = nullptr;
    CallList* onClick = nullptr;
};

TEST(CallLists, RunInListOrder) {
    Wired w;
    ASSERT_TRUE(w.loaded);
    w.onClick->Invoke();
    EXPECT_EQ(w.journal,
              (std::vector<std::string>{"left.Hit", "right.Miss", "left.Miss", "right.Hit"}));
}

TEST(CallLists, CallsOnDestroyedTargetsDoNothing) {
    struct Case {
        const char* name;
        std::function<void(Wired&)> destroy;
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {"object destroyed at the end of a frame",
         [](Wired& w) {
             w.cw.world.Destroy(*w.cw.Find("Panel/Right"));
             // Destroy takes effect at the end of a frame, so a whole frame has to run before the
             // list is invoked.
             w.cw.world.Tick(0.02f);
         },
         {"left.Hit", "left.Miss"}},
        {"object destroyed at once",
         [](Wired& w) { w.cw.world.DestroyImmediate(*w.cw.Find("Panel/Left")); },
         {"right.Miss", "right.Hit"}},
        {"component destroyed, object kept",
         [](Wired& w) { w.cw.world.DestroyImmediate(*w.left); },
         {"right.Miss", "right.Hit"}},
        {"parent destroyed",
         [](Wired& w) { w.cw.world.DestroyImmediate(*w.cw.Find("Panel")); },
         {}},
        {"destroyed by an earlier call of the same run",
         [](Wired& w) {
             // Only installs a hook here; the destruction happens inside Invoke. The first call
             // hits Left, which removes Right, so both calls on Right are skipped while left.Miss
             // still runs.
             w.left->onHit = [&w] { w.cw.world.DestroyImmediate(*w.cw.Find("Panel/Right")); };
         },
         {"left.Hit", "left.Miss"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Wired w;
        ASSERT_TRUE(w.loaded);
        c.destroy(w);
        w.onClick->Invoke();
        EXPECT_EQ(w.journal, c.expected);
    }
}

// A call that edits its own list does not disturb the run it is part of.
TEST(CallLists, EditsDuringARunApplyFromTheNextRun) {
    Wired w;
    ASSERT_TRUE(w.loaded);
    // The first of the four calls empties the list. The other three still run, giving 4 lines, and
    // the second Invoke adds none.
    w.left->onHit = [&w] { w.onClick->calls.clear(); };
    w.onClick->Invoke();
    EXPECT_EQ(w.journal.size(), 4u);
    w.onClick->Invoke();
    EXPECT_EQ(w.journal.size(), 4u);
}

}  // namespace
}  // namespace tc::test
