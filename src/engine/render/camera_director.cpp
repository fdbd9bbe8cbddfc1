/*
 * Finds the world's main camera, its brain and the live virtual camera on request, and steps the
 * virtual cameras and brains in the late update. The virtual cameras must be updated first,
 * because the brains copy their states into the shots they blend. InstallCameras gives one shared
 * director to both the service slot and the system list, so look-ups and the frame hook work on
 * the same state.
 */
#include "engine/render/camera_director.h"

#include "engine/world/engine_world.h"
#include "platform/virtual_camera.h"

namespace tc {

Camera* CameraDirector::main() const {
    Camera* first = nullptr;
    for (Camera* c : cameras_.Active(world_)) {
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
    // Without a main camera, or when it has no enabled brain, the first active brain stands in.
    const std::vector<CameraBrain*> brains = brains_.Active(world_);
    return brains.empty() ? nullptr : brains.front();
}

VirtualCamera* CameraDirector::liveCamera() const {
    const CameraBrain* b = brain();
    return b ? b->liveCamera() : nullptr;
}

void CameraDirector::OnLateUpdate(float dt) {
    for (VirtualCamera* v : virtualCameras_.Active(world_))
        v->UpdateState(dt);
    // Each brain reads the cameras as they are when it steps, as its own look-up would.
    for (CameraBrain* b : brains_.Active(world_))
        b->Step(dt, virtualCameras_.Active(world_));
}

std::shared_ptr<CameraDirector> InstallCameras(EngineWorld& world) {
    auto director = std::make_shared<CameraDirector>(world);
    world.servicesToInstall().cameras = director;
    world.AddSystem(director);
    return director;
}

}  // namespace tc
