// Scene objects that are instances of prefab files: each instance is a full copy of the prefab's
// objects with the instance's own name, transform and overrides; references reach into an
// instance from the scene, stay inside their own instance, and reach out of it to the scene. A
// broken instance stops the load with the file and pointer of the problem, which is the scene's
// for what the scene wrote and the prefab's for what the prefab wrote.

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "engine/content/content_fixture.h"
#include "test_names.h"

namespace tc::test {
namespace {

// A shop panel: a button whose target is its own label, and a "Manager" reference that points
// out of the prefab to whatever the scene calls "Managers".
const char* kShopPrefab = R"({"name": "Shop",
  "transform": {"position": [1, 2, 3]},
  "components": [{"type": "RtEverything", "label": "shop", "count": 4,
                  "target": {"ref": "Shop/Button/Label"}, "other": {"ref": "Managers"}}],
  "children": [
    {"name": "Button", "components": [{"type": "RtEverything", "label": "button", "speed": 1.5}],
     "children": [{"name": "Label", "components": [{"type": "RtTarget", "label": "Buy"}]}]}
  ]})";

// A room holding a shop instance of its own, with an override of that inner shop.
const char* kRoomPrefab = R"({"name": "Room",
  "children": [
    {"prefab": "prefabs/shop.json", "name": "Stall",
     "overrides": {"Button/Label": {"RtTarget": {"label": "Sell"}}}}
  ]})";

// A content world that already holds the shop and room prefab files, so a test has to supply just
// its scene text. Load puts that text under scenes/s.json and loads it; Get then reaches a
// component by its path in the scene. Tests that need a different prefab add a file of the same
// path after construction, before the load, and count on it taking the place of the one added
// here.
struct InstanceWorld : ContentWorld {
    InstanceWorld() {
        files->Add("prefabs/shop.json", kShopPrefab);
        files->Add("prefabs/room.json", kRoomPrefab);
    }
    // True means the load gave no error message. The message is kept in the member so that an
    // assertion on the result can still print it.
    bool Load(const std::string& scene) {
        files->Add("scenes/s.json", scene);
        error = loader.LoadScene("scenes/s.json").error;
        return error.empty();
    }
    // Finds the object by its full scene path, then asks it for a T. A missing object records a
    // failure that names the path and yields null without ending the test; an object without a T
    // yields null and records nothing, so the caller's own comparison has to notice that.
    template <class T>
    T* Get(const std::string& path) {
        GameObject* go = Find(path);
        EXPECT_NE(go, nullptr) << path;
        return go ? go->GetComponent<T>() : nullptr;
    }
    // Message of the last load, empty after success. Tests that call the loader directly assign it
    // themselves.
    std::string error;
};

// The scene needs the "Managers" object although no check mentions it: the shop root's "other"
// reference points there, and without it the load would fail as dangling. The load is asserted
// rather than expected because the lines below dereference what it built.
TEST(PrefabInstance, BuildsTheWholePrefabUnderTheInstanceName) {
    InstanceWorld w;
    ASSERT_TRUE(w.Load(R"({"objects": [{"name": "Managers"},
        {"prefab": "prefabs/shop.json", "name": "Left", "transform": {"scale": [2, 2, 2]}}]})"))
        << w.error;
    GameObject* left = w.Find("Left");
    ASSERT_NE(left, nullptr);
    // The instance's name replaces the prefab root's name, so nothing at the top level answers to
    // "Shop" any more.
    EXPECT_EQ(w.Find("Shop"), nullptr);
    // The instance's transform members replace the prefab root's; the others stay.
    EXPECT_EQ(left->transform().localScale, glm::vec3(2.0f));
    // The scene gave a scale and no position, so this is the [1, 2, 3] written in the shop file.
    EXPECT_EQ(left->transform().localPosition, glm::vec3(1.0f, 2.0f, 3.0f));
    EXPECT_EQ(w.Get<RtTarget>("Left/Button/Label")->label, "Buy");
    EXPECT_EQ(w.Get<RtEverything>("Left")->count, 4);
    // Managers, Left, Button and Label make four. A higher count would mean that building the
    // instance left a spare copy of the prefab in the world.
    EXPECT_EQ(w.LiveObjects(), 4);
    EXPECT_EQ(w.loader.CachedPrefab("prefabs/shop.json"), nullptr)
        << "an instance is built in the scene, not kept as a template";
}

