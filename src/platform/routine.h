#pragma once
// Timed sequences as C++20 coroutines.
//
//   Routine Blink() { for (;;) { Show(); co_await Wait(0.5f); Hide(); co_await NextFrame(); } }
//   RoutineHandle h = StartRoutine(Blink());   // runs up to the first wait inside this call
//   StopRoutine(h);                            // never resumes again
//
// Waits count game time; the frame loop resumes sequences after Update. A sequence belongs to
// the component it was started on: deactivating the object or destroying the component stops
// it; disabling the component does not.

#include <cstdint>
#include <memory>

#include "platform/coroutine.h"

namespace tc {

class Routine;
struct RoutineState;

// Awaitables.
struct Wait {
    explicit Wait(float s) : seconds(s) {}
    float seconds;
};
struct NextFrame {};

// A handle that can stop a running sequence; a default handle refers to none.
class RoutineHandle {
  public:
    RoutineHandle() = default;
    explicit RoutineHandle(std::weak_ptr<RoutineState> s) : state_(std::move(s)) {}
    bool IsRunning() const;
    explicit operator bool() const { return IsRunning(); }
    const std::weak_ptr<RoutineState>& state() const { return state_; }

  private:
    std::weak_ptr<RoutineState> state_;
};

class Routine {
  public:
    struct promise_type;
    using Handle = coro::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : handle_(h) {}
    Routine(Routine&& o) noexcept : handle_(o.handle_) { o.handle_ = nullptr; }
    Routine& operator=(Routine&& o) noexcept;
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine();

    // Engine use: hands the coroutine frame to the scheduler.
    Handle Release() {
        Handle h = handle_;
        handle_ = nullptr;
        return h;
    }

  private:
    Handle handle_ = nullptr;
};

}  // namespace tc

// The promise and the awaiters are defined in platform/routine_promise.h, which every
// translation unit that writes a coroutine gets through this header.
#include "platform/routine_promise.h"
