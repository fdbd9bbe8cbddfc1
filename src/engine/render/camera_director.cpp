#include "engine/render/camera_director.h"

#include "engine/world/engine_world.h"
#include "platform/virtual_camera.h"

namespace tc {

Camera* CameraDirector::main() const {
    Camera* first = nullptr;
    for (Camera* c : world_.FindObjectsOfType<Camera>()) {
        if (c->isMain())
            return c;
        if (!first)
            first = c;
    }
    return first;
}

CameraBrain* CameraDirector::brain() const {
    if (Camera* camera = main())
        if (CameraBrain* b = camera->gameObject().GetComponent<CameraBrain>();
            b && b->isActiveAndEnabled())
            return b;
    return world_.FindObjectOfType<CameraBrain>();
}

VirtualCamera* CameraDirector::liveCamera() const {
    const CameraBrain* b = brain();
    return b ? b->liveCamera() : nullptr;
}

void CameraDirector::OnLateUpdate(float dt) {
    for (VirtualCamera* v : world_.FindObjectsOfType<VirtualCamera>())
        v->UpdateState(dt);
    for (CameraBrain* b : world_.FindObjectsOfType<CameraBrain>())
        b->Step(dt);
}

std::shared_ptr<CameraDirector> InstallCameras(EngineWorld& world) {
    auto director = std::make_shared<CameraDirector>(world);
    world.SetCameras(director);
    world.AddSystem(director);
    return director;
}

}  // namespace tc
