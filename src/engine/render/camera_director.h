#pragma once
// The world's camera service and the frame hook that moves the cameras.
//
// After every component's LateUpdate (EngineSystem::OnLateUpdate) it places every active
// virtual camera, then lets every active brain pick its live shot and move its camera, so the
// picture always follows where things ended up in the frame.

#include <cstdint>
#include <memory>

#include "engine/world/engine_system.h"
#include "platform/camera.h"

namespace tc {

class CameraDirector final : public CameraSystem, public EngineSystem {
  public:
    explicit CameraDirector(World& world) : world_(world) {}

    Camera* main() const override;
    CameraBrain* brain() const override;
    VirtualCamera* liveCamera() const override;
    std::uint64_t NextActivationStamp() override { return ++lastStamp_; }

    void OnLateUpdate(float dt) override;

  private:
    World& world_;
    std::uint64_t lastStamp_ = 0;
};

class EngineWorld;

// Makes a director the world's camera service and hooks it into the frame.
std::shared_ptr<CameraDirector> InstallCameras(EngineWorld& world);

}  // namespace tc
