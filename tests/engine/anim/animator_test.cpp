/*
 * Tests the animator by stepping a World in fixed frames and reading back state names, normalized
 * time, node poses, received events and log lines. The fixture writes JSON controllers, a clip and
 * sprites to a temporary directory and loads them by name through an AssetLibrary, while the track
 * tests parse JSON directly and need no files. Sink records the operations that clips call, and
 * Swatch holds the fields that tracks write. Expected times are frames times 0.125 times speed,
 * divided by the clip length: 4 frames of a 1 s clip give 0.5. Later tests compare the error texts
 * of validation.
 */
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>

#include "engine/anim/animator.h"
#include "engine/anim/controller.h"
#include "engine/assets/asset_library.h"
#include "engine/core/log.h"
#include "engine/core/reflect_builder.h"
#include "engine/core/world.h"
#include "engine/render/graphic.h"
#include "engine/ui/canvas.h"
#include "support/temp_dir.h"

using namespace tw;
namespace fs = std::filesystem;
using Lines = std::vector<std::string>;

namespace animtest {
// Receives animation events.
class Sink : public Behaviour {
    TW_COMPONENT(Sink)
public:
    Lines got;
    // While this is null, Jump just records itself. When set, Jump also calls play from inside the
    // event, which is how the Jumpy case changes state in the middle of a frame.
    Animator* animator = nullptr;
    void Hit(int n) { got.push_back("hit " + std::to_string(n)); }
    void Jump() {
        got.push_back("jump");
        if (animator) animator->play("B");
    }
    // A clip's "op" refers to these strings, not to the C++ method names, so renaming one here
    // means changing kEvents and the controller in the receiver test as well.
    static void describe(TypeBuilder<Sink>& t) { t.op("Hit", &Sink::Hit).op("Jump", &Sink::Jump); }
};

// A picture stand-in: tracks reach its sprite and fill by field name.
class Swatch : public Graphic {
    TW_COMPONENT(Swatch)
public:
    SpriteName sprite;
    float fillAmount = 1;
    static void describe(TypeBuilder<Swatch>& t) {
        // A track calls the second property "fill", while the field is registered as fillAmount.
        // The color and alpha tracks use the color member inherited from Graphic.
        t.base<Graphic>().field("sprite", &Swatch::sprite).field("fillAmount", &Swatch::fillAmount);
    }
    void emit(DrawContext&) const override {}
};
}  // namespace animtest
TW_REGISTER_AS(animtest::Sink, "AnimTestSink")
TW_REGISTER_AS(animtest::Swatch, "AnimTestSwatch")

using animtest::Sink;
using animtest::Swatch;

namespace {
constexpr double kFrame = 0.125;  // exact in binary, so clip ends fall on frames

// The position tracks cover 10 units in 1 s, so one frame at normal speed moves x by 1.25. There
// are no transitions, so a state changes here through play or a restart, and IsOpen can be set
// without leading anywhere.
const char* kBasic = R"({
  "parameters": {"IsOpen": false},
  "default": "A",
  "states": {
    "A": {"clip": {"length": 1, "tracks": [{"property": "positionX", "keys": [[0, 0], [1, 10]]}]}},
    "Loop": {"clip": {"length": 1, "loop": true, "tracks": [{"property": "positionX", "keys": [[0, 0], [1, 10]]}]}},
    "Slow": {"clip": {"length": 1}, "speed": 0.5},
    "B": {"clip": {"length": 1}}
  }})";

// The clips loop, so no state ends by itself and the parameters decide every change. Closed and
// Open watch opposite values of IsOpen, which is why resetting it leads straight back.
const char* kDoor = R"({
  "parameters": {"IsOpen": false, "Broken": false},
  "default": "Closed",
  "states": {"Closed": {"clip": {"length": 1, "loop": true}}, "Open": {"clip": {"length": 1, "loop": true}},
             "Broken": {"clip": {"length": 1, "loop": true}}},
  "transitions": [
    {"from": "Closed", "to": "Open", "when": {"IsOpen": true}},
    {"from": "Open", "to": "Closed", "when": {"IsOpen": false}},
    {"from": "*", "to": "Broken", "when": {"Broken": true}}]})";

// Show takes its clip from a separate file, kShowClip, and the other states have theirs inline.
// IsOpen starts true, so Hide reaches its end without leaving until a test sets the parameter to
// false.
const char* kPopup = R"({
  "parameters": {"IsOpen": true},
  "default": "Show",
  "states": {"Show": {"clip": "Test/Show"}, "Shown": {"clip": {"length": 1, "loop": true}},
             "Hide": {"clip": {"length": 0.5}}, "Gone": {"clip": {"length": 1}}},
  "transitions": [
    {"from": "Show", "to": "Shown", "onEnd": true},
    {"from": "Hide", "to": "Gone", "onEnd": true, "when": {"IsOpen": false}}]})";

const char* kShowClip = R"({"length": 0.5, "tracks": [{"property": "scale", "keys": [[0, [0, 0]], [0.5, [1, 1]]]}]})";

