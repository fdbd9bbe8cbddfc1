/*
 * Copies the state of the diver, harpoon, spear and catch into the snapshot, then adds the visible
 * fish while the diver is under water. Without a spear it stops early and the dive fields keep
 * their defaults. The fish pass projects through the snapshot's camera, so that must be set before
 * ReadDive is called.
 */
#include "app/bot/screen_dive.h"

#include "dive/diver.h"
#include "dive/harpoon_controller.h"
#include "dive/projectile.h"
#include "engine/world/engine_world.h"
#include "fish/fish_controller.h"
#include "fish/fish_manager.h"
#include "platform/camera.h"

namespace tc::app::bot {

namespace {

// Fish are the objects tagged "Fish"; one on the spear already is no target.
void ReadFish(EngineWorld& world, glm::vec2 screenSize, Screen& screen) {
    Camera* cam = screen.camera;
    if (!cam)
        return;
    const float nearPlane = cam->nearClipPlane;
    // The camera does not move while the screen is read: one projection for every fish.
    const CameraView::ScreenProjector project = cam->view().Projector();
    world.ForEachObject([&](GameObject& obj) {
        if (!obj.CompareTag("Fish") || !obj.activeInHierarchy())
            return true;
        if (auto* fish = obj.GetComponent<FishController>(); fish && fish->isHit)
            return true;
        const glm::vec3 position = obj.transform().position();
        const glm::vec3 p = project(position);
        // The depth test comes first because a point behind the camera can still project to x and
        // y inside the window. The upper edges are exclusive: at a width of 800, x = 799.9 is kept
        // and 800 is dropped.
        if (p.z <= nearPlane || p.x < 0.0f || p.y < 0.0f || p.x >= screenSize.x ||
            p.y >= screenSize.y)
            return true;
        screen.fish.push_back(FishSighting{&obj, position, {p.x, p.y}, p.z});
        return true;
    });
}

}  // namespace

void ReadDive(EngineWorld& world, glm::vec2 screenSize, Diver& diverRef,
              HarpoonController& harpoonRef, FishManager& catchesRef, Screen& screen) {
    Diver* diver = &diverRef;
    HarpoonController* harpoon = &harpoonRef;
    FishManager* catches = &catchesRef;
    Projectile* spear = harpoon->projectile.Get();
    screen.diveAvailable = spear != nullptr;
    if (!screen.diveAvailable)
        return;

    screen.diving = diver->isJump();
    screen.underWater = diver->isUnderWater();
    screen.diveCount = diver->level_number();
    screen.harpoonLocked = harpoon->isLock();
    screen.fireDelay = harpoon->delayFire;
    screen.harpoonPosition = harpoon->transform().position();
    screen.spearFlying = spear->isMove;
    screen.spearCarrying = spear->isHit;
    screen.spearPosition = spear->transform().position();
    screen.spearSpeed = spear->speed;

    // These counters are added to, not reset, so the snapshot must arrive with them at zero.
    // Multipliers 1, 2, 5 and 5 give 4 caught, 1 gold and 2 diamond.
    for (const CaughtFish& c : catches->fishIds()) {
        ++screen.caught;
        screen.caughtGold += c.multipleCoin == 2 ? 1 : 0;
        screen.caughtDiamond += c.multipleCoin == 5 ? 1 : 0;
    }
    if (screen.underWater)
        ReadFish(world, screenSize, screen);
}

}  // namespace tc::app::bot
