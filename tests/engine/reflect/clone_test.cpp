// Instantiate copies a hierarchy through reflection: Refs into the copied hierarchy follow the
// copy, Refs to anything outside stay, however deeply they sit in records and lists.

#include <gtest/gtest.h>

#include <functional>

#include "engine/content/content_fixture.h"
#include "engine/content/scene_file_writer.h"
#include "engine/reflect/json_near.h"

namespace tc::test {
namespace {

// "Thing" refers to its own parts and to "Outside"; the prefab "Rig" refers to its parts and
// to its own file.
const char* kScene = R"({"objects": [
  {"name": "Outside", "components": [{"type": "RtTarget", "label": "outside"}]},
  {"name": "Thing", "components": [
     {"type": "RtEverything",
      "other": {"ref": "Thing/Arm"},
      "anchor": {"ref": "Outside"},
      "target": {"ref": "Thing/Arm"},
      "targets": [{"ref": "Outside"}, {"ref": "Thing"}, null],
      "route": {"points": [{"marker": {"ref": "Thing/Arm/Hand"}, "target": {"ref": "Outside"}}],
                "watchers": [{"ref": "Thing"}, {"ref": "Outside"}]},
      "routes": [{"watchers": [{"ref": "Thing/Arm/Hand"}]}],
      "kind": {"asset": "fish/tuna.json"},
      "prefab": {"prefab": "prefabs/fish.json"},
      "onClick": [{"target": {"ref": "Thing/Arm"}, "component": "RtTarget", "operation": "Hit"},
                  {"target": {"ref": "Outside"}, "component": "RtTarget", "operation": "Miss"}]},
     {"type": "RtTarget", "label": "thing"}],
   "children": [{"name": "Arm", "components": [{"type": "RtTarget", "label": "arm"}],
                 "children": [{"name": "Hand", "active": false}]}]}
]})";

// The root names itself in two ways, by object path in target and by its own file path in prefab.
// That file path has to equal the one SetUp stores the text under. The disabled RtTarget and the
// inactive Fin are there so the tests can tell copied flags from default ones.
const char* kRig = R"({"name": "Rig", "tag": "Fish", "layer": "IgnoreRaycast",
  "transform": {"position": [1, 2, 3], "rotation": [0, 90, 0], "scale": [2, 2, 2]},
  "components": [
    {"type": "RtEverything", "count": 5, "label": "rig",
     "other": {"ref": "Rig/Fin"}, "target": {"ref": "Rig"},
     "prefab": {"prefab": "prefabs/rig.json"},
     "kind": {"asset": "fish/tuna.json"},
     "routes": [{"points": [{"marker": {"ref": "Rig/Fin"}, "target": {"ref": "Rig"}}]}]},
    {"type": "RtTarget", "label": "rig", "enabled": false}],
  "children": [{"name": "Fin", "active": false}]})";

// Decides where the expected object is looked up: under the copied root, in the scene by path, or
// nowhere because the Ref must be null.
enum class Is { Inside, Outside, Empty };

struct RefCase {
    const char* what;
    // Takes the component as an argument so that one row can be read from both the original and
    // the copy. It returns the common base, so Refs of different types compare by address.
    std::function<Object*(RtEverything&)> get;
    Is is;
    const char* path;  // inside: relative to the copied root ("" is the root); outside: scene path
    // Says which part of the object found at path the Ref points to. It must fit the Ref's type: a
    // Ref to RtTarget is compared with the component, not with the object that holds it.
    enum { AnObject, ATransform, ATarget } kind;
};

// Passes null through, so a path that Below could not follow is never dereferenced here.
Object* Pick(GameObject* go, int kind) {
    if (!go)
        return nullptr;
    if (kind == RefCase::ATransform)
        return &go->transform();
    if (kind == RefCase::ATarget)
        return go->GetComponent<RtTarget>();
    return go;
}

// Follows a path one segment at a time and returns null as soon as a segment has no child of that
// name. For "Arm/Hand" the first slash is at 3, so "Arm" is matched and start becomes 4. No
// further slash is found, so end is 8, "Hand" is matched, and start 9 is past the size and ends
// the loop.
GameObject* Below(GameObject& root, const std::string& rel) {
    GameObject* at = &root;
    std::size_t start = 0;
    // The empty path has to be tested separately. With start and size both 0 the loop would
    // otherwise run once and look for a child with an empty name instead of returning the root.
    while (!rel.empty() && start <= rel.size()) {
        std::size_t end = rel.find('/', start);
        if (end == std::string::npos)
            end = rel.size();
        GameObject* next = nullptr;
        // There is no break, so among siblings of the same name the last one is taken.
        for (Transform* c : at->transform().children())
            if (c->gameObject().name == rel.substr(start, end - start))
                next = &c->gameObject();
        if (!next)
            return nullptr;
        at = next;
        start = end + 1;
    }
    return at;
}

