#pragma once
// A trigger volume that destroys every fish entering it. The fish manager is not told: its room
// list keeps a dead reference, which every walk over the list skips.

#include "platform/physics.h"
#include "platform/reflect.h"
#include "platform/scene.h"

class FishRemover : public tc::Component {
  public:
    TC_COMPONENT(FishRemover)

    void OnTriggerEnter(tc::Collider& other) override;

    static void Reflect(tc::Reflector&) {}
};
