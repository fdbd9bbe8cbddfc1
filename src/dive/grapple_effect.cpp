#include "dive/grapple_effect.h"

TC_REGISTER_COMPONENT(GrappleEffect);

void GrappleEffect::Awake() {}
void GrappleEffect::Update() {}
void GrappleEffect::DoGrapple(const glm::vec3&) {}
void GrappleEffect::DoGrapple() {}
void GrappleEffect::StopGrapple() {}
void GrappleEffect::SetGrapplePoint(const glm::vec3&) {}
void GrappleEffect::Step(float) {}
