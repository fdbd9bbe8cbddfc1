#pragma once
// Lets the level designer bind event names to actions without code: each pair lists event names
// and a call list that runs, without argument, whenever one of those events is sent.
//
// Every pair registers one listener of its own when the receiver is enabled (once per listed
// name, so a name listed twice reacts twice) and removes exactly that listener when disabled, so
// disabling and enabling again leaves each pair registered once per name.

#include <string>
#include <vector>

#include "core/event_listener.h"
#include "platform/call_list.h"
#include "platform/reflect.h"
#include "platform/scene.h"

struct EventPair {
    std::vector<std::string> EventNames;
    tc::CallList Actions;

    // Runs the pair's actions.
    void EventReaction();

    static void Reflect(tc::Reflector& r) {
        r.Field("EventNames", &EventPair::EventNames);
        r.Field("Actions", &EventPair::Actions);
    }
};

class EventManagerReceiver : public tc::Component {
  public:
    TC_COMPONENT(EventManagerReceiver)

    std::vector<EventPair> EventsPairs;

    void OnEnable() override;
    void OnDisable() override;

    static void Reflect(tc::Reflector& r) {
        r.Field("EventsPairs", &EventManagerReceiver::EventsPairs);
    }

  private:
    // The listener each pair registered when the receiver was last enabled, by pair index.
    std::vector<EventListenerNoParam> registered_;
};
