/*
 * Steps a World by hand and checks when coroutines started on a node's behaviour resume, finish or
 * get stopped. The coroutine bodies append lines to the `seen` list of their Runner, so the order
 * and number of entries show how far each sequence has got. Game time moves only through
 * World::step, which makes every result repeatable. Handles from startCoroutine are kept where the
 * outcome has to be read after the sequence has ended.
 */
#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "support/probe.h"

using namespace tw;
using Log = std::vector<std::string>;

namespace {
struct Runner : twtest::Probe {
    Log seen;
    Task blink(std::string tag, double delay) {
        seen.push_back(tag + " begin");
        co_await wait(delay);
        seen.push_back(tag + " end");
    }
    Task inner() {
        co_await wait(0.1);
        seen.push_back("inner done");
    }
    Task outer() {
        seen.push_back("outer begin");
        co_await inner();
        seen.push_back("outer after inner");
        co_await nextFrame();
        seen.push_back("outer next frame");
    }
    Task forever() {
        for (;;) {
            co_await nextFrame();
            seen.push_back("tick");
        }
    }
    Task thrower() {
        // A coroutine runs at once up to its first wait, so without this one the exception would
        // be thrown inside startCoroutine and not inside a world step.
        co_await nextFrame();
        throw std::runtime_error("boom");
    }
};

// The small margin keeps rounding in the running sum from adding a step: 0.25 s at 1/60 is 15
// steps, even if t then lands a hair below 0.25.
void run(World& w, double seconds, double dt = 1.0 / 60) {
    for (double t = 0; t < seconds - 1e-9; t += dt) w.step(dt);
}
}  // namespace

TEST(Coroutines, WaitInGameTimeAndSeveralRunAtOnce) {
    World w;
    auto& r = w.createNode("A").add<Runner>();
    r.startCoroutine(r.blink("a", 0.5), "a");
    r.startCoroutine(r.blink("b", 0.2), "b");
    EXPECT_EQ(r.seen, (Log{"a begin", "b begin"}));  // runs at once up to the first wait
    run(w, 0.25);
    EXPECT_EQ(r.seen.back(), "b end");
    run(w, 0.2);
    // At 0.45 s b has ended and a, which waits 0.5 s, has not: two begins and one end.
    EXPECT_EQ(r.seen.size(), 3u);
    run(w, 0.1);
    EXPECT_EQ(r.seen.back(), "a end");
}

TEST(Coroutines, TimeScaleZeroFreezesGameTimeWaits) {
    World w;
    auto& r = w.createNode("A").add<Runner>();
    r.startCoroutine(r.blink("a", 0.1), "a");
    w.setTimeScale(0);
    run(w, 1.0);
    EXPECT_EQ(r.seen.size(), 1u);
    w.setTimeScale(1);
    // The frozen second used up none of the wait, so its full 0.1 s is still to run.
    run(w, 0.2);
    EXPECT_EQ(r.seen.back(), "a end");
}

TEST(Coroutines, AwaitingATaskRunsItInsideTheSequence) {
    World w;
    auto& r = w.createNode("A").add<Runner>();
    Coroutine c = r.startCoroutine(r.outer(), "outer");
    // Two steps of 0.05 s cover the 0.1 s wait in inner(). Its end resumes outer() within the same
    // step, up to nextFrame().
    w.step(0.05);
    w.step(0.05);
    EXPECT_EQ(r.seen, (Log{"outer begin", "inner done", "outer after inner"}));
    w.step(0.05);
    EXPECT_EQ(r.seen.back(), "outer next frame");
    EXPECT_EQ(c.outcome(), CoroutineOutcome::Finished);
}

TEST(Coroutines, StopByNameAndFinishedVersusStopped) {
    World w;
    auto& r = w.createNode("A").add<Runner>();
    Coroutine a = r.startCoroutine(r.forever(), "ChangeValues");
    Coroutine b = r.startCoroutine(r.blink("b", 0.05), "b");
    run(w, 0.1);
    EXPECT_TRUE(r.isCoroutineRunning("ChangeValues"));
    r.stopCoroutine("ChangeValues");
    EXPECT_FALSE(r.isCoroutineRunning("ChangeValues"));
    // Counted after the stop, so even one late tick would show.
    size_t ticks = r.seen.size();
    run(w, 0.1);
    EXPECT_EQ(r.seen.size(), ticks);
    EXPECT_EQ(a.outcome(), CoroutineOutcome::Stopped);
    EXPECT_EQ(b.outcome(), CoroutineOutcome::Finished);
}

TEST(Coroutines, StopWithTheirNodeWhenDestroyedOrDeactivated) {
    World w;
    Node& n = w.createNode("A");
    auto& r = n.add<Runner>();
    Coroutine c = r.startCoroutine(r.forever(), "f");
    n.setActive(false);
    EXPECT_EQ(c.outcome(), CoroutineOutcome::Stopped);
    n.setActive(true);
    Coroutine d = r.startCoroutine(r.forever(), "f");
    w.destroy(&n);
    // Destruction waits for the end of the frame, so the sequence is stopped only once a step has
    // run.
    w.step(0.01);
    EXPECT_EQ(d.outcome(), CoroutineOutcome::Stopped);
    EXPECT_EQ(w.scheduler().count(), 0u);
}

TEST(Coroutines, StartingOnInactiveNodeIsRefusedWithALogLine) {
    World w;
    Node& n = w.createNode("A");
    auto& r = n.add<Runner>();
    n.setActive(false);
    log::Capture cap;
    Coroutine c = r.startCoroutine(r.forever(), "f");
    EXPECT_FALSE(c.running());
    EXPECT_TRUE(cap.contains("inactive"));
}

TEST(Coroutines, ExceptionEndsOnlyThatSequence) {
    World w;
    auto& r = w.createNode("A").add<Runner>();
    log::Capture cap;
    Coroutine bad = r.startCoroutine(r.thrower(), "bad");
    Coroutine good = r.startCoroutine(r.forever(), "good");
    run(w, 0.05);
    EXPECT_EQ(bad.outcome(), CoroutineOutcome::Stopped);
    EXPECT_TRUE(good.running());
    EXPECT_TRUE(cap.contains("boom"));
}

TEST(Coroutines, DisablingTheBehaviourKeepsItsSequencesRunning) {
    World w;
    auto& r = w.createNode("A").add<Runner>();
    Coroutine c = r.startCoroutine(r.forever(), "f");
    r.setEnabled(false);
    run(w, 0.05);
    EXPECT_TRUE(c.running());
    EXPECT_FALSE(r.seen.empty());
}
