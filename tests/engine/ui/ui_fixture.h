#pragma once
// A world with a simulated pointer, the interface event system and the tween engine, for the
// interface tests. Frame() runs one whole frame of the world.

#include <memory>
#include <string>

#include "engine/tween/tween_engine.h"
#include "engine/ui/simulated_input.h"
#include "engine/ui/ui_event_system.h"
#include "engine/world/engine_world.h"
#include "engine/world/world_fixture.h"

namespace tc::test {

struct UiWorld {
    EngineWorld world;
    std::shared_ptr<SimulatedInput> pointer;
    SimulatedInput& input;
    UiEventSystem& ui;
    std::shared_ptr<CapturingLog> log = std::make_shared<CapturingLog>();
    std::shared_ptr<TweenEngine> tweens;

    explicit UiWorld(glm::vec2 window = {1080.0f, 1920.0f})
        : pointer(InstallSimulatedInput(world, window)),
          input(*pointer),
          ui(InstallUiSystem(world)) {
        world.UseServices({.log = log});
        tweens = InstallTweenEngine(world);
    }

    GameObject& Create(std::string name, Transform* parent = nullptr) {
        return world.CreateGameObject(std::move(name), parent);
    }
    void Frame(float dt = 1.0f / 60.0f) { world.Tick(dt); }
};

}  // namespace tc::test
