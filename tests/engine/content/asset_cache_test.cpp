// Assets and prefabs are loaded once per content path and shared by every reference.

#include <gtest/gtest.h>

#include "engine/content/content_fixture.h"

namespace tc::test {
namespace {

// Reaches the same files by several routes and compares addresses, since equal contents alone
// would not show that an asset is shared.
TEST(AssetCache, EveryReferenceSharesOneInstance) {
    ContentWorld cw;
    cw.files->Add("scenes/a.json", R"({"objects": [
        {"name": "X", "components": [{"type": "RtEverything", "kind": {"asset": "fish/tuna.json"},
            "kinds": [{"asset": "fish/cod.json"}, {"asset": "fish/tuna.json"}],
            "table": {"asset": "levels/table.json"}}]}]})");
    cw.files->Add("scenes/b.json", R"({"objects": [
        {"name": "Y", "components": [{"type": "RtEverything", "kind": {"asset": "fish/tuna.json"},
            "prefab": {"prefab": "prefabs/fish.json"}}]}]})");
    ASSERT_EQ(cw.loader.LoadScene("scenes/a.json").error, "");
    ASSERT_EQ(cw.loader.LoadScene("scenes/b.json").error, "");
    auto* x = cw.Find("X")->GetComponent<RtEverything>();
    auto* y = cw.Find("Y")->GetComponent<RtEverything>();

    // Checked first, because two null pointers would also be equal and let the comparisons below
    // pass.
    ASSERT_NE(x->kind, nullptr);
    EXPECT_EQ(x->kind, x->kinds.at(1)) << "within one scene";
    EXPECT_EQ(x->kind, y->kind) << "across scenes";
    EXPECT_EQ(x->table->kinds.at(0), x->kind) << "from inside another asset";
    EXPECT_EQ(cw.loader.LoadAsset<RtFishKind>("fish/tuna.json").value, x->kind);
    EXPECT_EQ(x->kind->contentPath(), "fish/tuna.json");
    // The counterpart to the equalities: different paths must give different assets, so a cache
    // that handed out one object for everything would fail here.
    EXPECT_NE(x->kinds.at(0), x->kind);

    // The tuna's template, the scene's prefab reference and a direct load: one template.
    EXPECT_EQ(x->kind->pattern.Get(), y->prefab.Get());
    EXPECT_EQ(cw.loader.LoadPrefab("prefabs/fish.json").value, y->prefab.Get());
    EXPECT_EQ(cw.loader.PrefabPathOf(*y->prefab), "prefabs/fish.json");
}

// The wrong type is asked for first in a fresh world, so the correct load at the end has to
// succeed after whatever the refused one left in the cache.
TEST(AssetCache, TypedLoadRefusesAnotherType) {
    ContentWorld cw;
    const std::string error = cw.loader.LoadAsset<RtKindTable>("fish/tuna.json").error;
    EXPECT_NE(error.find("fish/tuna.json"), std::string::npos) << error;
    EXPECT_NE(error.find("it is a RtFishKind, expected a RtKindTable"), std::string::npos) << error;
    // The asset itself is fine and stays cached for the right type.
    EXPECT_NE(cw.loader.LoadAsset<RtFishKind>("fish/tuna.json").value, nullptr);
}

TEST(AssetCache, DirectLoadErrorsNameTheFile) {
    ContentWorld cw;
    const ResultOf<std::shared_ptr<const Asset>> asset = cw.loader.LoadAsset("fish/none.json");
    EXPECT_EQ(asset.value, nullptr);
    EXPECT_NE(asset.error.find("missing asset file \"fish/none.json\""), std::string::npos)
        << asset.error;
    // The leading slash makes the path itself unacceptable, so the error speaks of the path and
    // not of a missing file.
    const ResultOf<GameObject*> prefab = cw.loader.LoadPrefab("/etc/passwd");
    EXPECT_EQ(prefab.value, nullptr);
    EXPECT_NE(prefab.error.find("invalid content path"), std::string::npos) << prefab.error;
}

// A prefab whose template was destroyed is loaded afresh instead of handing out a dead one.
TEST(AssetCache, DestroyedTemplateIsReloaded) {
    ContentWorld cw;
    GameObject* first = cw.loader.LoadPrefab("prefabs/fish.json").value;
    ASSERT_NE(first, nullptr);
    // A Ref turns empty when its object is destroyed, which the raw pointer cannot show.
    Ref<GameObject> firstRef = first;
    cw.world.DestroyImmediate(*first);
    GameObject* second = cw.loader.LoadPrefab("prefabs/fish.json").value;
    ASSERT_NE(second, nullptr);
    // The two raw pointers are not compared: a new template may be given the old one's memory, so
    // equal addresses would prove nothing. The emptied Ref and the live second object are the
    // evidence.
    EXPECT_FALSE(firstRef);
    EXPECT_TRUE(second->IsAlive());
    EXPECT_TRUE(second->isTemplate());
}

}  // namespace
}  // namespace tc::test
