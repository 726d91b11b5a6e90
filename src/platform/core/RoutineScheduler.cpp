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

bool OwnerAlive(const RoutineState& s) {
    return s.ownerLife && s.ownerLife->alive && s.owner->gameObject().activeInHierarchy();
}
}  // namespace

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
    state->top.promise().state = state.get();
    state->owner = &owner;
    state->ownerLife = owner.life();
    state->waitPhase = phaseCount_;
    states_.push_back(state);
    byOwner_[&owner].push_back(state.get());
    Resume(*state);  // the first step runs inside the start call
    return RoutineHandle(state);
}

void RoutineScheduler::Stop(RoutineState& state) {
    if (state.finished) return;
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
    if (s.finished || s.running || s.waitPhase >= phaseCount_) return false;
    switch (phase) {
        case Phase::FixedStep:
            return s.wait == WaitKind::FixedStep;
        case Phase::EndOfFrame:
            return s.wait == WaitKind::EndOfFrame;
        case Phase::Frame:
            break;
    }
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

void RoutineScheduler::RunPhase(Phase phase) {
    ++phaseCount_;
    const size_t n = states_.size();
    for (size_t i = 0; i < n; ++i) {
        auto s = states_[i];  // keeps the state alive while it runs
        if (s->finished) continue;
        if (!OwnerAlive(*s)) {
            Finish(*s);
            continue;
        }
        if (Due(*s, phase)) Resume(*s);
    }
    Compact();
}

void RoutineScheduler::Resume(RoutineState& s) {
    s.wait = WaitKind::None;
    s.predicate = nullptr;
    s.waitingFor.reset();
    s.running = true;
    s.current.resume();
    s.running = false;
    if (s.top.done() || s.stopRequested || !OwnerAlive(s)) Finish(s);
}

void RoutineScheduler::Finish(RoutineState& s) {
    if (s.finished) return;
    s.finished = true;
    if (auto it = byOwner_.find(s.owner); it != byOwner_.end()) {
        std::erase(it->second, &s);
        if (it->second.empty()) byOwner_.erase(it);
    }
    s.predicate = nullptr;
    s.waitingFor.reset();
    if (s.top) s.top.destroy();
    s.top = {};
    s.current = {};
}

void RoutineScheduler::Compact() {
    std::erase_if(states_, [](const auto& s) { return s->finished; });
}

size_t RoutineScheduler::runningCount() const {
    return static_cast<size_t>(
        std::count_if(states_.begin(), states_.end(), [](const auto& s) { return !s->finished; }));
}

}  // namespace hw
