/*
 * Defines the coroutine type, the waits it can suspend on and the handle its starter keeps. A Task
 * owns its frame until release hands it to the scheduler, or runs nested when awaited. Each wait
 * function only builds a request; suspending on it passes the request to the running sequence's
 * record.
 */
#pragma once
// Timed sequences as C++20 coroutines:
//   tw::Task Blink() { co_await tw::wait(0.5f); ...; co_await tw::nextFrame(); }
//   startCoroutine(Blink(), "Blink");
// Waits count game time. A Task may co_await another Task, which then runs as part of the same sequence.
#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <utility>

namespace tw {

class Scheduler;
struct CoroutineRecord;

class Task {
public:
    struct promise_type {
        std::coroutine_handle<> continuation;
        CoroutineRecord* record = nullptr;
        Task get_return_object() { return Task(std::coroutine_handle<promise_type>::from_promise(*this)); }
        // Nothing in the body runs until the task is started or awaited, so an unused Task is
        // simply destroyed.
        std::suspend_always initial_suspend() noexcept { return {}; }
        struct FinalAwaiter {
            bool await_ready() noexcept { return false; }
            std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> h) noexcept {
                // A nested task passes control straight to its parent; a root has no continuation
                // and returns to whoever resumed it.
                if (auto c = h.promise().continuation) return c;
                return std::noop_coroutine();
            }
            void await_resume() noexcept {}
        };
        // Staying suspended at the end keeps the frame alive, so that done() can be read and the
        // owner destroys it.
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();
    };
    using Handle = std::coroutine_handle<promise_type>;

    Task() = default;
    explicit Task(Handle h) : h_(h) {}
    Task(Task&& o) noexcept : h_(std::exchange(o.h_, {})) {}
    Task& operator=(Task&& o) noexcept {
        if (this != &o) {
            reset();
            h_ = std::exchange(o.h_, {});
        }
        return *this;
    }
    ~Task() { reset(); }
    bool valid() const { return bool(h_); }
    // An empty task counts as done, so awaiting one continues without suspending.
    bool done() const { return !h_ || h_.done(); }
    // The caller must destroy the returned frame, since this Task no longer will.
    Handle release() { return std::exchange(h_, {}); }

    // Awaiting a Task runs it inside the awaiting sequence.
    bool await_ready() const noexcept { return done(); }
    std::coroutine_handle<> await_suspend(std::coroutine_handle<> parent) noexcept;
    void await_resume() const noexcept {}

private:
    void reset() {
        if (h_) h_.destroy();
        h_ = {};
    }
    Handle h_;
};

enum class CoroutineOutcome { Running, Finished, Stopped };

// A running sequence as its starter sees it.
class Coroutine {
public:
    Coroutine() = default;
    explicit Coroutine(std::shared_ptr<CoroutineRecord> r) : r_(std::move(r)) {}
    CoroutineOutcome outcome() const;
    bool running() const { return outcome() == CoroutineOutcome::Running; }
    const std::string& name() const;
    uint64_t id() const;

private:
    // Shared, so the outcome stays readable after the scheduler has dropped the sequence.
    std::shared_ptr<CoroutineRecord> r_;
    friend class Scheduler;
};

enum class WakeKind { Immediately, Time, RealTime, NextFrame, EndOfFrame, FixedStep, Condition };

struct WaitRequest {
    // resume resets the wait to this default before each run.
    WakeKind kind = WakeKind::NextFrame;
    double seconds = 0;
    std::function<bool()> condition;
};

// Awaitables.
struct WaitAwaiter {
    WaitRequest request;
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> h) const;
    void await_resume() const noexcept {}
};

// Even a wait of zero seconds suspends, and continues in a later frame pass.
inline WaitAwaiter wait(double seconds) { return {{WakeKind::Time, seconds, {}}}; }
inline WaitAwaiter waitRealtime(double seconds) { return {{WakeKind::RealTime, seconds, {}}}; }
inline WaitAwaiter nextFrame() { return {{WakeKind::NextFrame, 0, {}}}; }
inline WaitAwaiter endOfFrame() { return {{WakeKind::EndOfFrame, 0, {}}}; }
inline WaitAwaiter nextFixedStep() { return {{WakeKind::FixedStep, 0, {}}}; }
// The condition is first tested in a frame pass, not at the await, and an empty one counts as met.
// Whatever it captures must outlive the wait.
inline WaitAwaiter waitUntil(std::function<bool()> condition) {
    return {{WakeKind::Condition, 0, std::move(condition)}};
}

}  // namespace tw
