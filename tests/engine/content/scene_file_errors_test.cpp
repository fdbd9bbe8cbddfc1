// Broken content files: each must stop the load with one message that names the file, the
// JSON pointer (or line and column) and the problem, and leave nothing behind in the world or
// in the loader's caches.

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "engine/content/content_fixture.h"
#include "test_names.h"

namespace tc::test {
namespace {

// One row of the table of broken files. The test adds the row's files to a fresh world, loads
// scenes/s.json and looks for the three expected texts separately, so they may stand anywhere in
// the message and in any order. A row that needs a good asset or prefab, such as fish/tuna.json,
// can refer to those the world already has.
struct BrokenCase {
    // Shown in failure output through PrintTo.
    const char* name;
    std::map<std::string, std::string> files;  // added to the well-formed ones
    const char* file;                          // expected in the message
    const char* where;                         // pointer (or line/column) expected
    const char* problem;                       // expected words
};

// Found by gtest through the parameter's namespace; a failing case then prints its name rather
// than the bytes of the struct.
void PrintTo(const BrokenCase& c, std::ostream* os) {
    *os << c.name;
}

// A scene whose one object "A" (with a child "B" and an RtTarget) carries an RtEverything with
// these extra members.
std::string SceneWith(const std::string& everythingFields) {
    return R"({"objects": [{"name": "A", "components": [{"type": "RtTarget"}],
               "children": [{"name": "B"}]},
              {"name": "C", "components": [{"type": "RtEverything")" +
           (everythingFields.empty() ? "" : ", " + everythingFields) + "}]}]}";
}

const BrokenCase kBroken[] = {
    {"SyntaxError",
     {{"scenes/s.json", "{\"objects\": [\n  {\"name\": \"A\",, }\n]}"}},
     "scenes/s.json",
     "line 2, column 16",
     "JSON syntax error"},
    {"TruncatedFile",
     {{"scenes/s.json", "{\"objects\": ["}},
     "scenes/s.json",
     "line 1",
     "JSON syntax error"},
    {"NumberBeyondADouble",
     {{"scenes/s.json", SceneWith(R"("precise": 1e400)")}},
     "scenes/s.json",
     "line 3, column 80",
     "JSON number out of range: number overflow parsing '1e400'"},
    {"TopLevelNotObject",
     {{"scenes/s.json", "[1, 2]"}},
     "scenes/s.json",
     "the top level",
     "a scene file holds"},
    {"UnknownTopLevelKey",
     {{"scenes/s.json", R"({"objects": [], "lights": 3})"}},
     "scenes/s.json",
     "at /lights",
     "unknown field \"lights\""},
    {"ObjectsNotArray",
     {{"scenes/s.json", R"({"objects": {}})"}},
     "scenes/s.json",
     "at /objects:",
     "expected an array of objects"},
    {"ComponentsNotArray",
     {{"scenes/s.json", R"({"objects": [{"name": "A", "components": {"type": "RtTarget"}}]})"}},
     "scenes/s.json",
     "at /objects/0/components:",
     "expected an array of components, got an object"},
    {"ChildrenNotArray",
     {{"scenes/s.json", R"({"objects": [{"name": "A", "children": [{"children": "B"}]}]})"}},
     "scenes/s.json",
     "at /objects/0/children/0/children:",
     "expected an array of objects, got a string"},
    {"UnknownObjectKey",
     {{"scenes/s.json", R"({"objects": [{"nam": "A"}]})"}},
     "scenes/s.json",
     "at /objects/0/nam",
     "unknown field \"nam\" of an object"},
    {"UnknownLayer",
     {{"scenes/s.json", R"({"objects": [{"layer": "Water"}]})"}},
     "scenes/s.json",
     "at /objects/0/layer",
     "unknown value \"Water\""},
    {"BadTransformMember",
     {{"scenes/s.json", R"({"objects": [{"transform": {"position": [1, 2]}}]})"}},
     "scenes/s.json",
     "at /objects/0/transform/position",
     "expected an array of 3 numbers"},
    {"UnknownComponentType",
     {{"scenes/s.json", R"({"objects": [{"name": "A", "components": [{"type": "Nope"}]}]})"}},
     "scenes/s.json",
     "at /objects/0/components/0/type",
     "unknown component type \"Nope\""},
    {"ComponentWithoutType",
     {{"scenes/s.json", R"({"objects": [{"components": [{"count": 1}]}]})"}},
     "scenes/s.json",
     "at /objects/0/components/0:",
     "without \"type\""},
    {"UnknownField",
     {{"scenes/s.json", SceneWith(R"("sped": 1)")}},
     "scenes/s.json",
     "at /objects/1/components/0/sped",
     "unknown field \"sped\" of RtEverything"},
    {"StringForInt",
     {{"scenes/s.json", SceneWith(R"("count": "three")")}},
     "scenes/s.json",
     "at /objects/1/components/0/count",
     "expected an integer, got a string \"three\""},
    {"FractionForInt",
     {{"scenes/s.json", SceneWith(R"("count": 2.5)")}},
     "scenes/s.json",
     "at /objects/1/components/0/count",
     "expected an integer"},
    {"IntOutOfRange",
     {{"scenes/s.json", SceneWith(R"("count": 4294967296)")}},
     "scenes/s.json",
     "at /objects/1/components/0/count",
     "out of range for an int32"},
    {"FloatOutOfRange",
     {{"scenes/s.json", SceneWith(R"("speed": 1e300)")}},
     "scenes/s.json",
     "at /objects/1/components/0/speed",
     "out of range for a float"},
    {"NumberForBool",
     {{"scenes/s.json", SceneWith(R"("flag": 1)")}},
     "scenes/s.json",
     "at /objects/1/components/0/flag",
     "expected true or false"},
    {"UnknownEnumName",
     {{"scenes/s.json", SceneWith(R"("mood": "Grumpy")")}},
     "scenes/s.json",
     "at /objects/1/components/0/mood",
     "expected one of Calm, Curious, Angry"},
    {"ShortVector",
     {{"scenes/s.json", SceneWith(R"("colour": [1, 1, 1])")}},
     "scenes/s.json",
     "at /objects/1/components/0/colour",
     "expected an array of 4 numbers"},
    {"TextInVector",
     {{"scenes/s.json", SceneWith(R"("offset": [1, "up", 3])")}},
     "scenes/s.json",
     "at /objects/1/components/0/offset/1",
     "expected a number"},
    {"BadListElement",
     {{"scenes/s.json", SceneWith(R"("names": ["a", 2])")}},
     "scenes/s.json",
     "at /objects/1/components/0/names/1",
     "expected a string"},
    {"UnknownRecordField",
     {{"scenes/s.json", SceneWith(R"("routes": [{"name": "r"}, {"nme": "s"}])")}},
     "scenes/s.json",
     "at /objects/1/components/0/routes/1/nme",
     "unknown field \"nme\""},
    {"DanglingRef",
     {{"scenes/s.json", SceneWith(R"("other": {"ref": "A/Missing"})")}},
     "scenes/s.json",
     "at /objects/1/components/0/other/ref",
     "dangling reference \"A/Missing\": no object named \"Missing\" under \"A\""},
    {"DanglingRefInRecord",
     {{"scenes/s.json", SceneWith(R"("route": {"points": [{"marker": {"ref": "Z"}}]})")}},
     "scenes/s.json",
     "at /objects/1/components/0/route/points/0/marker/ref",
     "no object named \"Z\" at the top level"},
    {"RefWithoutComponent",
     {{"scenes/s.json", SceneWith(R"("target": {"ref": "A/B"})")}},
     "scenes/s.json",
     "at /objects/1/components/0/target/ref",
     "\"A/B\" has no RtTarget"},
    {"AmbiguousRef",
     {{"scenes/s.json",
       R"({"objects": [{"name": "D"}, {"name": "D"},
           {"components": [{"type": "RtEverything", "other": {"ref": "D"}}]}]})"}},
     "scenes/s.json",
     "at /objects/2/components/0/other/ref",
     "ambiguous: 2 objects named \"D\""},
    {"RefNotAnObject",
     {{"scenes/s.json", SceneWith(R"("other": "A")")}},
     "scenes/s.json",
     "at /objects/1/components/0/other",
     "expected {\"ref\": \"Root/Child\"}"},
    {"MissingAssetFile",
     {{"scenes/s.json", SceneWith(R"("kind": {"asset": "fish/none.json"})")}},
     "scenes/s.json",
     "at /objects/1/components/0/kind/asset",
     "missing asset file \"fish/none.json\""},
    {"AssetOfWrongType",
     {{"scenes/s.json", SceneWith(R"("kinds": [{"asset": "levels/table.json"}])")}},
     "scenes/s.json",
     "at /objects/1/components/0/kinds/0/asset",
     "wrong type: it is a RtKindTable, expected a RtFishKind"},
    {"UnsafeAssetPath",
     {{"scenes/s.json", SceneWith(R"("kind": {"asset": "../secret.json"})")}},
     "scenes/s.json",
     "at /objects/1/components/0/kind/asset",
     "invalid content path"},
    {"BrokenFieldInsideAsset",
     {{"fish/bad.json", R"({"type": "RtFishKind", "earned": "lots"})"},
      {"scenes/s.json", SceneWith(R"("kind": {"asset": "fish/bad.json"})")}},
     "fish/bad.json",
     "at /earned",
     "expected an integer, got a string \"lots\" (referenced from scenes/s.json at "
     "/objects/1/components/0/kind/asset)"},
    {"UnknownAssetType",
     {{"fish/bad.json", R"({"type": "Whale"})"},
      {"scenes/s.json", SceneWith(R"("kind": {"asset": "fish/bad.json"})")}},
     "fish/bad.json",
     "at /type",
     "unknown asset type \"Whale\""},
    {"AssetRefersToSceneObject",
     {{"fish/bad.json", R"({"type": "RtFishKind", "pattern": {"ref": "A"}})"},
      {"scenes/s.json", SceneWith(R"("kind": {"asset": "fish/bad.json"})")}},
     "fish/bad.json",
     "at /pattern/ref",
     "asset files cannot refer to scene objects"},
    {"AssetCycle",
     {{"levels/loop.json", R"({"type": "RtKindTable", "kinds": [{"asset": "levels/loop.json"}]})"},
      {"scenes/s.json", SceneWith(R"("kinds": [{"asset": "levels/loop.json"}])")}},
     "levels/loop.json",
     "at /kinds/0/asset",
     "refers back to itself"},
    {"BrokenTableInvariant",
     {{"levels/dup.json",
       R"({"type": "RtKindTable", "kinds": [{"asset": "fish/tuna.json"}, {"asset": "fish/tuna.json"}]})"},
      {"scenes/s.json", SceneWith(R"("table": {"asset": "levels/dup.json"})")}},
     "levels/dup.json",
     "at the top level",
     "fish id \"tuna\" occurs twice"},
    {"BrokenComponentInvariant",
     {{"scenes/s.json", SceneWith(R"("count": -1)")}},
     "scenes/s.json",
     "at /objects/1/components/0:",
     "count must not be negative"},
    {"MissingPrefabFile",
     {{"scenes/s.json", SceneWith(R"("prefab": {"prefab": "prefabs/none.json"})")}},
     "scenes/s.json",
     "at /objects/1/components/0/prefab/prefab",
     "missing prefab file \"prefabs/none.json\""},
    {"BrokenPrefab",
     {{"prefabs/bad.json", R"({"name": "Bad", "components": [{"type": "RtTarget", "label": 3}]})"},
      {"scenes/s.json", SceneWith(R"("prefab": {"prefab": "prefabs/bad.json"})")}},
     "prefabs/bad.json",
     "at /components/0/label",
     "expected a string"},
    {"PrefabDanglingInnerRef",
     {{"prefabs/bad.json",
       R"({"name": "Bad", "components": [{"type": "RtEverything", "other": {"ref": "Bad/Nose"}}]})"},
      {"scenes/s.json", SceneWith(R"("prefab": {"prefab": "prefabs/bad.json"})")}},
     "prefabs/bad.json",
     "at /components/0/other/ref",
     "no object named \"Nose\" under \"Bad\""},
    {"CallMissingTarget",
     {{"scenes/s.json",
       SceneWith(
           R"("onClick": [{"target": {"ref": "Q"}, "component": "RtTarget", "operation": "Hit"}])")}},
     "scenes/s.json",
     "at /objects/1/components/0/onClick/0/target/ref",
     "missing call target"},
    {"CallUnknownComponentType",
     {{"scenes/s.json",
       SceneWith(
           R"("onClick": [{"target": {"ref": "A"}, "component": "Nope", "operation": "Hit"}])")}},
     "scenes/s.json",
     "at /objects/1/components/0/onClick/0/component",
     "unknown component type \"Nope\""},
    {"CallComponentNotOnTarget",
     {{"scenes/s.json",
       SceneWith(
           R"("onClick": [{"target": {"ref": "A/B"}, "component": "RtTarget", "operation": "Hit"}])")}},
     "scenes/s.json",
     "at /objects/1/components/0/onClick/0/component",
     "\"A/B\" has no RtTarget component"},
    {"CallUnknownOperation",
     {{"scenes/s.json",
       SceneWith(
           R"("onClick": [{"target": {"ref": "A"}, "component": "RtTarget", "operation": "Hiit"}])")}},
     "scenes/s.json",
     "at /objects/1/components/0/onClick/0/operation",
     "unknown operation \"Hiit\" of RtTarget (known operations: Hit, Miss)"},
    {"CallWithoutOperation",
     {{"scenes/s.json",
       SceneWith(R"("onClick": [{"target": {"ref": "A"}, "component": "RtTarget"}])")}},
     "scenes/s.json",
     "at /objects/1/components/0/onClick/0:",
     "without \"operation\""},
    {"ErrorDeepInChildren",
     {{"scenes/s.json",
       R"({"objects": [{"name": "R", "children": [{"name": "K1"},
           {"name": "K2", "components": [{"type": "RtEverything", "speed": "fast"}]}]}]})"}},
     "scenes/s.json",
     "at /objects/0/children/1/components/0/speed",
     "expected a number"},
    {"ControlCharactersInAKey",
     {{"scenes/s.json",
       R"({"objects": [{"components": [{"type": "RtTarget", "a\nb\u0001": 1}]}]})"}},
     "scenes/s.json",
     "at /objects/0/components/0/a\\nb\\u0001",
     "unknown field \"a\\nb\\u0001\""},
    {"PointerEscapesKeys",
     {{"scenes/s.json", R"({"objects": [{"components": [{"type": "RtTarget", "a/b~c": 1}]}]})"}},
     "scenes/s.json",
     "at /objects/0/components/0/a~1b~0c",
     "unknown field \"a/b~c\""},
};