// An override is keyed first by a path inside the instance, then by component type, then by field.
// The empty path means the instance's root, and "enabled" can be set beside the ordinary fields. B
// comes from the same file after A and has no overrides, so a change made to shared prefab data
// instead of A's own copy would show up in B.
TEST(PrefabInstance, OverridesChangeOnlyTheirInstance) {
    InstanceWorld w;
    ASSERT_TRUE(w.Load(R"({"objects": [{"name": "Managers"},
        {"prefab": "prefabs/shop.json", "name": "A",
         "overrides": {"": {"RtEverything": {"count": 9}},
                       "Button": {"RtEverything": {"label": "big", "enabled": false}},
                       "Button/Label": {"RtTarget": {"label": "Upgrade"}}}},
        {"prefab": "prefabs/shop.json", "name": "B"}]})"))
        << w.error;
    EXPECT_EQ(w.Get<RtEverything>("A")->count, 9);
    EXPECT_EQ(w.Get<RtEverything>("A")->label, "shop") << "fields not overridden stay";
    EXPECT_EQ(w.Get<RtEverything>("A/Button")->label, "big");
    // The override of this same component sets label and enabled but not speed, so the prefab's
    // 1.5 must survive the merge.
    EXPECT_EQ(w.Get<RtEverything>("A/Button")->speed, 1.5f);
    EXPECT_FALSE(w.Get<RtEverything>("A/Button")->enabled());
    EXPECT_EQ(w.Get<RtTarget>("A/Button/Label")->label, "Upgrade");

    // B must still show the shop file's values at the three places where A was changed: the root,
    // the button and the label.
    EXPECT_EQ(w.Get<RtEverything>("B")->count, 4);
    EXPECT_EQ(w.Get<RtEverything>("B/Button")->label, "button");
    EXPECT_TRUE(w.Get<RtEverything>("B/Button")->enabled());
    EXPECT_EQ(w.Get<RtTarget>("B/Button/Label")->label, "Buy");
}

// "Managers" stands first in the scene yet refers to A and B, which come later, so references can
// be resolved only once the objects they name exist. The test covers both kinds of reference:
// "target" leads to a component on the named object, "other" to the object itself.
TEST(PrefabInstance, ReferencesIntoOutOfAndInsideInstances) {
    InstanceWorld w;
    ASSERT_TRUE(w.Load(R"({"objects": [
        {"name": "Managers", "components": [
            {"type": "RtEverything", "target": {"ref": "B/Button/Label"}, "other": {"ref": "A"}}]},
        {"prefab": "prefabs/shop.json", "name": "A"},
        {"prefab": "prefabs/shop.json", "name": "B",
         "overrides": {"Button": {"RtEverything": {"other": {"ref": "A/Button"}}}}}]})"))
        << w.error;
    auto* managers = w.Get<RtEverything>("Managers");
    EXPECT_EQ(managers->target.Get(), w.Get<RtTarget>("B/Button/Label")) << "scene into instance";
    EXPECT_EQ(managers->other.Get(), w.Find("A"));
    for (const char* shop : {"A", "B"}) {
        SCOPED_TRACE(shop);
        auto* e = w.Get<RtEverything>(shop);
        // The prefab file writes "Shop/Button/Label", but no object in this scene is called
        // "Shop". The first part of the path has to match the prefab root's own name and then lead
        // to the copy at hand: A's label for A, B's label for B.
        EXPECT_EQ(e->target.Get(), w.Get<RtTarget>(std::string(shop) + "/Button/Label"))
            << "a prefab's reference to itself stays inside its own instance";
        EXPECT_EQ(e->other.Get(), w.Find("Managers")) << "instance out to the scene";
    }
    // The override sits in B, but its text belongs to the scene file, so "A/Button" is looked up
    // from the scene's top level and may lead into another instance.
    EXPECT_EQ(w.Get<RtEverything>("B/Button")->other.Get(), w.Find("A/Button"))
        << "an override's reference is read in the scene";
}

