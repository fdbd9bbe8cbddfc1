// A whole dive on the location loaded from its scene file: the fish spawned from the table, hit
// through the operations the spear calls, counted, the rooms changed, the catch flown to the
// counter, sold and thrown onto the ship.

#include <algorithm>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "core/event_manager.h"
#include "fish_world.h"

namespace fish_test {
namespace {

class DiveSceneTest : public FishWorld {};

struct Kind {
    std::string id;
    int coin;
    bool operator==(const Kind&) const = default;
};

std::vector<Kind> KindsOf(const std::vector<FishController*>& fish) {
    std::vector<Kind> out;
    for (FishController* f : fish)
        out.push_back({f->idFish, f->multipleCoin});
    return out;
}

TEST_F(DiveSceneTest, ACapacityTenDiveRunsThroughThreeRoomsAndSellsItsCatch) {
    Load(/*levelCapacity=*/9);
    ASSERT_EQ(fm->countFish(), 10);
    ASSERT_EQ(fm->capacityFish()->text, "0/10");
    ASSERT_FLOAT_EQ(fm->totalChanceSum(), 100.0f);
    const float moneyBefore = money->GetMoney();

    // Room 0: tuna, cod, tuna; the cod wins the rare roll as a diamond, the second tuna's gold
    // roll comes too late. Room 1: six cod; room 2: ten tuna; no more rare fish.
    random->Script(0.0f, 100.0f, {10, 70, 20});
    random->ScriptValues({0.9f, 0.5f, 0.1f});
    random->Script(0.0f, 100.0f, std::vector<float>(6, 65.0f));
    random->Script(0.0f, 100.0f, std::vector<float>(10, 5.0f));
    random->ScriptValues(std::vector<float>(16, 0.2f));

    StartDive();
    EXPECT_EQ(fm->countRoom(), 3);
    EXPECT_EQ(fm->roomFishCount(), (std::vector<int>{2, 2, 6}));
    EXPECT_EQ(fm->countFishInRoom(), 3);
    EXPECT_EQ(KindsOf(RoomFish()), (std::vector<Kind>{{"tuna", 1}, {"cod", 5}, {"tuna", 1}}));
    EXPECT_EQ(spawner->rooms.size(), 6u);

    Catch(1);  // the first tuna
    EXPECT_FALSE(fm->isAnimNextRoom());
    Run(0.1f);
    EXPECT_EQ(fm->capacityFish()->text, "1/10");

    // The diamond cod reaches the threshold 2 of room 0.
    std::vector<FishController*> room = RoomFish();
    Shoot({room[0]});
    Return();
    EXPECT_TRUE(fm->isAnimNextRoom());
    EXPECT_EQ(fm->currentRoom(), 1);
    Run(4.1f);
    EXPECT_FALSE(fm->isAnimNextRoom());
    EXPECT_NEAR(platform->transform().position().z, -60.0f, 1e-3f);
    ASSERT_EQ(RoomFish().size(), 6u);
    for (FishController* f : RoomFish()) {
        EXPECT_TRUE(f->isNextRoom);
        EXPECT_EQ(f->transform().parent(), &fm->spawnParent()->transform());
    }
    EXPECT_EQ(KindsOf(RoomFish()), std::vector<Kind>(6, Kind{"cod", 1}));
    EXPECT_EQ(spawner->rooms.size(), 6u);

    // Room 1 has the same threshold as room 0, which the count has passed: its first catch
    // moves the dive on.
    Catch(1);
    EXPECT_EQ(fm->currentRoom(), 2);
    Run(4.1f);
    EXPECT_NEAR(platform->transform().position().z, -120.0f, 1e-3f);
    ASSERT_EQ(RoomFish().size(), 10u);
    EXPECT_EQ(KindsOf(RoomFish()), std::vector<Kind>(10, Kind{"tuna", 1}));

    // One shot of seven tuna fills the catch; the last room never changes by threshold.
    Catch(7);
    EXPECT_EQ(fm->capacity(), 10);
    EXPECT_FALSE(fm->isAnimNextRoom());
    // The count already holds the whole shot, so the first fish's flight starts the surfacing.
    EXPECT_TRUE(fm->isUpDiver());
    EXPECT_EQ(fm->capacityFish()->text, "10/10");
    EXPECT_EQ(fm->fishIds().size(), 4u);
    Run(1.5f);
    EXPECT_EQ(fm->fishIds().size(), 10u);
    EXPECT_TRUE(fm->fishsLast().empty());
    EXPECT_EQ(fm->fishs().size(), 10u);
    EXPECT_EQ(random->Unused(), 0u);

    // Landing on the ship: the sale, then the throw.
    fm->ClearCapacity();
    // 10 + 5 x 5 + 5 + 7 x 10
    EXPECT_FLOAT_EQ(money->GetMoney(), moneyBefore + 110.0f);
    EXPECT_EQ(fm->capacity(), 0);
    EXPECT_TRUE(fm->fishIds().empty());
    EXPECT_EQ(fm->capacityFish()->text, "0/10");

    std::vector<tc::Ref<tc::GameObject>> thrown;
    for (const auto& t : fm->fishs())
        thrown.emplace_back(&t->gameObject());
    EventManager::SendEvent("FinisAnimFish", glm::vec3(3.0f, 1.0f, -2.0f));
    EXPECT_TRUE(fm->haulRoutine().IsRunning());
    EXPECT_EQ(sound->Effects().back(), "animationDropFish");
    Run(6.5f);
    EXPECT_FALSE(fm->haulRoutine().IsRunning());
    EXPECT_TRUE(fm->fishs().empty());
    EXPECT_TRUE(fm->fish().empty());
    EXPECT_TRUE(std::none_of(thrown.begin(), thrown.end(), [](auto& r) { return bool(r); }));

    const std::vector<std::string> debug = Lines(tc::LogLevel::Debug);
    EXPECT_EQ(std::count(debug.begin(), debug.end(), "1234"), 2);
    EXPECT_EQ(std::count(debug.begin(), debug.end(), "countFish 10"), 10);
    EXPECT_TRUE(Lines(tc::LogLevel::Error).empty()) << Lines(tc::LogLevel::Error).front();
}

}  // namespace
}  // namespace fish_test
