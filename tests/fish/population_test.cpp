// The fish of a dive: room count and catch thresholds from the capacity, fish per room, the
// weighted kind draw and its draw order, the rare roll, and where the fish are created.

#include <memory>
#include <string>
#include <vector>

#include "fish/dive_rooms.h"
#include "fish_world.h"

namespace fish_test {
namespace {

class PopulationTest : public FishWorld {
  protected:
    // Replaces the location's table with one made here (the load would refuse some of these).
    void UseTable(int minusLvl, std::vector<std::vector<FishChance>> entries) {
        auto table = std::make_shared<SettingLevelSO>();
        table->minusLvl = minusLvl;
        for (auto& e : entries)
            table->levelFish.push_back(LevelFish{std::move(e)});
        setting->settingLevelSO = table;
        fm->FindTotalChanceSum();
    }
    int Draws(const std::string& what) const {
        int n = 0;
        for (const std::string& d : random->journal)
            n += d == what;
        return n;
    }
};

TEST_F(PopulationTest, TheCapacityDecidesRoomsAndThresholds) {
    Load();
    struct Case {
        int capacity;
        int rooms;
        std::vector<int> thresholds;
        int firstRoomFish;  // of countFish = max(capacity, 5)
    };
    const Case cases[] = {
        {1, 1, {}, 5},
        {2, 2, {1, 1}, 2},
        {5, 2, {1, 4}, 2},
        {6, 3, {1, 1, 3}, 1},
        {10, 3, {2, 2, 6}, 3},
        {11, 4, {2, 2, 2, 4}, 2},
        {15, 4, {3, 3, 3, 6}, 3},
        {16, 5, {3, 3, 3, 3, 3}, 3},
        {40, 5, {8, 8, 8, 8, 8}, 8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.capacity);
        upgrades->levelCapacity = c.capacity - 1;
        fm->Upgrade();
        fm->AcivateFish();
        EXPECT_EQ(fm->countRoom(), c.rooms);
        EXPECT_EQ(fm->roomFishCount(), c.thresholds);
        EXPECT_EQ(fm->currentRoom(), 0);
        EXPECT_EQ(fm->countFishInRoom(), c.firstRoomFish);
    }
}

// Each room is filled afresh with its share of countFish; rooms past the table keep the count
// of the room before (a dive that goes on past its last room: see the catch tests).
TEST(DiveRooms, RoomsReceiveTheirShareOfTheDivesFish) {
    struct Case {
        int n, rooms;
        std::vector<int> perRoom;  // rooms 0 .. rooms - 1
    };
    const Case cases[] = {
        {7, 3, {2, 4, 7}},       {7, 1, {7}}, {7, 2, {3, 7}}, {10, 4, {2, 5, 7, 10}},
        {7, 5, {1, 2, 4, 5, 7}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.n << " fish, " << c.rooms << " rooms");
        for (int room = 0; room < static_cast<int>(c.perRoom.size()); ++room)
            EXPECT_EQ(dive_rooms::FishInRoom(c.n, c.rooms, room),
                      c.perRoom[static_cast<std::size_t>(room)])
                << room;
        EXPECT_EQ(dive_rooms::FishInRoom(c.n, c.rooms, c.rooms), std::nullopt);
    }
    EXPECT_EQ(dive_rooms::FishInRoom(4, 6, 0), std::nullopt);  // more rooms than the table
}

// r over [0, total] picks the element whose half-open interval holds it; then, only for a
// fish that is created, the rare roll v.
TEST_F(PopulationTest, TheKindDrawWalksHalfOpenIntervals) {
    Load();
    struct Case {
        std::vector<FishChance> entry;
        float r;
        const char* kind;  // null: no fish
    };
    const Case cases[] = {
        {{{"tuna", 60}, {"cod", 40}}, 0.0f, "tuna"},
        {{{"tuna", 60}, {"cod", 40}}, 59.99f, "tuna"},
        {{{"tuna", 60}, {"cod", 40}}, 60.0f, "cod"},
        {{{"tuna", 60}, {"cod", 40}}, 99.99f, "cod"},
        {{{"tuna", 60}, {"cod", 40}}, 100.0f, nullptr},  // r equal to the total weight
        {{{"tuna", 0}, {"cod", 10}}, 0.0f, "cod"},       // a weight of 0 never wins
        {{{"tuna", 0}, {"cod", 0}}, 0.0f, nullptr},
        {{}, 0.0f, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "r=" << c.r);
        UseTable(0, {c.entry});
        fm->ClearFish();
        random->journal.clear();
        random->Script(0.0f, fm->totalChanceSum(), {c.r});
        random->ScriptValues({0.9f});
        fm->SpawnFish(false);
        if (c.kind) {
            ASSERT_EQ(fm->fish().size(), 1u);
            EXPECT_EQ(fm->fish()[0]->GetComponent<FishController>()->idFish, c.kind);
            EXPECT_EQ(random->journal.size(), 2u);
            EXPECT_EQ(random->journal.back(), "value");  // after r
        } else {
            EXPECT_TRUE(fm->fish().empty());
            EXPECT_EQ(Draws("value"), 0);
            random->ScriptValues({});
            random->value();  // the unused rare roll
        }
        EXPECT_EQ(random->Unused(), 0u);
    }
}

// The sum comes from the entry at levelDepth, the draw from the one at levelDepth - minusLvl:
// a draw past the drawn entry's weights creates no fish.
TEST_F(PopulationTest, TheSumAndTheDrawMayComeFromDifferentEntries) {
    Load();
    upgrades->levelDepth = 1;
    UseTable(1, {{{"tuna", 60}}, {{"cod", 50}, {"tuna", 50}}});
    EXPECT_FLOAT_EQ(fm->totalChanceSum(), 100.0f);
    random->Script(0.0f, 100.0f, {59.0f, 60.0f, 99.0f});
    random->ScriptValues({0.9f});
    for (int i = 0; i < 3; ++i)
        fm->SpawnFish(false);
    ASSERT_EQ(fm->fish().size(), 1u);
    EXPECT_EQ(fm->fish()[0]->GetComponent<FishController>()->idFish, "tuna");

    // L = 2 past an empty entry: the sum comes from the last entry, the draw finds nothing.
    upgrades->levelDepth = 2;
    UseTable(0, {{{"tuna", 1}}, {{"cod", 1}}, {}, {{"tuna", 30}, {"cod", 10}}});
    EXPECT_FLOAT_EQ(fm->totalChanceSum(), 40.0f);
    fm->ClearFish();
    fm->SpawnFish(false);
    EXPECT_TRUE(fm->fish().empty());
}

// Until one succeeds in a dive: gold for v <= 0.45, diamond for 0.45 < v < 0.7.
TEST_F(PopulationTest, TheRareRollMakesGoldOrDiamondFish) {
    Load();
    UseTable(0, {{{"tuna", 10}}});
    struct Case {
        float v;
        int coin;
        const char* pattern;
    };
    const Case cases[] = {
        {0.0f, 2, "tuna_gold"},       {0.45f, 2, "tuna_gold"}, {0.4501f, 5, "tuna_diamond"},
        {0.6999f, 5, "tuna_diamond"}, {0.7f, 1, "tuna"},       {1.0f, 1, "tuna"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.v);
        // A new dive whose five draws at the start all miss (r equal to the total weight), so that
        // its room starts empty and no rare fish exists yet.
        random->Script(0.0f, 10.0f, {10.0f, 10.0f, 10.0f, 10.0f, 10.0f, 1.0f});
        random->ScriptValues({c.v});
        fm->AcivateFish();
        ASSERT_TRUE(fm->fish().empty());
        fm->SpawnFish(false);
        ASSERT_EQ(fm->fish().size(), 1u);
        EXPECT_EQ(fm->fish()[0]->GetComponent<FishController>()->multipleCoin, c.coin);
        EXPECT_EQ(fm->fish()[0]->name, c.pattern);
        EXPECT_EQ(fm->isSpawnRareFish(), c.coin != 1);
    }
}

// One rare fish per dive, across its rooms; the roll is still drawn for every later fish.
TEST_F(PopulationTest, ADiveHasAtMostOneRareFishAcrossItsRooms) {
    Load(/*levelCapacity=*/9);  // three rooms of 3, 6 and 10 fish
    for (int dive = 0; dive < 2; ++dive) {
        SCOPED_TRACE(dive);
        random->journal.clear();
        random->ScriptValues(std::vector<float>(19, 0.1f));
        StartDive();
        int rare = 0;
        for (FishController* f : RoomFish())
            rare += f->multipleCoin != 1;
        EXPECT_EQ(rare, 1);
        EXPECT_EQ(RoomFish().front()->multipleCoin, 2);
        Catch(2);
        Run(4.1f);
        Catch(1);
        Run(4.1f);
        ASSERT_EQ(fm->currentRoom(), 2);
        for (FishController* f : RoomFish())
            EXPECT_EQ(f->multipleCoin, 1);
        EXPECT_EQ(Draws("value"), 19);
        EXPECT_EQ(random->Unused(), 0u);
        fm->ClearCapacity();
        fm->ClearFish();
    }
}

// Fish drawn from the last entry (a depth past the table) ride the platform like all others.
TEST_F(PopulationTest, FishFromTheLastEntryAreCreatedUnderTheFishParent) {
    Load(/*levelCapacity=*/0, /*levelDepth=*/5);  // two entries: the last one serves level 5
    StartDive();
    ASSERT_EQ(RoomFish().size(), 20u);
    for (FishController* f : RoomFish()) {
        EXPECT_EQ(f->idFish, "cod");
        EXPECT_EQ(f->transform().parent(), &fm->spawnParent()->transform());
        EXPECT_EQ(f->spawnParent.Get(), &fm->spawnParent()->transform());
    }
}

// A table element naming no kind logs its id and creates nothing; the rest of the room comes.
TEST_F(PopulationTest, AnUnknownKindCreatesNoFishAndTheDiveStartGoesOn) {
    Load();  // capacity 1: one room of 5 fish
    UseTable(0, {{{"shark", 50}, {"tuna", 50}}});
    random->Script(0.0f, 100.0f, {10, 60, 20, 70, 80});
    StartDive();
    EXPECT_EQ(RoomFish().size(), 3u);
    const auto errors = Lines(tc::LogLevel::Error);
    ASSERT_EQ(errors.size(), 2u);
    for (const std::string& e : errors)
        EXPECT_NE(e.find("\"shark\""), std::string::npos) << e;
    EXPECT_EQ(spawner->rooms.size(), 6u);
}

}  // namespace
}  // namespace fish_test
