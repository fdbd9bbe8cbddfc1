// The designer's fish tables: look-ups by kind id, the two entry rules, and the content errors
// a broken kind list, table or chain set-up gives when the location loads.

#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "fish_world.h"

namespace fish_test {
namespace {

using Json = nlohmann::ordered_json;

// Sets no templates on the kind, so the look-up test can tell an id that resolves from a template
// that exists.
std::shared_ptr<FishSO> Kind(const std::string& id, int earned) {
    auto kind = std::make_shared<FishSO>();
    kind->fishID = id;
    kind->earned = earned;
    return kind;
}

class LookUpTest : public FishWorld {
  protected:
    // The component is built without loading a scene, so the inherited setting pointer stays null
    // here and a test has to use the returned reference. The world owns the object.
    LevelSetting& Setting(std::vector<std::shared_ptr<FishSO>> kinds) {
        auto& s = world.CreateGameObject("Setting").AddComponent<LevelSetting>();
        for (auto& k : kinds)
            s.fishSO.push_back(k);
        return s;
    }
};

// Exact, case-sensitive equality; no match and two matches both fail, naming the id.
TEST_F(LookUpTest, AnIdMustNameExactlyOneKind) {
    // Both twins carry the same earned value, so a look-up that settled for the first match would
    // return 4 and fail the test. The kind with an empty id shows that "" is matched like other
    // ids and is not treated as "no id".
    LevelSetting& s = Setting({Kind("Tuna", 10), Kind("twin", 4), Kind("twin", 4), Kind("", 1)});
    struct Case {
        const char* id;
        std::optional<int> earned;
        const char* error;  // part of the error line, or null
    };
    // "tuna" differs from "Tuna" by case alone and "Tuna " by a trailing space, so neither case
    // folding nor trimming may creep into the comparison.
    const Case cases[] = {
        {"Tuna", 10, nullptr},
        {"tuna", std::nullopt, "fish id \"tuna\" names no fish kind"},
        {"Tuna ", std::nullopt, "fish id \"Tuna \" names no fish kind"},
        {"twin", std::nullopt, "fish id \"twin\" names 2 fish kinds"},
        {"", 1, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        // The counts below are per case; error lines left from an earlier id would be added to
        // them.
        log->Clear();
        EXPECT_EQ(s.GetEarnedFishById(c.id), c.earned);
        // For an id that resolves, the null template must come without an error line; for one that
        // does not, this call logs its own error.
        EXPECT_EQ(s.GetPatternFishById(c.id), nullptr);  // no templates in these kinds
        const auto errors = Lines(tc::LogLevel::Error);
        if (c.error) {
            // Two lines, one from each look-up above. The assertion also guards the access to
            // errors[0], and it ends the whole test, not just this case.
            ASSERT_EQ(errors.size(), 2u);
            EXPECT_NE(errors[0].find(c.error), std::string::npos) << errors[0];
        } else {
            EXPECT_TRUE(errors.empty());
        }
    }
}

TEST_F(LookUpTest, EachTemplateLookUpReturnsItsOwnVariant) {
    Load();
    for (const char* id : {"tuna", "cod"}) {
        SCOPED_TRACE(id);
        const FishSO* kind = setting->FindKind(id);
        // The kind is dereferenced below, so a null has to end the test here.
        ASSERT_NE(kind, nullptr);
        EXPECT_EQ(setting->GetPatternFishById(id), kind->patternFish.Get());
        EXPECT_EQ(setting->GetPatternGoldFishById(id), kind->patternFishGold.Get());
        EXPECT_EQ(setting->GetPatternDiamondFishById(id), kind->patternFishDiamond.Get());
    }
    // The loop compares the look-ups with the kind's own fields, which would still agree if gold
    // and diamond had been swapped on loading. The object names tie each field to the right
    // template.
    EXPECT_EQ(setting->GetPatternGoldFishById("tuna")->name, "tuna_gold");
    EXPECT_EQ(setting->GetPatternDiamondFishById("tuna")->name, "tuna_diamond");
}

// The draw entry is offset by minusLvl (not below 0), the sum entry is not; both fall back to
// the last entry, the sum entry also when its own entry is empty.
TEST(EntryRulesTest, DrawAndSumEntriesFollowTheirOwnRules) {
    struct Case {
        // An emptyAt of -1 leaves no entry empty.
        int level, minus, entries, emptyAt;
        int draw, sum;
    };
    // With level 14, minusLvl 12 and 5 entries the draw entry is 14 - 12 = 2, while the sum entry
    // runs past the end and becomes 4. With level 3 and minusLvl 5 the difference would be -2, and
    // the draw uses the plain level 3, not 0. With entry 2 empty, level 2 still draws from 2 but
    // sums from 4. A single empty entry gives 0 for both, as the last entry is not checked again.
    const Case cases[] = {
        {0, 0, 5, -1, 0, 0}, {3, 5, 5, -1, 3, 3}, {14, 12, 5, -1, 2, 4}, {7, 0, 5, -1, 4, 4},
        {2, 0, 5, 2, 2, 4},  {2, 5, 3, -1, 2, 2}, {5, 0, 3, -1, 2, 2},   {12, 12, 5, -1, 0, 4},
        {4, 1, 5, -1, 3, 4}, {0, 0, 1, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "L=" << c.level << " m=" << c.minus << " n=" << c.entries
                                        << " empty=" << c.emptyAt);
        SettingLevelSO table;
        table.minusLvl = c.minus;
        table.levelFish.resize(static_cast<std::size_t>(c.entries));
        for (int i = 0; i < c.entries; ++i)
            if (i != c.emptyAt)
                table.levelFish[static_cast<std::size_t>(i)].fishChances = {{"tuna", 1.0f}};
        EXPECT_EQ(table.DrawEntryIndex(c.level), c.draw);
        EXPECT_EQ(table.SumEntryIndex(c.level), c.sum);
    }
    // Without entries there is no last one to fall back to, so both rules give -1, which must not
    // be used as an index.
    SettingLevelSO empty;
    EXPECT_EQ(empty.DrawEntryIndex(0), -1);
    EXPECT_EQ(empty.SumEntryIndex(0), -1);
}

// A broken kind list, table or chain set-up stops the location's load with one content error
// naming the file and the JSON pointer of the bad part.
class BrokenContentTest : public FishWorld {
  protected:
    // Parses the file anew on each call, so the edits of one case never reach the next.
    static Json Scene() {
        std::ifstream in(TIDECATCH_TEST_DATA_DIR "/fish/scenes/Lagoon.json");
        return Json::parse(in);
    }
    // Looks only in the first object and returns the first component of that type, as a reference
    // into the given scene, so that edits change the scene itself. An unknown type throws, because
    // a case that broke nothing would be misleading.
    static Json& Component(Json& scene, const std::string& type) {
        for (Json& c : scene["objects"][0]["components"])
            if (c["type"] == type)
                return c;
        throw std::runtime_error("no " + type);
    }
};

TEST_F(BrokenContentTest, EveryBrokenTableOrListIsAContentErrorAtItsPlace) {
    const std::string table = "levels/lagoon.json";
    struct Case {
        const char* name;
        // Runs before the scene is written out and may edit the scene tree, add or replace content
        // files, or both.
        std::function<void(Json& scene, OverlayContentFiles& files)> breakIt;
        std::string error;  // the start of the message
    };
    const std::vector<Case> cases = {
        {"duplicate id in the kind list",
         [](Json& scene, OverlayContentFiles& files) {
             // A new path keeps the original tuna in play, and the templates are complete so that
             // the repeated id is the only fault.
             files.Add("fish/tuna2.json",
                       R"({"type": "FishSO", "fishID": "tuna", "earned": 1,
                           "patternFish": {"prefab": "prefabs/tuna.json"},
                           "patternFishGold": {"prefab": "prefabs/tuna.json"},
                           "patternFishDiamond": {"prefab": "prefabs/tuna.json"}})");
             // Appended after the two existing kinds, hence index 2 in the expected pointer: the
             // later occurrence is the one reported.
             Component(scene, "LevelSetting")["fishSO"].push_back({{"asset", "fish/tuna2.json"}});
         },
         "scenes/Lagoon.json at /objects/0/components/3/fishSO/2: fish id \"tuna\" of "
         "fish/tuna2.json occurs twice in fishSO"},
        {"table entry naming no kind",
         [](Json&, OverlayContentFiles& files) {
             // The overlay reads memory before disk, so this replaces the table the scene already
             // refers to. "Cod" fails although "cod" is a kind.
             files.Add("levels/lagoon.json", R"({"type": "SettingLevelSO", "levelFish": [
                 {"fishChances": [{"fishID": "tuna", "chance": 1}]},
                 {"fishChances": [{"fishID": "cod", "chance": 1}, {"fishID": "Cod", "chance": 2}]}]})");
         },
         "scenes/Lagoon.json at /objects/0/components/3/settingLevelSO: levels/lagoon.json at "
         "/levelFish/1/fishChances/1/fishID names \"Cod\", which is no kind of fishSO"},
        {"negative chance",
         [](Json&, OverlayContentFiles& files) {
             // The chance of 0 before the negative one is accepted; the error points at index 1.
             files.Add("levels/lagoon.json", R"({"type": "SettingLevelSO", "levelFish": [
                 {"fishChances": [{"fishID": "tuna", "chance": 1}]},
                 {"fishChances": [{"fishID": "cod", "chance": 0}, {"fishID": "tuna", "chance": -0.5}]}]})");
         },
         "levels/lagoon.json at /levelFish/1/fishChances/1/chance: chance of \"tuna\" is negative"},
        {"empty table",
         [](Json&, OverlayContentFiles& files) {
             files.Add("levels/lagoon.json", R"({"type": "SettingLevelSO", "levelFish": []})");
         },
         "levels/lagoon.json at /levelFish: levelFish is empty"},
        {"no room templates",
         [](Json& scene, OverlayContentFiles&) {
             Component(scene, "LevelSpawner")["patternRoom"] = Json::array();
         },
         "scenes/Lagoon.json at /objects/0/components/4/patternRoom: no room templates"},
        {"no bridge templates",
         [](Json& scene, OverlayContentFiles&) {
             Component(scene, "LevelSpawner")["patternBridge"] = Json::array();
         },
         "scenes/Lagoon.json at /objects/0/components/4/patternBridge: no bridge templates"},
        {"a null room template",
         [](Json& scene, OverlayContentFiles&) {
             Component(scene, "LevelSpawner")["patternRoom"].push_back(nullptr);
         },
         "scenes/Lagoon.json at /objects/0/components/4/patternRoom/2: names no template"},
        {"a kind without its gold template",
         [](Json&, OverlayContentFiles& files) {
             files.Add("fish/cod.json", R"({"type": "FishSO", "fishID": "cod", "earned": 5,
                 "patternFish": {"prefab": "prefabs/cod.json"},
                 "patternFishDiamond": {"prefab": "prefabs/cod.json"}})");
         },
         "fish/cod.json at /patternFishGold: fish kind \"cod\" has no patternFishGold template"},
        {"a template that is no fish",
         [](Json&, OverlayContentFiles& files) {
             // The bridge prefab exists, so the failure comes from what the template holds, not
             // from an unreadable file.
             files.Add("fish/cod.json", R"({"type": "FishSO", "fishID": "cod", "earned": 5,
                 "patternFish": {"prefab": "prefabs/cod.json"},
                 "patternFishGold": {"prefab": "prefabs/cod.json"},
                 "patternFishDiamond": {"prefab": "prefabs/bridge.json"}})");
         },
         "fish/cod.json at /patternFishDiamond: the patternFishDiamond template of \"cod\" has no "
         "FishController"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto broken = std::make_shared<OverlayContentFiles>(TIDECATCH_TEST_DATA_DIR "/fish");
        Json scene = Scene();
        c.breakIt(scene, *broken);
        // Edits to the tree count only once dumped here, so this has to follow breakIt.
        broken->Add("scenes/Broken.json", scene.dump());
        // Each case loads into its own world, apart from the fixture's and from objects of earlier
        // cases.
        tc::EngineWorld other;
        tc::ContentLoader brokenLoader{other, broken};
        std::string error;
        error = brokenLoader.LoadScene("scenes/Broken.json").error;
        EXPECT_NE(error, "");
        std::string expected = c.error;
        // The cases name the original scene, but the loader reports the path it was given. 18 is
        // the length of "scenes/Lagoon.json"; messages that start with a fish or table file stay
        // as they are.
        if (expected.rfind("scenes/Lagoon.json", 0) == 0)
            expected.replace(0, 18, "scenes/Broken.json");
        // Only the start is compared, so the loader may append details. An error shorter than
        // expected simply compares unequal.
        EXPECT_EQ(error.substr(0, expected.size()), expected) << error;
    }
}

}  // namespace
}  // namespace fish_test