// Covers direct Refs, list elements, a record in a record, a list of records and call targets, in
// step with the RtEverything in kScene. Elements are read with at(), so a list that came out too
// short throws instead of reading past its end. An inside row with the path "" means the root
// itself, as for targets[1], which names "Thing" and so expects the RtTarget on the copied root.
const RefCase kRefs[] = {
    {"other", [](RtEverything& e) { return e.other.Get(); }, Is::Inside, "Arm", RefCase::AnObject},
    {"anchor", [](RtEverything& e) { return e.anchor.Get(); }, Is::Outside, "Outside",
     RefCase::ATransform},
    {"target", [](RtEverything& e) { return e.target.Get(); }, Is::Inside, "Arm", RefCase::ATarget},
    {"targets[0]", [](RtEverything& e) { return e.targets.at(0).Get(); }, Is::Outside, "Outside",
     RefCase::ATarget},
    {"targets[1]", [](RtEverything& e) { return e.targets.at(1).Get(); }, Is::Inside, "",
     RefCase::ATarget},
    {"targets[2]", [](RtEverything& e) { return e.targets.at(2).Get(); }, Is::Empty, "",
     RefCase::AnObject},
    {"route.points[0].marker", [](RtEverything& e) { return e.route.points.at(0).marker.Get(); },
     Is::Inside, "Arm/Hand", RefCase::ATransform},
    {"route.points[0].target", [](RtEverything& e) { return e.route.points.at(0).target.Get(); },
     Is::Outside, "Outside", RefCase::ATarget},
    {"route.watchers[0]", [](RtEverything& e) { return e.route.watchers.at(0).Get(); }, Is::Inside,
     "", RefCase::AnObject},
    {"route.watchers[1]", [](RtEverything& e) { return e.route.watchers.at(1).Get(); }, Is::Outside,
     "Outside", RefCase::AnObject},
    {"routes[0].watchers[0]", [](RtEverything& e) { return e.routes.at(0).watchers.at(0).Get(); },
     Is::Inside, "Arm/Hand", RefCase::AnObject},
    {"onClick[0].target", [](RtEverything& e) { return e.onClick.calls.at(0).target.Get(); },
     Is::Inside, "Arm", RefCase::AnObject},
    {"onClick[1].target", [](RtEverything& e) { return e.onClick.calls.at(1).target.Get(); },
     Is::Outside, "Outside", RefCase::AnObject},
};

class Clone : public ::testing::Test {
  protected:
    // The files have to be added before the scene is loaded from them. A failed ASSERT here keeps
    // the test body from running, so the tests can use thing without checking it.
    void SetUp() override {
        cw.files->Add("scenes/s.json", kScene);
        // The scene does not mention the rig. It is only made available here, and the test that
        // needs it loads it.
        cw.files->Add("prefabs/rig.json", kRig);
        ASSERT_EQ(cw.loader.LoadScene("scenes/s.json").error, "");
        thing = cw.Find("Thing");
        ASSERT_NE(thing, nullptr);
    }
    ContentWorld cw;
    // Points into the world held by cw; the fixture does not own it.
    GameObject* thing = nullptr;
};

TEST_F(Clone, InsideRefsFollowTheCopyOutsideRefsStay) {
    GameObject& copy = cw.world.Instantiate(*thing);
    auto* original = thing->GetComponent<RtEverything>();
    auto* copied = copy.GetComponent<RtEverything>();
    // The two components must differ, or the inside checks below would hold trivially for an
    // Instantiate that handed back its argument.
    ASSERT_TRUE(original && copied && original != copied);
    for (const RefCase& c : kRefs) {
        SCOPED_TRACE(c.what);
        switch (c.is) {
            case Is::Inside:
                // The expected object is searched from the copy's root and not by scene path,
                // because the original and the copy are both named "Thing" at the top level.
                EXPECT_EQ(c.get(*copied), Pick(Below(copy, c.path), c.kind));
                EXPECT_EQ(c.get(*original), Pick(Below(*thing, c.path), c.kind))
                    << "the original must keep its own Refs";
                break;
            case Is::Outside:
                // "Outside" is not part of what was copied, so the scene path still leads to the
                // one object the original refers to.
                EXPECT_EQ(c.get(*copied), Pick(cw.Find(c.path), c.kind));
                break;
            case Is::Empty:
                EXPECT_EQ(c.get(*copied), nullptr);
                break;
        }
    }
    EXPECT_EQ(copied->kind, original->kind) << "assets are shared, not copied";
    EXPECT_EQ(copied->prefab.Get(), original->prefab.Get()) << "a template outside stays";
}

