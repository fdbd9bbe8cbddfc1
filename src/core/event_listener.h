#pragma once
// Listeners of the named-event bus.
//
// A listener is a small value: who listens (the object), what it runs (the operation) and the
// callable itself. Two listeners are the same listener when they name the same operation on the
// same object, so a component can unsubscribe with a listener it builds anew:
//
//   using Listener = EventListener;
//   EventManager::StartListening("FinisAnimFish", Listener::Of<&FishManager::FinisAnimFish>(this));
//   EventManager::StopListening("FinisAnimFish", Listener::Of<&FishManager::FinisAnimFish>(this));
//
// A one-argument operation takes `const EventParam&` and reads its value with
// std::any_cast<glm::vec3>(&param), which is null when the sender passed something else.
//
// When the listening object is a scene object or component, the listener also keeps a weak view
// of its life: a listener whose object has been destroyed is skipped instead of calling into
// freed memory.

#include <any>
#include <functional>
#include <memory>
#include <utility>

#include <glm/glm.hpp>

#include "platform/ref.h"

namespace tc {
class Component;
}

// The argument of a one-argument event: any value, or none (an empty std::any). The one event the
// game raises, "FinisAnimFish", carries a glm::vec3.
using EventParam = std::any;

namespace event_detail {
// One address per member function: the operation's identity.
template <auto Operation>
struct OperationTag {
    static constexpr char id = 0;
};

template <class T>
const tc::Component* ComponentOf(const T* object) {
    if constexpr (std::is_base_of_v<tc::Component, T>)
        return object;
    return nullptr;
}

template <class T>
std::weak_ptr<tc::LifeToken> LifeOf(const T* object) {
    if constexpr (std::is_base_of_v<tc::Object, T>) {
        if (object)
            return static_cast<const tc::Object*>(object)->Life();
    }
    return {};
}
}  // namespace event_detail

template <class... Args>
class BasicEventListener {
  public:
    using Callable = std::function<void(Args...)>;

    BasicEventListener() = default;
    // `object` and `operation` are identities only; they are compared, never dereferenced.
    // `life`, when given, says whether the object still exists; `context`, when given, is the
    // component that the bus names in its log lines about this listener.
    BasicEventListener(const void* object, const void* operation, Callable call,
                       std::weak_ptr<tc::LifeToken> life = {},
                       const tc::Component* context = nullptr)
        : object_(object),
          operation_(operation),
          call_(std::move(call)),
          life_(std::move(life)),
          context_(context) {
        watchesLife_ = !life_.expired();
    }

    // The listener that runs `Operation` on `object`.
    template <auto Operation, class C>
    static BasicEventListener Of(C* object) {
        return BasicEventListener(
            object, &event_detail::OperationTag<Operation>::id,
            [object](Args... args) { (object->*Operation)(std::forward<Args>(args)...); },
            event_detail::LifeOf(object), event_detail::ComponentOf(object));
    }

    // False once the listening object has been destroyed (always true for plain objects).
    bool Alive() const {
        if (!watchesLife_)
            return true;
        auto life = life_.lock();
        return life && life->alive;
    }
    void operator()(Args... args) const {
        if (call_ && Alive())
            call_(std::forward<Args>(args)...);
    }

    const void* object() const { return object_; }
    const void* operation() const { return operation_; }
    // The component to name in log lines, when the listener belongs to a live one.
    const tc::Component* context() const { return Alive() ? context_ : nullptr; }

    // Same operation on the same object.
    bool operator==(const BasicEventListener& other) const {
        return object_ == other.object_ && operation_ == other.operation_;
    }

  private:
    const void* object_ = nullptr;
    const void* operation_ = nullptr;
    Callable call_;
    std::weak_ptr<tc::LifeToken> life_;
    const tc::Component* context_ = nullptr;
    bool watchesLife_ = false;
};

// A listener that takes the event's argument.
using EventListener = BasicEventListener<const EventParam&>;
// A listener that takes nothing.
using EventListenerNoParam = BasicEventListener<>;
