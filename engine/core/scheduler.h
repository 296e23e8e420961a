#pragma once
#include <memory>
#include <string_view>
#include <vector>

#include "engine/core/coro.h"

namespace tw {

class Component;

struct CoroutineRecord {
    uint64_t id = 0;
    std::string name;
    Component* owner = nullptr;
    Task::Handle root;
    std::coroutine_handle<> leaf;
    WaitRequest wait;
    double wakeAt = 0;
    CoroutineOutcome outcome = CoroutineOutcome::Running;
    bool resuming = false;
    bool stopRequested = false;
};

// Runs the sequences of one World. Each phase of the frame resumes the sequences waiting for it.
class Scheduler {
public:
    explicit Scheduler(const double* gameTime, const double* realTime) : gameTime_(gameTime), realTime_(realTime) {}
    ~Scheduler();

    Coroutine start(Component* owner, Task task, std::string name);
    void stop(const Coroutine& c);
    void stopOwned(const Component* owner);
    void stopOwned(const Component* owner, std::string_view name);
    bool isRunning(const Component* owner, std::string_view name) const;
    void stopAll();

    // Resumes every sequence whose wait is over for this phase: Time/RealTime/NextFrame/Condition wake in
    // the frame phase, EndOfFrame and FixedStep in theirs.
    void runFramePhase();
    void runEndOfFrame();
    void runFixedStep();
    size_t count() const;  // sequences still running
    // Real seconds until the next sequence wakes, with game time running at timeScale: 0 when one waits on
    // the next frame, a fixed step, the end of the frame or a condition (those are looked at every frame);
    // infinity when none will wake by itself (none running, or only game-time waits with time stopped).
    double secondsToNextWake(double timeScale) const;

    static CoroutineRecord* current();  // the sequence being resumed (used by the awaitables)
    double waitTarget(const WaitRequest& w) const;

private:
    void resume(CoroutineRecord& r);
    void finish(CoroutineRecord& r, CoroutineOutcome outcome);
    void compact();
    bool ready(const CoroutineRecord& r) const;
    template <class Pred> void run(Pred wants);

    const double* gameTime_;
    const double* realTime_;
    std::vector<std::shared_ptr<CoroutineRecord>> records_;
    uint64_t nextId_ = 1;
    int depth_ = 0;
};

}  // namespace tw
