#pragma once
// A trigger volume that turns every fish entering it around and makes it ten times faster.

#include "platform/physics.h"
#include "platform/reflect.h"
#include "platform/scene.h"

class RotationFish : public tc::Component {
  public:
    TC_COMPONENT(RotationFish)

    void OnTriggerEnter(tc::Collider& other) override;

    static void Reflect(tc::Reflector&) {}
};
