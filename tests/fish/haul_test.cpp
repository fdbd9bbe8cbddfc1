// After the hit: the flight of each shot's fish to the counter with its price, the sale, and
// the throw of the catch onto the ship.

#include <map>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "core/event_manager.h"
#include "fish_world.h"
#include "platform/ui.h"

namespace fish_test {
namespace {

class HaulTest : public FishWorld {
  protected:
    // A dive in room 0 (4 of 20 fish) whose four fish are caught in one shot, run until every
    // flight has landed; the four, in list order.
    std::vector<FishController*> CatchTheRoomAndLand() {
        Load(/*levelCapacity=*/19);
        StartDive();
        std::vector<FishController*> room = RoomFish();
        Catch(4);
        Run(1.7f);
        return room;
    }

    // The texts of floating price labels that appeared since the last call, in creation order.
    std::vector<std::string> NewPriceTexts() {
        std::vector<std::string> out;
        world.ForEachObject([&](tc::GameObject& o) {
            if (o.name != "FloatText" || o.isTemplate())
                return true;
            const tc::Ref<tc::GameObject> ref(&o);
            for (const auto& s : seen_)
                if (s == ref)
                    return true;
            seen_.push_back(ref);
            out.push_back(o.GetComponent<tc::Text>()->text);
            return true;
        });
        return out;
    }

  private:
    std::vector<tc::Ref<tc::GameObject>> seen_;
};

// Each caught fish pays its kind's coins times its multiplier, summed as a float; a kind that
// is no longer known by the time of the sale (gone, or its id now spelt otherwise) pays nothing
// and is logged, the rest still sells.
TEST_F(HaulTest, TheSalePaysTheSumOfThePrices) {
    Load();  // capacity 1: one room of 5 fish, all of one shot counted
    struct Case {
        std::vector<float> kinds;  // the draws of the room's five fish: 10 tuna, 70 cod
        float rareRoll;            // of the first fish: 0.1 gold, 0.5 diamond, 0.9 normal
        int caught;                // the first fish of the room, in one shot
        bool tunaRenamed;          // before the sale the location's tuna becomes "Tuna"
        float paid;
        int errors;
    };
    const Case cases[] = {
        {{10, 70, 70, 10, 10}, 0.1f, 3, false, 30.0f, 0},  // gold tuna, cod, cod
        {{10, 10, 10, 10, 10}, 0.9f, 0, false, 0.0f, 0},
        {{70, 10, 10, 10, 10}, 0.5f, 1, false, 25.0f, 0},  // a diamond cod
        {{70, 10, 10, 10, 10}, 0.9f, 3, true, 5.0f, 2},    // cod, tuna, tuna
    };
    const std::vector<std::shared_ptr<const FishSO>> kinds = setting->fishSO;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.paid);
        setting->fishSO = kinds;
        random->Script(0.0f, 100.0f, c.kinds);
        random->ScriptValues({c.rareRoll, 0.9f, 0.9f, 0.9f, 0.9f});
        StartDive();
        if (c.caught > 0)
            Catch(c.caught);
        Run(1.7f);  // every flight has landed
        if (c.tunaRenamed) {
            for (auto& kind : setting->fishSO) {
                if (kind->fishID != "tuna")
                    continue;
                auto renamed = std::make_shared<FishSO>();
                renamed->fishID = "Tuna";
                renamed->earned = kind->earned;
                kind = renamed;
            }
        }
        log->Clear();
        const float before = money->GetMoney();
        ASSERT_EQ(static_cast<int>(fm->fishIds().size()), c.caught);
        fm->ClearCapacity();
        EXPECT_FLOAT_EQ(money->GetMoney(), before + c.paid);
        EXPECT_TRUE(fm->fishIds().empty());
        EXPECT_EQ(fm->capacity(), 0);
        EXPECT_EQ(fm->capacityFish()->text, "0/1");
        // Each unknown id: the look-up's line and the sale's line.
        EXPECT_EQ(static_cast<int>(Lines(tc::LogLevel::Error).size()), 2 * c.errors);
        fm->DiactivateCapacityText();
    }
}