// The same label gets a value at three levels: the shop file says "Buy", the room file overrides
// it with "Sell", and the scene overrides it again with "Trade" for West alone. The override path
// for West begins with "Stall", the name the room gave its inner shop, so paths run on through
// nested instances. Both rooms hang under a plain object, which shows that instances work as
// children too.
TEST(PrefabInstance, NestedInstancesAndInstancesAsChildren) {
    InstanceWorld w;
    ASSERT_TRUE(w.Load(R"({"objects": [{"name": "Managers"},
        {"name": "World", "children": [
            {"prefab": "prefabs/room.json", "name": "East"},
            {"prefab": "prefabs/room.json", "name": "West",
             "overrides": {"Stall/Button/Label": {"RtTarget": {"label": "Trade"}}}}]}]})"))
        << w.error;
    EXPECT_EQ(w.Get<RtTarget>("World/East/Stall/Button/Label")->label, "Sell")
        << "the room's own override of its inner shop";
    EXPECT_EQ(w.Get<RtTarget>("World/West/Stall/Button/Label")->label, "Trade")
        << "the outer file's override wins over the inner one";
    // The inner shop refers to itself by its prefab root's name, inside its own copy.
    EXPECT_EQ(w.Get<RtEverything>("World/West/Stall")->target.Get(),
              w.Get<RtTarget>("World/West/Stall/Button/Label"));
    // The shop's out-reference passes through the room, which has no "Managers", and is found at
    // the top of the scene, two files further out.
    EXPECT_EQ(w.Get<RtEverything>("World/West/Stall")->other.Get(), w.Find("Managers"));
}

TEST(PrefabInstance, APrefabFileMayHoldInstances) {
    InstanceWorld w;
    // This instance has nothing but its "prefab" member, so name, transform and overrides may all
    // be left out.
    w.files->Add("prefabs/wild.json",
                 R"({"name": "Wild", "children": [{"prefab": "prefabs/shop.json"}]})");
    // Its out-reference "Managers" finds nothing at the top of a template: that is an error
    // of the shop file, referenced from the template that holds it.
    const std::string error = w.loader.LoadPrefab("prefabs/wild.json").error;
    // The pointer is counted inside shop.json, where the bad reference is written, and not from
    // the root of the template being loaded.
    EXPECT_NE(error.find("prefabs/shop.json at /components/0/other/ref: dangling reference "
                         "\"Managers\""),
              std::string::npos)
        << error;
    // The second half of the message leads back to the place in wild.json that pulled the shop in.
    // Without it the reader would not know which use of the shop lacks its "Managers".
    EXPECT_NE(error.find("referenced from prefabs/wild.json at /children/0"), std::string::npos)
        << error;
}

// One row of the table below: the files to add and the three pieces of text the resulting message
// must contain. The checks use the file as the start of the message and look for the other two
// anywhere in it.
struct BrokenInstance {
    const char* name;
    // Added over the world's own prefabs, so a row that lists prefabs/shop.json tests its own
    // version of the shop. A row must also bring scenes/s.json, since that is the scene the test
    // loads.
    std::map<std::string, std::string> files;
    const char* file;     // the file the problem lies in
    const char* where;    // its pointer
    const char* problem;  // expected words, with where it was referenced from if anywhere
};

