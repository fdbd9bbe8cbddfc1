#pragma once
// The small location of tests/data/dive, loaded from its scene files through the start-up
// scene: a ship with the diver, the dive camera on its track, the underwater rig with the
// harpoon, spear and rope, the room platform and one kind of fish. The player is simulated:
// presses at window points only.

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "dive/diver.h"
#include "dive/harpoon_controller.h"
#include "dive/projectile.h"
#include "dive_world_fixture.h"
#include "engine/content/content_files.h"
#include "engine/content/scene_file_source.h"
#include "fish/fish_controller.h"
#include "fish/fish_manager.h"
#include "platform/camera.h"
#include "progression/money_manager.h"
#include "ui/ui_manager.h"

namespace dive_test {

// The four flags of the diver's phase: isJump, isAnimateCamera, isUnderWater,
// isAnimateCameraReturn.
struct Flags {
    bool jump, camera, underWater, cameraReturn;
    bool operator==(const Flags&) const = default;
};
inline std::string Describe(const Flags& f) {
    auto b = [](bool v) { return v ? "yes" : "no"; };
    return std::string(b(f.jump)) + " " + b(f.camera) + " " + b(f.underWater) + " " +
           b(f.cameraReturn);
}

inline const Flags kOnShip{false, false, false, false};
inline const Flags kJumpingIn{true, true, false, false};
inline const Flags kInTheWater{true, false, false, false};  // descending, surfacing, jumping out
inline const Flags kUnderWater{true, false, true, false};
inline const Flags kCameraReturn{true, false, false, true};

class DiveScene : public DiveWorld {
  protected:
    // A window point on the start screen, away from the shop buttons.
    static constexpr glm::vec2 kOpenScreen{540.0f, 1100.0f};
    // The depth purchase button at the bottom of the start screen.
    static constexpr glm::vec2 kDepthButton{150.0f, 200.0f};

    // Loads the start-up scene, which loads the location; through the location's first frame.
    // The location loader outlives its scene, so a second call loads the location again.
    void LoadLocation() {
        auto files =
            std::make_shared<tc::DiskContentFiles>(std::string(TIDECATCH_TEST_DATA_DIR) + "/dive");
        world.SetSceneSource(std::make_shared<tc::FileSceneSource>(files));
        const int loadsBefore = world.scenesLoaded();
        world.LoadScene(loadsBefore == 0 ? "Startup" : "Cove");
        for (int i = 0;
             i < 3 && (world.scenesLoaded() < loadsBefore + 1 || world.ActiveSceneName() != "Cove");
             ++i)
            world.Tick(kFrame);
        ASSERT_EQ(world.LastSceneError(), "");
        ASSERT_EQ(world.ActiveSceneName(), "Cove");
        world.Tick(kFrame);
        diver = world.FindObjectOfType<Diver>();
        fishManager = world.FindObjectOfType<FishManager>();
        harpoon = world.FindObjectOfType<HarpoonController>(true);
        spear = world.FindObjectOfType<Projectile>(true);
        money = world.FindObjectOfType<MoneyManager>();
        ASSERT_TRUE(diver && fishManager && harpoon && spear && money);
    }

    Flags flags() const {
        return {diver->isJump(), diver->isAnimateCamera(), diver->isUnderWater(),
                diver->isAnimateCameraReturn()};
    }

    // A press and release at a window point, then the frames of the press and the release.
    void Tap(glm::vec2 point) {
        input->Tap(point);
        world.Tick(kFrame);
        world.Tick(kFrame);
    }

    // Ticks until `done` holds or `seconds` have passed; returns whether it held.
    bool RunUntil(const std::function<bool()>& done, float seconds) {
        for (float t = 0.0f; t < seconds; t += kFrame) {
            if (done())
                return true;
            world.Tick(kFrame);
        }
        return done();
    }

    // The window point under a world point, through the main camera.
    glm::vec2 ScreenPointOf(const glm::vec3& worldPoint) const {
        tc::Camera* camera = const_cast<tc::EngineWorld&>(world).cameras().main();
        const glm::vec3 s = camera->WorldToScreenPoint(worldPoint);
        return {s.x, s.y};
    }

    // The live, unspeared fish of the room nearest the harpoon, or null.
    FishController* NearestFish() const {
        FishController* best = nullptr;
        float bestDistance = std::numeric_limits<float>::max();
        for (const auto& f : fishManager->fish()) {
            tc::GameObject* go = f.Get();
            if (!go)
                continue;
            auto* fish = go->GetComponent<FishController>();
            if (!fish || fish->isHit)
                continue;
            const float d =
                glm::distance(go->transform().position(), harpoon->transform().position());
            if (d < bestDistance) {
                bestDistance = d;
                best = fish;
            }
        }
        return best;
    }

    bool HarpoonReady() const {
        return diver->isUnderWater() && !harpoon->isLock() && !spear->isMove && !spear->isHit;
    }

    // When the harpoon is ready, presses at the fish nearest to it (if there is one).
    void AimAtNearestFish() {
        if (!HarpoonReady())
            return;
        if (FishController* fish = NearestFish())
            input->Tap(ScreenPointOf(fish->transform().position()));
    }

    // Presses at the nearest fish whenever the harpoon is ready, until the diver is back on the
    // ship; the press after a landing is not made. Returns whether the dive ended in time.
    bool HuntUntilBackOnShip(float seconds) {
        return RunUntil(
            [&] {
                if (!diver->isJump())
                    return true;
                AimAtNearestFish();
                return false;
            },
            seconds);
    }

    Diver* diver = nullptr;
    FishManager* fishManager = nullptr;
    HarpoonController* harpoon = nullptr;
    Projectile* spear = nullptr;
    MoneyManager* money = nullptr;
};

}  // namespace dive_test
