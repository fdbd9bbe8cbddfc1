// A scripted dive in every shipped location, played through the finger as a player would: a press
// on the ship starts the dive, the room fills with that location's own fish kinds (and no other
// location's), each priced for the hit mark at what it sells for, presses at a fish spear it,
// and the full catch is sold on the ship for the coins of those kinds.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "content/shipped_world.h"
#include "dive/diver.h"
#include "fish/fish_controller.h"
#include "fish/fish_manager.h"
#include "platform/camera.h"
#include "platform/feedback_looks.h"
#include "progression/money_manager.h"
#include "test_names.h"

namespace {

struct Kind {
    const char* id;
    int earned;
};

struct Location {
    const char* name;
    int unlockDepth;  // the depth level at which the shop offers this location
    std::vector<Kind> kinds;
};

void PrintTo(const Location& l, std::ostream* os) {
    *os << l.name;
}

const Location kLocations[] = {
    {"Lagoon", 0, {{"sardine", 14}, {"clownfish", 25}, {"parrotfish", 42}, {"grouper", 70}}},
    {"Reef", 12, {{"angelfish", 180}, {"tang", 310}, {"lionfish", 500}, {"barracuda", 840}}},
    {"Wreck", 30, {{"cod", 4400}, {"pollock", 7200}, {"moray", 11700}, {"wolffish", 18900}}},
    {"Trench",
     45,
     {{"lanternfish", 50000}, {"hatchetfish", 80000}, {"anglerfish", 135000}, {"gulper", 225000}}},
};

class LocationDive : public ShippedContentTest, public ::testing::WithParamInterface<Location> {
  protected:
    void Seconds(float s) { Frames(static_cast<int>(std::ceil(s * 60.0f))); }
    std::vector<FishController*> Fish() {
        std::vector<FishController*> fish;
        world.ForEachObject([&](tc::GameObject& o) {
            if (auto* f = o.GetComponent<FishController>(); f && o.activeInHierarchy())
                fish.push_back(f);
            return true;
        });
        return fish;
    }
};

TEST_P(LocationDive, SpawnsItsOwnKindsAndSellsTheCatch) {
    const Location& loc = GetParam();
    prefs.SetString("SaveData", R"({"s":"","i":"levelDepth&)" + std::to_string(loc.unlockDepth) +
                                    R"(","f":"money&110","d":""})");
    Data_LoaderController::Init();
    world.LoadScene(loc.name);
    Frames(3);
    ASSERT_EQ(world.LastSceneError(), "");
    ASSERT_EQ(world.ActiveSceneName(), loc.name);
    auto* diver = world.FindObjectOfType<Diver>();
    auto* money = world.FindObjectOfType<MoneyManager>();
    ASSERT_TRUE(diver && money);
    const float before = money->GetMoney();

    // A press on open water above the shop starts the dive; the rig reaches working depth.
    input->Tap({540.0f, 1200.0f});
    Seconds(4.5f);
    ASSERT_TRUE(diver->isUnderWater()) << "the dive did not reach working depth";

    std::set<std::string> own, seen;
    for (const Kind& k : loc.kinds)
        own.insert(k.id);
    const std::vector<FishController*> fish = Fish();
    ASSERT_FALSE(fish.empty()) << "no fish in the first room";
    for (FishController* f : fish) {
        seen.insert(f->idFish);
        EXPECT_TRUE(own.count(f->idFish))
            << "\"" << f->idFish << "\" is not a kind of " << loc.name;
        // The worth a hit shows is what the fish sells for.
        const auto kind = std::find_if(loc.kinds.begin(), loc.kinds.end(),
                                       [&](const Kind& k) { return k.id == f->idFish; });
        const auto* worth = f->gameObject().GetComponent<tc::LookWorth>();
        ASSERT_NE(worth, nullptr) << f->idFish << " has no LookWorth";
        if (kind != loc.kinds.end()) {
            EXPECT_EQ(worth->coins, kind->earned * f->multipleCoin) << f->idFish;
        }
    }

    // Presses at fish until one is speared and the catch (capacity 1) is full.
    const tc::Camera* cam = world.cameras().main();
    ASSERT_NE(cam, nullptr);
    for (int shot = 0; shot < 20 && diver->isUnderWater(); ++shot) {
        std::vector<FishController*> now = Fish();
        auto target =
            std::find_if(now.begin(), now.end(), [](FishController* f) { return !f->isHit; });
        if (target == now.end())
            break;
        const glm::vec3 p = cam->WorldToScreenPoint((*target)->transform().position());
        input->Tap({p.x, p.y});
        Seconds(0.8f);
    }
    EXPECT_FALSE(diver->isUnderWater()) << "no fish was caught in 20 shots";
    Seconds(8.0f);  // surfacing, the jump onto the ship, the sale

    // The sale pays the shot's fish (the spear may take a second one just ahead of the first),
    // each one of this location's kinds at x1, x2 or x5.
    const float earned = money->GetMoney() - before;
    std::set<long> payable = {0};
    for (int fishCaught = 0; fishCaught < 3; ++fishCaught) {
        std::set<long> more = payable;
        for (long sum : payable)
            for (const Kind& k : loc.kinds)
                for (int m : {1, 2, 5})
                    more.insert(sum + static_cast<long>(k.earned) * m);
        payable = more;
    }
    EXPECT_GT(earned, 0.0f);
    EXPECT_TRUE(payable.count(std::lround(earned))) << "the sale paid " << earned;
    EXPECT_FALSE(diver->isJump()) << "the diver is back on the ship";
    EXPECT_TRUE(worldLog->Messages(tc::LogLevel::Error).empty())
        << worldLog->Messages(tc::LogLevel::Error).front();
}

INSTANTIATE_TEST_SUITE_P(Shipped, LocationDive, ::testing::ValuesIn(kLocations),
                         tc::test::CaseName());

}  // namespace
