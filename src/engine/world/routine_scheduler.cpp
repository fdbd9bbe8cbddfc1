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

void RoutineScheduler::Resume(const std::shared_ptr<RoutineState>& state) {
    // `state` is held by the caller: destroying the frame drops the promise's share of it.
    state->resuming = true;
    state->frame.resume();
    state->resuming = false;
    if (state->finished && !state->stopped)
        Ended(*state);  // a stop has counted itself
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
    byOwner_[&owner].push_back(state.get());
    Resume(state);
    return RoutineHandle(state);
}

void RoutineScheduler::Stop(RoutineState& state) {
    if (!state.running())
        return;
    state.stopped = true;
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
