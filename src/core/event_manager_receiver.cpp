#include "core/event_manager_receiver.h"

#include "core/event_manager.h"
#include "platform/log.h"

TC_REGISTER_COMPONENT(EventManagerReceiver);

void EventPair::EventReaction() {
    Actions.Invoke();
}

void EventManagerReceiver::OnEnable() {
    registered_.clear();
    registered_.reserve(EventsPairs.size());
    for (std::size_t index = 0; index < EventsPairs.size(); ++index) {
        EventPair& pair = EventsPairs[index];
        if (pair.EventNames.empty())
            world().log().Error("EventNames is empty", &gameObject());

        // The pair is the listening object and EventReaction its operation; the receiver's life
        // guards the call, and the pair is reached by its index so that a list edited meanwhile
        // never leaves the listener pointing at a pair that is gone.
        EventListenerNoParam listener(
            &pair, &event_detail::OperationTag<&EventPair::EventReaction>::id,
            [this, index] {
                if (index < EventsPairs.size())
                    EventsPairs[index].EventReaction();
            },
            Life(), this);
        registered_.push_back(listener);

        for (const std::string& name : pair.EventNames)
            EventManager::StartListening(name, listener);
    }
}

void EventManagerReceiver::OnDisable() {
    // The names are taken from the pairs as they are now; a pair edited while enabled still
    // removes the listener it registered under its current names.
    for (std::size_t i = 0; i < EventsPairs.size() && i < registered_.size(); ++i)
        for (const std::string& name : EventsPairs[i].EventNames)
            EventManager::StopListening(name, registered_[i]);
    registered_.clear();
}