// The events of Once are listed out of time order (0.5, 0, 1) while the tests expect them in time
// order. The default state B has no events, so entering it adds nothing to what a Sink has
// recorded.
const char* kEvents = R"({
  "default": "B",
  "states": {
    "Once": {"clip": {"length": 1, "events": [{"time": 0.5, "op": "Hit", "arg": 5}, {"time": 0, "op": "Hit", "arg": 0},
                                              {"time": 1, "op": "Hit", "arg": 10}]}},
    "Loop": {"clip": {"length": 0.5, "loop": true,
                      "events": [{"time": 0, "op": "Hit", "arg": 0}, {"time": 0.25, "op": "Hit", "arg": 1}]}},
    "Orphan": {"clip": {"length": 1, "events": [{"time": 0, "op": "Nobody"}]}},
    "Jumpy": {"clip": {"length": 1, "events": [{"time": 0.25, "op": "Jump"}, {"time": 0.5, "op": "Hit", "arg": 99}]}},
    "B": {"clip": {"length": 1}}
  }})";

// Gives each test a fresh project directory, library and world. The usual order is to write extra
// files, create a node, attach an animator by controller name, then step frames and compare.
class AnimatorTest : public ::testing::Test {
protected:
    void SetUp() override {
        write("build.json", R"({"scenes": []})");
        // These two sprites make "test/a" and "test/b" resolve when a controller is validated; the
        // "test/none" of the validation table is absent on purpose of that case.
        write("sprites/test/a.svg", R"(<svg xmlns="http://www.w3.org/2000/svg" width="10" height="10"/>)");
        write("sprites/test/b.svg", R"(<svg xmlns="http://www.w3.org/2000/svg" width="10" height="10"/>)");
        write("animators/Test/Basic.controller.json", kBasic);
        write("animators/Test/Door.controller.json", kDoor);
        write("animators/Test/Popup.controller.json", kPopup);
        write("animations/Test/Show.clip.json", kShowClip);
        write("animators/Test/Events.controller.json", kEvents);
    }
    void write(const std::string& rel, const std::string& text) { root_.write(rel, text); }
    // Builds the library on first use and hands it to the world, so files that a test writes
    // before the first call are already on disk by then. Later calls return the same library,
    // which the parsed-once test depends on.
    AssetLibrary& assets() {
        if (!lib_) {
            lib_ = std::make_unique<AssetLibrary>(root_);
            w.services().assets = lib_.get();
        }
        return *lib_;
    }
    // Calls assets() first so that the world has its library before the animator needs to look up
    // a controller. Only the name is set here; the state name stays empty until a frame runs or
    // play is called.
    Animator& animator(Node& n, const std::string& controller) {
        assets();
        auto& a = n.add<Animator>();
        a.controller.name = controller;
        return a;
    }
    // Advances the world by n frames of 0.125 s, so 8 frames make one second.
    void frames(int n) {
        for (int i = 0; i < n; ++i) w.step(kFrame);
    }

    // Members are destroyed in reverse order: the world goes first, then the library it points to,
    // then the directory with the files. Keep this order, or the world could outlive the library
    // its services refer to.
    twtest::TempDir root_{"tw-anim"};
    std::unique_ptr<AssetLibrary> lib_;
    World w;
};
}  // namespace

TEST_F(AnimatorTest, PlayStartsTheStateFromItsBeginningAlsoWhenAlreadyPlayingIt) {
    Node& n = w.createNode("N");
    Animator& a = animator(n, "Test/Basic");
    a.play("A");
    frames(4);
    EXPECT_NEAR(a.normalizedTime(), 0.5, 1e-5);
    EXPECT_NEAR(n.localPosition().x, 5, 1e-4);
    // Playing the current state again rewinds it at once, before any frame runs. The next frame
    // then gives 0.125 and x = 1.25; without the rewind it would give 0.625.
    a.play("A");
    EXPECT_EQ(a.normalizedTime(), 0);
    frames(1);
    EXPECT_EQ(a.currentStateName(), "A");
    EXPECT_NEAR(a.normalizedTime(), 0.125, 1e-5);
    EXPECT_NEAR(n.localPosition().x, 1.25, 1e-4);
    // The last argument is a normalized start time, so one frame of the 1 s clip leads from 0.5 to
    // 0.625.
    a.play("Loop", 0, 0.5f);
    frames(1);
    EXPECT_NEAR(a.normalizedTime(), 0.625, 1e-5);
}

TEST_F(AnimatorTest, StateNameAndNormalizedTimeAfterFrames) {
    struct Case {
        const char* state;
        float speed;
        int frames;
        double normalized;
        // A value of -1 skips the position check, since Slow has no tracks.
        double x;  // the positionX track, where the state has one
    };
    // The animator's speed multiplies the state's own. Slow has 0.5, so 4 frames at speed 1 cover
    // 0.5 * 0.5 = 0.25 s, and at speed 2 they cover 0.5 s. Loop after 12 frames stands at 1.5,
    // which wraps to 0.5 in the clip and so to x = 5.
    const Case cases[] = {
        {"A", 1, 3, 0.375, 3.75},
        {"A", 1, 12, 1.5, 10},     // past the end: time goes on, the pose holds the last key
        {"Loop", 1, 12, 1.5, 5},   // looping: counts loops and wraps the pose
        {"A", 2, 3, 0.75, 7.5},
        {"Slow", 1, 4, 0.25, -1},  // the state's own speed
        {"Slow", 2, 4, 0.5, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.state) + " x" + std::to_string(c.speed));
        Node& n = w.createNode("N");
        Animator& a = animator(n, "Test/Basic");
        EXPECT_EQ(a.currentStateName(), "") << "nothing loaded before the first frame";
        frames(1);
        EXPECT_TRUE(a.isInState("A")) << "starts in the default state";
        a.speed = c.speed;
        // Starts from time 0, so the frame spent on entering the default state doesn't count
        // towards the expected time, even when the case plays A again.
        a.play(c.state);
        frames(c.frames);
        EXPECT_EQ(a.currentStateName(), c.state);
        EXPECT_NEAR(a.normalizedTime(), c.normalized, 1e-5);
        if (c.x >= 0) {
            EXPECT_NEAR(n.localPosition().x, c.x, 1e-4);
        }
        // Each case gets its own node and animator, so neither pose nor time carries over to the
        // next.
        w.destroyImmediate(&n);
    }
}

