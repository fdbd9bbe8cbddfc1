#include "fish/fish_controller.h"

TC_REGISTER_COMPONENT(FishController);

void FishController::Start() {}
void FishController::Update() {}
void FishController::GetPoint(bool) {}
void FishController::Stop() {}
void FishController::RotateFast() {}
glm::vec3 FishController::TargetInWorld() const {
    return target;
}
