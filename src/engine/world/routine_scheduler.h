#pragma once
// Runs the timed sequences (Routine coroutines) of all components.
//
// Start runs the first step at once, inside the call. After that a sequence is resumed by
// ResumeDue, which the frame loop calls after Update: a NextFrame wait resumes at the next
// pass, a Wait(s) once s seconds of game time have been counted down. A sequence suspended
// during a frame is never resumed in the same frame's pass, so Wait(0) and NextFrame both mean
// "next frame".
//
// Stopping destroys the coroutine frame; a sequence that is stopped while it is itself running
// (it destroyed its own component, or stopped itself) is only marked, and its frame is destroyed
// as soon as it suspends. A stopped sequence never resumes.

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/routine.h"

namespace tc {

class Component;

class RoutineScheduler {
  public:
    RoutineScheduler() = default;
    RoutineScheduler(const RoutineScheduler&) = delete;
    RoutineScheduler& operator=(const RoutineScheduler&) = delete;
    ~RoutineScheduler();

    RoutineHandle Start(Component& owner, Routine routine);
    void Stop(RoutineState& state);
    void StopAll(const Component& owner);
    void StopEverything();
    // Resumes every sequence whose wait is over; `dt` is the frame's game time.
    void ResumeDue(float dt);
    // The frame being run; sequences suspended in this frame wait for the next one.
    void SetFrame(std::uint64_t frame) { frame_ = frame; }
    // Sequences still running.
    int runningCount() const;

  private:
    struct Entry {
        std::shared_ptr<RoutineState> state;
        std::uint64_t suspendedFrame;
    };
    void Resume(RoutineState& state);
    // A routine that finished or was stopped while it ran: leaves its owner's list, frame freed.
    void AfterLastStep(RoutineState& state);
    void Ended(const RoutineState& state);
    void Compact();

    std::vector<Entry> entries_;
    // Running sequences per owner (held alive by entries_), so stopping a component's
    // sequences touches only those.
    std::unordered_map<const Component*, std::vector<RoutineState*>> byOwner_;
    std::uint64_t frame_ = 0;
    int passDepth_ = 0;
    bool anyEnded_ = false;  // a routine ended since the last Compact
};

}  // namespace tc