// gtest finds this overload through the parameter's namespace and prints the case name in failure
// output instead of the raw bytes of the struct.
void PrintTo(const BrokenInstance& c, std::ostream* os) {
    *os << c.name;
}

// Puts the given members into a shop instance named "A". "Managers" takes /objects/0 so that the
// shop's out-reference resolves, which places the instance at /objects/1 in the expected pointers.
// The joining comma is added just for non-empty text: with "" the instance ends after its name and
// the JSON stays valid.
std::string SceneWithShop(const std::string& instanceMembers) {
    return R"({"objects": [{"name": "Managers"},
        {"prefab": "prefabs/shop.json", "name": "A")" +
           (instanceMembers.empty() ? "" : ", " + instanceMembers) + "}]}";
}

// Pointers are written as JSON pointers: the slash in the key "Button/Lable" becomes "~1", and the
// empty key for the root leaves two slashes in a row, as in /overrides//RtEverything. A colon at
// the end of a pointer makes sure it stops there and goes no deeper. In OverrideBreaksAnInvariant
// the scene wrote the bad count, yet the message names shop.json, because the check belongs to the
// finished component declared there; the scene appears as the referrer.
const BrokenInstance kBrokenInstances[] = {
    {"BadOverridePath",
     {{"scenes/s.json", SceneWithShop(R"("overrides": {"Button/Lable": {"RtTarget": {}}})")}},
     "scenes/s.json",
     "at /objects/1/overrides/Button~1Lable",
     "bad override path \"Button/Lable\" in prefab \"prefabs/shop.json\": no object named "
     "\"Lable\" under \"A/Button\""},
    {"OverrideOfUnknownComponentType",
     {{"scenes/s.json", SceneWithShop(R"("overrides": {"Button": {"Rt": {"label": "x"}}})")}},
     "scenes/s.json",
     "at /objects/1/overrides/Button/Rt",
     "unknown component type \"Rt\""},
    {"OverrideOfComponentNotThere",
     {{"scenes/s.json", SceneWithShop(R"("overrides": {"Button": {"RtTarget": {"label": "x"}}})")}},
     "scenes/s.json",
     "at /objects/1/overrides/Button/RtTarget",
     "\"Button\" of prefab \"prefabs/shop.json\" has no RtTarget component"},
    {"OverrideOfUnknownField",
     {{"scenes/s.json",
       SceneWithShop(R"("overrides": {"Button/Label": {"RtTarget": {"lable": "x"}}})")}},
     "scenes/s.json",
     "at /objects/1/overrides/Button~1Label/RtTarget/lable",
     "unknown field \"lable\" of RtTarget"},
    {"OverrideOfWrongType",
     {{"scenes/s.json", SceneWithShop(R"("overrides": {"": {"RtEverything": {"count": "4"}}})")}},
     "scenes/s.json",
     "at /objects/1/overrides//RtEverything/count",
     "expected an integer, got a string"},
    {"OverrideWithDanglingReference",
     {{"scenes/s.json",
       SceneWithShop(R"("overrides": {"": {"RtEverything": {"other": {"ref": "Nobody"}}}})")}},
     "scenes/s.json",
     "at /objects/1/overrides//RtEverything/other/ref",
     "dangling reference \"Nobody\""},
    {"OverrideBreaksAnInvariant",
     {{"scenes/s.json", SceneWithShop(R"("overrides": {"": {"RtEverything": {"count": -2}}})")}},
     "prefabs/shop.json",
     "at /components/0:",
     "count must not be negative (referenced from scenes/s.json at /objects/1)"},
    {"OverridesNotAnObject",
     {{"scenes/s.json", SceneWithShop(R"("overrides": ["Button"])")}},
     "scenes/s.json",
     "at /objects/1/overrides:",
     "expected {\"Path/Inside\""},
    {"UnknownInstanceMember",
     {{"scenes/s.json", SceneWithShop(R"("components": [])")}},
     "scenes/s.json",
     "at /objects/1/components",
     "unknown field \"components\" of a prefab instance"},
    {"MissingPrefabFile",
     {{"scenes/s.json", R"({"objects": [{"prefab": "prefabs/none.json"}]})"}},
     "scenes/s.json",
     "at /objects/0/prefab",
     "missing prefab file \"prefabs/none.json\""},
    {"UnsafePrefabPath",
     {{"scenes/s.json", R"({"objects": [{"prefab": "../shop.json"}]})"}},
     "scenes/s.json",
     "at /objects/0/prefab",
     "invalid content path"},
    {"PrefabPathNotText",
     {{"scenes/s.json", R"({"objects": [{"prefab": 3}]})"}},
     "scenes/s.json",
     "at /objects/0/prefab",
     "expected a string"},
    {"SyntaxErrorInPrefab",
     {{"prefabs/shop.json", "{\"name\": \"Shop\",\n ]"}, {"scenes/s.json", SceneWithShop("")}},
     "prefabs/shop.json",
     "at line 2",
     "JSON syntax error"},
    {"ErrorInsidePrefabNamesBothFiles",
     {{"prefabs/shop.json",
       R"({"name": "Shop", "components": [{"type": "RtTarget", "label": 3}]})"},
      {"scenes/s.json", SceneWithShop("")}},
     "prefabs/shop.json",
     "at /components/0/label",
     "expected a string, got the number 3 (referenced from scenes/s.json at /objects/1)"},
    {"DanglingReferenceOutOfInstance",
     {{"scenes/s.json", R"({"objects": [{"prefab": "prefabs/shop.json"}]})"}},
     "prefabs/shop.json",
     "at /components/0/other/ref",
     "dangling reference \"Managers\": no object named \"Managers\" at the top level "
     "(referenced from scenes/s.json at /objects/0)"},
    {"ErrorInNestedInstance",
     {{"prefabs/shop.json", R"({"name": "Shop", "children": [{"name": 5}]})"},
      {"scenes/s.json", R"({"objects": [{"name": "Managers"}, {"prefab": "prefabs/room.json"}]})"}},
     "prefabs/shop.json",
     "at /children/0/name",
     "(referenced from prefabs/room.json at /children/0, scenes/s.json at /objects/1)"},
    {"InstanceOfItself",
     {{"prefabs/loop.json", R"({"name": "Loop", "children": [{"prefab": "prefabs/loop.json"}]})"},
      {"scenes/s.json", R"({"objects": [{"prefab": "prefabs/loop.json"}]})"}},
     "prefabs/loop.json",
     "at /children/0/prefab",
     "prefab \"prefabs/loop.json\" contains an instance of itself"},
};