// A shot of three: flights start 0.2 s apart, each counted at its start; a fish is at a
// hundredth of its size and shows its price half-way, and is hidden on arrival.
TEST_F(HaulTest, AShotsFishFlyToTheCounterOneAfterAnother) {
    Load(/*levelCapacity=*/9);
    random->Script(0.0f, 100.0f, {10, 70, 20});  // tuna, cod, tuna
    random->ScriptValues({0.9f, 0.5f, 0.9f});    // the cod is a diamond
    StartDive();
    std::vector<FishController*> shot = RoomFish();
    Shoot(shot);
    EXPECT_EQ(shot[0]->transform().parent(), &spear->transform());
    Return();
    for (FishController* f : shot)
        EXPECT_EQ(f->transform().parent(), nullptr);
    const float step = 1.0f / 240.0f;
    std::vector<float> counted, hidden;
    std::vector<std::string> texts;
    std::vector<float> priced;
    float t = 0.0f;
    counted.push_back(0.0f);  // the first fish is counted inside Return
    while (t < 2.0f) {
        const std::size_t before = fm->fishIds().size();
        world.Tick(step);
        t += step;
        if (fm->fishIds().size() > before)
            counted.push_back(t);
        for (std::size_t i = 0; i < shot.size(); ++i)
            if (hidden.size() == i && !shot[i]->gameObject().activeSelf())
                hidden.push_back(t);
        for (const std::string& text : NewPriceTexts()) {
            texts.push_back(text);
            priced.push_back(t);
        }
    }
    const float tolerance = 2.5f * step;
    const float starts[] = {0.0f, 0.2f, 0.4f};
    ASSERT_EQ(counted.size(), 3u);
    ASSERT_EQ(hidden.size(), 3u);
    ASSERT_EQ(priced.size(), 3u);
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_NEAR(counted[i], starts[i], tolerance);
        EXPECT_NEAR(priced[i], starts[i] + 0.5f, tolerance);
        EXPECT_NEAR(hidden[i], starts[i] + 1.0f, tolerance);
        EXPECT_FLOAT_EQ(shot[i]->transform().localScale.x, 0.01f);
    }
    EXPECT_EQ(texts, (std::vector<std::string>{"+$10", "+$25", "+$10"}));
    EXPECT_EQ(fm->fishIds(), (std::vector<CaughtFish>{{"tuna", 1}, {"cod", 5}, {"tuna", 1}}));
    EXPECT_TRUE(fm->fishsLast().empty());
    EXPECT_EQ(fm->fishs().size(), 3u);
}

// A second shot fired while the first one's fish are still flying has its own flight: every
// speared fish is recorded once, none is dropped.
TEST_F(HaulTest, ASecondShotDuringAFlightCountsEveryFishOnce) {
    Load(/*levelCapacity=*/19);  // room 0: 4 of 20 fish, threshold 4
    StartDive();
    std::vector<FishController*> room = RoomFish();
    ASSERT_EQ(room.size(), 4u);
    Shoot({room[0], room[1], room[2]});
    Return();
    Run(0.1f);
    Shoot({room[3]});
    Return();
    Run(2.0f);
    EXPECT_EQ(fm->fishIds().size(), 4u);
    EXPECT_EQ(fm->capacityFish()->text, "4/20");
    EXPECT_TRUE(fm->fishsLast().empty());
    for (FishController* f : room)
        EXPECT_FALSE(f->gameObject().activeSelf());
}

// The throw: each caught fish reappears at the diver, jumps onto the ship and shrinks away;
// the waits shorten 0.5 / (i + 1), a dead entry is skipped without a wait, 3 s later all clear.
TEST_F(HaulTest, TheThrowWaitsShorterAfterEachFishAndThenClears) {
    const std::vector<FishController*> room = CatchTheRoomAndLand();
    const std::vector<tc::Ref<FishController>> alive(room.begin(), room.end());
    // The third caught fish is destroyed meanwhile (by a remover, say).
    world.Destroy(room[2]->gameObject());
    world.Tick(kFrame);
    ASSERT_FALSE(alive[2]);

    const glm::vec3 ship(3.0f, 1.0f, -2.0f);
    EventManager::SendEvent("FinisAnimFish", ship);
    const float step = 1.0f / 240.0f;
    std::map<int, float> thrown;
    float t = 0.0f, cleared = -1.0f;
    thrown[0] = 0.0f;  // the first fish goes inside the event
    EXPECT_TRUE(room[0]->gameObject().activeSelf());
    EXPECT_EQ(room[0]->transform().localScale, glm::vec3(0.1f));
    while (t < 5.0f && cleared < 0.0f) {
        world.Tick(step);
        t += step;
        for (int i : {1, 3})
            if (!thrown.count(i) && alive[i]->gameObject().activeSelf())
                thrown[i] = t;
        if (fm->fishs().empty())
            cleared = t;
    }
    // Waits after the entries at positions 0, 1, (dead 2, no wait), 3: 0.5, 0.25, 0.125.
    const float tolerance = 2.5f * step;
    EXPECT_NEAR(thrown[1], 0.5f, tolerance);
    EXPECT_FALSE(thrown.count(2));
    EXPECT_NEAR(thrown[3], 0.75f, tolerance);
    EXPECT_NEAR(cleared, 0.875f + 3.0f, tolerance);
    EXPECT_EQ(sound->Effects().back(), "animationDropFish");
    world.Tick(kFrame);
    for (const auto& f : alive)
        EXPECT_FALSE(f);
}