// Follows wantsFrames through a clip that ends, a parameter change, a play call and a loop. An
// animator holding its last pose has nothing to do, but anything that might change its state must
// make it ask for frames again.
TEST_F(AnimatorTest, WantsFramesUntilItsClipHasPlayedThroughOrWhileItLoops) {
    Node& n = w.createNode("N");
    Animator& a = animator(n, "Test/Basic");
    EXPECT_TRUE(a.wantsFrames()) << "its first frame enters the default state";
    frames(7);
    EXPECT_TRUE(a.wantsFrames()) << "at 7/8 of its clip";
    // The eighth frame brings the time to exactly 1, the clip's end. An inexact frame length could
    // miss it by a rounding error.
    frames(1);
    EXPECT_FALSE(a.wantsFrames()) << "the clip has ended and holds its last pose";
    frames(3);
    EXPECT_FALSE(a.wantsFrames());
    // Basic has no transitions, yet setting a parameter still asks for a frame. One frame is
    // enough to find that nothing follows, and the request goes away.
    a.setBool("IsOpen", true);
    EXPECT_TRUE(a.wantsFrames()) << "a transition may go on the next frame";
    frames(1);
    EXPECT_FALSE(a.wantsFrames());
    a.play("B");
    EXPECT_TRUE(a.wantsFrames());
    a.play("Loop");
    // 20 frames are two and a half loops, well past the point where a clip that doesn't loop would
    // have stopped asking.
    frames(20);
    EXPECT_TRUE(a.wantsFrames());
}

TEST_F(AnimatorTest, BoolParametersDriveTransitionsIncludingFromAnyState) {
    Node& n = w.createNode("Door");
    Animator& a = animator(n, "Test/Door");
    frames(1);
    EXPECT_EQ(a.currentStateName(), "Closed");
    a.setBool("IsOpen", true);
    EXPECT_TRUE(a.getBool("IsOpen"));
    frames(1);
    EXPECT_EQ(a.currentStateName(), "Open");
    // The transition is taken at the start of the frame; the new state already ran this frame.
    EXPECT_NEAR(a.normalizedTime(), 0.125, 1e-5);
    a.setBool("IsOpen", false);
    frames(1);
    EXPECT_EQ(a.currentStateName(), "Closed");

    a.setBool("Broken", true);
    frames(1);
    EXPECT_EQ(a.currentStateName(), "Broken");
    // Broken stays true, so its any-state transition would match on every frame. Four frames in
    // the state give 0.5; entering it again each time would leave the time at 0.125.
    frames(3);
    EXPECT_EQ(a.currentStateName(), "Broken");
    EXPECT_NEAR(a.normalizedTime(), 0.5, 1e-5) << "an any-state transition must not re-enter its own target";

    log::Capture cap;
    // Setting an unknown parameter logs a line and doesn't create it, so the read that follows
    // still gives false.
    a.setBool("IsShut", true);
    EXPECT_FALSE(a.getBool("IsShut"));
    EXPECT_TRUE(cap.contains("Animator on 'Door': no parameter 'IsShut'"));
}

// A trigger is an ordinary bool parameter that the transition using it sets back to false. In Door
// this shows twice: the value reads false after opening, and the next frame closes the door
// because Open waits for exactly that value.
TEST_F(AnimatorTest, TriggerIsConsumedByTheTransitionItFires) {
    Node& n = w.createNode("Door");
    Animator& a = animator(n, "Test/Door");
    frames(1);
    a.setTrigger("IsOpen");
    frames(1);
    EXPECT_EQ(a.currentStateName(), "Open");
    EXPECT_FALSE(a.getBool("IsOpen"));
    frames(1);
    EXPECT_EQ(a.currentStateName(), "Closed") << "the consumed trigger now reads false";
}

TEST_F(AnimatorTest, OnEndTransitionsWhenTheClipHasPlayedThrough) {
    Node& n = w.createNode("Popup");
    Animator& a = animator(n, "Test/Popup");
    // 3 frames are 0.375 s of a 0.5 s clip, so the scale from 0 to 1 has reached 0.75.
    frames(3);
    EXPECT_EQ(a.currentStateName(), "Show");
    EXPECT_NEAR(n.localScale().x, 0.75, 1e-5);
    EXPECT_EQ(n.localScale().z, 1) << "two-component scale keys leave z alone";
    // The fourth frame reaches 0.5 s, the end of the clip. The same frame applies the last pose
    // and switches state; switching first would leave the scale at 0.75, since Shown has no
    // tracks.
    frames(1);
    EXPECT_EQ(a.currentStateName(), "Shown");
    EXPECT_EQ(n.localScale().x, 1) << "the end pose is applied before the switch";

    // An end transition with a condition waits at the end until the condition holds.
    a.play("Hide");
    frames(8);
    EXPECT_EQ(a.currentStateName(), "Hide");
    // Time keeps running while the condition fails: 8 frames are 1 s, twice the 0.5 s clip. The
    // end therefore counts as reached on later frames too, not just on the one that crosses it.
    EXPECT_NEAR(a.normalizedTime(), 2.0, 1e-5);
    a.setBool("IsOpen", false);
    frames(1);
    EXPECT_EQ(a.currentStateName(), "Gone");
}

