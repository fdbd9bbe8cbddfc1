// The spear on a bench of its own: a harpoon at the origin firing along +z at fish placed on
// the line, with a bare fish manager counting what is speared.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "dive/harpoon_controller.h"
#include "dive/projectile.h"
#include "dive/shake_camera.h"
#include "dive_world_fixture.h"
#include "fish/area.h"
#include "fish/fish_controller.h"
#include "fish/fish_manager.h"
#include "platform/physics.h"
#include "ui/haptic_manager.h"
#include "ui/ui_manager.h"

namespace dive_test {
namespace {

constexpr int kHeavy = HapticManager::kHeavyMilliseconds;

class SpearTest : public DiveWorld {
  protected:
    SpearTest() {
        tc::GameObject& managers = world.CreateGameObject("Managers");
        ui = &managers.AddComponent<UIManager>();
        fishManager = &managers.AddComponent<FishManager>();
        // Fish place themselves in the area before the test moves them: well off the spear's
        // line, so that the move does not sweep them through the resting spear.
        tc::GameObject& area = world.CreateGameObject("Area");
        area.transform().localPosition = {50.0f, 0.0f, 0.0f};
        area.AddComponent<Area>();
        tc::GameObject& harpoonObject = world.CreateGameObject("Harpoon");
        tc::GameObject& spearObject = world.CreateGameObject("Spear", &harpoonObject.transform());
        spearObject.layer = tc::Layer::IgnoreRaycast;
        spearObject.transform().localPosition = kRest;
        spear = &spearObject.AddComponent<Projectile>();
        spear->speed = 50.0f;  // one unit per fixed step
        spearObject.AddComponent<tc::SphereCollider>().isTrigger = true;
        spearObject.GetComponent<tc::SphereCollider>()->radius = 0.2f;
        harpoon = &harpoonObject.AddComponent<HarpoonController>();
        harpoon->projectile = spear;
        tc::GameObject& glide = world.CreateGameObject("Glide");
        glide.AddComponent<tc::VirtualCamera>();
        glide.AddComponent<ShakeCamera>();
        world.Tick(kFrame);
    }

    // A still fish of radius 0.3 at a point, after its own placement in the area.
    FishController& AddFish(const glm::vec3& at, const std::string& name = "Fish") {
        tc::GameObject& obj = world.CreateGameObject(name);
        obj.tag = "Fish";
        auto& fish = obj.AddComponent<FishController>();
        fish.idFish = name;
        obj.AddComponent<tc::SphereCollider>().radius = 0.3f;
        world.Tick(kFrame);  // Start places it somewhere in the area
        fish.speed = 0.0f;
        fish.isMove = false;
        obj.transform().SetPosition(at);
        return fish;
    }

    // Lets the colliders settle where they were put (one physics step at least, so that their
    // moves are not swept together with the spear's first one), then fires along +z.
    void Fire(float z = 20.0f) {
        world.Tick(world.fixedDeltaTime());
        haptics->Clear();
        sound->Clear();
        spear->Fire({0.0f, 0.0f, z});
    }

    int Heavy() const {
        return static_cast<int>(
            std::count(haptics->vibrations().begin(), haptics->vibrations().end(), kHeavy));
    }

    std::vector<std::string> Speared() const {
        std::vector<std::string> names;
        for (const auto& t : fishManager->fishs())
            if (t)
                names.push_back(t->gameObject().name);
        return names;
    }

