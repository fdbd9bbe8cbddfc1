#include "fish/rotation_fish.h"

TC_REGISTER_COMPONENT(RotationFish);

void RotationFish::OnTriggerEnter(tc::Collider&) {}
