#include "fish/platform_controller.h"

TC_REGISTER_COMPONENT(PlatformController);

void PlatformController::ReturnToZeroCoordinate() {
    // A move of the previous dive still running would go on from the origin and carry the new
    // chain a room step away.
    move_.Kill();
    transform().SetPosition(glm::vec3(0.0f));
}

void PlatformController::MoveToNextRoom() {
    const float z = transform().position().z;
    move_ = world().tweens().MoveZ(transform(), z - kRoomStep, kMoveSeconds);
}