TEST_F(AnimatorTest, EventsFireOnceWhenTheClipTimeCrossesThem) {
    struct Case {
        const char* state;
        float speed;
        int frames;
        Lines expected;
    };
    // The events that fire depend on the time covered, not on the number of frames. Loop covers 1
    // s both as 8 frames and as one frame at speed 8, passing 0, 0.25, 0.5, 0.75 and 1. The last
    // of these is time 0 of the third round, which gives a fifth hit. Jumpy's single step of 1.25
    // s also crosses the Hit at 0.5, but Jump has switched to B by then, so 99 never arrives.
    const Case cases[] = {
        {"Once", 1, 1, {"hit 0"}},  // time 0 fires on the first frame of the state
        {"Once", 1, 4, {"hit 0", "hit 5"}},
        {"Once", 1, 12, {"hit 0", "hit 5", "hit 10"}},  // each once, also long past the end
        {"Once", 10, 1, {"hit 0", "hit 5", "hit 10"}},  // one big step fires all it crossed, in order
        {"Loop", 1, 8, {"hit 0", "hit 1", "hit 0", "hit 1", "hit 0"}},  // again every loop
        {"Loop", 8, 1, {"hit 0", "hit 1", "hit 0", "hit 1", "hit 0"}},
        {"Jumpy", 10, 1, {"jump"}},  // an event that changes state ends the old clip's events
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.state) + " x" + std::to_string(c.speed) + " frames " + std::to_string(c.frames));
        Node& n = w.createNode("N");
        Sink& sink = n.add<Sink>();
        Animator& a = animator(n, "Test/Events");
        // Needed for the Jumpy case, where the event calls back into the animator that is firing
        // it.
        sink.animator = &a;
        a.speed = c.speed;
        a.play(c.state);
        frames(c.frames);
        EXPECT_EQ(sink.got, c.expected);
        w.destroyImmediate(&n);
    }
}

// Both sinks sit on the animator's own node and each gets the event once. An operation that no
// component there offers is logged with the operation and node names.
TEST_F(AnimatorTest, EventsReachEveryReceiverAndAMissingOneIsLogged) {
    Node& n = w.createNode("N");
    Sink& first = n.add<Sink>();
    Sink& second = n.add<Sink>();
    Animator& a = animator(n, "Test/Events");
    a.play("Once");
    frames(1);
    EXPECT_EQ(first.got, Lines{"hit 0"});
    EXPECT_EQ(second.got, Lines{"hit 0"});

    log::Capture cap;
    a.play("Orphan");
    frames(1);
    EXPECT_TRUE(cap.contains("AnimationEvent 'Nobody' on 'N' has no receiver"));
}

TEST_F(AnimatorTest, DisabledAnimatorFreezesAndResumesWhereItWas) {
    Node& n = w.createNode("N");
    Sink& sink = n.add<Sink>();
    Animator& a = animator(n, "Test/Events");
    a.play("Once");
    frames(2);
    a.setEnabled(false);
    // These 8 frames would carry the clip past its events at 0.5 and 1 if time went on. With the
    // component off, time stays at 0.25 and nothing fires.
    frames(8);
    EXPECT_NEAR(a.normalizedTime(), 0.25, 1e-5);
    EXPECT_EQ(sink.got, Lines{"hit 0"});
    a.setEnabled(true);
    frames(2);
    EXPECT_EQ(a.currentStateName(), "Once");
    EXPECT_NEAR(a.normalizedTime(), 0.5, 1e-5);
    // Hit 0 appears once, so switching the component back on resumes the state and doesn't enter
    // it anew. Two more frames reach 0.5 and fire the second event.
    EXPECT_EQ(sink.got, (Lines{"hit 0", "hit 5"}));
}

TEST_F(AnimatorTest, UnknownStateIsLoggedAndTheCurrentStateKept) {
    Node& n = w.createNode("N");
    Animator& a = animator(n, "Test/Basic");
    a.play("Loop");
    frames(2);
    log::Capture cap;
    // The failed call must leave the time alone as well as the state: two frames in, Loop still
    // stands at 0.25.
    a.play("Nope");
    EXPECT_TRUE(cap.contains("Animator on 'N': no state 'Nope'"));
    EXPECT_FALSE(a.hasState("Nope"));
    EXPECT_TRUE(a.hasState("Loop"));
    EXPECT_EQ(a.currentStateName(), "Loop");
    EXPECT_NEAR(a.normalizedTime(), 0.25, 1e-5);
}

