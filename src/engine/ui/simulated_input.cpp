/*
 * Collects scripted pointer and key calls and turns them into per-frame input state. The calls
 * only add to queues; BeginFrame moves queued entries into the fields that the Input getters read,
 * so a getter's answer on buttons, keys or position stays the same until the next BeginFrame.
 */
#include "engine/ui/simulated_input.h"

#include <algorithm>
#include <utility>

#include "engine/world/engine_world.h"

namespace tc {

void SimulatedInput::Press(glm::vec2 screenPoint) {
    pending_.push_back({Kind::Press, screenPoint});
}

void SimulatedInput::Release() {
    pending_.push_back({Kind::Release, {}});
}

void SimulatedInput::MoveTo(glm::vec2 screenPoint) {
    pending_.push_back({Kind::Move, screenPoint});
}

void SimulatedInput::Tap(glm::vec2 screenPoint) {
    Press(screenPoint);
    Release();
}

bool SimulatedInput::GetKeyDown(KeyCode key) const {
    return std::find(keysDown_.begin(), keysDown_.end(), key) != keysDown_.end();
}

void SimulatedInput::BeginFrame() {
    down_ = false;
    up_ = false;
    // The exchange latches the request and empties it in one step, so the edge ends next frame.
    // Several TapSecondary calls before one frame merge into a single edge.
    secondaryDown_ = std::exchange(secondaryQueued_, false);
    keysDown_ = std::exchange(keysQueued_, {});
    // Moves are consumed until an edge returns. Move, Press, Move, Release takes two frames: the
    // first move with the press, then the second move with the release.
    while (!pending_.empty()) {
        Event e = pending_.front();
        pending_.pop_front();
        switch (e.kind) {
            case Kind::Move:
                position_ = e.point;
                continue;
            case Kind::Press:
                position_ = e.point;
                // A press while held (no release queued in between) is only a move.
                if (held_)
                    continue;
                held_ = true;
                down_ = true;
                return;
            case Kind::Release:
                // A release with nothing held is dropped without using up the frame.
                if (!held_)
                    continue;
                held_ = false;
                up_ = true;
                return;
        }
    }
}

std::shared_ptr<SimulatedInput> InstallSimulatedInput(EngineWorld& world, glm::vec2 windowSize) {
    auto input = std::make_shared<SimulatedInput>(windowSize);
    world.servicesToInstall().input = input;
    // The poll captures a plain pointer and does not keep the input alive, so the object must
    // exist for as long as the poll can run.
    world.SetInputPoll([raw = input.get()] { raw->BeginFrame(); });
    return input;
}

}  // namespace tc