// Hands the table row to the test and holds nothing else; the world is made anew inside the test
// body.
class BrokenSceneFile : public ::testing::TestWithParam<BrokenCase> {};

// The checks fall into two halves: first the message, then what the failed load left behind in the
// world, among the components made and in the loader's two caches.
TEST_P(BrokenSceneFile, StopsWithOneMessageAndLeavesNothing) {
    const BrokenCase& c = GetParam();
    ContentWorld cw;
    // The row's files go in before the load, next to the good ones the world starts with.
    for (auto& [path, text] : c.files)
        cw.files->Add(path, text);
    // Earlier tests in the same process may have filled this shared list; their entries would be
    // mistaken for leftovers of this load.
    RtMadeComponents().clear();

    // The whole result is kept, not just its message, because a failed load must also test as
    // false and hand back an empty list of objects.
    const ResultOf<std::vector<GameObject*>> loaded = cw.loader.LoadScene("scenes/s.json");
    EXPECT_FALSE(loaded);
    const std::string& error = loaded.error;
    EXPECT_NE(error.find(c.file), std::string::npos) << error;
    EXPECT_NE(error.find(c.where), std::string::npos) << error;
    EXPECT_NE(error.find(c.problem), std::string::npos) << error;
    // Text from the file can end up in the message. In ControlCharactersInAKey the key holds a
    // real line break once parsed, and the message must show it as an escape to stay on one line.
    EXPECT_EQ(error.find('\n'), std::string::npos) << "one line: " << error;
    EXPECT_TRUE(loaded.value.empty());

    // Zero covers the good parts too: "A", "B" and "C" of a SceneWith scene must all be gone even
    // when a single field of "C" was wrong.
    EXPECT_EQ(cw.LiveObjects(), 0);
    // Every entry must test false, meaning its component no longer lives. A row that fails before
    // any component is made, such as a syntax error, leaves the list empty and passes here.
    for (auto& made : RtMadeComponents())
        EXPECT_FALSE(made) << "a component of the failed load is still alive";
    // A template may be finished before the load fails elsewhere. It must not stay cached, since
    // the caches should look as if the load had never been tried.
    for (const char* prefab : {"prefabs/fish.json", "prefabs/bad.json"})
        EXPECT_EQ(cw.loader.CachedPrefab(prefab), nullptr) << prefab;
    // This goes for good assets as well as broken ones. In BrokenTableInvariant fish/tuna.json is
    // sound and its id is needed to notice the duplicate, yet it has to leave the cache together
    // with the table that failed. Names a row does not use pass without effect.
    for (const char* asset : {"fish/tuna.json", "fish/bad.json", "levels/table.json",
                              "levels/dup.json", "levels/loop.json"})
        EXPECT_EQ(cw.loader.CachedAsset(asset), nullptr) << asset;
}

