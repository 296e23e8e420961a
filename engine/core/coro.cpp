/*
 * Runs sequences cooperatively. Scheduler::start takes over a Task's frame and resumes it at once;
 * a wait stores the innermost handle and its request in the current record and gives control back
 * to resume. The frame, end-of-frame and fixed-step passes later pick the records whose wait
 * matches and resume them. Ended records stay listed until compact drops them, which happens only
 * outside any running sequence.
 */
#include "engine/core/coro.h"

#include <algorithm>
#include <limits>

#include "engine/core/component.h"
#include "engine/core/log.h"
#include "engine/core/scheduler.h"
#include "engine/core/reflect.h"

namespace tw {
namespace {
// The record being resumed on this thread. Awaiters find their sequence through it, and resume
// saves and restores it because one sequence may start another.
thread_local CoroutineRecord* tCurrent = nullptr;
}

void Task::promise_type::unhandled_exception() {
    std::string what = "unknown exception";
    try {
        throw;
    } catch (const std::exception& e) {
        what = e.what();
    } catch (...) {
    }
    CoroutineRecord* r = tCurrent;
    log::error("Sequence '", r ? r->name : std::string("?"), "' stopped by an exception: ", what);
    // With no continuation the final awaiter returns to resume, which sees stopRequested and ends
    // the record as Stopped.
    continuation = {};  // do not resume the awaiting parent; the whole sequence ends
    if (r) r->stopRequested = true;
}

std::coroutine_handle<> Task::await_suspend(std::coroutine_handle<> parent) noexcept {
    h_.promise().continuation = parent;
    h_.promise().record = tCurrent;
    // Returning the child's handle starts it immediately in place of the parent, which continues
    // when the child finishes.
    return h_;
}

void WaitAwaiter::await_suspend(std::coroutine_handle<> h) const {
    CoroutineRecord* r = tCurrent;
    if (!r) {
        log::error("A sequence waited outside the scheduler; it will never resume");
        return;
    }
    // The innermost coroutine is the one to resume; resuming the root would skip past a child that
    // is still waiting.
    r->leaf = h;
    r->wait = request;
}

CoroutineOutcome Coroutine::outcome() const { return r_ ? r_->outcome : CoroutineOutcome::Stopped; }
const std::string& Coroutine::name() const {
    static const std::string none;
    return r_ ? r_->name : none;
}
uint64_t Coroutine::id() const { return r_ ? r_->id : 0; }

CoroutineRecord* Scheduler::current() { return tCurrent; }

Scheduler::~Scheduler() { stopAll(); }

double Scheduler::waitTarget(const WaitRequest& w) const {
    if (w.kind == WakeKind::Time) return *gameTime_ + w.seconds;
    if (w.kind == WakeKind::RealTime) return *realTime_ + w.seconds;
    // Other kinds never read wakeAt, so any value does.
    return 0;
}

Coroutine Scheduler::start(Component* owner, Task task, std::string name) {
    auto r = std::make_shared<CoroutineRecord>();
    r->id = nextId_++;
    r->name = std::move(name);
    r->owner = owner;
    if (!task.valid()) {
        r->outcome = CoroutineOutcome::Finished;
        return Coroutine(r);
    }
    r->root = task.release();
    r->root.promise().record = r.get();
    r->leaf = r->root;
    // Listed before its first run, so that the sequence can already be found by owner and name
    // while it runs.
    records_.push_back(r);
    resume(*r);  // runs up to its first wait, as the caller expects
    return Coroutine(r);
}

void Scheduler::resume(CoroutineRecord& r) {
    CoroutineRecord* saved = tCurrent;
    tCurrent = &r;
    r.resuming = true;
    r.wait = {};
    ++depth_;
    r.leaf.resume();
    --depth_;
    r.resuming = false;
    tCurrent = saved;
    // A stop asked for during the run is carried out here, once the coroutine has suspended, and
    // takes precedence over finishing normally.
    if (r.stopRequested)
        finish(r, CoroutineOutcome::Stopped);
    else if (r.root.done())
        finish(r, CoroutineOutcome::Finished);
    else
        r.wakeAt = waitTarget(r.wait);
}

void Scheduler::finish(CoroutineRecord& r, CoroutineOutcome outcome) {
    // Ending twice is harmless: the first outcome stays. It is set before the frame is destroyed,
    // so a destructor that stops this sequence again returns here.
    if (r.outcome != CoroutineOutcome::Running) return;
    r.outcome = outcome;
    if (r.root) {
        auto h = std::exchange(r.root, {});
        // Destroying the root also destroys the child tasks held in its frame.
        h.destroy();
    }
    r.leaf = {};
    r.owner = nullptr;
}

void Scheduler::stop(const Coroutine& c) {
    if (!c.r_) return;
    auto& r = *c.r_;
    // A frame cannot be destroyed while it is executing, so a running sequence is only marked. It
    // continues to its next wait or its end before resume finishes it.
    if (r.resuming)
        r.stopRequested = true;
    else
        finish(r, CoroutineOutcome::Stopped);
}

void Scheduler::stopOwned(const Component* owner) {
    for (auto& r : records_)
        if (r->owner == owner && r->outcome == CoroutineOutcome::Running) {
            if (r->resuming)
                r->stopRequested = true;
            else
                finish(*r, CoroutineOutcome::Stopped);
        }
}

void Scheduler::stopOwned(const Component* owner, std::string_view name) {
    for (auto& r : records_)
        if (r->owner == owner && r->name == name && r->outcome == CoroutineOutcome::Running) {
            if (r->resuming)
                r->stopRequested = true;
            else
                finish(*r, CoroutineOutcome::Stopped);
        }
}

bool Scheduler::isRunning(const Component* owner, std::string_view name) const {
    // A sequence marked to stop counts as not running, though its outcome still says Running.
    for (auto& r : records_)
        if (r->owner == owner && r->name == name && r->outcome == CoroutineOutcome::Running && !r->stopRequested)
            return true;
    return false;
}

void Scheduler::stopAll() {
    for (auto& r : records_) finish(*r, CoroutineOutcome::Stopped);
    records_.clear();
}

bool Scheduler::ready(const CoroutineRecord& r) const {
    switch (r.wait.kind) {
        case WakeKind::Immediately:
        case WakeKind::NextFrame: return true;
        // The tolerance absorbs rounding in summed time: ten steps of 0.1 give slightly less than
        // 1.0, yet a one-second wait is due.
        case WakeKind::Time: return *gameTime_ >= r.wakeAt - 1e-9;
        case WakeKind::RealTime: return *realTime_ >= r.wakeAt - 1e-9;
        case WakeKind::Condition: return !r.wait.condition || r.wait.condition();
        default: return false;
    }
}

template <class Pred>
void Scheduler::run(Pred wants) {
    // Sequences started during this pass have already run up to their first wait.
    size_t n = records_.size();
    // The count taken above keeps new sequences out of this pass; the second test covers a list
    // that was cleared meanwhile.
    for (size_t i = 0; i < n && i < records_.size(); ++i) {
        auto r = records_[i];  // keep alive even if the vector changes
        if (r->outcome != CoroutineOutcome::Running || r->resuming) continue;
        if (!wants(*r)) continue;
        resume(*r);
    }
    // Compacting from within a running sequence would shift the entries under an outer pass.
    if (depth_ == 0) compact();
}

void Scheduler::runFramePhase() {
    run([this](const CoroutineRecord& r) {
        auto k = r.wait.kind;
        return (k == WakeKind::NextFrame || k == WakeKind::Immediately || k == WakeKind::Time ||
                k == WakeKind::RealTime || k == WakeKind::Condition) &&
               ready(r);
    });
}
void Scheduler::runEndOfFrame() {
    run([](const CoroutineRecord& r) { return r.wait.kind == WakeKind::EndOfFrame; });
}
void Scheduler::runFixedStep() {
    run([](const CoroutineRecord& r) { return r.wait.kind == WakeKind::FixedStep; });
}

size_t Scheduler::count() const {
    size_t n = 0;
    for (auto& r : records_) n += r->outcome == CoroutineOutcome::Running;
    return n;
}

// Gives real seconds until a sequence needs attention: infinity when none is running, 0 when one
// waits for a frame, step or condition. At scale 0.5, 3 game seconds left count as 6; at scale 0
// game-time waits are ignored, as they cannot come due.
double Scheduler::secondsToNextWake(double timeScale) const {
    double soonest = std::numeric_limits<double>::infinity();
    for (auto& r : records_) {
        if (r->outcome != CoroutineOutcome::Running) continue;
        switch (r->wait.kind) {
            case WakeKind::Time:
                if (timeScale > 0) soonest = std::min(soonest, std::max(0.0, (r->wakeAt - *gameTime_) / timeScale));
                break;
            case WakeKind::RealTime:
                soonest = std::min(soonest, std::max(0.0, r->wakeAt - *realTime_));
                break;
            default:
                return 0;
        }
    }
    return soonest;
}

void Scheduler::compact() {
    // This drops only the scheduler's share; a Coroutine handle can still read the outcome and
    // name.
    std::erase_if(records_, [](auto& r) { return r->outcome != CoroutineOutcome::Running; });
}

}  // namespace tw
