#pragma once
// Engine subsystems (physics, tweens, interface events, camera brain, ...) hook into the frame
// loop through this interface. The world calls the hooks of every installed system, in the
// order of installation, at these points of a frame:
//
//   poll input -> OnFrameStart -> OnEventSystem -> 0..n fixed steps { FixedUpdate of all
//   components -> OnFixedStep(dt) (collision detection, trigger-enter calls) } -> Update of all
//   -> routines resume -> OnTweens(dt) -> LateUpdate of all -> OnLateUpdate (camera brain)
//   -> deferred destroys -> pending scene load -> OnFrameEnd
//
// Start of the components that have not started yet runs after OnEventSystem, ahead of the fixed
// steps, so a component's first FixedUpdate follows its Start just as its first Update does.
//
// OnObjectDestroyed is called for each object (and OnComponentDestroyed for each component)
// just before its Refs go stale, so a system can drop what it holds for it (contacts, tweens).

namespace tc {

class GameObject;
class Component;

class EngineSystem {
  public:
    virtual ~EngineSystem() = default;
    virtual void OnFrameStart() {}
    virtual void OnEventSystem() {}
    virtual void OnFixedStep(float /*fixedDt*/) {}
    virtual void OnTweens(float /*dt*/) {}
    virtual void OnLateUpdate(float /*dt*/) {}
    virtual void OnFrameEnd() {}
    virtual void OnComponentDestroyed(Component& /*c*/) {}
    virtual void OnObjectDestroyed(GameObject& /*obj*/) {}
    virtual void OnSceneUnloaded() {}
};

}  // namespace tc