    static constexpr glm::vec3 kRest{0.0f, 0.0f, 0.0f};
    UIManager* ui = nullptr;
    FishManager* fishManager = nullptr;
    HarpoonController* harpoon = nullptr;
    Projectile* spear = nullptr;
};

TEST_F(SpearTest, FishOnTheLookAheadRayAreSpearedWithTheFirstAndOneJustBeyondIsNot) {
    // The spear stops at z = 5 with A touched; the ray then runs from 5 to 6.
    AddFish({0, 0, 5.0f}, "A");
    AddFish({0, 0, 5.6f}, "B");
    AddFish({0, 0, 5.9f}, "C");
    FishController& beyond = AddFish({0, 0, 6.4f}, "D");
    Fire();
    Run(0.2f);
    EXPECT_EQ(Speared(), (std::vector<std::string>{"A", "B", "C"}));
    EXPECT_EQ(Heavy(), 3);
    EXPECT_FALSE(beyond.isHit);
    EXPECT_EQ(fishManager->capacity(), 3);
    // The sounds of the hit, in their order, after the launch's.
    EXPECT_EQ(sound->Effects(), (std::vector<std::string>{"FireSpear", "ReturnSpear", "HitFish"}));
}

TEST_F(SpearTest, AFishAlreadyTakenIsNeverSpearedTwice) {
    struct Case {
        std::string name;
        bool markHit;  // B has been speared before (isHit)
        bool listed;   // B is in the dive's list of speared fish
        std::vector<std::string> speared;
    };
    const std::vector<Case> cases = {
        {"free", false, false, {"A", "B"}},
        {"marked hit", true, false, {"A"}},
        {"listed", false, true, {"B", "A"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fishManager->ClearFish();  // the last case's fish, as at a dive start
        ASSERT_TRUE(fishManager->fishsLast().empty()) << "their flight is over";
        spear->isHit = false;
        spear->transform().localPosition = kRest;
        AddFish({0, 0, 5.0f}, "A");
        FishController& b = AddFish({0, 0, 5.6f}, "B");
        b.isHit = c.markHit;
        if (c.listed)
            fishManager->AddHitFish(b.transform());
        Fire();
        Run(0.2f);
        EXPECT_EQ(Speared(), c.speared);
        EXPECT_EQ(Heavy(), static_cast<int>(c.speared.size()) - (c.listed ? 1 : 0));
        Run(1.0f);
    }
}

TEST_F(SpearTest, AHitReturnsIn05SecondsAndStartsTheHaulOnlyThen) {
    AddFish({0, 0, 5.0f}, "A");
    Fire();
    Run(0.2f);
    ASSERT_TRUE(spear->isHit);
    EXPECT_TRUE(harpoon->isLookProjectile());
    EXPECT_EQ(fishManager->fishsLast().size(), 1u);
    Run(0.3f);  // 0.5 s after the hit is not yet over
    EXPECT_TRUE(spear->isHit);
    EXPECT_TRUE(fishManager->fishIds().empty());
    Run(0.2f);
    EXPECT_FALSE(spear->isHit);
    EXPECT_FALSE(harpoon->isLookProjectile());
    EXPECT_TRUE(Near(spear->transform().localPosition, kRest));
    EXPECT_EQ(fishManager->fishIds().size(), 1u);
}

TEST_F(SpearTest, AMissReturnsIn01SecondsWithNoHaulAndTheRopeKeepsFollowing) {
    Fire();
    Run(0.1f);
    spear->ReturnToWeapon(false);
    EXPECT_FALSE(spear->isMove);
    EXPECT_FALSE(spear->isHit);
    EXPECT_TRUE(harpoon->isLookProjectile());
    Run(0.12f);
    EXPECT_TRUE(Near(spear->transform().localPosition, kRest));
    EXPECT_TRUE(harpoon->isLookProjectile());
    EXPECT_TRUE(fishManager->fishIds().empty());
}

TEST_F(SpearTest, TheReturningSpearSpearsNothing) {
    Fire();
    Run(0.1f);  // at z = 5
    spear->ReturnToWeapon(false);
    FishController& onTheWayBack = AddFish({0, 0, 2.0f}, "Back");
    Run(0.2f);
    EXPECT_FALSE(onTheWayBack.isHit);
    EXPECT_TRUE(fishManager->fishs().empty());
}

TEST_F(SpearTest, AnObjectTaggedFishWithoutAFishIsFlownThrough) {
    // Scenery tagged "Fish" by mistake: the spear must not take it, nor stop, and must still
    // spear the real fish behind it.
    tc::GameObject& rock = world.CreateGameObject("Rock");
    rock.tag = "Fish";
    rock.AddComponent<tc::SphereCollider>().radius = 0.3f;
    rock.transform().SetPosition({0, 0, 3.0f});
    AddFish({0, 0, 8.0f}, "A");
    Fire();
    Run(0.1f);
    EXPECT_TRUE(spear->isMove);
    EXPECT_TRUE(rock.transform().parent() == nullptr);
    Run(0.2f);
    EXPECT_EQ(Speared(), (std::vector<std::string>{"A"}));
}

TEST_F(SpearTest, ALaunchShakesTheCameraGivesALightImpulseAndPlaysItsSound) {
    tc::VirtualCamera& glide = *ShakeCamera::Instance->glideVirtualCamera;
    Fire();
    EXPECT_FLOAT_EQ(glide.noise.amplitudeGain, 0.3f);
    EXPECT_FLOAT_EQ(ShakeCamera::Instance->shakeTimer, 0.5f);
    EXPECT_EQ(haptics->vibrations(), std::vector<int>({HapticManager::kLightMilliseconds}));
    EXPECT_EQ(sound->Effects(), std::vector<std::string>({"FireSpear"}));
    EXPECT_TRUE(spear->isMove);
    EXPECT_FALSE(spear->isHit);
    EXPECT_TRUE(Near(spear->dir, {0.0f, 0.0f, 1.0f}));
    EXPECT_TRUE(Near(spear->rot, {0.0f, 0.0f, 20.0f}));
}

TEST_F(SpearTest, AFastSpearNeverPassesThroughAFishBetweenTwoSteps) {
    // Up to 60 units per physics step past a fish 0.6 units thick.
    for (float speed : {50.0f, 400.0f, 1500.0f, 3000.0f}) {
        SCOPED_TRACE(speed);
        fishManager->ClearFish();  // the last case's fish, as at a dive start
        spear->isHit = false;
        spear->transform().localPosition = kRest;
        spear->speed = speed;
        AddFish({0, 0, 13.3f}, "A");
        Fire(20.0f);
        Run(0.4f);
        EXPECT_EQ(Speared(), (std::vector<std::string>{"A"}));
        Run(1.0f);
    }
}

TEST_F(SpearTest, TheFlightLooksAlongTheShotAndMovesInTheFixedStep) {
    spear->Fire({0.0f, 10.0f, 10.0f});
    world.Tick(0.02f);
    const glm::vec3 along = glm::normalize(glm::vec3(0, 1, 1));
    EXPECT_TRUE(Near(spear->transform().position(), along * 1.0f, 1e-3f));
    EXPECT_TRUE(Near(spear->transform().forward(), along, 1e-4f));
    EXPECT_TRUE(spear->transform().parent() == &harpoon->transform()) << "stays on its parent";
}

TEST_F(SpearTest, EveryFishOfAShotReachesTheCatchEvenWhenTheSpearIsSwitchedOffOnTheWay) {
    // Ten fish on one shot, then the swim to the next room switches the spear's object off
    // while their flight to the counter is still going: it must still count all ten.
    spear->distanceForwardFish = 12.0f;
    for (int i = 0; i < 10; ++i)
        AddFish({0, 0, 5.0f + static_cast<float>(i)}, "F" + std::to_string(i));
    Fire(30.0f);
    Run(0.2f);
    ASSERT_EQ(Speared().size(), 10u);
    Run(0.5f);  // back on the harpoon: the haul has begun
    harpoon->Lock();
    harpoon->Swiming();
    EXPECT_FALSE(spear->gameObject().activeSelf());
    Run(3.0f);
    EXPECT_EQ(fishManager->fishIds().size(), 10u);
    EXPECT_TRUE(fishManager->fishsLast().empty());
}

}  // namespace
}  // namespace dive_test