TEST_F(AnimatorTest, ReactivatedNodeRestartsTheDefaultStateUnlessKeepStateOnDisable) {
    Node& n = w.createNode("N");
    Animator& a = animator(n, "Test/Basic");
    a.play("B");
    a.setBool("IsOpen", true);
    frames(2);
    // Switching the node off and on restarts the animator without a frame in between: the state is
    // back at the default A, the time at 0 and IsOpen at its declared false. Disabling just the
    // component, as in the freeze test, keeps the state.
    n.setActive(false);
    n.setActive(true);
    EXPECT_EQ(a.currentStateName(), "A");
    EXPECT_EQ(a.normalizedTime(), 0);
    EXPECT_FALSE(a.getBool("IsOpen")) << "parameters start over too";

    // With this flag set the state survives. The two frames run while the node is off don't count,
    // so the time is still the 0.25 from before.
    a.keepStateOnDisable = true;
    a.play("B");
    frames(2);
    n.setActive(false);
    frames(2);
    n.setActive(true);
    EXPECT_EQ(a.currentStateName(), "B");
    EXPECT_NEAR(a.normalizedTime(), 0.25, 1e-5);
}

TEST_F(AnimatorTest, PlayWhileOffStartsThereWhenSwitchedOn) {
    Node& n = w.createNode("N");
    Animator& a = animator(n, "Test/Basic");
    frames(1);
    n.setActive(false);
    // Unlike a state that was already playing when the node went off, one requested while it is
    // off survives the switch back on, even with keepStateOnDisable unset. The name changes at
    // once, and time starts with the first active frame.
    a.play("Loop");
    EXPECT_EQ(a.currentStateName(), "Loop");
    n.setActive(true);
    frames(1);
    EXPECT_EQ(a.currentStateName(), "Loop");
    EXPECT_NEAR(a.normalizedTime(), 0.125, 1e-5);

    // The same rule for a disabled component on an active node: B is kept and begins at time 0
    // when enabled.
    a.setEnabled(false);
    a.play("B");
    a.setEnabled(true);
    frames(1);
    EXPECT_EQ(a.currentStateName(), "B");
    EXPECT_NEAR(a.normalizedTime(), 0.125, 1e-5);
}

