// The diver's cycle in the small location: what starts a dive, the dive count, the finish
// report's time, the camera track and where the rig is left after landing.

#include <gtest/gtest.h>

#include <algorithm>
#include <any>
#include <string>
#include <vector>

#include "core/event_manager.h"
#include "dive_scene_fixture.h"
#include "fish/caught_fish.h"
#include "platform/post_process.h"
#include "platform/virtual_camera.h"
#include "ui/haptic_manager.h"

namespace dive_test {
namespace {

class DiverTest : public DiveScene {
  protected:
    int Reported(const std::string& name) const {
        int n = 0;
        for (const auto& e : events->events())
            n += e.name == name;
        return n;
    }
    // The int value of a parameter of the last event of that name.
    int IntParam(const std::string& name, const std::string& key) const {
        for (auto e = events->events().rbegin(); e != events->events().rend(); ++e)
            if (e->name == name)
                for (const auto& [k, v] : e->params)
                    if (k == key)
                        return std::get<int>(v);
        ADD_FAILURE() << name << " has no " << key;
        return -1;
    }
};

TEST_F(DiverTest, APressOnAnInterfaceControlStartsNothing) {
    LoadLocation();
    const int stored = Data_LoaderController::GetInt("level_number");
    for (int i = 0; i < 3; ++i)
        Tap(kDepthButton);
    Run(0.5f);
    EXPECT_FALSE(diver->isJump());
    EXPECT_EQ(Data_LoaderController::GetInt("level_number"), stored);
    EXPECT_EQ(Reported("level_start"), 0);
    EXPECT_TRUE(world.FindObjectByName("StartScreen")->activeSelf());

    // The next press on open screen is a game press.
    Tap(kOpenScreen);
    EXPECT_TRUE(diver->isJump());
}

TEST_F(DiverTest, PressesDuringADiveNeverStartASecondJump) {
    Data_LoaderController::SetInt("levelCapacity", 2);
    LoadLocation();
    Tap(kOpenScreen);
    int presses = 0;
    ASSERT_TRUE(RunUntil(
        [&] {
            if (!diver->isJump())
                return true;
            if (HarpoonReady()) {
                if (FishController* fish = NearestFish())
                    input->Tap(ScreenPointOf(fish->transform().position()));
            } else if (!input->HasPending()) {
                input->Tap(kOpenScreen);  // presses in every other phase
                ++presses;
            }
            return false;
        },
        60.0f));
    EXPECT_GT(presses, 50);
    EXPECT_EQ(Reported("level_start"), 1);
    EXPECT_EQ(Reported("level_finish"), 1);
    EXPECT_EQ(diver->level_number(), 1);
}

TEST_F(DiverTest, TheDiveCountIsStoredAtTheJumpAndCarriedByBothReports) {
    struct Case {
        std::string name;
        int stored;  // -1: a fresh store
        int count;
    };
    const std::vector<Case> cases = {{"fresh store", -1, 1}, {"seventh dive done", 7, 8}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Data_LoaderController::integersDict = {};
        if (c.stored >= 0)
            Data_LoaderController::SetInt("level_number", c.stored);
        LoadLocation();
        Tap(kOpenScreen);
        // Written at the jump, so a dive cut short by closing the game still counts.
        EXPECT_EQ(Data_LoaderController::GetInt("level_number"), c.count);
        EXPECT_EQ(IntParam("level_start", "level_number"), c.count);
        EXPECT_EQ(IntParam("level_start", "level_count"), c.count);
        ASSERT_TRUE(HuntUntilBackOnShip(60.0f));
        EXPECT_EQ(IntParam("level_finish", "level_number"), c.count);
        EXPECT_EQ(IntParam("level_finish", "level_count"), c.count);
    }
}

// The seconds since the press, as the game clock runs on; the cases in the order they come.
TEST_F(DiverTest, TheFinishReportsTheWholeSecondsSinceThePressTruncated) {
    struct Case {
        float seconds;
        int reported;
    };
    const std::vector<Case> cases = {{0.4f, 0}, {3.75f, 3}, {59.9f, 59}, {120.5f, 120}};
    LoadLocation();
    Tap(kOpenScreen);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.seconds);
        ASSERT_TRUE(
            RunUntil([&] { return world.time() - diver->time() >= c.seconds; }, c.seconds + 1.0f));
        fishManager->StartRoutine(diver->Up());  // the report goes out in its first step
        EXPECT_EQ(IntParam("level_finish", "time"), c.reported);
    }
}

