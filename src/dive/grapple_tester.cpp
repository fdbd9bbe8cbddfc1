/*
 * Turns mouse and keyboard input into calls on a GrappleEffect, and does nothing while it has no
 * effect to drive.
 */
#include "dive/grapple_tester.h"

#include "platform/input.h"
#include "platform/physics.h"

TC_REGISTER_COMPONENT(GrappleTester);

void GrappleTester::Awake() {
    if (!grappleEffect)
        grappleEffect = gameObject().GetComponent<GrappleEffect>();
    camera = world().cameras().main();
}

void GrappleTester::Update() {
    if (!grappleEffect)
        return;
    tc::Input& input = world().input();
    if (input.GetMouseButtonDown(0)) {
        // Looked up again on a press, in case there was no main camera yet in Awake.
        if (!camera)
            camera = world().cameras().main();
        if (!camera)
            return;
        tc::RaycastHit hit;
        if (world().physics().Raycast(camera->ScreenPointToRay(input.mousePosition()), hit)) {
            // Must come before the throw, which casts along the effect's own forward axis.
            grappleEffect->transform().LookAt(hit.point);
            grappleEffect->DoGrapple();
        }
    } else if (input.GetMouseButtonDown(1)) {
        grappleEffect->StopGrapple();
    } else if (input.GetKeyDown(tc::KeyCode::Space)) {
        grappleEffect->DoGrapple(transform().position() + glm::vec3(0.0f, 10.0f, 0.0f));
    }
}
