#include "dive/grapple_tester.h"

TC_REGISTER_COMPONENT(GrappleTester);

void GrappleTester::Awake() {}
void GrappleTester::Update() {}
