#pragma once
#include <coroutine>
#include <exception>
#include <functional>
#include <memory>
#include <utility>

namespace hw {

class Behaviour;
struct RoutineState;

// A timed routine: a C++20 coroutine that waits between its steps with
//   co_await NextFrame();  co_await Wait(seconds);  co_await FixedStep();
//   co_await EndOfFrame(); co_await Until(predicate); co_await WaitFor(handle);
// and can co_await another Routine to run it inline. Nothing runs until it is started
// with Behaviour::StartRoutine.
class Routine {
public:
    struct promise_type {
        RoutineState* state = nullptr;                 // the top-level routine's state
        std::coroutine_handle<promise_type> parent;    // set while running inline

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
    std::coroutine_handle<> await_suspend(Handle awaiting);
    void await_resume() const noexcept {}

    Handle release() { return std::exchange(handle_, {}); }
    explicit operator bool() const { return static_cast<bool>(handle_); }

private:
    Handle handle_;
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
    long waitFrame = 0;       // frame in which the wait began
    uint64_t waitPhase = 0;   // scheduler phase in which the wait began
    double waitUntil = 0;     // scaled time, for Seconds
    std::function<bool()> predicate;
    std::shared_ptr<RoutineState> waitingFor;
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

inline detail::SimpleWait<WaitKind::NextFrame> NextFrame() { return {}; }
inline detail::SimpleWait<WaitKind::FixedStep> FixedStep() { return {}; }
inline detail::SimpleWait<WaitKind::EndOfFrame> EndOfFrame() { return {}; }

// Waits `seconds` of scaled game time; resumes in the first later frame whose time is at
// or past the end (never in the frame the wait began).
struct Wait {
    double seconds;
    explicit Wait(double s) : seconds(s) {}
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const { detail::SetWaitSeconds(h, seconds); }
    void await_resume() const noexcept {}
};

struct Until {
    std::function<bool()> predicate;
    explicit Until(std::function<bool()> p) : predicate(std::move(p)) {}
    bool await_ready() const { return false; }
    void await_suspend(Routine::Handle h) { detail::SetWaitUntil(h, std::move(predicate)); }
    void await_resume() const noexcept {}
};

struct WaitFor {
    RoutineHandle handle;
    explicit WaitFor(RoutineHandle h) : handle(std::move(h)) {}
    bool await_ready() const { return !handle.running(); }
    void await_suspend(Routine::Handle h) const { detail::SetWaitRoutine(h, handle.state()); }
    void await_resume() const noexcept {}
};

}  // namespace hw
