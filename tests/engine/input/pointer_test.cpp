/*
 * Drives touch input through a whole world and checks which node's probe hears it, then checks the
 * camera's screen-to-world maths by itself. Each pointer test builds the same pair of overlapping
 * boxes, queues events on the input object, and calls frame(), which steps the world and delivers
 * them. Probes append labelled lines to one shared log, and pointerLog() filters it for
 * comparison.
 */
#include <gtest/gtest.h>

#include "engine/core/world.h"
#include "engine/physics/box_collider.h"
#include "support/probe.h"

using namespace tw;
using twtest::Probe;
using Log = std::vector<std::string>;

namespace {
// Two overlapping 2x2 boxes at the origin; "Front" is the later sibling and so on top.
struct OverlappingBoxes {
    World w;
    Log log;
    Node& back = w.createNode("Back");
    Node& front = w.createNode("Front");
    Probe& backProbe = back.add<Probe>();
    Probe& frontProbe = front.add<Probe>();
    OverlappingBoxes() {
        w.camera().setScreenSize(1080, 1920);
        back.add<BoxCollider>().size = {2, 2};
        front.add<BoxCollider>().size = {2, 2};
        backProbe.label = "back";
        frontProbe.label = "front";
        backProbe.log = frontProbe.log = &log;
    }
    Vec2 centre() const { return {540, 960}; }
    void frame() { w.step(1.0 / 60); }
    // Keeps just the pointer lines, so whatever else a probe logs during a step cannot upset the
    // exact comparisons.
    Log pointerLog() const {
        Log out;
        for (auto& l : log)
            if (l.ends_with(":down") || l.ends_with(":drag") || l.ends_with(":up")) out.push_back(l);
        return out;
    }
};
}  // namespace

TEST(Pointer, PressGoesToTopmostAndDragReleaseFollowIt) {
    OverlappingBoxes s;
    s.w.input().pushDown(s.centre());
    s.frame();
    s.w.input().pushMove({900, 100});  // far outside both boxes
    s.frame();
    s.w.input().pushUp({900, 100});
    s.frame();
    EXPECT_EQ(s.pointerLog(), (Log{"front:down", "front:drag", "front:up"}));
}

TEST(Pointer, SiblingOrderDecidesWhichIsOnTop) {
    OverlappingBoxes s;
    // Front now comes before Back among the siblings, so Back is drawn last and takes the press.
    // Down and up are both queued before one frame, and neither may be lost.
    s.front.setAsFirstSibling();
    s.w.input().pushDown(s.centre());
    s.w.input().pushUp(s.centre());
    s.frame();
    EXPECT_EQ(s.pointerLog(), (Log{"back:down", "back:up"}));
}

TEST(Pointer, DisabledBehaviourGetsNoPointerWork) {
    OverlappingBoxes s;
    s.frontProbe.setEnabled(false);
    s.w.input().pushDown(s.centre());
    s.w.input().pushUp(s.centre());
    s.frame();
    // The hit is still the front box; its only handler is disabled and the press does not fall through.
    EXPECT_TRUE(s.pointerLog().empty());
}

TEST(Pointer, PressBubblesToTheParentWhenTheHitNodeHasNoTaker) {
    OverlappingBoxes s;
    Node& child = s.w.createNode("Child", &s.front);
    child.add<BoxCollider>().size = {0.5f, 0.5f};
    s.w.input().pushDown(s.centre());
    s.w.input().pushUp(s.centre());
    s.frame();
    EXPECT_EQ(s.pointerLog(), (Log{"front:down", "front:up"}));
}

TEST(Pointer, InactiveNodesAreNotHitAndTheFingerStateIsReadable) {
    OverlappingBoxes s;
    s.front.setActive(false);
    s.w.input().pushDown(s.centre());
    s.frame();
    EXPECT_TRUE(s.w.input().pointerHeld());
    EXPECT_TRUE(s.w.input().pointerPressedThisFrame());
    // Ten pixels of movement give a delta of 10 and a "Mouse X" of 1, so the axis is a tenth of
    // the pixel delta here.
    s.w.input().pushMove(s.centre() + Vec2{10, 0});
    s.frame();
    EXPECT_FALSE(s.w.input().pointerPressedThisFrame());
    EXPECT_FLOAT_EQ(s.w.input().pointerDelta().x, 10);
    EXPECT_FLOAT_EQ(s.w.input().axis("Mouse X"), 1);
    EXPECT_EQ(s.pointerLog(), (Log{"back:down", "back:drag"}));
}

TEST(Pointer, DestroyedPresserGetsNothingMore) {
    OverlappingBoxes s;
    s.w.input().pushDown(s.centre());
    s.frame();
    // The release must not pass to Back either, although Back is still under the finger.
    s.w.destroy(&s.front);
    s.frame();
    s.w.input().pushUp(s.centre());
    s.frame();
    EXPECT_EQ(s.pointerLog(), (Log{"front:down"}));
}

TEST(Camera, ScreenWorldRoundTripAndPlaneDepth) {
    Camera c;
    c.setScreenSize(1080, 1920);
    // 1920 pixels cover 10 world units, giving 192 per unit. The right edge is 540 pixels from the
    // centre, and 540 / 192 = 2.8125.
    EXPECT_FLOAT_EQ(c.pixelsPerUnit(), 192);
    Vec3 w = c.screenToWorld({1080, 1920, 100});
    EXPECT_FLOAT_EQ(w.x, 2.8125f);
    EXPECT_FLOAT_EQ(w.y, 5);
    EXPECT_FLOAT_EQ(w.z, 100);
    Vec3 s = c.worldToScreen(w);
    EXPECT_FLOAT_EQ(s.x, 1080);
    EXPECT_FLOAT_EQ(s.y, 1920);
}
