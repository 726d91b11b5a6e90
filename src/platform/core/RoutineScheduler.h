#pragma once
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/core/Routine.h"

namespace hw {

class Behaviour;
class World;

// Owns every running routine of a World and resumes them at the frame loop's routine
// points, in the order they were started.
class RoutineScheduler {
public:
    enum class Phase { Frame, FixedStep, EndOfFrame };

    explicit RoutineScheduler(World& world) : world_(world) {}
    ~RoutineScheduler();

    RoutineHandle Start(Behaviour& owner, Routine routine);
    void Stop(const std::shared_ptr<RoutineState>& state) {
        if (state) Stop(*state);
    }
    // Costs as much as the owner has routines, so deactivating a subtree stops only its own.
    void StopOwnedBy(const Behaviour& owner);
    // Stops the routines whose behaviour's object is no longer active in the hierarchy.
    void StopInactive();
    void RunPhase(Phase phase);
    size_t runningCount() const;
    // Counts the routine points run so far; a wait that begins in one is not due before
    // the next, so a routine resumed at a point never runs twice in it.
    uint64_t phaseCount() const { return phaseCount_; }

private:
    using State = std::shared_ptr<RoutineState>;
    void Stop(RoutineState& s);
    bool Due(const RoutineState& s, Phase phase) const;
    void Resume(RoutineState& s);
    void Finish(RoutineState& s);
    // Files a waiting routine under the routine point its wait can end at.
    void Enqueue(const State& s);
    // The routines that may be due at this point, in the order they started.
    std::vector<State> Candidates(Phase phase);
    void Compact();

    World& world_;
    std::vector<State> states_;
    // The waits, by the point that can end them: a routine waiting seconds costs nothing
    // until its time comes.
    struct Timer {
        double until;
        uint64_t order;
        State state;
    };
    std::vector<Timer> timers_;  // a heap, soonest first
    std::vector<State> frameWaits_;
    std::vector<State> fixedWaits_;
    std::vector<State> endWaits_;
    uint64_t nextOrder_ = 1;
    size_t finishedCount_ = 0;  // in states_, taken out once they are half of it
    size_t stoppedTimers_ = 0;  // timers of routines stopped while they waited
    // The unfinished routines of each behaviour; the key is never dereferenced, so an owner
    // that is already gone is still a valid key.
    std::unordered_map<const Behaviour*, std::vector<RoutineState*>> byOwner_;
    uint64_t phaseCount_ = 1;
};

}  // namespace hw