// Runs one track per case on a child node, in a world of its own and without an asset library.
// After the given frames the check reads the component or transform that the property should have
// written.
TEST(AnimatorTracks, EachPropertyKindIsSampledOntoItsTarget) {
    struct Case {
        const char* name;
        const char* track;  // one track on "T" of a 1 s clip
        bool ui;
        int frames;         // of 0.125 s
        // Runs after the Swatch is added and before the first frame, to set values the track must
        // keep or overwrite.
        std::function<void(Node&)> setup;
        std::function<void(Node&)> check;
    };
    auto none = [](Node&) {};
    // At 4 frames the time is 0.5, so most expected values are the midpoint of two keys. The
    // smooth case has t = 0.25 after 2 frames, and 3t^2 - 2t^3 = 0.15625 of 10 is 1.5625. A key
    // applies from its exact time on: the sprite is still test/a at 0.375 and test/b at 0.5. The
    // colour "#000000" counts as alpha 1, so halfway to alpha 0 gives 0.5.
    const Case cases[] = {
        {"position", R"({"property": "position", "keys": [[0, [0, 0, 0]], [1, [2, 4, 6]]]})", false, 4, none,
         [](Node& t) { EXPECT_EQ(t.localPosition(), Vec3(1, 2, 3)); }},
        {"position xy keeps z", R"({"property": "position", "keys": [[0, [0, 0]], [1, [2, 4]]]})", false, 4,
         [](Node& t) { t.setLocalPosition({0, 0, 7}); }, [](Node& t) { EXPECT_EQ(t.localPosition(), Vec3(1, 2, 7)); }},
        {"position of a UI node is its anchored position",
         R"({"property": "position", "keys": [[0, [0, 0]], [1, [2, 4]]]})", true, 4,
         [](Node& t) { t.rect().anchorMin = t.rect().anchorMax = {0, 0}; },
         [](Node& t) { EXPECT_EQ(t.anchoredPosition(), Vec2(1, 2)); }},
        {"positionX", R"({"property": "positionX", "keys": [[0, 0], [1, 8]]})", false, 4,
         [](Node& t) { t.setLocalPosition({0, 3, 0}); }, [](Node& t) { EXPECT_EQ(t.localPosition(), Vec3(4, 3, 0)); }},
        {"positionY on UI", R"({"property": "positionY", "keys": [[0, 0], [1, 8]]})", true, 2, none,
         [](Node& t) { EXPECT_EQ(t.anchoredPosition(), Vec2(0, 2)); }},
        {"anchoredPosition", R"({"property": "anchoredPosition", "keys": [[0, [10, 0]], [1, [20, 40]]]})", true, 4,
         none, [](Node& t) { EXPECT_EQ(t.anchoredPosition(), Vec2(15, 20)); }},
        {"rotation", R"({"property": "rotation", "keys": [[0, 0], [1, 90]]})", false, 4, none,
         [](Node& t) { EXPECT_FLOAT_EQ(t.localRotation(), 45); }},
        {"scale", R"({"property": "scale", "keys": [[0, [1, 1, 1]], [1, [3, 5, 1]]]})", false, 4, none,
         [](Node& t) { EXPECT_EQ(t.localScale(), Vec3(2, 3, 1)); }},
        {"alpha goes to the canvas group when there is one", R"({"property": "alpha", "keys": [[0, 1], [1, 0]]})",
         true, 4, [](Node& t) { t.add<CanvasGroup>(); },
         [](Node& t) {
             EXPECT_FLOAT_EQ(t.get<CanvasGroup>()->alpha, 0.5f);
             // The graphic must stay at 1: writing alpha to both places would fade it twice.
             EXPECT_FLOAT_EQ(t.get<Swatch>()->color.a, 1);
         }},
        {"alpha of the graphic otherwise", R"({"property": "alpha", "keys": [[0, 1], [1, 0]]})", true, 4, none,
         [](Node& t) { EXPECT_FLOAT_EQ(t.get<Swatch>()->color.a, 0.5f); }},
        {"color", R"({"property": "color", "keys": [[0, "#000000"], [1, [1, 1, 1, 0]]]})", true, 4, none,
         [](Node& t) { EXPECT_EQ(t.get<Swatch>()->color, (Color{0.5f, 0.5f, 0.5f, 0.5f})); }},
        {"step curve holds the key", R"({"property": "positionX", "curve": "step", "keys": [[0, 0], [1, 10]]})", false,
         7, none, [](Node& t) { EXPECT_EQ(t.localPosition().x, 0); }},
        {"smooth curve eases", R"({"property": "positionX", "curve": "smooth", "keys": [[0, 0], [1, 10]]})", false, 2,
         none, [](Node& t) { EXPECT_FLOAT_EQ(t.localPosition().x, 1.5625f); }},
        {"before the first key holds it", R"({"property": "positionX", "keys": [[0.5, 3], [1, 10]]})", false, 2, none,
         [](Node& t) { EXPECT_EQ(t.localPosition().x, 3); }},
        {"sprite before its switch", R"({"property": "sprite", "keys": [[0, "test/a"], [0.5, "test/b"]]})", true, 3,
         none, [](Node& t) { EXPECT_EQ(t.get<Swatch>()->sprite.name, "test/a"); }},
        {"sprite after its switch", R"({"property": "sprite", "keys": [[0, "test/a"], [0.5, "test/b"]]})", true, 4,
         none, [](Node& t) { EXPECT_EQ(t.get<Swatch>()->sprite.name, "test/b"); }},
        {"active", R"({"property": "active", "keys": [[0, true], [0.5, false]]})", false, 4, none,
         [](Node& t) { EXPECT_FALSE(t.activeSelf()); }},
        {"active switches a node on", R"({"property": "active", "keys": [[0, true]]})", false, 1,
         [](Node& t) { t.setActive(false); }, [](Node& t) { EXPECT_TRUE(t.activeSelf()); }},
        {"interactable switches a canvas group's input flags together",
         R"({"property": "interactable", "keys": [[0, false], [0.5, true]]})", true, 4,
         [](Node& t) { t.add<CanvasGroup>().interactable = false; },
         [](Node& t) {
             EXPECT_TRUE(t.get<CanvasGroup>()->interactable);
             // The track names just interactable, but the canvas group's blocksRaycasts has to
             // follow it.
             EXPECT_TRUE(t.get<CanvasGroup>()->blocksRaycasts);
         }},
        {"fill", R"({"property": "fill", "keys": [[0, 0], [1, 1]]})", true, 4, none,
         [](Node& t) { EXPECT_FLOAT_EQ(t.get<Swatch>()->fillAmount, 0.5f); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        World w;
        Node& a = c.ui ? w.createUiNode("A") : w.createNode("A");
        Node& t = c.ui ? w.createUiNode("T", &a) : w.createNode("T", &a);
        t.add<Swatch>();
        c.setup(t);
        nlohmann::json track = nlohmann::json::parse(c.track);
        // Paths are relative to the animator's node, so "T" finds the child of A.
        track["path"] = "T";
        // A lone state needs no "default"; with two states, leaving it out is an error, as the
        // validation table shows.
        nlohmann::json ctrl = {{"states", {{"S", {{"clip", {{"length", 1}, {"tracks", {track}}}}}}}}};
        ControllerParse parsed = parseController(ctrl, "Case", nullptr);
        // The message is evaluated only when the assertion fails, so front() is never called on an
        // empty list.
        ASSERT_TRUE(parsed.errors.empty()) << parsed.errors.front();
        auto& anim = a.add<Animator>();
        anim.setController(parsed.controller);
        for (int i = 0; i < c.frames; ++i) w.step(kFrame);
        c.check(t);
    }
}

TEST(AnimatorTracks, MissingTargetIsLoggedOnce) {
    World w;
    Node& n = w.createNode("N");
    nlohmann::json ctrl = nlohmann::json::parse(R"({"states": {"S": {"clip": {"length": 0.5, "loop": true,
        "tracks": [{"path": "Gone", "property": "rotation", "keys": [[0, 0], [0.5, 90]]},
                   {"property": "rotation", "keys": [[0, 0], [0.5, 90]]}]}}}})");
    log::Capture cap;
    auto& a = n.add<Animator>();
    a.setController(parseController(ctrl, "Case", nullptr).controller);
    // Six frames are one and a half loops of the 0.5 s clip, so the missing node is looked for
    // across a loop; play then enters the state again. Neither may log a second line.
    for (int i = 0; i < 6; ++i) w.step(kFrame);
    a.play("S");
    w.step(kFrame);
    int hits = 0;
    for (auto& l : cap.lines()) hits += l.find("Animator on 'N': no node 'Gone'") != std::string::npos;
    EXPECT_EQ(hits, 1);
    // One frame after play is 0.125 of 0.5 s, a quarter of the way to 90 degrees.
    EXPECT_FLOAT_EQ(n.localRotation(), 22.5f) << "the other tracks still play";
}

