/*
 * Calls RotateFast() on the entering object's own FishController; a tagged object without one is
 * left alone.
 */
#include "fish/rotation_fish.h"

#include "fish/fish_controller.h"

TC_REGISTER_COMPONENT(RotationFish);

void RotationFish::OnTriggerEnter(tc::Collider& other) {
    if (!other.gameObject().CompareTag("Fish"))
        return;
    if (auto* fish = other.gameObject().GetComponent<FishController>())
        fish->RotateFast();
}
