// Counting the catch and moving the dive on: the threshold rule, the empty-room rule (live fish
// only), surfacing when the catch is full, and the counter.

#include <algorithm>
#include <string>
#include <vector>

#include "dive/diver.h"
#include "dive/harpoon_controller.h"
#include "fish_world.h"
#include "platform/camera.h"

namespace fish_test {
namespace {

class CatchTest : public FishWorld {
  protected:
    int Count(const std::string& line) const {
        const auto debug = Lines(tc::LogLevel::Debug);
        return static_cast<int>(std::count(debug.begin(), debug.end(), line));
    }
    // Sends fish into the remover volume; they are gone at the end of the frame.
    void Lose(const std::vector<FishController*>& lost) {
        for (FishController* f : lost)
            f->transform().SetPosition({40.0f, 0.0f, f->transform().position().z});
        Run(0.1f);
    }
    // The next `n` kind draws of a 100-weight table miss every kind.
    void NoFishFor(int n) { random->Script(0.0f, 100.0f, std::vector<float>(n, 100.0f)); }
    void FishFor(int n) { random->Script(0.0f, 100.0f, std::vector<float>(n, 10.0f)); }
};

TEST_F(CatchTest, WithCapacityOneTheFirstCatchSurfacesAndNoRoomChanges) {
    Load();
    StartDive();
    EXPECT_EQ(fm->countRoom(), 1);
    Catch(1);
    EXPECT_FALSE(fm->isAnimNextRoom());
    EXPECT_TRUE(fm->isUpDiver());
    EXPECT_EQ(fm->capacityFish()->text, "1/1");
    Run(5.0f);
    EXPECT_EQ(fm->currentRoom(), 0);
}

// Capacity 5: thresholds 1 and 4; in the last room only the empty-room rule or surfacing.
TEST_F(CatchTest, TheThresholdRuleNeverAppliesInTheLastRoom) {
    Load(/*levelCapacity=*/4);
    StartDive();
    ASSERT_EQ(fm->roomFishCount(), (std::vector<int>{1, 4}));
    Catch(1);
    EXPECT_TRUE(fm->isAnimNextRoom());
    Run(4.1f);
    ASSERT_EQ(fm->currentRoom(), 1);
    ASSERT_EQ(RoomFish().size(), 5u);
    for (int i = 0; i < 3; ++i) {
        Catch(1);
        EXPECT_FALSE(fm->isAnimNextRoom()) << i;
    }
    EXPECT_FALSE(fm->isUpDiver());
    Catch(1);
    EXPECT_TRUE(fm->isUpDiver());
    EXPECT_EQ(fm->currentRoom(), 1);
    EXPECT_EQ(Count("1234"), 1);
    EXPECT_EQ(Count("4456"), 0);
}

// The first hit of a room change locks further changes: one shot of three fish that crosses
// the threshold and empties the room starts one change.
TEST_F(CatchTest, OneShotOverAThresholdStartsOneRoomChange) {
    Load(/*levelCapacity=*/9);
    StartDive();
    ASSERT_EQ(RoomFish().size(), 3u);
    Shoot(RoomFish());
    Return();
    EXPECT_EQ(fm->currentRoom(), 1);
    EXPECT_EQ(fm->capacity(), 3);
    EXPECT_EQ(Count("1234"), 1);
    EXPECT_EQ(Count("4456"), 0);
    Run(4.1f);
    EXPECT_EQ(fm->currentRoom(), 1);
    EXPECT_EQ(RoomFish().size(), 6u);
    EXPECT_EQ(spawner->rooms.size(), 6u);
}

// The room change takes 4 s: the old fish flee after 1 s at ten times their speed, the platform
// moves and the new fish come after 2 s, the change ends after 4 s.
TEST_F(CatchTest, TheRoomChangeRunsItsStepsOnTime) {
    Load(/*levelCapacity=*/9);
    StartDive();
    std::vector<FishController*> room = RoomFish();
    const float speed = room[2]->speed;
    Catch(2);
    EXPECT_TRUE(fm->isAnimNextRoom());
    Run(0.95f);
    EXPECT_FLOAT_EQ(room[2]->speed, speed);
    Run(0.1f);
    EXPECT_FLOAT_EQ(room[2]->speed, speed * 10.0f);
    EXPECT_FLOAT_EQ(platform->transform().position().z, 0.0f);
    Run(1.0f);
    EXPECT_LT(platform->transform().position().z, 0.0f);
    EXPECT_EQ(RoomFish().size(), 6u);
    Run(1.8f);
    EXPECT_TRUE(fm->isAnimNextRoom());
    Run(0.2f);
    EXPECT_FALSE(fm->isAnimNextRoom());
}

// No aiming or firing from the first step of a room change to its last; the swimming pose
// comes with the platform's move.
TEST_F(CatchTest, TheHarpoonIsLockedForTheWholeRoomChange) {
    Load(/*levelCapacity=*/9);
    tc::GameObject& rig = world.CreateGameObject("Harpoon");
    rig.SetActive(false);  // found among inactive objects too
    HarpoonController& harpoon = rig.AddComponent<HarpoonController>();
    tc::GameObject& swimming = world.CreateGameObject("FxSwiming");
    swimming.SetActive(false);
    harpoon.fxSwiming = &swimming;
    fm->Awake();  // the look-ups of a scene in which the harpoon was there from the start
    ASSERT_EQ(fm->harpoonController().Get(), &harpoon);
    StartDive();
    Catch(2);
    EXPECT_TRUE(harpoon.isLock());
    Run(1.95f);
    EXPECT_TRUE(harpoon.isLock());
    EXPECT_FALSE(swimming.activeSelf());
    Run(0.1f);
    EXPECT_TRUE(swimming.activeSelf());
    Run(1.9f);
    EXPECT_TRUE(harpoon.isLock());
    Run(0.1f);
    EXPECT_FALSE(harpoon.isLock());
}

TEST_F(CatchTest, ARoomWhoseFishAreAllCaughtBeforeItsThresholdIsLeft) {
    Load(/*levelCapacity=*/9);
    FishFor(1);
    NoFishFor(2);
    StartDive();
    ASSERT_EQ(RoomFish().size(), 1u);
    Catch(1);
    EXPECT_EQ(Count("4456"), 1);
    EXPECT_EQ(fm->currentRoom(), 1);
}

// Fish lost to a remover leave dead references in the room list; they do not keep the room.
TEST_F(CatchTest, DeadReferencesDoNotKeepARoomFromBeingEmpty) {
    Load(/*levelCapacity=*/9);
    StartDive();
    std::vector<FishController*> room = RoomFish();
    ASSERT_EQ(room.size(), 3u);
    Lose({room[0], room[1]});
    ASSERT_EQ(fm->fish().size(), 3u);  // the list keeps its dead references
    ASSERT_EQ(RoomFish().size(), 1u);
    EXPECT_FALSE(fm->isAnimNextRoom());

    Catch(1);  // one fish caught, below the threshold 2, and nothing live is left
    EXPECT_EQ(fm->currentRoom(), 1);
    EXPECT_EQ(Count("4456"), 1);
}

// A room whose fish all swim away is left without any hit.
TEST_F(CatchTest, ARoomLostToTheRemoverIsLeftWithoutAHit) {
    Load(/*levelCapacity=*/9);
    StartDive();
    Lose(RoomFish());
    EXPECT_EQ(fm->capacity(), 0);
    EXPECT_EQ(fm->currentRoom(), 1);
    Run(4.1f);
    EXPECT_EQ(RoomFish().size(), 6u);
}

// A room that the draws left without any fish has nothing to catch: the dive surfaces, but only
// once the diver is in the water.
TEST_F(CatchTest, ARoomFilledWithNoFishEndsTheDive) {
    Load(/*levelCapacity=*/9);
    NoFishFor(3);
    fm->AcivateFish();
    Run(1.0f);  // still jumping in
    EXPECT_EQ(fm->isUpDiver(), false);
    fm->ActivateCapacityText();
    world.Tick(kFrame);
    EXPECT_TRUE(fm->isUpDiver());
    EXPECT_FALSE(fm->isAnimNextRoom());
}

// With a diver in the scene the room is judged only once it works at depth, and an empty first
// room starts its surfacing sequence.
TEST_F(CatchTest, AnEmptyRoomWaitsForTheDiverAtWorkingDepth) {
    Load(/*levelCapacity=*/9);
    Diver& diver = world.CreateGameObject("Diver").AddComponent<Diver>();
    tc::GameObject& rig = world.CreateGameObject("Rig");
    diver.oneStPlayer = &rig;
    fm->Awake();  // the look-ups of a scene in which the diver was there from the start
    ASSERT_EQ(fm->diver().Get(), &diver);
    world.Tick(kFrame);
    NoFishFor(3);
    diver.Jump();                // the dive starts: AcivateFish
    fm->ActivateCapacityText();  // landed in the water, still sinking
    const float jumped = world.time();
    while (!fm->isUpDiver() && world.time() - jumped < 6.0f)
        world.Tick(kFrame);
    ASSERT_TRUE(fm->isUpDiver());
    // Not before the camera's 1.5 s into the water and the 2 s descent to working depth.
    EXPECT_NEAR(world.time() - jumped, 3.5f, 3 * kFrame);
    EXPECT_NEAR(rig.transform().position().y, -20.0f, 1e-4f);
    EXPECT_FALSE(diver.isUnderWater());  // the surfacing sequence has begun
    Run(1.1f);
    EXPECT_FALSE(fm->capacityFish()->gameObject().activeSelf());
}

// After the empty-room rule has moved the dive past the last room, a room emptied by its catch
// is still left: the dive goes on until the catch is full.
TEST_F(CatchTest, ARoomPastTheLastThresholdFollowsTheEmptyRoomRule) {
    Load(/*levelCapacity=*/9);  // thresholds 2, 2, 6
    StartDive();
    Catch(2);
    Run(4.1f);
    Catch(1);
    FishFor(2);
    NoFishFor(8);
    Run(4.1f);
    ASSERT_EQ(fm->currentRoom(), 2);
    ASSERT_EQ(RoomFish().size(), 2u);
    FishFor(2);
    NoFishFor(8);
    Catch(2);  // the last room is empty: on past the table
    EXPECT_EQ(fm->currentRoom(), 3);
    Run(4.1f);
    ASSERT_EQ(RoomFish().size(), 2u);
    EXPECT_EQ(fm->countFishInRoom(), 10);
    Catch(2);
    EXPECT_EQ(fm->capacity(), 7);
    EXPECT_EQ(fm->currentRoom(), 4);
    EXPECT_EQ(Count("4456"), 2);
}

TEST_F(CatchTest, TheCounterFollowsTheCatchTheSaleAndTheCapacity) {
    Load(/*levelCapacity=*/2);
    EXPECT_EQ(fm->capacityFish()->text, "0/3");
    StartDive();
    EXPECT_TRUE(fm->capacityFish()->gameObject().activeSelf());
    EXPECT_FALSE(money->moneTxt->transform().parent()->gameObject().activeSelf());
    Shoot({RoomFish()[0], RoomFish()[1]});
    Return();
    EXPECT_EQ(fm->capacityFish()->text, "2/3");  // the whole shot is counted at its first flight
    fm->ClearCapacity();
    EXPECT_EQ(fm->capacityFish()->text, "0/3");
    fm->DiactivateCapacityText();
    EXPECT_FALSE(fm->capacityFish()->gameObject().activeSelf());
    EXPECT_TRUE(money->moneTxt->transform().parent()->gameObject().activeSelf());

    money->AddMoney(1000.0f);
    upgrades->UpgradeCapacity();
    EXPECT_EQ(fm->capacityFish()->text, "0/4");
}

TEST_F(CatchTest, FishFlyToThePointFiveUnitsBeforeTheCameraUnderTheCounter) {
    Load();
    tc::Camera* camera = world.cameras().main();
    ASSERT_NE(camera, nullptr);
    const glm::vec3 screen = fm->GetPosCapacityText(true);
    EXPECT_EQ(screen, fm->capacityFish()->transform().position());
    const glm::vec3 point = fm->GetPosCapacityText();
    const glm::vec3 expected = camera->ScreenToWorldPoint({screen.x, screen.y, 5.0f});
    EXPECT_LT(glm::distance(point, expected), 1e-4f);
    const glm::vec3 back = camera->WorldToScreenPoint(point);
    EXPECT_NEAR(back.z, 5.0f, 1e-3f);
}

}  // namespace
}  // namespace fish_test
