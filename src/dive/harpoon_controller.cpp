#include "dive/harpoon_controller.h"

TC_REGISTER_COMPONENT(HarpoonController);

void HarpoonController::Start() {}
void HarpoonController::OnEnable() {}
void HarpoonController::OnDisable() {}
void HarpoonController::Update() {}
void HarpoonController::Lock() {}
void HarpoonController::Swiming() {}
void HarpoonController::Idle() {}
tc::Routine HarpoonController::Fire(glm::vec3) {
    co_return;
}
tc::Routine HarpoonController::BubleSound() {
    co_return;
}
