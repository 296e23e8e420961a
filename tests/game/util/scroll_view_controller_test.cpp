#include "game/util/scroll_view_controller.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/core/node.h"
#include "engine/core/world.h"

namespace tw::game {
namespace {

constexpr double kFrame = 1.0 / 60;

// A list of `count` items `step` apart along its axis (x to the right, or y downwards), starting at 0.
struct ListRig {
    World world;
    Node* content = nullptr;
    ScrollViewController* list = nullptr;

    ListRig(bool horizontal, int count, float step, float speed, bool locked, bool centerOfChild,
            bool disabled = false) {
        Node& root = world.createNode("List");
        content = &world.createNode("Content", &root);
        for (int i = 0; i < count; ++i)
            world.createNode("Item" + std::to_string(i), content)
                .setLocalPosition(horizontal ? Vec3{step * float(i), 0, 0} : Vec3{0, -step * float(i), 0});
        list = &root.add<ScrollViewController>();
        list->scrollView = content;
        list->horizontal = horizontal;
        list->speed = speed;
        list->locked = locked;
        list->centerOfChild = centerOfChild;
        list->Init({disabled ? 1.0f : 0, 0, 0}, count, disabled);
    }
    void run(double seconds) {
        for (int i = 0; i < int(seconds / kFrame + 0.5); ++i) world.step(kFrame);
    }
    float at() const { return list->horizontal ? content->localPosition().x : content->localPosition().y; }
};

TEST(ScrollViewController, InitSetsTheRangeFromTheFirstTwoItems) {
    ListRig h(true, 4, 3, 0.2f, true, false);
    EXPECT_FLOAT_EQ(h.list->difrenceX, 3);
    EXPECT_FLOAT_EQ(h.list->min.x, -9);
    EXPECT_FLOAT_EQ(h.list->max.x, 0);
    EXPECT_EQ(h.list->state, ScrollViewController::State::Stay);

    ListRig v(false, 3, 2, 0.2f, true, false);
    EXPECT_FLOAT_EQ(v.list->difrenceY, 2);
    EXPECT_FLOAT_EQ(v.list->min.y, 0);
    EXPECT_FLOAT_EQ(v.list->max.y, 4);

    // Half a step of margin at the start; centred on start: the middle of the range, at once.
    ListRig spaced(true, 4, 3, 0.2f, true, false);
    spaced.list->hasSpace = true;
    spaced.list->centeredOnStart = true;
    spaced.list->Init({0, 0, 0}, 4, false);
    EXPECT_FLOAT_EQ(spaced.list->max.x, 1.5f);
    EXPECT_FLOAT_EQ(spaced.list->min.x, -13.5f);
    EXPECT_FLOAT_EQ(spaced.at(), -6);

    ListRig off(true, 4, 3, 0.2f, false, false, true);
    EXPECT_EQ(off.list->state, ScrollViewController::State::Init) << "a disabled list stays in Init";
    off.list->press({0, 0, 0});
    off.list->drag({-5, 0, 0});
    off.list->release({-5, 0, 0});
    off.run(2);
    EXPECT_FLOAT_EQ(off.at(), 1) << "and ignores the finger";
}

// Drags held still before the release (no flick), or flung: where the list comes to rest.
TEST(ScrollViewController, DragsAndReleasesSettleWhereTheyShould) {
    struct Case {
        const char* what;
        bool horizontal;
        float speed;
        bool locked, centerOfChild;
        std::vector<Vec3> drags;  // pointer positions after the press at 0, each followed by 2 s
        bool fling;               // released at once 60 units further along the last drag's way
        float whileHeld;          // where the content stands before the release
        float settled;
    };
    const Case cases[] = {
        {"x below the threshold", true, 0.2f, false, false, {{1.5f, 0, 0}}, false, 0, 0},
        {"y below the threshold", false, 1, false, false, {{0, 0.9f, 0}}, false, 0, 0},
        {"y just past it", false, 1, false, false, {{0, 1.1f, 0}}, false, 1.1f, 2},
        {"sideways on a column", false, 1, false, false, {{5, 0, 0}}, false, 0, 0},
        {"drag divided by speed, snapped", true, 1, false, false, {{-4, 0, 0}}, false, -4, -3},
        {"beyond the end, unlocked: followed, then snapped in", true, 0.2f, false, false, {{-2, 0, 0}}, false, -10, -9},
        {"beyond the end, locked: held at min", true, 0.2f, true, false, {{-2, 0, 0}}, false, -9, -9},
        {"two drags add up", true, 1, false, false, {{-2, 0, 0}, {-4, 0, 0}}, false, -4, -3},
        {"halfway, the even step (-1.5 -> -2)", true, 1, false, true, {{-4.5f, 0, 0}}, false, -4.5f, -6},
        {"halfway, the even step (-2.5 -> -2)", true, 1, false, true, {{-7.5f, 0, 0}}, false, -7.5f, -6},
        {"halfway, the even step (-0.5 -> 0)", true, 1, false, true, {{-3.25f, 0, 0}, {-1.5f, 0, 0}}, false, -1.5f, 0},
        {"locked with snapping stays between steps", true, 1, true, false, {{-4, 0, 0}}, false, -4, -4},
        {"locked, centred: snaps away from the ends", true, 1, true, true, {{-4, 0, 0}}, false, -4, -3},
        {"locked fling past the end stops at min", true, 1, true, false, {{-2, 0, 0}}, true, -2, -9},
        {"locked fling past the start stops at max", true, 1, true, false, {{2, 0, 0}}, true, 0, 0},
        {"unlocked fling snaps back into the range", true, 1, false, false, {{-2, 0, 0}}, true, -2, -9},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ListRig r(c.horizontal, c.horizontal ? 4 : 3, c.horizontal ? 3 : 2, c.speed, c.locked, c.centerOfChild);
        r.list->press({0, 0, 0});
        for (Vec3 p : c.drags) {
            r.list->drag(p);
            r.run(2);
        }
        Vec3 last = c.drags.back();
        EXPECT_NEAR(r.at(), c.whileHeld, 1e-3);
        if (c.fling) {
            r.list->release(last * 31.0f);  // the flick window began at the press: 30 times the drag more
        } else {
            r.list->drag(last);  // held still: the flick window starts again here
            r.list->release(last);
        }
        r.run(3);
        EXPECT_NEAR(r.at(), c.settled, 1e-3);
        EXPECT_EQ(r.list->state, ScrollViewController::State::Stay);
        EXPECT_FALSE(r.list->wantsFrames()) << "at rest";
    }
}

}  // namespace
}  // namespace tw::game
