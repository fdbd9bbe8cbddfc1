/*
 * Static calls find the live bus through `instance` and work on one of its two tables, chosen by
 * the listener's type, so one name can have an entry in both. The first subscription to a name
 * creates its entry, and sending a name without an entry calls nobody. Without a live bus,
 * subscribing is reported, while unsubscribing and sending quietly do nothing.
 */
#include "core/event_manager.h"

#include <string>
#include <utility>

#include "platform/log.h"

TC_REGISTER_COMPONENT(EventManager);

namespace {

// Subscribing without a bus is a scene set-up fault (every location scene holds one): the
// subscription is dropped, and the listening component's world log says so.
template <class Listener>
void ReportNoBus(std::string_view eventName, const Listener& listener) {
    // The context is null for a plain object or a destroyed component; such a subscription is
    // dropped without a log line.
    if (const tc::Component* owner = listener.context()) {
        owner->world().log().Error("StartListening(\"" + std::string(eventName) +
                                       "\"): no EventManager in the scene; the listener of " +
                                       std::string(owner->TypeName()) + " is not registered",
                                   &owner->gameObject());
    }
}

template <class Table, class Listener>
void Add(Table& table, std::string_view eventName, Listener listener) {
    auto found = table.find(eventName);
    // The lookup takes the view as it is; a string is built only for a new name.
    if (found == table.end())
        found = table.emplace(std::string(eventName), typename Table::mapped_type{}).first;
    found->second.AddListener(std::move(listener));
}

template <class Table, class Listener>
void Remove(Table& table, std::string_view eventName, const Listener& listener) {
    auto found = table.find(eventName);
    // An event that loses its last listener keeps its empty entry.
    if (found != table.end())
        found->second.RemoveListener(listener);
}

}  // namespace

void EventManager::Awake() {
    // A destroyed bus tests false here, so the next one can take its place.
    if (instance && instance.Get() != this) {
        // The scene already has its bus; that one and its subscriptions stay.
        world().Destroy(gameObject());
        return;
    }
    instance = this;
    _eventDictionaryWithParam.clear();
    _eventDictionaryNoParam.clear();
}

void EventManager::StartListening(std::string_view eventName, EventListener listener) {
    EventManager* bus = instance.Get();
    if (!bus)
        return ReportNoBus(eventName, listener);
    Add(bus->_eventDictionaryWithParam, eventName, std::move(listener));
}

void EventManager::StartListening(std::string_view eventName, EventListenerNoParam listener) {
    EventManager* bus = instance.Get();
    if (!bus)
        return ReportNoBus(eventName, listener);
    Add(bus->_eventDictionaryNoParam, eventName, std::move(listener));
}

void EventManager::StopListening(std::string_view eventName, const EventListener& listener) {
    if (EventManager* bus = instance.Get())
        Remove(bus->_eventDictionaryWithParam, eventName, listener);
}

void EventManager::StopListening(std::string_view eventName, const EventListenerNoParam& listener) {
    if (EventManager* bus = instance.Get())
        Remove(bus->_eventDictionaryNoParam, eventName, listener);
}

void EventManager::SendEvent(std::string_view eventName, const EventParam& param) {
    EventManager* bus = instance.Get();
    if (!bus)
        return;
    // Look the no-argument event up only after the one-argument listeners have run: they may
    // have changed the table.
    if (auto found = bus->_eventDictionaryWithParam.find(eventName);
        found != bus->_eventDictionaryWithParam.end()) {
        found->second.Invoke(param);
    }
    // A listener may have destroyed or replaced the bus, so the old pointer can't be reused.
    bus = instance.Get();
    if (!bus)
        return;
    if (auto found = bus->_eventDictionaryNoParam.find(eventName);
        found != bus->_eventDictionaryNoParam.end()) {
        // A no-argument listener added under this name by a one-argument listener above already
        // runs in this send; an added one-argument listener waits for the next.
        found->second.Invoke();
    }
}