// The "Content" prefix becomes part of the suite name, and the last argument produces each case's
// suffix, which gtest requires to be unique.
INSTANTIATE_TEST_SUITE_P(Content, BrokenSceneFile, ::testing::ValuesIn(kBroken),
                         tc::test::CaseName());

// The plain tests from here on share the fixture's name but form a suite of their own, because the
// table's cases run as Content/BrokenSceneFile. A filter of BrokenSceneFile.* selects these and
// not the table.
TEST(BrokenSceneFile, MissingSceneFileNamesIt) {
    ContentWorld cw;
    std::string error;
    error = cw.loader.LoadScene("scenes/nowhere.json").error;
    EXPECT_NE(error, "");
    // There is no text to point into, so the message is expected to quote the requested path
    // itself.
    EXPECT_NE(error.find("missing scene file \"scenes/nowhere.json\""), std::string::npos) << error;
}

// Input this deep could exhaust the call stack if it were followed by plain recursion. It has to
// end as an ordinary load error, with nothing left in the world.
TEST(BrokenSceneFile, DeepNestingIsRefusedNotFollowed) {
    ContentWorld cw;
    std::string nested = R"({"name": "x"})";
    // Each round makes the text so far the single child of a new object, so 400 rounds around the
    // first object give 401 levels.
    for (int i = 0; i < 400; ++i)
        nested = R"({"name": "x", "children": [)" + nested + "]}";
    cw.files->Add("scenes/deep.json", R"({"objects": [)" + nested + "]}");
    std::string error;
    error = cw.loader.LoadScene("scenes/deep.json").error;
    EXPECT_NE(error, "");
    // The number that follows these words is not checked, so the limit can change without touching
    // this test as long as 401 levels stay beyond it.
    EXPECT_NE(error.find("nested more than"), std::string::npos) << error;
    EXPECT_EQ(cw.LiveObjects(), 0);
}

