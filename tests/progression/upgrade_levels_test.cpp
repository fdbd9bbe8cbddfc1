// Upgrade levels restored from the store and the numbers derived from them: capacity, fish per
// dive, depth, earning per minute and the prices the shop charges.

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "economy_fixture.h"

namespace economy_test {
namespace {

using UpgradeLevelsTest = EconomyTest;

TEST_F(UpgradeLevelsTest, ANewGameStartsAtTheFirstLevelOfEveryTrack) {
    StartLocation();
    const UpgradeManager& u = *here.upgrades;
    EXPECT_EQ(u.GetLevelDepth(), 0);
    EXPECT_EQ(u.GetLevelCapacity(), 0);
    EXPECT_EQ(u.GetLevelEarning(), 0);
    EXPECT_EQ(u.levelLocation, 1);
    EXPECT_EQ(u.GetCapacity(), 1);
    EXPECT_EQ(u.GetVolumeFish(), 5);
    EXPECT_EQ(u.GetDepthMetrs(), 10);
    EXPECT_FLOAT_EQ(u.GetEarningInMinutes(), 5.0f);
    EXPECT_EQ(here.fish->countFish(), 5);
    EXPECT_EQ(here.capacityText->text, "0/1");
}

// The fish manager is told the fish count (the larger of capacity and depth volume) and the
// capacity once the levels are known; it logs the count as a debug line, not an error.
TEST_F(UpgradeLevelsTest, StoredLevelsDecideTheDiveBeforeTheFirstFrame) {
    struct Case {
        const char* ints;
        int capacity, volume, metres, countFish;
        const char* counter;
    };
    const Case cases[] = {
        {"levelDepth&2|levelCapacity&3", 4, 11, 30, 11, "0/4"},
        {"levelCapacity&9", 10, 5, 10, 10, "0/10"},
        {"levelDepth&1|levelCapacity&7", 8, 8, 20, 8, "0/8"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ints);
        ClearWorld();
        Launch(Record("", c.ints, "money&0"));
        StartLocation();
        EXPECT_EQ(here.upgrades->GetCapacity(), c.capacity);
        EXPECT_EQ(here.upgrades->GetVolumeFish(), c.volume);
        EXPECT_EQ(here.upgrades->GetDepthMetrs(), c.metres);
        EXPECT_EQ(here.fish->countFish(), c.countFish);
        EXPECT_EQ(here.capacityText->text, c.counter);
        EXPECT_EQ(log->Messages(tc::LogLevel::Debug),
                  std::vector<std::string>{std::to_string(c.countFish)});
        EXPECT_TRUE(Errors().empty());
    }
}

TEST_F(UpgradeLevelsTest, ConfiguredLevelsAreAlwaysReplacedByTheStoredOnes) {
    Launch(Record("", "levelDepth&3", "money&0"));
    BuildLocation();
    here.upgrades->levelDepth = 40;
    here.upgrades->levelLocation = 3;
    world.Tick(kFrame);
    EXPECT_EQ(here.upgrades->GetLevelDepth(), 3);
    EXPECT_EQ(here.upgrades->levelLocation, 1);
}

TEST_F(UpgradeLevelsTest, WithoutAStoredEarningBaseTheEarningIsFiveWhateverTheLevel) {
    Launch(Record("", "levelEarning&3", "money&0"));
    StartLocation();
    EXPECT_FLOAT_EQ(here.upgrades->GetEarningInMinutes(), 5.0f);
    EXPECT_EQ(here.earning.paremtr->text, "$5/min");
}

// Each price is what a purchase at that level takes off the balance, to the cent. The balance is
// chosen a little above the price so that the difference is exact in single precision.
TEST_F(UpgradeLevelsTest, PurchasesChargeTheSinglePrecisionPriceOfTheLevelBeforeThem) {
    struct Case {
        const char* what;
        const char* ints;
        float balance;
        float price;
        Purchase buy;
    };
    const Case cases[] = {
        {"depth 0", "", 151.0f, 150.0f, BuyDepth},
        {"depth 1", "levelDepth&1", 188.0f, 187.5f, BuyDepth},
        {"depth 2", "levelDepth&2", 235.0f, 234.375f, BuyDepth},
        {"depth 3", "levelDepth&3", 293.0f, 292.96875f, BuyDepth},
        {"depth 10", "levelDepth&10", 1397.0f, 1396.98f, BuyDepth},
        {"capacity 2", "levelCapacity&2", 235.0f, 234.375f, BuyCapacity},
        {"capacity 10", "levelCapacity&10", 1397.0f, 1396.98f, BuyCapacity},
        {"earning 3", "levelEarning&3", 293.0f, 292.96875f, BuyEarning},
        {"earning 10", "levelEarning&10", 1397.0f, 1396.98f, BuyEarning},
        {"location 1", "levelDepth&12", 6662.0f, 6661.34f, BuyLocation},
        {"location 2", "levelDepth&30|levelLocation&2", 369779.0f, 369778.56f, BuyLocation},
        {"location 3", "levelDepth&45|levelLocation&3", 18359760.0f, 18359758.0f, BuyLocation},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ClearWorld();
        Launch(Record("", c.ints, "money&0"));
        StartGame();  // with a loader, so that a location can be bought
        here.money->money = c.balance;
        sound->Clear();

        c.buy(*here.upgrades);

        EXPECT_EQ(sound->Effects(), std::vector<std::string>{"UpgradeBtn"});
        EXPECT_NEAR(c.balance - here.money->GetMoney(), c.price, 0.005f);
    }
}

// The earning per minute is accumulated purchase by purchase in single precision.
TEST_F(UpgradeLevelsTest, EarningPerMinuteGrowsWithEachEarningPurchase) {
    struct Step {
        float perMinute;
        const char* text;
        const char* storedBase;  // "lastEarningUpgrade" as the record holds it
    };
    const Step steps[] = {
        {5.0f, "$5/min", nullptr},     {6.18f, "$6/min", "5"},          {7.5724f, "$8/min", "6.18"},
        {9.2154f, "$9/min", "7.5724"}, {11.1542f, "$11/min", "9.2154"},
    };
    Launch(Record("", "", "money&100000"));
    StartLocation();
    for (int level = 0; level < 5; ++level) {
        SCOPED_TRACE(level);
        const Step& step = steps[level];
        if (level > 0)
            here.upgrades->UpgradeEarning();
        EXPECT_EQ(here.upgrades->GetLevelEarning(), level);
        EXPECT_NEAR(here.upgrades->GetEarningInMinutes(), step.perMinute, 1e-4f);
        EXPECT_EQ(here.earning.paremtr->text, step.text);
        if (step.storedBase) {
            EXPECT_NE(SaveData().find(std::string("lastEarningUpgrade&") + step.storedBase),
                      std::string::npos)
                << SaveData();
        }
    }

    // The next scene reads the same earning back from the store.
    const float before = here.upgrades->GetEarningInMinutes();
    ClearWorld();
    StartLocation();
    EXPECT_NEAR(here.upgrades->GetEarningInMinutes(), before, 1e-5f);
}

TEST_F(UpgradeLevelsTest, TheFourthLocationHidesTheNewLocationButtonAtStart) {
    for (int location : {1, 2, 3, 4}) {
        SCOPED_TRACE(location);
        ClearWorld();
        Launch(Record("", "levelLocation&" + std::to_string(location), "money&0"));
        StartLocation();
        EXPECT_EQ(here.location.object->activeSelf(), location != 4);
    }
}

}  // namespace
}  // namespace economy_test