TEST_F(DiverTest, TheRigIsBackWhereItWasAtTheJumpAfterLanding) {
    const std::vector<glm::vec3> moves = {{0, 0, 0}, {0, 0, -60}, {3, 0, -120}};
    LoadLocation();
    for (const glm::vec3& move : moves) {
        SCOPED_TRACE(move.z);
        tc::Transform& rig = diver->oneStPlayer->transform();
        const glm::vec3 atJump = rig.position();
        Tap(kOpenScreen);
        bool moved = false, wasUnderWater = false;
        ASSERT_TRUE(RunUntil(
            [&] {
                if (!diver->isJump())
                    return true;
                wasUnderWater = wasUnderWater || diver->isUnderWater();
                // Once the catch is full, wherever the rooms have taken the rig.
                if (wasUnderWater && fishManager->isUpDiver() && !moved) {
                    rig.SetPosition(rig.position() + move);  // carried along with the rooms
                    moved = true;
                }
                AimAtNearestFish();
                return false;
            },
            60.0f));
        ASSERT_TRUE(moved);
        EXPECT_TRUE(Near(rig.position(), atJump));
        EXPECT_FALSE(diver->oneStPlayer->activeSelf());
    }
}

TEST_F(DiverTest, TheCameraTrackIsFlownInAndBackWithoutClamping) {
    LoadLocation();
    tc::VirtualCamera& glide = *diver->glide;
    float highest = 0.0f;
    Tap(kOpenScreen);
    ASSERT_TRUE(RunUntil(
        [&] {
            highest = std::max(highest, glide.pathPosition);
            return !diver->isAnimateCamera();
        },
        3.0f));
    // 1.5 s for the whole track, overshooting by at most one frame's step, handed on as it is.
    EXPECT_GE(highest, 1.0f);
    EXPECT_LT(highest, 1.0f + kFrame / 1.5f + 1e-5f);
    EXPECT_EQ(diver->camPath(), highest);
    EXPECT_EQ(tc::PostProcessVolume::ActiveProfile(world), diver->moodProfileDown.get());
    EXPECT_TRUE(diver->fog->activeSelf());
    EXPECT_FALSE(diver->island->activeSelf());

    ASSERT_TRUE(HuntUntilBackOnShip(60.0f));
    EXPECT_LE(diver->camPath(), 0.0f);
    EXPECT_GT(diver->camPath(), -3.0f * kFrame - 1e-5f);
    EXPECT_EQ(glide.pathPosition, diver->camPath());
    EXPECT_EQ(tc::PostProcessVolume::ActiveProfile(world), diver->moodProfileUp.get());
    EXPECT_FALSE(diver->fog->activeSelf());
    EXPECT_TRUE(diver->island->activeSelf());

    // The next flight starts from there.
    const float start = diver->camPath();
    Run(0.5f);
    Tap(kOpenScreen);
    EXPECT_NEAR(glide.pathPosition, start + 2.0f * kFrame / 1.5f, 1e-5f);
}

