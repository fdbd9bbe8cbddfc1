#pragma once
// Non-owning handles to scene objects and components.
//
// Everything the game keeps to an object or component is a Ref<T>. A Ref tests
// false once its target has been destroyed (after the end-of-frame destroy pass,
// or at once for an immediate destroy), so "a destroyed component counts as no
// component" is simply `if (!ref)`. A Ref never keeps its target alive.

#include <memory>
#include <type_traits>

#include "platform/assert.h"

namespace tc {

// Shared by an object and every Ref to it; `alive` drops when the object is destroyed.
struct LifeToken {
    bool alive = true;
};

// Base of everything a Ref can point to (GameObject, Component).
class Object {
  public:
    Object() : life_(std::make_shared<LifeToken>()) {}
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    virtual ~Object() { life_->alive = false; }

    // Kept in the object as well as in the token, so that the frame loop's check of every
    // component reads the component alone.
    bool IsAlive() const { return alive_; }
    const std::shared_ptr<LifeToken>& Life() const { return life_; }

  protected:
    // Called by the engine's destroy pass: from here on every Ref tests false.
    void MarkDead() {
        alive_ = false;
        life_->alive = false;
    }
    friend class ObjectLifetime;

  private:
    std::shared_ptr<LifeToken> life_;
    bool alive_ = true;  // always equal to life_->alive while the object exists
};

// Grants the engine the right to end an object's life before its memory goes.
class ObjectLifetime {
  public:
    static void MarkDead(Object& o) { o.MarkDead(); }
};

template <class T>
class Ref {
  public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) {  // NOLINT: implicit on purpose, `Ref<Fish> r = this;`
        if (target) {
            ptr_ = target;
            life_ = static_cast<const Object*>(target)->Life();
        }
    }
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& other) : Ref(other.Get()) {}

    // The target, or nullptr once it has been destroyed.
    T* Get() const {
        auto life = life_.lock();
        return life && life->alive ? ptr_ : nullptr;
    }
    explicit operator bool() const { return Get() != nullptr; }
    T* operator->() const {
        T* p = Get();
        TC_ASSERT(p, "Ref used after its target was destroyed: test the Ref before use");
        return p;
    }
    T& operator*() const { return *operator->(); }

    // True when both name the same target, whether or not it is still alive. The life token
    // takes part: an object made later at a freed object's address is another target.
    template <class U>
    bool operator==(const Ref<U>& other) const {
        return static_cast<const void*>(ptr_) == static_cast<const void*>(other.Raw()) &&
               !life_.owner_before(other.life_) && !other.life_.owner_before(life_);
    }
    bool operator==(std::nullptr_t) const { return Get() == nullptr; }

    // The stored address even after destruction: for identity and remapping only.
    T* Raw() const { return ptr_; }
    void Reset() {
        ptr_ = nullptr;
        life_.reset();
    }

  private:
    template <class U>
    friend class Ref;

    T* ptr_ = nullptr;
    std::weak_ptr<LifeToken> life_;
};

template <class To, class From>
Ref<To> RefCast(const Ref<From>& from) {
    return Ref<To>(dynamic_cast<To*>(from.Get()));
}

}  // namespace tc
