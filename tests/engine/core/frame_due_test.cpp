// How soon a world says it needs its next frame: the window sleeps on this answer, so a wrong "not yet"
// freezes the game until the next touch and a wrong "now" keeps an idle screen busy.
#include <gtest/gtest.h>

#include <functional>
#include <limits>

#include "engine/core/world.h"
#include "engine/physics/box_collider.h"
#include "support/probe.h"
#include "support/scene_set.h"

using namespace tw;

namespace {

// The answer when nothing is scheduled: the window may sleep until something outside wakes it.
constexpr double kNever = std::numeric_limits<double>::infinity();

// Gives each case one simple reason to need a frame: the `moving` flag through wantsFrames(), or a
// coroutine suspended on one kind of wait.
struct Sleeper : twtest::Probe {
    bool moving = false;
    bool wantsFrames() const override { return moving; }
    Task after(double s) { co_await wait(s); }
    Task afterReal(double s) { co_await waitRealtime(s); }
    Task everyFrame() {
        for (;;) co_await nextFrame();
    }
    // The flag is read through the pointer whenever the condition is checked, so it must outlive
    // the coroutine.
    Task until(bool* flag) {
        co_await waitUntil([flag] { return *flag; });
    }
    Task fixedSteps() {
        for (;;) co_await nextFixedStep();
    }
};

// `setup` runs on a world that has already had one frame; `expected` is the number of real seconds
// until the next one is due.
struct Case {
    const char* what;
    std::function<void(World&, Sleeper&)> setup;
    double expected;
};

}  // namespace

TEST(FrameDue, TheWorldNamesItsNextDueFrame) {
    // Static, so that it outlives the coroutine and the lambda below can take its address without
    // a capture.
    static bool never = false;
    const Case cases[] = {
        {"nothing to do", [](World&, Sleeper&) {}, kNever},
        {"a game-time wait", [](World&, Sleeper& s) { s.startCoroutine(s.after(2)); }, 2},
        {"a game-time wait at half speed",
         [](World& w, Sleeper& s) {
             // The answer is in real seconds: 2 s of game time at half speed take 2 / 0.5 = 4 s.
             w.setTimeScale(0.5f);
             s.startCoroutine(s.after(2));
         },
         4},
        {"a game-time wait with time stopped",
         [](World& w, Sleeper& s) {
             w.setTimeScale(0);
             s.startCoroutine(s.after(2));
         },
         kNever},
        {"a real-time wait with time stopped",
         [](World& w, Sleeper& s) {
             // Real-time waits ignore the time scale, so this one still comes due although game
             // time stands still.
             w.setTimeScale(0);
             s.startCoroutine(s.afterReal(1.5));
         },
         1.5},
        {"the soonest of several waits",
         [](World&, Sleeper& s) {
             // The soonest wait is started second and runs on the other clock, so taking the first
             // or last one started, or looking at game time alone, would give a wrong answer.
             s.startCoroutine(s.after(3));
             s.startCoroutine(s.afterReal(0.75));
             s.startCoroutine(s.after(1));
         },
         0.75},
        {"a wait part of which has passed",
         [](World& w, Sleeper& s) {
             s.startCoroutine(s.after(1));
             w.step(0.25);
         },
         0.75},
        {"a sequence on every frame", [](World&, Sleeper& s) { s.startCoroutine(s.everyFrame()); }, 0},
        {"a sequence waiting on a condition", [](World&, Sleeper& s) { s.startCoroutine(s.until(&never)); }, 0},
        {"a sequence on fixed steps", [](World&, Sleeper& s) { s.startCoroutine(s.fixedSteps()); }, 0},
        {"a behaviour that moves by itself", [](World&, Sleeper& s) { s.moving = true; }, 0},
        {"a disabled behaviour that would move",
         [](World&, Sleeper& s) {
             // The flag alone would make the answer 0, as in the case before; disabling the
             // behaviour must cancel that.
             s.moving = true;
             s.setEnabled(false);
         },
         kNever},
        {"a behaviour on an inactive node that would move",
         [](World&, Sleeper& s) {
             s.moving = true;
             s.node().setActive(false);
         },
         kNever},
        {"a finger down",
         [](World& w, Sleeper&) {
             w.input().pushDown({10, 10});
             w.step(0.016);
         },
         0},
        {"the frame a finger lifts",
         [](World& w, Sleeper&) {
             w.input().pushDown({10, 10});
             w.step(0.016);
             // The lift gets a step of its own, and the world still asks for one more frame right
             // after it.
             w.input().pushUp({10, 10});
             w.step(0.016);
         },
         0},
        {"a behaviour added that has not started",
         [](World& w, Sleeper&) { w.createNode("Late").add<twtest::Probe>(); }, 0},
        {"two colliders touching (stays are reported every fixed step)",
         [](World& w, Sleeper&) {
             // Both boxes are the same size and neither node is moved, so they overlap from the
             // start.
             w.createNode("Tool").add<BoxCollider>().size = {1, 1};
             w.createNode("Spot").add<BoxCollider>().size = {1, 1};
             w.step(0.02);
             w.step(0.02);
         },
         0},
        {"a destroy at the end of the frame", [](World& w, Sleeper& s) { w.destroy(&s.node()); }, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh world for each case keeps waits and touches from leaking into the next.
        World w;
        Sleeper& s = w.createNode("Sleeper").add<Sleeper>();
        // A behaviour that has not started makes a frame due at once, so without this step
        // "nothing to do" would read 0.
        w.step(0.016);  // started, and the first frame's work done
        c.setup(w, s);
        // The difference of two infinities is NaN and cannot be held to a tolerance, so this case
        // is compared for equality.
        if (c.expected == kNever)
            EXPECT_EQ(w.secondsToNextFrame(), kNever);
        else
            EXPECT_NEAR(w.secondsToNextFrame(), c.expected, 1e-6);
    }
}

TEST(FrameDue, APendingSceneLoadIsDueAtOnce) {
    twtest::SceneSet scenes{"A", "B"};
    scenes.build = [](World& w, const std::string& name) {
        w.createNode(name);
        return true;
    };
    World w;
    w.setSceneSource(&scenes);
    w.loadSceneNow("A");
    w.step(0.016);
    // The idle answer is checked first, so that the 0 below can come only from the pending load.
    EXPECT_EQ(w.secondsToNextFrame(), kNever);
    ASSERT_TRUE(w.loadSceneAsync("B"));
    EXPECT_EQ(w.secondsToNextFrame(), 0);
    w.step(0.016);  // prepared; built at the end of the next frame
    EXPECT_EQ(w.secondsToNextFrame(), 0);
    w.step(0.016);
    EXPECT_EQ(w.activeSceneName(), "B");
}
