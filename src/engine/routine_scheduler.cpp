#include "engine/routine_scheduler.h"

#include <algorithm>

#include "platform/scene.h"

namespace tc {

namespace {
// Float countdowns of a frame time summed many times land a hair above zero; this much is "due".
constexpr float kDueEpsilon = 1e-5f;

void DestroyFrame(RoutineState& s) {
    if (auto frame = s.frame) {
        s.frame = nullptr;
        frame.destroy();
    }
}
}  // namespace

RoutineScheduler::~RoutineScheduler() {
    StopEverything();
}

void RoutineScheduler::Resume(const std::shared_ptr<RoutineState>& state) {
    // `state` is held by the caller: destroying the frame drops the promise's share of it.
    state->resuming = true;
    state->frame.resume();
    state->resuming = false;
    if (!state->running())
        DestroyFrame(*state);
}

RoutineHandle RoutineScheduler::Start(Component& owner, Routine routine) {
    Routine::Handle h = routine.Release();
    if (!h)
        return {};
    std::shared_ptr<RoutineState> state = h.promise().state;
    state->frame = h;
    state->owner = &owner;
    entries_.push_back({state, frame_});
    Resume(state);
    return RoutineHandle(state);
}

void RoutineScheduler::Stop(RoutineState& state) {
    if (!state.running())
        return;
    state.stopped = true;
    if (!state.resuming)
        DestroyFrame(state);
}

void RoutineScheduler::StopAll(const Component& owner) {
    // Destroying a frame runs the coroutine's local destructors, which may start routines.
    for (size_t i = 0; i < entries_.size(); ++i) {
        std::shared_ptr<RoutineState> s = entries_[i].state;
        if (s->owner == &owner)
            Stop(*s);
    }
}

void RoutineScheduler::StopEverything() {
    for (size_t i = 0; i < entries_.size(); ++i) {
        std::shared_ptr<RoutineState> s = entries_[i].state;
        Stop(*s);
    }
    if (passDepth_ == 0)
        Compact();
}

void RoutineScheduler::ResumeDue(float dt) {
    ++passDepth_;
    const size_t count = entries_.size();  // routines started during the pass wait a frame
    for (size_t i = 0; i < count; ++i) {
        std::shared_ptr<RoutineState> s = entries_[i].state;
        if (!s->running() || s->resuming || entries_[i].suspendedFrame >= frame_)
            continue;
        bool due = s->waitFrame;
        if (!due) {
            s->waitSeconds -= dt;
            due = s->waitSeconds <= kDueEpsilon;
        }
        if (!due)
            continue;
        entries_[i].suspendedFrame = frame_;
        Resume(s);
    }
    --passDepth_;
    if (passDepth_ == 0)
        Compact();
}

void RoutineScheduler::Compact() {
    entries_.erase(std::remove_if(entries_.begin(), entries_.end(),
                                  [](const Entry& e) { return !e.state->running(); }),
                   entries_.end());
}

int RoutineScheduler::runningCount() const {
    return static_cast<int>(std::count_if(entries_.begin(), entries_.end(),
                                          [](const Entry& e) { return e.state->running(); }));
}

}  // namespace tc
