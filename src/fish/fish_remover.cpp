/*
 * Destroys the whole object behind a collider tagged "Fish", ignoring others.
 */
#include "fish/fish_remover.h"

TC_REGISTER_COMPONENT(FishRemover);

void FishRemover::OnTriggerEnter(tc::Collider& other) {
    if (other.gameObject().CompareTag("Fish"))
        world().Destroy(other.gameObject());
}
