#include <gtest/gtest.h>

#include "engine/core/node_search.h"
#include "engine/core/world.h"

using namespace tw;

namespace {

// Canvas
//   Popup (inactive)
//     Decline
//   Panel
//     Decline
//     Leaving (destroyed this frame)
//       Deep
// Hidden (inactive root)
//   Target
struct SearchTree {
    World w;
    Node& canvas = w.createNode("Canvas");
    Node& popup = w.createNode("Popup", &canvas);
    Node& popupDecline = w.createNode("Decline", &popup);
    Node& panel = w.createNode("Panel", &canvas);
    Node& panelDecline = w.createNode("Decline", &panel);
    Node& leaving = w.createNode("Leaving", &panel);
    Node& deep = w.createNode("Deep", &leaving);
    Node& hidden = w.createNode("Hidden");
    Node& target = w.createNode("Target", &hidden);
    SearchTree() {
        popup.setActive(false);
        hidden.setActive(false);
        w.destroy(&leaving);
    }
};

}  // namespace

TEST(NodeSearch, WorldSearchFindsTheFirstInTreeOrderAndHonoursActiveOnly) {
    SearchTree t;
    struct Case {
        const char* name;
        bool activeOnly;
        Node* expected;
    };
    const Case cases[] = {
        {"Decline", false, &t.popupDecline},  // an inactive popup's parts are found when asked for
        {"Decline", true, &t.panelDecline},   // the inactive popup hides its subtree
        {"Canvas", false, &t.canvas},         // roots are candidates
        {"Target", false, &t.target},
        {"Target", true, nullptr},  // below an inactive root
        {"Hidden", true, nullptr},
        {"Leaving", false, &t.leaving},
        {"Leaving", true, nullptr},  // about to be destroyed
        {"Deep", true, nullptr},
        {"Nowhere", false, nullptr},
    };
    for (const Case& c : cases)
        EXPECT_EQ(findNamed(t.w, c.name, {.activeOnly = c.activeOnly}), c.expected)
            << c.name << (c.activeOnly ? " (active only)" : "");
}

TEST(NodeSearch, SubtreeSearchExcludesItsRootAndStaysBelowIt) {
    SearchTree t;
    EXPECT_EQ(findNamed(t.canvas, "Canvas"), nullptr);
    EXPECT_EQ(findNamed(t.panel, "Decline"), &t.panelDecline);
    EXPECT_EQ(findNamed(t.popup, "Decline"), &t.popupDecline);
    // Below an inactive node nothing is active.
    EXPECT_EQ(findNamed(t.popup, "Decline", {.activeOnly = true}), nullptr);
    EXPECT_EQ(findNamed(t.hidden, "Target"), &t.target);
    EXPECT_EQ(findNamed(t.panel, "Target"), nullptr);
}