TEST_F(DiverTest, LandingSellsTheCatchBeforeTheShipEventThrowsTheFish) {
    Data_LoaderController::SetInt("levelCapacity", 1);
    LoadLocation();
    // What the catch looks like when the ship event goes out.
    struct Seen {
        bool raised = false;
        size_t catchLeft = 0;
        float money = 0.0f;
        glm::vec3 at{0.0f};
        bool startScreen = false;
    };
    Seen seen;
    FishManager* fish = fishManager;
    MoneyManager* wallet = money;
    tc::GameObject* startScreen = world.FindObjectByName("StartScreen");
    EventManager::StartListening(
        "FinisAnimFish",
        EventListener(&seen, &seen, [&seen, fish, wallet, startScreen](const EventParam& p) {
            seen.raised = true;
            seen.catchLeft = fish->fishIds().size();
            seen.money = wallet->GetMoney();
            seen.at = std::any_cast<glm::vec3>(p);
            seen.startScreen = startScreen->activeSelf();
        }));
    const float before = money->GetMoney();
    Tap(kOpenScreen);
    ASSERT_TRUE(HuntUntilBackOnShip(60.0f));
    ASSERT_TRUE(seen.raised);
    EXPECT_EQ(seen.catchLeft, 0u);
    EXPECT_GE(seen.money, before + 20.0f);
    EXPECT_TRUE(seen.startScreen);
    EXPECT_TRUE(Near(seen.at, diver->posShip->position(), 1e-3f));
    EXPECT_TRUE(Near(diver->mainDiver->position(), diver->posShip->position(), 1e-3f));
}

TEST_F(DiverTest, EachLandingGivesAMediumImpulse) {
    LoadLocation();
    haptics->Clear();
    Tap(kOpenScreen);
    ASSERT_TRUE(RunUntil([&] { return diver->oneStPlayer->activeSelf(); }, 3.0f));
    EXPECT_EQ(haptics->vibrations(), std::vector<int>({HapticManager::kMediumMilliseconds}));
}

TEST_F(DiverTest, TheDiveKeepsItsTimesMusicAndLooks) {
    LoadLocation();
    EXPECT_EQ(sound->music(), "UpWater");
    EXPECT_FALSE(diver->fxmainDiver->activeSelf());
    const float pressed = world.time();
    Tap(kOpenScreen);
    EXPECT_TRUE(diver->fxmainDiver->activeSelf());
    EXPECT_FALSE(world.FindObjectByName("StartScreen")->activeSelf());

    // 1.5 s of flight and jump, then 2 s of descent to the working depth.
    ASSERT_TRUE(RunUntil([&] { return diver->isUnderWater(); }, 6.0f));
    EXPECT_NEAR(world.time() - pressed, 3.5f, 3 * kFrame);
    EXPECT_EQ(sound->music(), "UnderWater");
    const std::vector<std::string> effects = sound->Effects();
    EXPECT_EQ(std::count(effects.begin(), effects.end(), "StartJumpInWater"), 1);
    EXPECT_NEAR(diver->oneStPlayer->transform().position().y, -20.0f, 1e-4f);
    EXPECT_TRUE(diver->fxUnderWater->activeSelf());
    EXPECT_FALSE(diver->fxmainDiver->activeSelf());
    EXPECT_FALSE(diver->mainDiver->gameObject().activeSelf());
    EXPECT_FALSE(diver->glide->gameObject().activeSelf());
    EXPECT_TRUE(world.FindObjectByName("Counter")->activeSelf());

    // From the start of surfacing to the landing: 2 s, a third of a second back, 1 s of jump.
    float surfacing = -1.0f;
    ASSERT_TRUE(RunUntil(
        [&] {
            if (surfacing < 0.0f && fishManager->isUpDiver())
                surfacing = world.time();
            if (!diver->isJump())
                return true;
            AimAtNearestFish();
            return false;
        },
        60.0f));
    EXPECT_NEAR(world.time() - surfacing, 2.0f + 1.0f / 3.0f + 1.0f, 3 * kFrame);
    EXPECT_EQ(sound->music(), "UpWater");
    EXPECT_TRUE(world.FindObjectByName("StartScreen")->activeSelf());
    EXPECT_FALSE(diver->fxUnderWater->activeSelf());
    EXPECT_TRUE(diver->mainDiver->gameObject().activeSelf());
    EXPECT_FALSE(UIManager::Instance->isActive) << "the next dive waits for a fresh press";
}

}  // namespace
}  // namespace dive_test
