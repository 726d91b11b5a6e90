/*
 * Runs started routines step by step, filing each one by what it waits for. RunPhase takes the
 * candidates for a phase, resumes those that are due and files them again. `states_` keeps every
 * state alive until it is compacted, while the wait lists and the timer heap only say where to
 * look. Finish is the one place that destroys a frame; the state outlives it, so handles and
 * waiting routines can still read `finished`.
 */
#include "platform/core/RoutineScheduler.h"

#include <algorithm>

#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"

namespace hw {

namespace {
// Waits are compared in scaled time held as double; this absorbs the rounding of summed
// frame times so that a wait of exactly n frames ends in the n-th frame.
constexpr double kTimeEpsilon = 1e-10;

// The life flag is tested first because `owner` is a raw pointer that must not be followed once
// the object is gone.
bool OwnerAlive(const RoutineState& s) {
    return s.ownerLife && s.ownerLife->alive && s.owner->gameObject().activeInHierarchy();
}

// The standard heap keeps its largest element in front, so the comparison is reversed: of timers
// ending at 2.0 and 5.0, the 2.0 one comes out first. Ties go to the routine started earlier.
struct Sooner {
    template <class T>
    bool operator()(const T& a, const T& b) const {
        return a.until != b.until ? a.until > b.until : a.order > b.order;
    }
};
}  // namespace

// A state does not free its coroutine frame when it goes away, so unfinished ones need Finish.
RoutineScheduler::~RoutineScheduler() {
    for (auto& s : states_)
        if (!s->finished) Finish(*s);
}

RoutineHandle RoutineScheduler::Start(Behaviour& owner, Routine routine) {
    if (!routine) return {};
    if (!owner.gameObject().activeInHierarchy()) {
        Log::Diag("routine not started: object \"" + owner.gameObject().name() + "\" is inactive");
        return {};
    }
    auto state = std::make_shared<RoutineState>();
    state->top = routine.release();
    state->current = state->top;
    // Must be set before the first Resume, since the routine's first wait writes through this
    // pointer.
    state->top.promise().state = state.get();
    state->owner = &owner;
    state->ownerLife = owner.life();
    state->waitPhase = phaseCount_;
    state->order = nextOrder_++;
    states_.push_back(state);
    byOwner_[&owner].push_back(state.get());
    Resume(*state);  // the first step runs inside the start call
    Enqueue(state);
    return RoutineHandle(state);
}

void RoutineScheduler::Stop(RoutineState& state) {
    if (state.finished) return;
    // A coroutine may only be destroyed while suspended, so one that stops itself is just flagged,
    // and Resume finishes it.
    if (state.running) {
        state.stopRequested = true;  // ends when it next suspends
        return;
    }
    Finish(state);
}

void RoutineScheduler::StopOwnedBy(const Behaviour& owner) {
    auto it = byOwner_.find(&owner);
    if (it == byOwner_.end()) return;
    // Finishing takes states out of the list; states_ keeps them alive until compacted.
    const std::vector<RoutineState*> owned = it->second;
    for (RoutineState* s : owned) Stop(*s);
}

void RoutineScheduler::StopInactive() {
    for (size_t i = 0; i < states_.size(); ++i) {
        auto s = states_[i];
        if (!s->finished && !OwnerAlive(*s)) Stop(s);
    }
}

bool RoutineScheduler::Due(const RoutineState& s, Phase phase) const {
    // RunPhase raises the count first, so a wait begun in phase 7 can end from phase 8 on, even
    // within the same frame for fixed steps.
    if (s.finished || s.running || s.waitPhase >= phaseCount_) return false;
    switch (phase) {
        case Phase::FixedStep:
            return s.wait == WaitKind::FixedStep;
        case Phase::EndOfFrame:
            return s.wait == WaitKind::EndOfFrame;
        case Phase::Frame:
            break;
    }
    // Frame waits also need a later frame: one begun in frame 10 is first tested in frame 11.
    if (s.waitFrame >= world_.frameCount()) return false;
    switch (s.wait) {
        case WaitKind::NextFrame:
            return true;
        case WaitKind::Seconds:
            return world_.time().time() + kTimeEpsilon >= s.waitUntil;
        case WaitKind::Until:
            return s.predicate && s.predicate();
        case WaitKind::Routine:
            return !s.waitingFor || s.waitingFor->finished;
        default:
            return false;
    }
}

void RoutineScheduler::Enqueue(const State& s) {
    if (s->finished) return;
    switch (s->wait) {
        case WaitKind::Seconds:
            timers_.push_back({s->waitUntil, s->order, s});
            std::push_heap(timers_.begin(), timers_.end(), Sooner{});
            break;
        case WaitKind::FixedStep:
            fixedWaits_.push_back(s);
            break;
        case WaitKind::EndOfFrame:
            endWaits_.push_back(s);
            break;
        case WaitKind::None:
            break;  // running: filed when it next waits
        default:
            frameWaits_.push_back(s);
            break;
    }
}

std::vector<RoutineScheduler::State> RoutineScheduler::Candidates(Phase phase) {
    std::vector<State> out;
    switch (phase) {
        case Phase::FixedStep:
            // Swapping leaves the member list empty, so routines filed while RunPhase walks the
            // result go into the list for a later phase.
            out.swap(fixedWaits_);
            break;
        case Phase::EndOfFrame:
            out.swap(endWaits_);
            break;
        case Phase::Frame:
            out.swap(frameWaits_);
            const double now = world_.time().time() + kTimeEpsilon;
            // Only timers that have run out leave the heap: at time 3.0, those for 2.5 and 3.0 are
            // taken and 4.0 stays.
            while (!timers_.empty() && timers_.front().until <= now) {
                std::pop_heap(timers_.begin(), timers_.end(), Sooner{});
                out.push_back(std::move(timers_.back().state));
                timers_.pop_back();
            }
            break;
    }
    // Timers and refiled waits arrive mixed, so start order has to be restored.
    std::sort(out.begin(), out.end(),
              [](const State& a, const State& b) { return a->order < b->order; });
    return out;
}

void RoutineScheduler::RunPhase(Phase phase) {
    ++phaseCount_;
    for (const State& s : Candidates(phase)) {
        // A routine resumed earlier in this loop may have stopped this one.
        if (s->finished) continue;
        if (!OwnerAlive(*s)) {
            Finish(*s);
            continue;
        }
        if (Due(*s, phase)) Resume(*s);
        Enqueue(s);  // its next wait, or the same one again when it was not due yet
    }
    // Compacts once more than half are finished: 5 of 9 will do, 4 of 8 will not.
    if (finishedCount_ * 2 > states_.size()) Compact();
    // Routines stopped while waiting a long time would otherwise keep their timers until then.
    if (stoppedTimers_ * 2 > timers_.size()) {
        std::erase_if(timers_, [](const Timer& t) { return t.state->finished; });
        // Erasing from the middle breaks the heap order.
        std::make_heap(timers_.begin(), timers_.end(), Sooner{});
        stoppedTimers_ = 0;
    }
}

void RoutineScheduler::Resume(RoutineState& s) {
    // The old wait is cleared before resuming because the routine sets its next one during
    // `resume()`; clearing afterwards would wipe that.
    s.wait = WaitKind::None;
    s.predicate = nullptr;
    s.waitingFor.reset();
    s.running = true;
    s.current.resume();
    s.running = false;
    // The step itself may have destroyed or deactivated the owner.
    if (s.top.done() || s.stopRequested || !OwnerAlive(s)) Finish(s);
}

void RoutineScheduler::Finish(RoutineState& s) {
    if (s.finished) return;
    // Set before the frame is destroyed, so that a destructor in it that stops this routine again
    // returns at once.
    s.finished = true;
    ++finishedCount_;
    if (s.wait == WaitKind::Seconds) ++stoppedTimers_;
    if (auto it = byOwner_.find(s.owner); it != byOwner_.end()) {
        // `owner` serves only as a key here and is not followed, so this works after the owner is
        // gone.
        std::erase(it->second, &s);
        if (it->second.empty()) byOwner_.erase(it);
    }
    s.predicate = nullptr;
    s.waitingFor.reset();
    // Routines awaited inline go too, as each promise destroys its child.
    if (s.top) s.top.destroy();
    s.top = {};
    s.current = {};
}

// Kept out of Finish, which the destructor calls while iterating over `states_`.
void RoutineScheduler::Compact() {
    std::erase_if(states_, [](const auto& s) { return s->finished; });
    finishedCount_ = 0;
}

size_t RoutineScheduler::runningCount() const {
    // Counts waiting routines as well; finished ones linger in `states_` until compaction.
    return states_.size() - finishedCount_;
}

}  // namespace hw