// Carries the table row and no state of its own; each case builds a fresh InstanceWorld.
class BrokenPrefabInstance : public ::testing::TestWithParam<BrokenInstance> {};

TEST_P(BrokenPrefabInstance, StopsWithOneMessageAndLeavesNothing) {
    const BrokenInstance& c = GetParam();
    InstanceWorld w;
    // This runs after the world's constructor, so a row's shop.json replaces the good one.
    for (auto& [path, text] : c.files)
        w.files->Add(path, text);
    // The list is shared between tests in the process. Clearing it first keeps the loop at the end
    // to components this load created.
    RtMadeComponents().clear();

    // Calls the loader directly because the row has already supplied scenes/s.json; Load would
    // write that file again.
    w.error = w.loader.LoadScene("scenes/s.json").error;
    EXPECT_NE(w.error, "");
    const std::string& error = w.error;
    // A match at position 0 means "starts with". That matters when two files are named: the faulty
    // one has to come first and the referring one later.
    EXPECT_EQ(error.rfind(c.file, 0), 0u) << "the message starts with the faulty file: " << error;
    EXPECT_NE(error.find(c.where), std::string::npos) << error;
    EXPECT_NE(error.find(c.problem), std::string::npos) << error;
    EXPECT_EQ(error.find('\n'), std::string::npos) << "one line: " << error;
    // The sound objects have to go too: "Managers" is built without trouble in many of these
    // scenes and still must not outlive the failed load.
    EXPECT_EQ(w.LiveObjects(), 0);
    for (auto& made : RtMadeComponents())
        EXPECT_FALSE(made) << "a component of the failed load is still alive";
}

