/*
 * Drives scroll views, columns and rows through whole frames and compares the resulting positions
 * with numbers worked out by hand. The scroll tests share one fixture, whose pointer calls each
 * step a frame, and read the content's offset: 0 at the top, 600 at the bottom. The layout tests
 * build nodes, step a frame so that the layout runs, and only then read positions and sizes.
 */
#include <gtest/gtest.h>

#include "engine/ui/button.h"
#include "engine/ui/layout.h"
#include "engine/ui/scroll_rect.h"
#include "ui_fixture.h"

using namespace tw;
using namespace twtest;

// ---- ScrollRect ------------------------------------------------------------------------------------------

namespace {
// A 400 × 400 view at the screen centre over a 400 × 1000 column whose top starts at the view's top.
struct Scroll : CanvasWorld {
    // References are initialised in the order they are declared, and each initialiser needs the
    // ones before it: the scroll sits on the view and the content below it. Another order would
    // use an unbound reference.
    Node& view;
    ScrollRect& scroll;
    Node& content;
    explicit Scroll(ScrollRect::Movement movement)
        : view(node("View", nullptr, {400, 400})),
          scroll(view.add<ScrollRect>()),
          content(node("Content", &view, {400, 1000})) {
        view.add<Image>();
        // With anchors and pivot at the top centre, anchoredPosition().y is 0 while the top shows
        // and 1000 - 400 = 600 at the bottom.
        content.rect().anchorMin = content.rect().anchorMax = content.rect().pivot = {0.5f, 1};
        scroll.content = &content;
        scroll.horizontal = false;
        scroll.movementType = movement;
        frame();
    }
    float y() const { return content.anchoredPosition().y; }
    // Leaves the pointer down, so the test can move on or release it. The way is cut into equal
    // steps of one frame each: drag(800, 1000, 4) moves to 850, 900, 950 and 1000.
    void drag(float from, float to, int steps = 1) {
        press({540, from});
        for (int i = 1; i <= steps; ++i) move({540, from + (to - from) * float(i) / float(steps)});
    }
};
}  // namespace

TEST(UiScroll, DragMovesContentAndClampedStopsAtTheEnds) {
    Scroll s(ScrollRect::Movement::Clamped);
    EXPECT_FLOAT_EQ(s.scroll.verticalNormalizedPosition(), 1) << "showing the top";
    s.drag(900, 1200);
    EXPECT_FLOAT_EQ(s.y(), 300);
    EXPECT_FLOAT_EQ(s.content.anchoredPosition().x, 0) << "horizontal is off";
    // 900 px above the press, more than the 600 px there are to scroll.
    s.move({540, 1800});
    EXPECT_NEAR(s.y(), 600, 1e-3) << "the bottom of the content reached the bottom of the view";
    EXPECT_NEAR(s.scroll.verticalNormalizedPosition(), 0, 1e-5);
    s.move({540, 500});
    EXPECT_NEAR(s.y(), 0, 1e-3);
    s.release({540, 500});
    for (int i = 0; i < 30; ++i) s.frame();
    EXPECT_NEAR(s.y(), 0, 1e-3);
}

TEST(UiScroll, ElasticStretchesPastTheEndAndSpringsBack) {
    Scroll s(ScrollRect::Movement::Elastic);
    s.drag(900, 700);  // pull the top 200 px down
    EXPECT_LT(s.y(), 0);
    EXPECT_GT(s.y(), -200) << "with resistance";
    s.release({540, 700});
    for (int i = 0; i < 60; ++i) s.frame();
    EXPECT_NEAR(s.y(), 0, 1e-3);
    EXPECT_FLOAT_EQ(s.scroll.velocity.y, 0);
}

TEST(UiScroll, InertiaGlidesOnAfterAFlickAndSlowsDown) {
    Scroll s(ScrollRect::Movement::Elastic);
    std::vector<float> changes;
    s.scroll.addValueChangedListener([&](Vec2 p) { changes.push_back(p.y); });
    // At 60 frames a second this is about 3000 px/s, well above the 1000 asked for below.
    s.drag(800, 1000, 4);  // 50 px a frame
    s.release({540, 1000});
    float atRelease = s.y();
    EXPECT_GT(s.scroll.velocity.y, 1000);
    s.frame();
    float first = s.y() - atRelease;
    s.frame();
    float second = s.y() - atRelease - first;
    EXPECT_GT(first, 0);
    EXPECT_LT(second, first);
    for (int i = 0; i < 600; ++i) s.frame();
    EXPECT_FLOAT_EQ(s.scroll.velocity.y, 0);
    EXPECT_GE(s.y(), 0);
    EXPECT_LE(s.y(), 600 + 0.01f) << "came to rest inside the bounds";
    ASSERT_FALSE(changes.empty());
    EXPECT_FLOAT_EQ(changes.back(), s.scroll.verticalNormalizedPosition());
}

