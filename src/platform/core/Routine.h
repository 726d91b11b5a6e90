#pragma once
#include <coroutine>
#include <exception>
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>

namespace hw {

class Behaviour;
struct RoutineState;

// A timed routine: a C++20 coroutine that waits between its steps with
//   co_await NextFrame();  co_await Wait(seconds);  co_await FixedStep();
//   co_await EndOfFrame(); co_await Until(predicate); co_await WaitFor(handle);
// and can co_await another Routine to run it inline. Nothing runs until it is started
// with Behaviour::StartRoutine.
//
// GCC 12 destroys the temporaries of a co_await expression a second time when a routine is
// stopped while it waits there. The awaitables below therefore hand everything they own
// over in await_suspend, so the second destruction finds nothing left to free. A lambda
// written inside the expression is such a temporary, and what it owns cannot be handed
// over, so `Until` checks it: awaited in place it takes a closure that owns nothing
// (captures by reference or plain values); one with its own copies (a Ref, a string) is
// built into a local first, and the in-place form does not compile:
//     co_await Until([&] { return open; });              // fine
//     Until doorOpen([door] { return door && door->isOpen(); });
//     co_await doorOpen;                                 // fine
//     co_await Until([door] { return door->isOpen(); }); // error: owns a copy
// The same holds for a lambda handed to a routine inside co_await (FadeLoop's write step):
// capture by reference there, or start the routine from a local.
class Routine {
public:
    struct promise_type {
        RoutineState* state = nullptr;               // the top-level routine's state
        std::coroutine_handle<promise_type> parent;  // set while running inline
        std::coroutine_handle<promise_type> child;   // the routine this one awaits inline

        ~promise_type() {
            if (child) child.destroy();
        }

        Routine get_return_object() {
            return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        struct FinalAwaiter {
            bool await_ready() noexcept { return false; }
            std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> h) noexcept;
            void await_resume() noexcept {}
        };
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { std::terminate(); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : handle_(h) {}
    Routine(Routine&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
    Routine& operator=(Routine&& o) noexcept;
    Routine(const Routine&) = delete;
    ~Routine();

    // Awaiting a routine runs it inline, as part of the awaiting one.
    bool await_ready() const noexcept { return !handle_ || handle_.done(); }
    // Hands the frame over to the awaiting routine (see the note above).
    std::coroutine_handle<> await_suspend(Handle awaiting);
    void await_resume() noexcept;

    Handle release() { return std::exchange(handle_, {}); }
    explicit operator bool() const { return static_cast<bool>(handle_); }

private:
    Handle handle_;
    promise_type* awaiting_ = nullptr;
};

// Names one started routine. Empty until set; stopping one that has ended does nothing.
class RoutineHandle {
public:
    RoutineHandle() = default;
    explicit RoutineHandle(std::shared_ptr<RoutineState> s) : state_(std::move(s)) {}
    bool running() const;
    bool empty() const { return !state_; }
    explicit operator bool() const { return running(); }
    const std::shared_ptr<RoutineState>& state() const { return state_; }
    std::shared_ptr<RoutineState> release() { return std::move(state_); }
    void reset() { state_.reset(); }

private:
    std::shared_ptr<RoutineState> state_;
};

enum class WaitKind { None, NextFrame, Seconds, FixedStep, EndOfFrame, Until, Routine };

struct RoutineState {
    Routine::Handle top;      // owns the coroutine frame
    Routine::Handle current;  // innermost routine being run
    Behaviour* owner = nullptr;
    std::shared_ptr<struct ObjectLife> ownerLife;
    WaitKind wait = WaitKind::None;
    long waitFrame = 0;      // frame in which the wait began
    uint64_t waitPhase = 0;  // scheduler phase in which the wait began
    double waitUntil = 0;    // scaled time, for Seconds
    std::function<bool()> predicate;
    std::shared_ptr<RoutineState> waitingFor;
    uint64_t order = 0;  // the scheduler resumes routines in the order they started
    bool finished = false;
    bool running = false;
    bool stopRequested = false;
};

namespace detail {
void SetWait(Routine::Handle h, WaitKind kind);
void SetWaitSeconds(Routine::Handle h, double seconds);
void SetWaitUntil(Routine::Handle h, std::function<bool()> predicate);
void SetWaitRoutine(Routine::Handle h, std::shared_ptr<RoutineState> other);

template <WaitKind K>
struct SimpleWait {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const { SetWait(h, K); }
    void await_resume() const noexcept {}
};
}  // namespace detail

inline detail::SimpleWait<WaitKind::NextFrame> NextFrame() {
    return {};
}
inline detail::SimpleWait<WaitKind::FixedStep> FixedStep() {
    return {};
}
inline detail::SimpleWait<WaitKind::EndOfFrame> EndOfFrame() {
    return {};
}

// Waits `seconds` of scaled game time; resumes in the first later frame whose time is at
// or past the end (never in the frame the wait began).
struct Wait {
    double seconds;
    explicit Wait(double s) : seconds(s) {}
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const { detail::SetWaitSeconds(h, seconds); }
    void await_resume() const noexcept {}
};

// A closure that frees nothing when destroyed survives GCC 12's second destruction.
template <class F>
concept OwnsNothing = std::is_trivially_destructible_v<F>;

// Waits until the predicate holds, tested once a frame; it stays where it was written and
// the routine calls it there, so it is never copied.
template <class F>
class Until {
public:
    explicit Until(F predicate) : predicate_(std::move(predicate)) {}

    struct Awaiter {
        F* predicate;
        bool await_ready() const noexcept { return false; }
        void await_suspend(Routine::Handle h) const {
            detail::SetWaitUntil(h, std::ref(*predicate));
        }
        void await_resume() const noexcept {}
    };
    // A local: anything goes. A temporary of the co_await expression: see the note above.
    Awaiter operator co_await() & { return {&predicate_}; }
    Awaiter operator co_await() && requires OwnsNothing<F> { return {&predicate_}; }
    // A closure with its own copies, awaited where it is written: build it into a local.
    Awaiter operator co_await() && requires(!OwnsNothing<F>) = delete;

private:
    F predicate_;
};
template <class F>
Until(F) -> Until<F>;

struct WaitFor {
    RoutineHandle handle;
    explicit WaitFor(RoutineHandle h) : handle(std::move(h)) {}
    bool await_ready() const { return !handle.running(); }
    void await_suspend(Routine::Handle h) { detail::SetWaitRoutine(h, handle.release()); }
    void await_resume() const noexcept {}
};

}  // namespace hw
