#include "engine/world/routine_scheduler.h"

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

void RoutineScheduler::Resume(RoutineState& state) {
    // `state` stays alive through the call, though destroying the frame drops the promise's
    // share: Start holds its own share, and in a pass entries_ holds one, which only Compact
    // drops, and Compact waits for the end of the outermost pass.
    state.resuming = true;
    state.frame.resume();
    state.resuming = false;
    if (!state.running())
        AfterLastStep(state);
}

void RoutineScheduler::AfterLastStep(RoutineState& state) {
    if (state.finished && !state.stopped)
        Ended(state);  // a stop has counted itself
    DestroyFrame(state);
    anyEnded_ = true;
}

RoutineHandle RoutineScheduler::Start(Component& owner, Routine routine) {
    Routine::Handle h = routine.Release();
    if (!h)
        return {};
    std::shared_ptr<RoutineState> state = h.promise().state;
    state->frame = h;
    state->owner = &owner;
    entries_.push_back({state, frame_});
    byOwner_[&owner].push_back(state.get());
    Resume(*state);
    return RoutineHandle(state);
}

void RoutineScheduler::Stop(RoutineState& state) {
    if (!state.running())
        return;
    state.stopped = true;
    anyEnded_ = true;
    Ended(state);
    if (!state.resuming)
        DestroyFrame(state);
}

void RoutineScheduler::Ended(const RoutineState& state) {
    auto it = byOwner_.find(state.owner);
    if (it == byOwner_.end())
        return;
    auto& states = it->second;
    states.erase(std::remove(states.begin(), states.end(), &state), states.end());
    if (states.empty())
        byOwner_.erase(it);
}

void RoutineScheduler::StopAll(const Component& owner) {
    auto it = byOwner_.find(&owner);
    if (it == byOwner_.end())
        return;
    // Taken out first: destroying a frame runs the coroutine's local destructors, which may
    // start routines (on this owner, too).
    std::vector<RoutineState*> states = std::move(it->second);
    byOwner_.erase(it);
    for (RoutineState* s : states)
        Stop(*s);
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
        // A plain pointer: entries_ keeps the state alive for the whole pass (see Resume).
        if (entries_[i].suspendedFrame >= frame_)
            continue;
        RoutineState* s = entries_[i].state.get();
        if (!s->running() || s->resuming)
            continue;
        bool due = s->waitFrame;
        if (!due) {
            s->waitSeconds -= dt;
            due = s->waitSeconds <= kDueEpsilon;
        }
        if (!due)
            continue;
        entries_[i].suspendedFrame = frame_;
        // Resume, written out here: this loop is the hot path of every routine.
        s->resuming = true;
        s->frame.resume();
        s->resuming = false;
        if (!s->running()) [[unlikely]]
            AfterLastStep(*s);
    }
    --passDepth_;
    if (passDepth_ == 0)
        Compact();
}

void RoutineScheduler::Compact() {
    // Only a routine that finished or was stopped leaves; most passes have none.
    if (!anyEnded_)
        return;
    anyEnded_ = false;
    entries_.erase(std::remove_if(entries_.begin(), entries_.end(),
                                  [](const Entry& e) { return !e.state->running(); }),
                   entries_.end());
}

int RoutineScheduler::runningCount() const {
    return static_cast<int>(std::count_if(entries_.begin(), entries_.end(),
                                          [](const Entry& e) { return e.state->running(); }));
}

}  // namespace tc