// The waits of a four-fish throw with nothing skipped: 0.5, 0.25, 0.167, 0.125, then 3 s.
TEST_F(HaulTest, AFourFishThrowTakesItsWaitsThenThreeSeconds) {
    const std::vector<FishController*> room = CatchTheRoomAndLand();
    const glm::vec3 ship(5.0f, 2.0f, 1.0f);
    EventManager::SendEvent("FinisAnimFish", ship);
    const float step = 1.0f / 240.0f;
    std::vector<float> thrown = {0.0f};
    std::vector<glm::vec3> landed(4, glm::vec3(0.0f));
    float t = 0.0f, cleared = -1.0f;
    while (t < 5.0f && cleared < 0.0f) {
        world.Tick(step);
        t += step;
        if (thrown.size() < 4 && room[thrown.size()]->gameObject().activeSelf())
            thrown.push_back(t);
        for (std::size_t i = 0; i < thrown.size(); ++i)
            if (t - thrown[i] < 1.0f - step)
                landed[i] = room[i]->transform().position();
        if (fm->fishs().empty())
            cleared = t;
    }
    // Waits 0.5, 0.25, 0.167 and 0.125 s, then 3 s before the fish are cleared.
    const std::vector<float> expected = {0.0f, 0.5f, 0.75f, 0.75f + 0.5f / 3.0f};
    ASSERT_EQ(thrown.size(), 4u);
    const float tolerance = 2.5f * step;
    for (std::size_t i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_NEAR(thrown[i], expected[i], tolerance);
        // Landed within the throw's box around the ship point.
        const glm::vec3 d = landed[i] - ship;
        EXPECT_GE(d.x, -2.1f);
        EXPECT_LE(d.x, 2.1f);
        EXPECT_GE(d.y, 0.9f);
        EXPECT_LE(d.y, 6.1f);
        EXPECT_GE(d.z, -3.1f);
        EXPECT_LE(d.z, 5.1f);
    }
    EXPECT_NEAR(cleared, expected[3] + 0.125f + 3.0f, tolerance);
}

TEST_F(HaulTest, ANewDiveDuringTheThrowStopsItAndClearsItsFish) {
    const std::vector<FishController*> room = CatchTheRoomAndLand();
    const std::vector<tc::Ref<FishController>> alive(room.begin(), room.end());
    fm->ClearCapacity();
    EventManager::SendEvent("FinisAnimFish", glm::vec3(0.0f));
    Run(0.6f);
    ASSERT_TRUE(fm->haulRoutine().IsRunning());
    fm->AcivateFish();
    EXPECT_FALSE(fm->haulRoutine().IsRunning());
    EXPECT_TRUE(fm->fishs().empty());
    world.Tick(kFrame);
    for (const auto& f : alive)
        EXPECT_FALSE(f);
    EXPECT_EQ(RoomFish().size(), 4u);
}

TEST_F(HaulTest, AnEventWithoutAPositionThrowsNothing) {
    Load();
    EventManager::SendEvent("FinisAnimFish", std::string("ship"));
    EXPECT_FALSE(fm->haulRoutine().IsRunning());
    ASSERT_EQ(Lines(tc::LogLevel::Error).size(), 1u);
    EXPECT_NE(Lines(tc::LogLevel::Error)[0].find("FinisAnimFish"), std::string::npos);
}

}  // namespace
}  // namespace fish_test
