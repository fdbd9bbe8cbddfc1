// The upgrade shop: what each purchase does to the balance, the store, the texts and the sounds;
// what a refusal leaves alone; and how the backgrounds follow the balance.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "economy_fixture.h"

namespace economy_test {
namespace {

using UpgradeShopTest = EconomyTest;

// With nothing stored, the balance is the starting $110, below the first price of 150, so no track
// is affordable.
TEST_F(UpgradeShopTest, ANewGameShowsTheFirstStepOfEveryTrack) {
    StartLocation();
    // The first six texts pair each track's current value with its next price, in the order
    // capacity, depth, earning. The location's two texts follow, then the balance.
    EXPECT_EQ(ShopTexts(), (std::vector<std::string>{"1 FISH", "$150", "10 M", "$150", "$5/min",
                                                     "$150", "unlock at 130m", "", "$110"}));
    EXPECT_EQ(here.capacity.background->sprite, kDisabled);
    EXPECT_EQ(here.depth.background->sprite, kDisabled);
    EXPECT_EQ(here.earning.background->sprite, kDisabled);
    EXPECT_TRUE(here.location.background->enabled());  // the "not yet" overlay
    // Stays false until the depth requirement is met, whatever the balance; the location button
    // shows the unlock text meanwhile.
    EXPECT_FALSE(here.upgrades->isMoneyLocation);
}

// The whole record is compared, so a purchase that also touched another key would fail here.
// Starting from 200, each first purchase costs 150 and leaves exactly 50.
TEST_F(UpgradeShopTest, EachPurchaseTakesItsPriceStoresItsLevelAndRewritesTheTexts) {
    struct Case {
        const char* what;
        Purchase buy;
        std::string record;
        std::vector<std::string> texts;
        // The larger of capacity and depth volume. One depth level raises the volume from 5 to 8,
        // while a capacity of 2 is still below 5 and leaves the count alone.
        int countFish;
        const char* counter;
    };
    const Case cases[] = {
        {"depth",
         BuyDepth,
         Record("", "levelDepth&1", "money&50"),
         {"1 FISH", "$150", "20 M", "$188", "$5/min", "$150", "unlock at 130m", "", "$50"},
         8,
         "0/1"},
        {"capacity",
         BuyCapacity,
         Record("", "levelCapacity&1", "money&50"),
         {"2 FISH", "$188", "10 M", "$150", "$5/min", "$150", "unlock at 130m", "", "$50"},
         5,
         "0/2"},
        {"earning",
         BuyEarning,
         Record("", "levelEarning&1", "money&50|lastEarningUpgrade&5"),
         {"1 FISH", "$150", "10 M", "$150", "$6/min", "$188", "unlock at 130m", "", "$50"},
         5,
         "0/1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The old scene has to go before the new record is launched, and the location must start
        // after that, because it reads its levels and balance from the store as it starts.
        ClearWorld();
        Launch(Record("", "", "money&200"));
        StartLocation();

        c.buy(*here.upgrades);

        EXPECT_EQ(here.money->GetMoney(), 50.0f);
        EXPECT_EQ(SaveData(), c.record);
        EXPECT_EQ(ShopTexts(), c.texts);
        EXPECT_EQ(sound->Effects(), std::vector<std::string>{"UpgradeBtn"});
        EXPECT_EQ(here.fish->countFish(), c.countFish);
        EXPECT_EQ(here.capacityText->text, c.counter);
    }
}

// The stored base is the earning before the latest purchase: 5 after the first, 6.18 after the
// second, when the earning itself is 7.5724 and shows as $8. The balance goes 1000 - 150 - 187.5 =
// 662.5.
TEST_F(UpgradeShopTest, TheSecondEarningPurchaseAddsToTheStoredBase) {
    Launch(Record("", "", "money&1000"));
    StartLocation();
    here.upgrades->UpgradeEarning();
    here.upgrades->UpgradeEarning();
    EXPECT_EQ(SaveData(), Record("", "levelEarning&2", "money&662.5|lastEarningUpgrade&6.18"));
    EXPECT_EQ(here.earning.paremtr->text, "$8/min");
}

// Not enough money, or not deep enough for a new location: "Tap", and not a byte changes.
TEST_F(UpgradeShopTest, ARefusedPurchaseChangesNothing) {
    struct Case {
        const char* what;
        const char* ints;
        const char* floats;
        Purchase buy;
    };
    // The cases cover both conditions separately: a balance just under the price (187.49 against
    // 187.5), and a depth one level short of 12 or 30 with money to spare.
    const Case cases[] = {
        {"depth at 110", "", "money&110", BuyDepth},
        {"capacity at 110", "", "money&110", BuyCapacity},
        {"earning at 110", "", "money&110", BuyEarning},
        {"depth a cent short", "levelDepth&1", "money&187.49", BuyDepth},
        {"location at 110", "levelDepth&12", "money&110", BuyLocation},
        {"location a cent short", "levelDepth&12", "money&6661.33", BuyLocation},
        {"location not deep enough, rich", "levelDepth&11", "money&1000000", BuyLocation},
        {"location 2 not deep enough", "levelDepth&29|levelLocation&2", "money&1000000",
         BuyLocation},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ClearWorld();
        Launch(Record("", c.ints, c.floats));
        // Starts with a loader, so a location refusal here comes from the price or the depth and
        // not from a missing loader.
        StartGame();
        const std::string record = SaveData();
        const std::vector<std::string> texts = ShopTexts();
        const float balance = here.money->GetMoney();
        // Counting writes also catches a refusal that stores the same values again, which
        // comparing the records would miss.
        const int writes = prefs.writes();

        c.buy(*here.upgrades);
        // A scene change takes effect on a later frame, so one frame has to pass before the active
        // scene is checked.
        world.Tick(kFrame);

        EXPECT_EQ(sound->Effects(), std::vector<std::string>{"Tap"});
        EXPECT_EQ(here.money->GetMoney(), balance);
        EXPECT_EQ(prefs.writes(), writes);
        EXPECT_EQ(SaveData(), record);
        EXPECT_EQ(ShopTexts(), texts);
        EXPECT_EQ(world.ActiveSceneName(), "Reef");
    }
}

// No frame is ticked between the steps, so the sprites must change within the balance change
// itself.
TEST_F(UpgradeShopTest, TrackBackgroundsFollowEveryChangeOfTheBalance) {
    StartLocation();
    auto sprites = [&] {
        return std::vector<std::string>{here.capacity.background->sprite,
                                        here.depth.background->sprite,
                                        here.earning.background->sprite};
    };
    const std::vector<std::string> none(3, kDisabled), all(3, kActive);
    EXPECT_EQ(sprites(), none);

    here.money->AddMoney(39.99f);
    EXPECT_EQ(sprites(), none);
    // The price is inclusive: a balance equal to it already makes the track active.
    here.money->AddMoney(0.01f);  // 150 exactly
    EXPECT_EQ(sprites(), all);

    here.upgrades->UpgradeDepth();  // 0 left; depth now costs 187.5
    EXPECT_EQ(sprites(), none);
    // 150 covers capacity and earning, still at their first price, but not depth at 187.5.
    here.money->AddMoney(150.0f);
    EXPECT_EQ(sprites(), (std::vector<std::string>{kActive, kDisabled, kActive}));
    // Spending must refresh the sprites as well: 149 no longer covers any track.
    ASSERT_TRUE(here.money->MinusMoney(1.0f));
    EXPECT_EQ(sprites(), none);
}

// Once deep enough, the location button shows its price and its overlay hides while the
// balance covers it.
TEST_F(UpgradeShopTest, TheLocationButtonShowsThePriceOnceDeepEnough) {
    struct Case {
        const char* ints;
        const char* before;
        Purchase reach;  // the purchase that reaches the depth, if any
        const char* after;
        float price;
    };
    // The depth levels that unlock the three locations are 12, 30 and 45; the cases with a
    // purchase start one level below.
    const Case cases[] = {
        {"levelDepth&12", "$6661", nullptr, "$6661", 6661.34f},
        {"levelDepth&11", "unlock at 130m", BuyDepth, "$6661", 6661.34f},
        {"levelDepth&29|levelLocation&2", "unlock at 320m", BuyDepth, "$369779", 369778.56f},
        {"levelDepth&44|levelLocation&3", "unlock at 480m", BuyDepth, "$18359758", 18359758.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ints);
        ClearWorld();
        Launch(Record("", c.ints, "money&0"));
        StartLocation();
        EXPECT_EQ(here.location.paremtr->text, c.before);
        if (c.reach) {
            // Enough for the depth purchase at every level listed, so only the depth decides
            // whether the text changes.
            here.money->AddMoney(1e8f);
            c.reach(*here.upgrades);
        }
        EXPECT_EQ(here.location.paremtr->text, c.after);
        EXPECT_TRUE(here.upgrades->isMoneyLocation);

        // Emptied directly so that the next two additions put the balance at 99.9% and then 100.1%
        // of the price. The margin matters for 18359758, where neighbouring floats are 2 apart and
        // a one-cent step would be lost.
        here.money->money = 0.0f;
        here.money->AddMoney(c.price * 0.999f);
        EXPECT_TRUE(here.location.background->enabled());
        here.money->AddMoney(c.price * 0.002f);
        EXPECT_FALSE(here.location.background->enabled());
    }
}

TEST_F(UpgradeShopTest, ALocationPurchaseStoresTheNextLocationAndLoadsItsScene) {
    Launch(Record("", "levelDepth&12", "money&7000"));
    StartGame();
    ASSERT_EQ(world.ActiveSceneName(), "Reef");

    here.upgrades->UpgradeLocation();

    EXPECT_NEAR(here.money->GetMoney(), 7000.0f - 6661.34f, 0.005f);
    // The store already holds the new location before any frame runs, since the next scene starts
    // from it. levelLocation counts from 1 and currentLevel from 0, so the second location is 2
    // and 1.
    EXPECT_EQ(Data_LoaderController::GetInt("levelLocation"), 2);
    EXPECT_EQ(Data_LoaderController::GetInt("currentLevel"), 1);
    // The old scene's button moves on to the next requirement at once: depth level 12 is short of
    // the 30 needed for the next location.
    EXPECT_EQ(here.location.paremtr->text, "unlock at 320m");
    EXPECT_EQ(sound->Effects(), std::vector<std::string>{"UpgradeBtn"});

    world.Tick(kFrame);  // the next location replaces this one
    world.Tick(kFrame);  // and starts from the store
    EXPECT_EQ(world.ActiveSceneName(), "Wreck");
    EXPECT_EQ(here.upgrades->levelLocation, 2);
    EXPECT_EQ(here.location.paremtr->text, "unlock at 320m");
    // The remainder of 7000 - 6661.34 survives the scene change through the store; only the text
    // rounds it, to $339.
    EXPECT_NEAR(here.money->GetMoney(), 338.66f, 0.005f);
    EXPECT_EQ(here.moneyText->text, "$339");
}

// Depth level 12 and 7000 meet both conditions of the sale, which leaves the absent loader as the
// only reason to refuse. Nothing may be charged or stored, or the player would pay for a scene
// that cannot load.
TEST_F(UpgradeShopTest, WithoutALoaderALocationIsNotSoldAtAll) {
    Launch(Record("", "levelDepth&12", "money&7000"));
    StartLocation();
    const std::string record = SaveData();

    here.upgrades->UpgradeLocation();

    EXPECT_EQ(sound->Effects(), std::vector<std::string>{"Tap"});
    EXPECT_EQ(SaveData(), record);
    EXPECT_EQ(here.money->GetMoney(), 7000.0f);
    EXPECT_EQ(Errors().size(), 1u);  // the refusal
}

}  // namespace
}  // namespace economy_test

namespace economy_test {
namespace {

// The shop's buttons are wired in the scene by type and operation name.
TEST_F(UpgradeShopTest, SceneButtonsReachThePurchasesByName) {
    struct Case {
        const char* operation;
        const char* record;
    };
    const Case cases[] = {
        {"UpgradeDepth", "levelDepth&1"},
        {"UpgradeCapacity", "levelCapacity&1"},
        {"UpgradeEarning", "levelEarning&1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.operation);
        ClearWorld();
        Launch(Record("", "", "money&1000"));
        StartLocation();
        // One object serves for all three cases because the click's target comes from the call
        // entry, not from where the button sits.
        tc::Button& button = here.depth.object->AddComponent<tc::Button>();
        // The entry names the target object, the component type and the operation as strings, so
        // renaming an operation still compiles and only fails when the button is clicked.
        button.onClick.calls.push_back(
            {&here.upgrades->gameObject(), "UpgradeManager", c.operation});

        button.Click();

        EXPECT_NE(SaveData().find(c.record), std::string::npos) << SaveData();
        EXPECT_EQ(sound->Effects(), std::vector<std::string>{"UpgradeBtn"});
    }
}

}  // namespace
}  // namespace economy_test
