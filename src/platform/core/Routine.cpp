/*
 * Links routines that await each other into one chain and records what the chain waits for.
 * Control passes straight into an awaited routine and straight back at its end, with `current`
 * following it. The wait functions only fill in the shared RoutineState, which the scheduler reads
 * later.
 */
#include "platform/core/Routine.h"

#include <cassert>

#include "platform/core/Object.h"
#include "platform/core/World.h"

namespace hw {

std::coroutine_handle<> Routine::promise_type::FinalAwaiter::await_suspend(
    std::coroutine_handle<promise_type> h) noexcept {
    auto& p = h.promise();
    if (p.parent) {
        // Back to the routine that awaited this one inline.
        if (p.state) p.state->current = p.parent;
        return p.parent;
    }
    // A top-level routine stays suspended here, its frame intact, so the scheduler can still ask
    // `done()` before destroying it.
    return std::noop_coroutine();
}

Routine& Routine::operator=(Routine&& o) noexcept {
    if (this != &o) {
        if (handle_) handle_.destroy();
        handle_ = std::exchange(o.handle_, {});
    }
    return *this;
}

Routine::~Routine() {
    if (handle_) handle_.destroy();
}

std::coroutine_handle<> Routine::await_suspend(Handle awaiting) {
    // Emptied so that this object's destructor does not destroy a frame the awaiting promise now
    // owns.
    Handle child = std::exchange(handle_, {});
    auto& p = child.promise();
    p.parent = awaiting;
    // The child's own waits find the state through its promise.
    p.state = awaiting.promise().state;
    awaiting_ = &awaiting.promise();
    awaiting_->child = child;  // destroyed with the awaiting frame if that one is stopped
    if (p.state) p.state->current = child;
    return child;
}

void Routine::await_resume() noexcept {
    // The child has ended; clearing the field afterwards keeps the promise's destructor from
    // destroying it twice.
    if (awaiting_ && awaiting_->child) awaiting_->child.destroy();
    if (awaiting_) awaiting_->child = {};
}

bool RoutineHandle::running() const {
    return state_ && !state_->finished;
}

namespace detail {

namespace {
RoutineState& StateOf(Routine::Handle h) {
    RoutineState* s = h.promise().state;
    assert(s && "a routine waited without being started");
    return *s;
}
void Begin(RoutineState& s, WaitKind kind) {
    World& w = *World::Current();
    s.wait = kind;
    // The scheduler compares both stamps so that a wait cannot end in the phase it began.
    s.waitFrame = w.frameCount();
    s.waitPhase = w.routines().phaseCount();
}
}  // namespace

void SetWait(Routine::Handle h, WaitKind kind) {
    Begin(StateOf(h), kind);
}

void SetWaitSeconds(Routine::Handle h, double seconds) {
    RoutineState& s = StateOf(h);
    Begin(s, WaitKind::Seconds);
    s.waitUntil = World::Current()->time().time() + seconds;
}

void SetWaitUntil(Routine::Handle h, std::function<bool()> predicate) {
    RoutineState& s = StateOf(h);
    Begin(s, WaitKind::Until);
    s.predicate = std::move(predicate);
}

void SetWaitRoutine(Routine::Handle h, std::shared_ptr<RoutineState> other) {
    RoutineState& s = StateOf(h);
    Begin(s, WaitKind::Routine);
    s.waitingFor = std::move(other);
}

}  // namespace detail
}  // namespace hw