TEST_F(Clone, CopiesObjectsAndFieldsNotJustRefs) {
    GameObject& copy = cw.world.Instantiate(*thing);
    const JsonFieldWriter writer = cw.loader.Writer();
    // Both are top-level objects named "Thing", so their references write the same paths and
    // the whole written form (objects, fields, components) must agree.
    EXPECT_EQ(ObjectToJson(*thing, writer).dump(), ObjectToJson(copy, writer).dump());
    // Hand is inactive in the scene text, so the flag must have been carried over rather than left
    // at a default of active.
    EXPECT_FALSE(Below(copy, "Arm/Hand")->activeSelf());
    // Rules out that the two written forms agree only because they come from the same object.
    EXPECT_NE(&copy, thing);
}

TEST_F(Clone, RefsAlreadyDeadStayDead) {
    GameObject* outside = cw.Find("Outside");
    auto* original = thing->GetComponent<RtEverything>();
    // This element is null in the scene. Pointing it at a live component first makes it a Ref that
    // was set and then died, which is a different case from one that was never set.
    original->targets.at(2) = outside->GetComponent<RtTarget>();
    // Has to come before Instantiate, so that anchor and targets[2] are already dead when the copy
    // is made.
    cw.world.DestroyImmediate(*outside);
    GameObject& copy = cw.world.Instantiate(*thing);
    auto* copied = copy.GetComponent<RtEverything>();
    EXPECT_FALSE(copied->anchor);
    EXPECT_FALSE(copied->targets.at(2));
    // Dead Refs must not disturb the others: the Ref to Arm still moves to the copy's own Arm.
    EXPECT_EQ(copied->target.Get(), Below(copy, "Arm")->GetComponent<RtTarget>());
}

TEST_F(Clone, CopiesOfATemplateAreOrdinarySceneObjects) {
    const ResultOf<GameObject*> rigLoaded = cw.loader.LoadPrefab("prefabs/rig.json");
    ASSERT_TRUE(rigLoaded) << rigLoaded.error;
    GameObject* rig = rigLoaded.value;
    ASSERT_TRUE(rig->isTemplate());
    Transform& parent = cw.Find("Outside")->transform();

    GameObject& copy = cw.world.Instantiate(*rig, &parent);
    EXPECT_FALSE(copy.isTemplate());
    // The template mark has to be gone from the children too, not just from the root.
    EXPECT_FALSE(Below(copy, "Fin")->isTemplate());
    EXPECT_EQ(copy.transform().parent(), &parent);
    EXPECT_EQ(copy.name, "Rig");
    EXPECT_EQ(copy.tag, "Fish");
    EXPECT_EQ(copy.layer, Layer::IgnoreRaycast);
    // Position and scale are compared as local values and match the file, so being placed under a
    // parent must not change them.
    EXPECT_EQ(copy.transform().localPosition, glm::vec3(1, 2, 3));
    EXPECT_EQ(copy.transform().localScale, glm::vec3(2));
    // A quaternion and its negation stand for the same rotation, so the absolute dot product is
    // compared with 1 instead of comparing components.
    EXPECT_NEAR(std::fabs(glm::dot(copy.transform().localRotation.get(),
                                   rig->transform().localRotation.get())),
                1.0f, 1e-6f);
    EXPECT_FALSE(Below(copy, "Fin")->activeSelf());

    auto* e = copy.GetComponent<RtEverything>();
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->count, 5);
    EXPECT_EQ(e->label, "rig");
    EXPECT_EQ(e->other.Get(), Below(copy, "Fin"));
    // The file says only "Rig" here. As the field is a Ref to RtTarget, it leads to that component
    // on the copied root.
    EXPECT_EQ(e->target.Get(), copy.GetComponent<RtTarget>());
    EXPECT_EQ(e->routes.at(0).points.at(0).marker.Get(), &Below(copy, "Fin")->transform());
    // The template's reference to its own file is a reference into the copied hierarchy.
    EXPECT_EQ(e->prefab.Get(), &copy);
    EXPECT_FALSE(copy.GetComponent<RtTarget>()->enabled());

    // The component came from a template, yet in the copy it must count as active like that of any
    // other scene object.
    EXPECT_TRUE(e->isActiveAndEnabled());
    EXPECT_EQ(cw.world.FindObjectOfType<RtEverything>(), thing->GetComponent<RtEverything>())
        << "found in creation order";
    // The two are the one on "Thing" and the one on the copy.
    EXPECT_EQ(cw.world.FindObjectsOfType<RtEverything>().size(), 2u)
        << "the copy is found, the template is not";

    // The template itself is untouched.
    auto* te = rig->GetComponent<RtEverything>();
    EXPECT_EQ(te->other.Get(), Below(*rig, "Fin"));
    EXPECT_EQ(te->prefab.Get(), rig);
}

