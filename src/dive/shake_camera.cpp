/*
 * Counts a shake's remaining time down in Update and zeroes the camera's noise amplitude once, in
 * the Update where the timer goes from above zero to zero or below.
 */
#include "dive/shake_camera.h"

TC_REGISTER_COMPONENT(ShakeCamera);

void ShakeCamera::Awake() {
    RegisterInstance();
    glideVirtualCamera = gameObject().GetComponent<tc::VirtualCamera>();
}

void ShakeCamera::Update() {
    if (shakeTimer <= 0.0f)
        return;
    shakeTimer -= world().deltaTime();
    if (shakeTimer <= 0.0f && glideVirtualCamera)
        glideVirtualCamera->noise.amplitudeGain = 0.0f;
}

void ShakeCamera::CameraShake(float intensity, float time) {
    if (glideVirtualCamera)
        glideVirtualCamera->noise.amplitudeGain = intensity;
    shakeTimer = time;
}
