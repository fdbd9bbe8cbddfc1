#pragma once
// The scene's named-event bus. One per scene: the first bus to be created registers itself in
// `instance`; a second one destroys its own object. It updates before every other component
// (ExecutionOrder), so it is registered before anything subscribes in OnEnable.
//
// Senders reach listeners they do not know:
//   EventManager::SendEvent("FinisAnimFish", glm::vec3{...});
// One-argument listeners of a name run first, in registration order, then the listeners that take
// nothing. Delivery is synchronous.

#include <functional>
#include <map>
#include <string>
#include <string_view>

#include "core/game_event.h"
#include "platform/reflect.h"
#include "platform/scene.h"

class EventManager : public tc::Component {
  public:
    TC_COMPONENT(EventManager)
    static void Reflect(tc::Reflector&) {}

    // The scene's bus; tests false when none is registered or it has been destroyed.
    static inline tc::Ref<EventManager> instance;

    std::map<std::string, GameEventWithParams, std::less<>> _eventDictionaryWithParam;
    std::map<std::string, GameEventNoParams, std::less<>> _eventDictionaryNoParam;

    static constexpr int kExecutionOrder = -1000;
    int ExecutionOrder() const override { return kExecutionOrder; }
    void Awake() override;

    static void StartListening(std::string_view eventName, EventListener listener);
    static void StartListening(std::string_view eventName, EventListenerNoParam listener);
    // Removes every registration of the listener under the name. Does nothing without a live bus
    // (components unsubscribe while their scene is being unloaded).
    static void StopListening(std::string_view eventName, const EventListener& listener);
    static void StopListening(std::string_view eventName, const EventListenerNoParam& listener);
    static void SendEvent(std::string_view eventName, const EventParam& param = {});
};
