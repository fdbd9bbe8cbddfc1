#pragma once
// Coroutine plumbing for Routine (included by routine.h). The scheduler in the engine owns the
// coroutine frames through RoutineState; a Routine object only carries a frame until it is
// started.

#include <exception>
#include <memory>

#include "platform/routine.h"

namespace tc {

class Component;

// Shared between the coroutine's promise, the scheduler and RoutineHandles.
struct RoutineState {
    coro::coroutine_handle<> frame;
    Component* owner = nullptr;
    float waitSeconds = 0.0f;  // game seconds left to wait
    bool waitFrame = false;    // resume at the next resume pass
    bool finished = false;     // ran to its end
    bool stopped = false;      // stopped from outside; the frame has been destroyed
    bool resuming = false;     // inside resume(): a stop now only marks it, the frame goes after
    bool running() const { return !finished && !stopped; }
};

struct Routine::promise_type {
    std::shared_ptr<RoutineState> state = std::make_shared<RoutineState>();

    Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
    coro::suspend_always initial_suspend() noexcept { return {}; }
    coro::suspend_always final_suspend() noexcept {
        state->finished = true;
        return {};
    }
    void return_void() {}
    void unhandled_exception() { std::terminate(); }

    auto await_transform(Wait w) {
        struct Awaiter {
            RoutineState* s;
            float seconds;
            bool await_ready() const noexcept { return false; }
            void await_suspend(coro::coroutine_handle<>) const noexcept {
                s->waitSeconds = seconds;
                s->waitFrame = false;
            }
            void await_resume() const noexcept {}
        };
        return Awaiter{state.get(), w.seconds};
    }
    auto await_transform(NextFrame) {
        struct Awaiter {
            RoutineState* s;
            bool await_ready() const noexcept { return false; }
            void await_suspend(coro::coroutine_handle<>) const noexcept {
                s->waitSeconds = 0.0f;
                s->waitFrame = true;
            }
            void await_resume() const noexcept {}
        };
        return Awaiter{state.get()};
    }
};

inline bool RoutineHandle::IsRunning() const {
    auto s = state_.lock();
    return s && s->running();
}

inline Routine& Routine::operator=(Routine&& o) noexcept {
    if (this != &o) {
        if (handle_)
            handle_.destroy();
        handle_ = o.handle_;
        o.handle_ = nullptr;
    }
    return *this;
}

inline Routine::~Routine() {
    if (handle_)
        handle_.destroy();
}

}  // namespace tc