// "Root(Child(Grandchild),...)": the names of a hierarchy, children in order.
std::string Shape(const GameObject& obj) {
    // A leaf gives just its name. The first child brings the opening bracket and later ones a
    // comma, and the closing bracket is added only if there were children, so Arm with the child
    // Hand becomes "Arm(Hand)".
    std::string s = obj.name;
    const auto& children = obj.transform().children();
    for (std::size_t i = 0; i < children.size(); ++i)
        s += (i == 0 ? "(" : ",") + Shape(children[i]->gameObject());
    return children.empty() ? s : s + ")";
}

struct PlacedInsideCase {
    const char* name;
    const char* parent;         // path below the original ("" is the original itself)
    const char* originalAfter;  // the original's hierarchy with the copy placed in it
};

// GoogleTest finds this function by argument lookup when it prints a parameter. Without it the
// struct would be shown as raw bytes.
void PrintTo(const PlacedInsideCase& c, std::ostream* os) {
    *os << c.name;
}

// Takes the loaded scene from Clone and adds the parameter, so SetUp runs afresh for each
// placement.
class CloneInsideItself : public Clone, public ::testing::WithParamInterface<PlacedInsideCase> {};

// A copy placed inside the hierarchy it copies is a copy of the hierarchy as it was.
TEST_P(CloneInsideItself, CopiesTheHierarchyAsItWasBeforeTheCopy) {
    GameObject* parent = Below(*thing, GetParam().parent);
    ASSERT_NE(parent, nullptr);
    // The new parent lies within the hierarchy being copied. If the copy were attached first and
    // the children read afterwards, it would find itself among them, and the shape checked next
    // would be larger than the original.
    GameObject& copy = cw.world.Instantiate(*thing, &parent->transform());
    EXPECT_EQ(Shape(copy), "Thing(Arm(Hand))");
    EXPECT_EQ(copy.transform().parent(), &parent->transform());
    EXPECT_EQ(Shape(*thing), GetParam().originalAfter);
    EXPECT_EQ(copy.GetComponent<RtEverything>()->target.Get(),
              Below(copy, "Arm")->GetComponent<RtTarget>());
}

// The copy is expected after the children already there: under Arm, which holds Hand, the list
// becomes "Hand,Thing(Arm(Hand))". The case names become part of the test names, so they must be
// unique and hold only letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Engine, CloneInsideItself,
    ::testing::Values(PlacedInsideCase{"UnderItself", "", "Thing(Arm(Hand),Thing(Arm(Hand)))"},
                      PlacedInsideCase{"UnderItsChild", "Arm", "Thing(Arm(Hand,Thing(Arm(Hand))))"},
                      PlacedInsideCase{"UnderItsGrandchild", "Arm/Hand",
                                       "Thing(Arm(Hand(Thing(Arm(Hand)))))"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Clone, CopiesGetAwakeOnceWiredAndTemplatesNever) {
    cw.files->Add("prefabs/life.json", R"({"name": "Life",
        "components": [{"type": "RtLifecycle", "partner": {"ref": "Life/Mate"}}],
        "children": [{"name": "Mate", "components": [{"type": "RtTarget"}]}]})");
    // The journal is static and outlives a single test, so entries from earlier tests have to be
    // removed before the comparisons.
    RtLifecycle::Journal().clear();
    const ResultOf<GameObject*> lifeLoaded = cw.loader.LoadPrefab("prefabs/life.json");
    ASSERT_TRUE(lifeLoaded) << lifeLoaded.error;
    GameObject* life = lifeLoaded.value;
    EXPECT_TRUE(RtLifecycle::Journal().empty()) << "templates get no lifecycle calls";
    cw.world.Instantiate(*life);
    // Comparing the whole list checks the order and that each call came once. The partner's name
    // in the Awake entry shows that the Ref was already set by then. No Tick runs in between, so
    // the calls must happen within Instantiate.
    EXPECT_EQ(RtLifecycle::Journal(),
              (std::vector<std::string>{"Life.Awake partner=Mate", "Life.OnEnable"}));
}

}  // namespace
}  // namespace tc::test
