#include "dive/diver.h"

TC_REGISTER_COMPONENT(Diver);

void Diver::Start() {}
void Diver::Update() {}
void Diver::Jump() {}
tc::Routine Diver::Up() {
    co_return;
}
void Diver::AnimateCamera() {}
void Diver::EnterWater() {}
void Diver::LeaveWater() {}
void Diver::LandInWater() {}
void Diver::ReachWorkingDepth() {}
void Diver::LandOnShip() {}
void Diver::SetGlideActive(bool) {}
