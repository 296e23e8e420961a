#include "app/coords.h"

#include <gtest/gtest.h>

#include "engine/core/world.h"
#include "engine/ui/canvas.h"

namespace {

TEST(ReferenceCoordinates, MatchWidthWithYDown) {
    struct Case {
        int w, h;
        tw::Vec2 ref, screen;
    };
    std::vector<Case> cases = {
        {1080, 1920, {0, 0}, {0, 1920}},        // top-left corner
        {1080, 1920, {1080, 1920}, {1080, 0}},  // bottom-right
        {540, 960, {540, 960}, {270, 480}},     // centre at half size
        {720, 1280, {108, 192}, {72, 1280 - 128}},
        // A wider screen keeps the width rule: the reference height no longer reaches the bottom.
        {1200, 1600, {540, 960}, {600, 1600 - 1066.6667f}},
    };
    for (auto& c : cases) {
        tw::Vec2 s = tw::referenceToScreen(c.ref, c.w, c.h);
        EXPECT_NEAR(s.x, c.screen.x, 1e-3) << c.w << "x" << c.h;
        EXPECT_NEAR(s.y, c.screen.y, 1e-3) << c.w << "x" << c.h;
        tw::Vec2 back = tw::screenToReference(s, c.w, c.h);
        EXPECT_NEAR(back.x, c.ref.x, 1e-3);
        EXPECT_NEAR(back.y, c.ref.y, 1e-3);
    }
}

// A UI node's tap point is its rect centre through the canvas; a world node's is its position.
TEST(ReferenceCoordinates, NodeScreenPoint) {
    tw::World world;
    world.camera().setScreenSize(540, 960);
    tw::Node& canvas = world.createUiNode("Canvas");
    canvas.add<tw::Canvas>();
    tw::Node& button = world.createUiNode("Button", &canvas);
    // Anchored to the top-left corner, pivot at its own top-left: the rect spans 100..300 x, 100..200 y down.
    button.rect().anchorMin = button.rect().anchorMax = {0, 1};
    button.rect().pivot = {0, 1};
    button.setAnchoredPosition({100, -100});
    button.setSizeDelta({200, 100});
    canvas.get<tw::Canvas>()->fit();
    tw::Vec2 p = tw::nodeScreenPoint(button);
    tw::Vec2 expected = tw::referenceToScreen({200, 150}, 540, 960);
    EXPECT_NEAR(p.x, expected.x, 0.01);
    EXPECT_NEAR(p.y, expected.y, 0.01);

    tw::Node& ball = world.createNode("Ball");
    ball.setPosition({1, -2, 0});  // 96 px per unit on a 960 px high screen
    tw::Vec2 q = tw::nodeScreenPoint(ball);
    EXPECT_NEAR(q.x, 270 + 96, 0.01);
    EXPECT_NEAR(q.y, 480 - 192, 0.01);
}

}  // namespace
