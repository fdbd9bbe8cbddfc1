#pragma once
// A driver for trying the rope in a scene by hand; the game does not use it. Each frame, at most
// one of: a primary press casts through the pointer and, on a hit, turns the effect towards the
// hit point and throws along its forward axis; else a secondary press hides the rope; else the
// Space key throws at a point 10 units above the tester.

#include "dive/grapple_effect.h"
#include "platform/camera.h"
#include "platform/reflect.h"
#include "platform/scene.h"

class GrappleTester : public tc::Component {
  public:
    TC_COMPONENT(GrappleTester)

    tc::Ref<GrappleEffect> grappleEffect;  // else the effect on this object
    tc::Ref<tc::Camera> camera;            // the main camera, taken when created

    void Awake() override;
    void Update() override;

    static void Reflect(tc::Reflector& r) {
        r.Field("grappleEffect", &GrappleTester::grappleEffect);
    }
};
