#pragma once
// The engine's way into the bookkeeping of objects and components (lifecycle flags, owner,
// creation order). Only engine code includes this header; game code sees the read-only getters
// of platform/scene.h.

#include "platform/scene.h"

namespace tc {

class EngineState {
  public:
    static GameObjectEngineState& Of(GameObject& o) { return o.engine_; }
    static const GameObjectEngineState& Of(const GameObject& o) { return o.engine_; }
    static ComponentEngineState& Of(Component& c) { return c.engine_; }
    static const ComponentEngineState& Of(const Component& c) { return c.engine_; }
};

}  // namespace tc
