#pragma once
// The camera shake: CameraShake(intensity, time) sets the noise amplitude of the virtual camera on
// this object to `intensity` and holds it for `time` seconds, then cuts it to 0 at once (no
// fade). A second call replaces the running shake and restarts its time. The spear's launch and
// a speared fish reach it through the static Instance (the one created last).

#include "platform/instance.h"
#include "platform/reflect.h"
#include "platform/scene.h"
#include "platform/virtual_camera.h"

class ShakeCamera : public tc::Component, public tc::RegisteredInstance<ShakeCamera> {
  public:
    TC_COMPONENT(ShakeCamera)

    tc::Ref<tc::VirtualCamera> glideVirtualCamera;  // taken from this object when created
    float shakeTimer = 0.0f;                        // seconds of shake left; <= 0 is none

    void Awake() override;
    void Update() override;

    void CameraShake(float intensity, float time);

    static void Reflect(tc::Reflector&) {}
};
