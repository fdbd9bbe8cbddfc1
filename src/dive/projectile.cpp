#include "dive/projectile.h"

TC_REGISTER_COMPONENT(Projectile);

void Projectile::Start() {}
void Projectile::FixedUpdate() {}
void Projectile::OnTriggerEnter(tc::Collider&) {}
void Projectile::Fire(const glm::vec3&) {}
void Projectile::ReturnToWeapon(bool) {}
void Projectile::CheckForwardFish() {}
