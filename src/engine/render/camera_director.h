#pragma once
// The world's camera service and the frame hook that moves the cameras.
//
// After every component's LateUpdate (EngineSystem::OnLateUpdate) it places every active
// virtual camera, then lets every active brain pick its live shot and move its camera, so the
// picture always follows where things ended up in the frame. The cameras and brains are looked
// up again only when components come or go, so a frame costs what the cameras cost.

#include <cstdint>
#include <memory>

#include "engine/world/components_of_type.h"
#include "engine/world/engine_system.h"
#include "platform/camera.h"
#include "platform/virtual_camera.h"

namespace tc {

class CameraDirector final : public CameraSystem, public EngineSystem {
  public:
    explicit CameraDirector(EngineWorld& world) : world_(world) {}

    Camera* main() const override;
    CameraBrain* brain() const override;
    VirtualCamera* liveCamera() const override;
    std::uint64_t NextActivationStamp() override { return ++lastStamp_; }

    void OnLateUpdate(float dt) override;

  private:
    EngineWorld& world_;
    std::uint64_t lastStamp_ = 0;
    mutable ComponentsOfType<Camera> cameras_;
    mutable ComponentsOfType<CameraBrain> brains_;
    ComponentsOfType<VirtualCamera> virtualCameras_;
};

// Makes a director the world's camera service and hooks it into the frame.
std::shared_ptr<CameraDirector> InstallCameras(EngineWorld& world);

}  // namespace tc