namespace economy_test {
namespace {

// The highest level the save may hold is the one the shop itself stops at: the first whose
// price no balance can pay (it is no finite float). One level below still has a price.
TEST(UpgradeLevelLimits, TheSaveAllowsExactlyTheLevelsTheShopCanSell) {
    const int highest = UpgradeManager::HighestUpgradeLevel();
    auto price = [](int level) {
        return std::pow(UpgradeManager::priceMultiplicator, static_cast<float>(level)) *
               UpgradeManager::startPriceUpgrade;
    };
    EXPECT_TRUE(std::isfinite(price(highest - 1)));
    EXPECT_FALSE(std::isfinite(price(highest)));
    const auto record = [](const std::string& ints) {
        return R"({"s":"","i":")" + ints + R"(","f":"money&3.40282347E+38","d":""})";
    };
    const struct Case {
        std::string ints;
        tc::ValueHealth health;
    } cases[] = {
        {"levelDepth&" + std::to_string(highest) + "|levelCapacity&" + std::to_string(highest) +
             "|levelEarning&" + std::to_string(highest) +
             "|levelLocation&4|currentLevel&3|sound&1|level_number&2147483647",
         tc::ValueHealth::Sound},
        {"levelDepth&" + std::to_string(highest + 1), tc::ValueHealth::Partial},
        {"levelCapacity&" + std::to_string(highest + 1), tc::ValueHealth::Partial},
        {"levelEarning&" + std::to_string(highest + 1), tc::ValueHealth::Partial},
        {"levelLocation&0|currentLevel&0|sound&0|level_number&0", tc::ValueHealth::Sound},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ints);
        EXPECT_EQ(Data_LoaderController::CheckRecord(record(c.ints)), c.health);
    }
}

}  // namespace
}  // namespace economy_test