TEST_F(AnimatorTest, ValidationNamesFileStateTrackAndKey) {
    struct Case {
        const char* text;
        const char* expected;
    };
    // A clip in a file of its own, where the scale key is a plain number. The error has to name
    // both the controller that uses the clip and the clip itself.
    write("animations/Test/BadClip.clip.json", R"({"tracks": [{"property": "scale", "keys": [[0, 1]]}]})");
    // Entry i is written as controller Test/Bad followed by i, and most expected texts contain
    // that number. Add new entries at the end; one in the middle shifts the names of those after
    // it.
    const Case cases[] = {
        {R"({"states": {"Show": {"clip": {"length": 1, "tracks": [
            {"path": "Panel", "property": "alpha", "keys": [[0, 0], [0.5, 1], [1, "x"]]}]}}}})",
         "Test/Bad0: state Show: track Panel.alpha: key 2: expected a number"},
        {R"({"states": {"Show": {"clip": {"tracks": [{"property": "alhpa", "keys": [[0, 0]]}]}}}})",
         "Test/Bad1: state Show: track 0: property \"alhpa\" is not one of"},
        {R"({"states": {"Show": {"clip": {"tracks": [{"property": "rotation", "keys": [[0.5, 0], [0.25, 1]]}]}}}})",
         "Test/Bad2: state Show: track rotation: key 1: time 0.25 comes before the previous key's 0.5"},
        {R"({"states": {"Show": {"clip": {"length": 0.5, "tracks": [{"property": "rotation", "keys": [[1, 0]]}]}}}})",
         "Test/Bad3: state Show: track rotation: key 0: time 1 is past the clip's length 0.5"},
        {R"({"states": {"Show": {"clip": {"tracks": [{"property": "position", "keys": [[0, [0, 0]], [1, [1, 1, 1]]]}]}}}})",
         "track position: key 1: has 3 components where the first key has 2"},
        {R"({"states": {"Show": {"clip": {"tracks": [{"property": "sprite", "keys": [[0, "test/none"]]}]}}}})",
         "Test/Bad5: state Show: track sprite: key 0: no sprite 'test/none'"},
        {R"({"states": {"Show": {"clip": {"tracks": [{"property": "rotation", "curve": "bouncy", "keys": [[0, 0]]}]}}}})",
         "track rotation: curve \"bouncy\" is not one of linear, step, smooth"},
        {R"({"states": {"Show": {"clip": "Test/Missing"}}})", "Test/Bad7: state Show: no clip 'Test/Missing'"},
        {R"({"states": {"Show": {"clip": "Test/BadClip"}}})",
         "Test/Bad8: state Show: clip Test/BadClip: track scale: key 0: expected [x, y] or [x, y, z]"},
        {R"({"states": {"Show": {"clip": {"loops": true}}}})", "Test/Bad9: state Show: unknown key \"loops\""},
        {R"({"states": {"Show": {"clip": {"events": [{"time": 0}]}}}})",
         "Test/Bad10: state Show: event 0: expected \"op\""},
        {R"({"states": {"Show": {}}})", "Test/Bad11: state Show: no \"clip\""},
        {R"({"states": {}})", "Test/Bad12: expected \"states\""},
        {R"([1, 2])", "Test/Bad13: expected an object"},
        {R"({"parameters": {"IsOpen": 1}, "states": {"S": {"clip": {}}}})",
         "Test/Bad14: parameter IsOpen: expected true or false"},
        {R"({"default": "Nope", "states": {"S": {"clip": {}}}})", "Test/Bad15: default: no state \"Nope\""},
        {R"({"states": {"S": {"clip": {}}, "T": {"clip": {}}}})", "Test/Bad16: no \"default\" state"},
        {R"({"states": {"S": {"clip": {}}}, "transitions": [{"from": "S", "to": "Nope", "onEnd": true}]})",
         "Test/Bad17: transition 0: to: no state \"Nope\""},
        {R"({"states": {"S": {"clip": {}}}, "transitions": [{"from": "X", "to": "S", "onEnd": true}]})",
         "Test/Bad18: transition 0: from: no state \"X\" (use \"*\" for any state)"},
        {R"({"parameters": {"IsOpen": false}, "states": {"S": {"clip": {}}},
             "transitions": [{"from": "*", "to": "S", "when": {"IsShut": true}}]})",
         "Test/Bad19: transition 0: when: no parameter 'IsShut'"},
        {R"({"states": {"S": {"clip": {}}}, "transitions": [{"from": "S", "to": "S"}]})",
         "Test/Bad20: transition 0: needs \"when\" or \"onEnd\""},
        {R"({"states": {"S": {"clip": {}, "speed": -1}}})", "Test/Bad21: state S: speed: expected a number from 0"},
        {R"({"states": {"S": {"clip": {"tracks": [{"property": "rotation", "keys": [[0, 0]]},
             {"property": "rotation", "keys": [[0, 1]]}]}}}})", "Test/Bad22: state S: track rotation: animated by two tracks"},
    };
    for (size_t i = 0; i < std::size(cases); ++i)
        write("animators/Test/Bad" + std::to_string(i) + ".controller.json", cases[i].text);
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].expected);
        Lines errors = validateController(assets(), "Test/Bad" + std::to_string(i));
        bool found = false;
        // A match anywhere in any error is enough, so a case may report further errors without
        // failing.
        for (auto& e : errors) found = found || e.find(cases[i].expected) != std::string::npos;
        EXPECT_TRUE(found) << (errors.empty() ? std::string("no errors") : errors.front());
    }
    // The controllers of the other tests must validate without errors. Events passes although
    // nothing receives "Nobody", because this check sees no nodes; receivers are the concern of
    // validateAgainst.
    for (const char* good : {"Test/Basic", "Test/Door", "Test/Popup", "Test/Events"})
        EXPECT_EQ(validateController(assets(), good), Lines{}) << good;
    EXPECT_EQ(validateController(assets(), "Test/Nothing"), Lines{"Test/Nothing: no such animator controller"});
}

