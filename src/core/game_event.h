#pragma once
// One named event of the bus: its listeners in the order they registered. The same listener may
// be registered more than once; it is then called once per registration, and one removal takes
// every registration of it away.

#include <algorithm>
#include <vector>

#include "core/event_listener.h"

template <class Listener, class... Args>
class BasicGameEvent {
  public:
    void AddListener(Listener listener) { listeners_.push_back(std::move(listener)); }
    void RemoveListener(const Listener& listener) { std::erase(listeners_, listener); }

    // Calls a snapshot of the listeners, so a listener may subscribe or unsubscribe (itself or
    // others) while the event runs without upsetting this call.
    void Invoke(Args... args) const {
        const std::vector<Listener> snapshot = listeners_;
        for (const Listener& listener : snapshot)
            listener(args...);
    }

    const std::vector<Listener>& listeners() const { return listeners_; }

  private:
    std::vector<Listener> listeners_;
};

// Listeners receive one argument.
class GameEventWithParams : public BasicGameEvent<EventListener, const EventParam&> {};
// Listeners receive nothing.
class GameEventNoParams : public BasicGameEvent<EventListenerNoParam> {};