TEST(UiScroll, NormalizedPositionSetsTheContent) {
    Scroll s(ScrollRect::Movement::Clamped);
    s.scroll.setVerticalNormalizedPosition(0.25f);
    // The position counts from the bottom: (1 - 0.25) × 600 = 450.
    EXPECT_FLOAT_EQ(s.y(), 450);
    EXPECT_FLOAT_EQ(s.scroll.verticalNormalizedPosition(), 0.25f);
    s.scroll.setNormalizedPosition({0.5f, 0});
    EXPECT_FLOAT_EQ(s.y(), 600);
    EXPECT_FLOAT_EQ(s.content.anchoredPosition().x, 0) << "content as wide as the view does not move sideways";
}

TEST(UiScroll, DragStartedOnAButtonScrollsAndCancelsTheClick) {
    Scroll s(ScrollRect::Movement::Clamped);
    Node& row = s.node("Row", &s.content, {400, 100});
    row.rect().anchorMin = row.rect().anchorMax = {0.5f, 1};
    row.rect().pivot = {0.5f, 1};
    row.add<Image>();
    Button& b = row.add<Button>();
    int clicks = 0;
    b.addListener([&] { ++clicks; });
    // The row covers the view's top 100 px: screen y 1060..1160.
    s.press({540, 1100});
    s.move({540, 1106});  // within the threshold: still a click in the making
    EXPECT_FLOAT_EQ(s.y(), 0);
    // 1250 - 1100 = 150; counted from the end of the small move it would be 144.
    s.move({540, 1250});
    EXPECT_FLOAT_EQ(s.y(), 150) << "the content follows the finger from where it went down";
    EXPECT_TRUE(s.scroll.dragging());
    s.release({540, 1250});
    EXPECT_FALSE(s.scroll.dragging());
    EXPECT_EQ(clicks, 0);
    // Left scrolled by 150, the row would cover 1210..1310 and the tap at 1100 would miss it.
    s.scroll.setVerticalNormalizedPosition(1);
    s.tap({540, 1100});
    EXPECT_EQ(clicks, 1);
}

// ---- Layouts ---------------------------------------------------------------------------------------------

TEST(UiLayout, ColumnsAndRowsPlaceActiveChildren) {
    CanvasWorld ui;
    // A 300 × 400 column at the centre: its rectangle is x -150..150, y -200..200 in its own units.
    Node& column = ui.node("Column", nullptr, {300, 400});
    auto& v = column.add<VerticalLayout>();
    v.spacing = 10;
    // In the order left, right, top, bottom: the right edge becomes 150 - 15 = 135 and the top 200
    // - 20 = 180.
    v.padding = {5, 15, 20, 0};
    v.childAlignment = TextAlign::UpperRight;
    Node& a = ui.node("A", &column, {100, 50});
    // Stands between the two active children; if it took a slot, B would end up 60 px lower.
    Node& hidden = ui.node("Hidden", &column, {100, 50});
    hidden.setActive(false);
    Node& b = ui.node("B", &column, {200, 30});
    b.rect().pivot = {0, 0};
    ui.frame();
    EXPECT_EQ(a.localPosition().xy(), (Vec2{85, 155}));       // right edge 135, top 180
    EXPECT_EQ(b.localPosition().xy(), (Vec2{-65, 90}));       // pivot at its lower left: 135-200, 180-50-10-30
    EXPECT_EQ(a.sizeDelta(), (Vec2{100, 50})) << "sizes stay";

    Node& row = ui.node("Row", nullptr, {500, 100});
    auto& h = row.add<HorizontalLayout>();
    h.spacing = 20;
    h.childAlignment = TextAlign::MiddleCenter;
    Node& c = ui.node("C", &row, {100, 40});
    Node& d = ui.node("D", &row, {60, 80});
    ui.frame();
    // 100 + 20 + 60 = 180, so C's centre is at -90 + 50 and D's at 90 - 30.
    EXPECT_EQ(c.localPosition().xy(), (Vec2{-40, 0}));        // the 180 px row centred: -90..90
    EXPECT_EQ(d.localPosition().xy(), (Vec2{60, 0}));
}

TEST(UiLayout, FitContentGrowsTheNodeAlongItsDirection) {
    CanvasWorld ui;
    Node& list = ui.node("List", nullptr, {300, 10});
    list.rect().pivot = {0.5f, 1};
    auto& v = list.add<VerticalLayout>();
    v.fitContent = true;
    v.spacing = 10;
    v.padding = {0, 0, 5, 5};
    for (int i = 0; i < 3; ++i) ui.node("Row" + std::to_string(i), &list, {300, 100});
    ui.frame();
    // Three rows, two gaps and the padding: 300 + 20 + 10 = 330. With one row hidden it is 200 +
    // 10 + 10 = 220.
    EXPECT_FLOAT_EQ(list.rectSize().y, 330);
    EXPECT_FLOAT_EQ(list.rectSize().x, 300);
    EXPECT_FLOAT_EQ(list.childNamed("Row2")->localPosition().y, -5 - 200 - 20 - 50);
    list.childNamed("Row1")->setActive(false);
    ui.frame();
    EXPECT_FLOAT_EQ(list.rectSize().y, 220);
}
