#pragma once
#include <atomic>
#include <chrono>
#include <functional>
#include <future>
#include <mutex>
#include <utility>

namespace hw {

// A value made once: at hand from the start, made by the first reader, or made ahead on a
// worker thread that the first reader waits for. Assets use it so that a load only checks
// what it reads, and the costly part (pixels, samples) is paid by whoever needs it.
template <class T>
class Deferred {
public:
    using Make = std::function<T()>;
    // Runs once on the first reader's thread after the value is made (wherever it was made),
    // so that what it reports reaches that thread's World.
    using Settle = std::function<void(T&)>;

    explicit Deferred(T value) : value_(std::move(value)), done_(true) {}
    explicit Deferred(Make make, Settle settle = {})
        : make_(std::move(make)), settle_(std::move(settle)) {}
    Deferred(const Deferred&) = delete;
    Deferred& operator=(const Deferred&) = delete;
    // A value being made ahead is waited for (std::async's future does so).
    ~Deferred() = default;

    const T& Get() const {
        if (!done_.load(std::memory_order_acquire)) Resolve();
        return value_;
    }

    // True when Get() will neither make the value nor wait for it.
    bool ready() const {
        if (done_.load(std::memory_order_acquire)) return true;
        std::unique_lock lock(mutex_, std::try_to_lock);
        if (!lock.owns_lock()) return false;  // a reader is making it or waiting for it
        return pending_.valid() &&
               pending_.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
    }

    // True once a reader has had the value (made and settled); nothing is made or waited for.
    bool settled() const { return done_.load(std::memory_order_acquire); }

    // Starts making the value on a worker unless it is made or begun already.
    void StartAhead() {
        std::lock_guard lock(mutex_);
        if (done_.load(std::memory_order_relaxed) || pending_.valid()) return;
        pending_ = std::async(std::launch::async, std::move(make_));
    }

private:
    void Resolve() const {
        std::lock_guard lock(mutex_);
        if (done_.load(std::memory_order_relaxed)) return;
        value_ = pending_.valid() ? pending_.get() : make_();
        make_ = nullptr;
        if (settle_) settle_(value_);
        settle_ = nullptr;
        done_.store(true, std::memory_order_release);
    }

    mutable T value_{};
    mutable Make make_;
    mutable Settle settle_;
    mutable std::future<T> pending_;
    mutable std::mutex mutex_;
    mutable std::atomic<bool> done_{false};
};

}  // namespace hw