// The same depth is placed inside one component field here. The scene's objects are at most two
// deep, "A" and its child "B", so a limit on nested objects alone would not stop it; nested
// records have to be counted too.
TEST(BrokenSceneFile, DeepRecordNestingIsRefusedNotFollowed) {
    ContentWorld cw;
    std::string tree = R"({"label": "leaf"})";
    // A record holds a list of further records under "children". The leaf is wrapped 400 times,
    // which gives 401 records, one inside the other.
    for (int i = 0; i < 400; ++i)
        tree = R"({"children": [)" + tree + "]}";
    // The tree becomes the "tree" field of the RtEverything on "C", so it is read as component
    // data and not as scene objects.
    cw.files->Add("scenes/deep.json", SceneWith(R"("tree": )" + tree));
    std::string error;
    error = cw.loader.LoadScene("scenes/deep.json").error;
    EXPECT_NE(error, "");
    EXPECT_NE(error.find("nested more than"), std::string::npos) << error;
    EXPECT_EQ(cw.LiveObjects(), 0);
}

// An earlier good scene stays whole when a later load fails; the loader's caches keep what the
// good load brought in.
TEST(BrokenSceneFile, FailureDoesNotTouchWhatWasLoadedBefore) {
    // Both loads go through this one world and loader; the test is about what they share.
    ContentWorld cw;
    cw.files->Add("scenes/good.json", SceneWith(R"("kind": {"asset": "fish/tuna.json"})"));
    // The bad scene is the good one plus the unknown field "x". It asks for the same asset, so the
    // failing load also uses an entry that was cached before it began.
    cw.files->Add("scenes/bad.json", SceneWith(R"("kind": {"asset": "fish/tuna.json"}, "x": 1)"));
    std::string error;
    ASSERT_EQ(cw.loader.LoadScene("scenes/good.json").error, "");
    // Kept for the comparison at the end, which asks for the same asset object and not merely for
    // some asset under that path.
    auto tuna = cw.loader.CachedAsset("fish/tuna.json");
    ASSERT_NE(tuna, nullptr);
    // Taken as a baseline, because the count may include more than the scene's own three objects.
    const int before = cw.LiveObjects();

    error = cw.loader.LoadScene("scenes/bad.json").error;
    EXPECT_NE(error, "");
    // An equal count means both that the failed scene's objects are gone and that the good scene's
    // are still there.
    EXPECT_EQ(cw.LiveObjects(), before);
    // The clean-up after a failure may drop what that load added, but not entries it merely used.
    // A missing or newly read asset would break this comparison.
    EXPECT_EQ(cw.loader.CachedAsset("fish/tuna.json"), tuna);
    // The scene text never mentions this prefab; it came in with the good load by way of the tuna
    // asset. What was cached indirectly must survive the failure as well.
    EXPECT_NE(cw.loader.CachedPrefab("prefabs/fish.json"), nullptr);
}

}  // namespace
}  // namespace tc::test