TEST_F(AnimatorTest, ControllerWithErrorsIsLoggedOnceAndTheRestPlays) {
    write("animators/Test/Partly.controller.json", R"({"default": "Good", "states": {
        "Good": {"clip": {"length": 1, "tracks": [{"property": "rotation", "keys": [[0, 0], [1, 80]]}]}},
        "Bad": {"clip": {"tracks": [{"property": "rotation", "keys": [[0, "x"]]}]}}}})");
    log::Capture cap;
    auto first = loadController(assets(), "Test/Partly");
    auto again = loadController(assets(), "Test/Partly");
    ASSERT_TRUE(first);
    // The same pointer and the single log line together show that the second load neither parsed
    // nor reported again.
    EXPECT_EQ(first.get(), again.get()) << "parsed once per library";
    EXPECT_EQ(cap.lines().size(), 1u);
    EXPECT_TRUE(cap.contains("Test/Partly: state Bad: track rotation: key 0: expected a number"));

    Node& n = w.createNode("N");
    Animator& a = animator(n, "Test/Partly");
    // 4 frames are half of the clip, so the rotation is half of 80. Bad then has no usable track
    // left, and the node keeps its 40 degrees while the state itself still plays.
    frames(4);
    EXPECT_FLOAT_EQ(n.localRotation(), 40);
    a.play("Bad");
    frames(1);
    EXPECT_EQ(a.currentStateName(), "Bad");
    EXPECT_FLOAT_EQ(n.localRotation(), 40) << "the malformed track was left out";

    // Drops the earlier line so that the count below covers just the absent controller, which must
    // be logged once over two frames.
    cap.clear();
    Node& m = w.createNode("M");
    animator(m, "Test/Absent");
    frames(2);
    EXPECT_EQ(cap.lines().size(), 1u);
    EXPECT_TRUE(cap.contains("Animator controller 'Test/Absent' not found"));
}

// Checks a loaded controller against a real node tree without running it. Popup has a Sink but no
// UI rect, Panel has a canvas group but no graphic, and Icon has a Swatch, so some tracks and
// events fit and others don't.
TEST_F(AnimatorTest, ValidateAgainstChecksPathsTargetsAndReceivers) {
    write("animators/Test/Against.controller.json", R"({"default": "S", "states": {"S": {"clip": {"length": 1,
        "tracks": [{"path": "Panel", "property": "alpha", "keys": [[0, 1]]},
                   {"path": "Panel", "property": "color", "keys": [[0, "#ffffff"]]},
                   {"path": "Panel/Icon", "property": "sprite", "keys": [[0, "test/a"]]},
                   {"path": "Missing", "property": "scale", "keys": [[0, [1, 1]]]},
                   {"property": "anchoredPosition", "keys": [[0, [1, 1]]]}],
        "events": [{"time": 0, "op": "Hit", "arg": 2}, {"time": 0, "op": "Jump", "arg": "x"},
                   {"time": 1, "op": "Hit", "arg": "three"}, {"time": 1, "op": "Nobody"}]}}}})");
    Node& root = w.createNode("Popup");
    root.add<Sink>();
    Node& panel = w.createNode("Panel", &root);
    panel.add<CanvasGroup>();
    Node& icon = w.createNode("Icon", &panel);
    icon.add<Swatch>();
    auto ctrl = loadController(assets(), "Test/Against");
    ASSERT_TRUE(ctrl);
    Lines errors = validateAgainst(*ctrl, root);
    // The whole list is compared, so order counts and the valid entries must add nothing: alpha on
    // Panel is served by its canvas group, the sprite track by the Swatch on Icon, and Hit accepts
    // 2. Jump takes no argument, and the "x" given to it isn't reported. Tracks come before
    // events, each in the order of the clip.
    Lines expected{
        "Test/Against: state S: track Panel.color: node 'Popup/Panel' has no graphic",
        "Test/Against: state S: track Missing.scale: no node 'Missing' under 'Popup'",
        "Test/Against: state S: track anchoredPosition: node 'Popup' has no UI rect",
        "Test/Against: state S: event Hit: needs a int argument, got \"three\"",
        "Test/Against: state S: event Nobody: no component on 'Popup' has this operation",
    };
    EXPECT_EQ(errors, expected);
}
