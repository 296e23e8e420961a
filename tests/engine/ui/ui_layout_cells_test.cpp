#include <gtest/gtest.h>

#include "engine/ui/layout.h"
#include "ui_fixture.h"

using namespace tw;
using namespace twtest;

// A card row: every card takes the cell size, whatever it was authored with, also a stretched one.
TEST(UiLayout, CellSizeSizesEveryChildBeforePlacingIt) {
    CanvasWorld ui;
    Node& row = ui.node("Row", nullptr, {1000, 300});
    auto& h = row.add<HorizontalLayout>();
    h.spacing = 50;
    h.cellSize = {200, 300};
    Node& a = ui.node("A", &row, {90, 40});
    Node& stretched = ui.node("Stretched", &row, {0, 0});
    stretched.rect().anchorMin = {0, 0};
    stretched.rect().anchorMax = {1, 1};
    Node& off = ui.node("Off", &row, {10, 10});
    off.setActive(false);
    ui.frame();
    EXPECT_EQ(a.rectSize(), (Vec2{200, 300}));
    EXPECT_EQ(stretched.rectSize(), (Vec2{200, 300}));
    EXPECT_EQ(off.rectSize(), (Vec2{10, 10})) << "inactive children are not laid out";
    EXPECT_FLOAT_EQ(a.localPosition().x, -400);          // left edge -500, half a cell in
    EXPECT_FLOAT_EQ(stretched.localPosition().x, -150);  // one cell and the spacing further

    h.cellSize = {0, 200};  // half-given: children keep their own sizes
    a.setSizeDelta({120, 40});
    ui.frame();
    EXPECT_EQ(a.rectSize(), (Vec2{120, 40}));
}
