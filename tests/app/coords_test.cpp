#include "app/coords.h"

#include <gtest/gtest.h>

#include "engine/core/world.h"
#include "engine/ui/canvas.h"

namespace {

// The reference rectangle is fitted whole and centred, as the root canvas is; on 9:16 it is the screen.
TEST(ReferenceCoordinates, FitCentredWithYDown) {
    struct Case {
        int w, h;
        tw::Vec2 ref, screen;
    };
    std::vector<Case> cases = {
        {1080, 1920, {0, 0}, {0, 1920}},        // top-left corner
        {1080, 1920, {1080, 1920}, {1080, 0}},  // bottom-right
        {540, 960, {540, 960}, {270, 480}},     // centre at half size
        {720, 1280, {108, 192}, {72, 1280 - 128}},
        // 3:4: the height fits (1600 / 1920 px per reference px) and the sides get 150 px bands each.
        {1200, 1600, {0, 0}, {150, 1600}},
        {1200, 1600, {1080, 1920}, {1050, 0}},
        {1200, 1600, {-180, 960}, {0, 800}},  // the left band has negative x
        // 9:21: the width fits and the extra 600 px split above and below.
        {1080, 2520, {0, 0}, {0, 2520 - 300}},
        {1080, 2520, {540, 2220}, {540, 0}},  // the bottom edge lies below 1920
        // A landscape window shows the portrait rectangle in the middle.
        {1280, 720, {540, 960}, {640, 360}},
        {1280, 720, {0, 1920}, {640 - 202.5f, 0}},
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

// A tool dragged on the canvas meets its spot in the world on every shape: one world unit is 192 reference
// pixels, and the reference point of a script lands on the same pixel as the canvas node placed there.
TEST(ReferenceCoordinates, CanvasWorldAndScriptsAgreeOnEveryShape) {
    struct Case {
        int w, h;
    };
    const Case cases[] = {{540, 960}, {768, 1024}, {1080, 2340}, {1280, 720}, {600, 800}, {900, 700}, {1080, 2520}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.w << "x" << c.h);
        tw::World world;
        world.camera().setScreenSize(c.w, c.h);
        tw::Node& canvas = world.createUiNode("Canvas");
        canvas.add<tw::Canvas>();
        tw::Node& spot = world.createUiNode("Spot", &canvas);
        spot.setAnchoredPosition({192, -384});
        spot.setSizeDelta({10, 10});
        canvas.get<tw::Canvas>()->fit();
        tw::Node& ball = world.createNode("Ball");
        ball.setPosition({1, -2, 0});
        tw::Vec2 onCanvas = tw::nodeScreenPoint(spot), inWorld = tw::nodeScreenPoint(ball);
        tw::Vec2 scripted = tw::referenceToScreen({540 + 192, 960 + 384}, c.w, c.h);
        EXPECT_NEAR(onCanvas.x, inWorld.x, 0.01);
        EXPECT_NEAR(onCanvas.y, inWorld.y, 0.01);
        EXPECT_NEAR(scripted.x, inWorld.x, 0.01);
        EXPECT_NEAR(scripted.y, inWorld.y, 0.01);
        // The whole reference rectangle is in sight.
        float k = canvas.get<tw::Canvas>()->scaleFactor();
        EXPECT_LE(1080 * k, c.w + 0.01f);
        EXPECT_LE(1920 * k, c.h + 0.01f);
    }
}

}  // namespace