// The last argument produces the name suffix of each case. gtest requires such suffixes to be
// unique and made of letters, digits and underscores, which limits how new rows can be named.
INSTANTIATE_TEST_SUITE_P(Content, BrokenPrefabInstance, ::testing::ValuesIn(kBrokenInstances),
                         tc::test::CaseName());

}  // namespace
}  // namespace tc::test

namespace tc::test {
namespace {

// Reading on past problems (the content checker's way): every bad field and failed check of a
// scene's components is listed, in its file and place, and the load still leaves nothing.
TEST(KeepGoing, ListsEveryFieldProblemOfAScene) {
    InstanceWorld w;
    // Four problems of different kinds: an unknown field, a text where a number belongs, a value
    // that reads well but fails its component's check, and a dangling reference in an override.
    // The shop's own reference to "Managers" is good and must add nothing to the list.
    w.files->Add("scenes/s.json", R"({"objects": [
        {"name": "Managers", "components": [{"type": "RtEverything", "sped": 1}]},
        {"name": "B", "components": [{"type": "RtEverything", "count": "two"},
                                     {"type": "RtEverything", "count": -1}]},
        {"prefab": "prefabs/shop.json", "name": "A",
         "overrides": {"Button": {"RtEverything": {"other": {"ref": "Nobody"}}}}}]})");
    RtMadeComponents().clear();
    // The order is not that of the file. The negative count belongs to the second object, yet it
    // follows the third object's reference, because component checks come after references are
    // resolved. Each entry is the beginning of a message; what follows it is left open.
    const std::vector<std::string> expected = {
        "scenes/s.json at /objects/0/components/0/sped: unknown field",
        "scenes/s.json at /objects/1/components/0/count: wrong value type",
        "scenes/s.json at /objects/2/overrides/Button/RtEverything/other/ref: dangling reference",
        "scenes/s.json at /objects/1/components/1: count must not be negative",
    };

    w.loader.SetKeepGoing(true);
    w.error = w.loader.LoadScene("scenes/s.json").error;
    EXPECT_NE(w.error, "");
    std::vector<std::string> seen;
    for (const ContentError& e : w.loader.lastErrors())
        seen.push_back(e.Message());
    // Asserted, because the loop indexes both lists by the same number. An exact count also
    // catches follow-on errors, such as a second complaint about a field already reported.
    ASSERT_EQ(seen.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i)
        EXPECT_EQ(seen[i].rfind(expected[i], 0), 0u) << seen[i];
    EXPECT_EQ(w.error.rfind(expected[0], 0), 0u) << "the message is the first problem";
    // Reading on gathers problems, but it does not turn the load into a partial success: the
    // objects that were fine are gone as well.
    EXPECT_EQ(w.LiveObjects(), 0);
    for (auto& made : RtMadeComponents())
        EXPECT_FALSE(made);

    // The game's way: the first problem stops the load.
    w.loader.SetKeepGoing(false);
    // The same loader and scene are used again, so the list of errors must start afresh with each
    // load; four old entries plus a new one would fail the count below.
    w.error = w.loader.LoadScene("scenes/s.json").error;
    EXPECT_NE(w.error, "");
    ASSERT_EQ(w.loader.lastErrors().size(), 1u);
    EXPECT_EQ(w.loader.lastErrors()[0].Message().rfind(expected[0], 0), 0u);
}

}  // namespace
}  // namespace tc::test
