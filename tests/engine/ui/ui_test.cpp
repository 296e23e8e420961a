/*
 * Checks what the UI draws, where it takes presses and what buttons call. Most drawing tests set
 * up nodes in a CanvasWorld, build a draw list and compare its commands with screen pixels, y up,
 * worked out by hand. The pointer tests send presses and releases, each of which steps a frame,
 * and read logs filled by listeners and probes. The binding tests feed JSON to a button through
 * FakeLoad, which gathers load errors, and then click it to see what runs and what is logged.
 */
#include <gtest/gtest.h>

#include "engine/anim/animator.h"
#include "engine/anim/controller.h"
#include "engine/assets/asset_library.h"
#include "engine/core/log.h"
#include "engine/core/reflect.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_mask.h"
#include "engine/ui/sprite_renderer.h"
#include "engine/ui/text.h"
#include "support/probe.h"
#include "ui_fixture.h"

using namespace tw;
using namespace twtest;

namespace {

// Axis-aligned extent and covered area of a geometry command's triangles.
struct Extent {
    // Inverted limits, so that the first vertex replaces both. A command without vertices keeps
    // them and has area 0.
    Vec2 min{1e9f, 1e9f}, max{-1e9f, -1e9f};
    float area = 0;
};
// Reads the command's slice of the shared vertex array as separate triangles, three vertices each.
// The areas are summed without their sign, so winding does not matter, but overlapping triangles
// count twice and make the sum too large.
Extent extentOf(const DrawList& l, const DrawCommand& c) {
    Extent e;
    for (uint32_t i = c.firstVertex; i < c.firstVertex + c.vertexCount; ++i) {
        Vec2 p = l.vertices[i].position;
        e.min = {std::min(e.min.x, p.x), std::min(e.min.y, p.y)};
        e.max = {std::max(e.max.x, p.x), std::max(e.max.y, p.y)};
    }
    // The test on i + 2 keeps the last triangle inside the command's slice.
    for (uint32_t i = c.firstVertex; i + 2 < c.firstVertex + c.vertexCount; i += 3) {
        Vec2 a = l.vertices[i].position, b = l.vertices[i + 1].position, d = l.vertices[i + 2].position;
        e.area += std::fabs((b.x - a.x) * (d.y - a.y) - (d.x - a.x) * (b.y - a.y)) * 0.5f;
    }
    return e;
}

}  // namespace

// ---- Image -----------------------------------------------------------------------------------------------

TEST(UiImage, LinearFillsNarrowTheQuadAndTheUvWindow) {
    // A partial fill must shrink the quad and its texture window together, or the picture would be
    // squeezed instead of cut. From the left, a quarter of 340..740 is 340..440, so the centre is
    // 390 and u runs from 0 to 0.25. From the bottom, a quarter of 860..1060 is 860..910 with
    // centre 885, and as v runs down the window is 0.75..1.
    struct Case {
        FillMethod method;
        int origin;
        Vec2 center, size;
        float u0, v0, u1, v1;
    };
    // A 400 × 200 picture at the screen centre (540, 960); a quarter is shown.
    const Case cases[] = {
        {FillMethod::Horizontal, 0, {390, 960}, {100, 200}, 0, 0, 0.25f, 1},     // from the left
        {FillMethod::Horizontal, 1, {690, 960}, {100, 200}, 0.75f, 0, 1, 1},     // from the right
        {FillMethod::Vertical, 0, {540, 885}, {400, 50}, 0, 0.75f, 1, 1},        // from the bottom (v runs down)
        {FillMethod::Vertical, 1, {540, 1035}, {400, 50}, 0, 0, 1, 0.25f},       // from the top
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "method " << int(c.method) << " origin " << c.origin);
        CanvasWorld ui;
        Image& img = ui.image("Bar", nullptr, {400, 200});
        img.fillMethod = c.method;
        img.fillOrigin = c.origin;
        img.fillAmount = 0.25f;
        DrawList l = ui.draw();
        // Fatal, because the next line indexes the list.
        ASSERT_EQ(l.commands.size(), 1u);
        const DrawCommand& d = l.commands[0];
        EXPECT_NEAR(d.center.x, c.center.x, 1e-3);
        EXPECT_NEAR(d.center.y, c.center.y, 1e-3);
        EXPECT_NEAR(d.size.x, c.size.x, 1e-3);
        EXPECT_NEAR(d.size.y, c.size.y, 1e-3);
        EXPECT_FLOAT_EQ(d.u0, c.u0);
        EXPECT_FLOAT_EQ(d.v0, c.v0);
        EXPECT_FLOAT_EQ(d.u1, c.u1);
        EXPECT_FLOAT_EQ(d.v1, c.v1);
    }
}

// The sector is drawn as triangles that share the picture's centre and turn at its corners. A
// quarter from the top goes top middle, corner, right middle: two triangles, 6 vertices. Seven
// eighths from the left pass all four corners in four triangles, 12 vertices. Origins 0 to 3 are
// bottom, right, top and left.
TEST(UiImage, RadialFillIsAFanCoveringItsShareOfTheRectangle) {
    struct Case {
        float amount;
        int origin;
        bool clockwise;
        uint32_t vertices;
        Vec2 min, max;  // screen extent; the 400 × 200 picture spans (340, 860)..(740, 1060)
    };
    const Case cases[] = {
        {0.25f, 2, true, 6, {540, 960}, {740, 1060}},     // top, clockwise: the upper right quarter
        {0.25f, 2, false, 6, {340, 960}, {540, 1060}},    // top, anticlockwise: the upper left quarter
        {0.5f, 0, false, 9, {540, 860}, {740, 1060}},     // bottom, anticlockwise: the right half
        {0.125f, 1, true, 3, {540, 860}, {740, 960}},     // right, clockwise: one triangle down to the corner
        {0.875f, 3, true, 12, {340, 860}, {740, 1060}},   // left, clockwise: round to the lower left corner
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "amount " << c.amount << " origin " << c.origin);
        CanvasWorld ui;
        Image& img = ui.image("Dial", nullptr, {400, 200});
        img.fillMethod = FillMethod::Radial360;
        img.fillOrigin = c.origin;
        img.fillClockwise = c.clockwise;
        img.fillAmount = c.amount;
        img.color = {1, 0, 0, 0.5f};
        DrawList l = ui.draw();
        ASSERT_EQ(l.commands.size(), 1u);
        const DrawCommand& d = l.commands[0];
        EXPECT_EQ(d.kind, DrawKind::Geometry);
        EXPECT_EQ(d.vertexCount, c.vertices);
        Extent e = extentOf(l, d);
        EXPECT_NEAR(e.min.x, c.min.x, 1e-2);
        EXPECT_NEAR(e.min.y, c.min.y, 1e-2);
        EXPECT_NEAR(e.max.x, c.max.x, 1e-2);
        EXPECT_NEAR(e.max.y, c.max.y, 1e-2);
        // At multiples of an eighth the sector is exactly that share of the rectangle.
        EXPECT_NEAR(e.area, 400 * 200 * c.amount, 1);
        // Geometry carries its colour in the vertices, so the image's alpha has to arrive there.
        EXPECT_FLOAT_EQ(l.vertices[d.firstVertex].color.a, 0.5f);
    }
}

// The two ends of the radial fill skip the fan: at 0 there is no command at all, and from 1 up the
// image is the same Rect as an unfilled one, with no vertices added to the list.
TEST(UiImage, EmptyOrZeroFillsDrawNothingAndAFullFillIsAPlainQuad) {
    CanvasWorld ui;
    Image& img = ui.image("Bar", nullptr, {100, 100});
    img.fillMethod = FillMethod::Radial360;
    img.fillAmount = 0;
    EXPECT_TRUE(ui.draw().commands.empty());
    img.fillAmount = 1.5f;  // clamped: the whole picture, no fan needed
    DrawList l = ui.draw();
    ASSERT_EQ(l.commands.size(), 1u);
    EXPECT_EQ(l.commands[0].kind, DrawKind::Rect);
    EXPECT_TRUE(l.vertices.empty());
}

// sizeInMotion has to follow a scale animation on an ancestor, and only a track that really
// changes the scale. It also has to outlast a short rest: the 0.5 s clip is 30 frames long, so the
// checks fall at frame 10 while it plays, at frame 40, 10 frames after its end, and at frame 70,
// 40 frames after it.
TEST(UiImage, PicturesBelowAnAnimatedScaleAreInMotionUntilItHasRested) {
    struct Case {
        const char* name;
        const char* track;  // on the holder, in a 0.5 s clip that does not loop
        bool moves;
    };
    const Case cases[] = {
        {"scale", R"({"property": "scale", "keys": [[0, [1, 1]], [0.5, [1.1, 1.05]]]})", true},
        {"a scale track that keeps the size there is", R"({"property": "scale", "keys": [[0, [1, 1]]]})", false},
        {"rotation turns the picture at its size", R"({"property": "rotation", "keys": [[0, 0], [0.5, 20]]})", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CanvasWorld ui;
        Node& holder = ui.node("Holder", nullptr, {400, 400});
        // The picture sits two levels below the animated node, so the flag must reach it through a
        // node that has no animation of its own.
        ui.image("Body", &ui.node("Inner", &holder, {400, 400}), {400, 400});
        ui.image("Beside", nullptr, {100, 100});
        nlohmann::json ctrl = {
            {"states", {{"S", {{"clip", {{"length", 0.5}, {"tracks", {nlohmann::json::parse(c.track)}}}}}}}}};
        ControllerParse parsed = parseController(ctrl, "Case", nullptr);
        ASSERT_TRUE(parsed.errors.empty()) << parsed.errors.front();
        holder.add<Animator>().setController(parsed.controller);
        // Builds a fresh draw list on each call. Body comes before Beside in the tree, so it is
        // the front command and Beside the back one; Beside must stay unflagged at every check.
        auto inMotion = [&] {
            DrawList l = ui.draw();
            EXPECT_EQ(l.commands.size(), 2u);
            EXPECT_FALSE(l.commands.back().sizeInMotion) << "a picture beside the animation";
            return !l.commands.empty() && l.commands.front().sizeInMotion;
        };
        EXPECT_FALSE(inMotion()) << "before the first frame";
        for (int i = 0; i < 10; ++i) ui.frame();
        EXPECT_EQ(inMotion(), c.moves) << "while it plays";
        for (int i = 0; i < 30; ++i) ui.frame();  // the clip ended 10 frames ago
        EXPECT_EQ(inMotion(), c.moves) << "a short pause is part of the motion";
        for (int i = 0; i < 30; ++i) ui.frame();
        EXPECT_FALSE(inMotion()) << "at rest";
    }
}

// The picture's alpha is multiplied by that of every group above it: 0.5 × 0.4 × 0.5 = 0.1. When
// the inner group ignores its parents, the outer 0.5 drops out and 0.4 × 0.5 = 0.2 remains. At a
// total of 0 no command is made.
TEST(UiImage, AlphaMultipliesThroughNestedCanvasGroups) {
    CanvasWorld ui;
    Node& outer = ui.node("Outer", nullptr, {500, 500});
    outer.add<CanvasGroup>().alpha = 0.5f;
    Node& inner = ui.node("Inner", &outer, {400, 400});
    auto& innerGroup = inner.add<CanvasGroup>();
    innerGroup.alpha = 0.4f;
    Image& img = ui.image("Picture", &inner, {100, 100});
    img.color = {1, 1, 1, 0.5f};
    DrawList l = ui.draw();
    ASSERT_EQ(l.commands.size(), 1u);
    EXPECT_FLOAT_EQ(l.commands[0].color.a, 0.1f);
    innerGroup.ignoreParentGroups = true;
    EXPECT_FLOAT_EQ(ui.draw().commands[0].color.a, 0.2f);
    innerGroup.alpha = 0;
    EXPECT_TRUE(ui.draw().commands.empty());
}

TEST(UiImage, SpriteNamesBecomeCachedIdsAndAMissingOneDrawsNothing) {
    CanvasWorld ui;
    Image& img = ui.image("Icon", nullptr, {300, 300});
    // No sprite: a plain colour panel. A named sprite without a library stands in as a rectangle too.
    EXPECT_EQ(ui.draw().commands.at(0).kind, DrawKind::Rect);
    img.setSprite("ui/wide");
    EXPECT_EQ(ui.draw().commands.at(0).kind, DrawKind::Rect);

    // The folder is declared before the library, so it is destroyed after it and the files exist
    // as long as the library does.
    TempAssets files;
    AssetLibrary lib(files.root);
    // The sprite was named and drawn before there was a library. The next draw must still find it,
    // so the earlier draw without a library may not settle the lookup for good.
    ui.w.services().assets = &lib;
    DrawList l = ui.draw();
    ASSERT_EQ(l.commands.size(), 1u);
    EXPECT_EQ(l.commands[0].kind, DrawKind::Sprite);
    EXPECT_EQ(l.commands[0].asset, lib.spriteId("ui/wide"));
    EXPECT_NE(l.commands[0].asset, 0u);

    // preserveAspect: the 2:1 sprite in a square box keeps its shape, centred by the pivot.
    img.preserveAspect = true;
    // The 300 px width allows a height of 300 / 2 = 150; the box itself stays 300 × 300.
    l = ui.draw();
    EXPECT_FLOAT_EQ(l.commands[0].size.x, 300);
    EXPECT_FLOAT_EQ(l.commands[0].size.y, 150);
    EXPECT_FLOAT_EQ(l.commands[0].center.y, 960);

    // Takes the size from the sprite's own 200 × 100 pixels and writes it to the node, replacing
    // the 300 × 300.
    img.setNativeSize();
    EXPECT_EQ(img.node().sizeDelta(), (Vec2{200, 100}));

    log::Capture cap;
    img.setSprite("ui/missing");
    EXPECT_TRUE(ui.draw().commands.empty());
    EXPECT_TRUE(cap.contains("ui/missing"));
    EXPECT_TRUE(cap.contains("'Canvas/Icon'")) << "names the node that wants it";
    // The count is taken after the first failed draw, so a second report from the next draw would
    // show as an extra line.
    size_t lines = cap.lines().size();
    EXPECT_TRUE(ui.draw().commands.empty());
    EXPECT_EQ(cap.lines().size(), lines) << "reported once, not every frame";
    img.setSprite("ui/wide");  // a new name resolves again
    EXPECT_EQ(ui.draw().commands.at(0).kind, DrawKind::Sprite);
}

// Both spellings go through the field's own loader. A bad name or a number out of range adds one
// error each and leaves the value from the last good load, here Horizontal.
TEST(UiImage, FillMethodIsReadByNameOrNumber) {
    CanvasWorld ui;
    Image& img = ui.image("Bar", nullptr, {100, 100});
    FakeLoad ctx(ui.w);
    ctx.load(img, "fillMethod", "Radial360");
    EXPECT_EQ(img.fillMethod, FillMethod::Radial360);
    ctx.load(img, "fillMethod", 1);
    EXPECT_EQ(img.fillMethod, FillMethod::Horizontal);
    EXPECT_TRUE(ctx.errors.empty());
    ctx.load(img, "fillMethod", "Diagonal");
    ctx.load(img, "fillMethod", 7);
    ASSERT_EQ(ctx.errors.size(), 2u);
    EXPECT_NE(ctx.errors[0].find("Diagonal"), std::string::npos);
    EXPECT_EQ(img.fillMethod, FillMethod::Horizontal);
}

// ---- Placement and text ----------------------------------------------------------------------------------

TEST(UiPlacement, AnchorsAndPivotPlaceChildrenAtAnyScreenSize) {
    // 9:16, 3:4, 9:19.5 and a landscape window: edge anchors follow the screen's edges on every shape.
    const Vec2 screens[] = {{1080, 1920}, {720, 1280}, {768, 1024}, {1080, 2340}, {1920, 1080}};
    for (Vec2 screen : screens) {
        SCOPED_TRACE(testing::Message() << screen.x << "x" << screen.y);
        CanvasWorld ui(int(screen.x), int(screen.y));
        // The smaller ratio wins, so the reference area fits on both axes: 1920 × 1080 gives
        // min(1.78, 0.5625) = 0.5625.
        float s = std::min(screen.x / 1080, screen.y / 1920);  // screen pixels per reference pixel
        // The anchor and the pivot are both the top right corner, so the offset is the gap to the
        // screen's edges. The centre lies half the size further in: at 720 × 1280, where s is 2/3,
        // x is 720 - 60 × 2/3 = 680.
        Node& corner = ui.node("Corner", nullptr, {100, 60}, {-10, -20});
        corner.rect().anchorMin = corner.rect().anchorMax = {1, 1};
        corner.rect().pivot = {1, 1};
        corner.add<Image>();
        // With anchors at opposite corners the size delta is added to the parent's size, so a
        // delta of 0 fills the screen whatever its shape.
        Node& full = ui.node("Full", nullptr, {0, 0});
        full.rect().anchorMin = {0, 0};
        full.rect().anchorMax = {1, 1};
        full.add<Image>();
        Node& bottomLeft = ui.node("BottomLeft", nullptr, {80, 80});
        bottomLeft.rect().anchorMin = bottomLeft.rect().anchorMax = bottomLeft.rect().pivot = {0, 0};
        bottomLeft.add<Image>();
        ui.frame();
        DrawList l = ui.draw();
        ASSERT_EQ(l.commands.size(), 3u);
        const DrawCommand& c = l.commands[0];
        EXPECT_NEAR(c.center.x, screen.x - (10 + 50) * s, 1e-2);
        EXPECT_NEAR(c.center.y, screen.y - (20 + 30) * s, 1e-2);
        EXPECT_NEAR(c.size.x, 100 * s, 1e-3);
        EXPECT_NEAR(c.size.y, 60 * s, 1e-3);
        EXPECT_NEAR(l.commands[1].center.x, screen.x / 2, 1e-2);
        EXPECT_NEAR(l.commands[1].center.y, screen.y / 2, 1e-2);
        EXPECT_NEAR(l.commands[1].size.x, screen.x, 1e-2);
        EXPECT_NEAR(l.commands[1].size.y, screen.y, 1e-2);
        EXPECT_NEAR(l.commands[2].center.x, 40 * s, 1e-2);
        EXPECT_NEAR(l.commands[2].center.y, 40 * s, 1e-2);
    }
}

// The font size goes through both the node's own scale and the canvas scale: 40 × 2 = 80 px at
// width 1080 and 80 × 720 / 1080 = 53.3 px at 720. The box scales alike, from 600 to 1200 and 800
// px.
TEST(UiText, FontSizeScalesWithTheCanvasAndTheCommandPointsAtTheText) {
    for (int width : {1080, 720}) {
        // The product comes before the integer division, so 1080 gives exactly 1920 and 720 gives
        // 1280, both 9:16.
        CanvasWorld ui(width, width * 16 / 9);
        Node& label = ui.node("Label", nullptr, {600, 100});
        label.setLocalScale({2, 2, 1});
        Text& t = label.add<Text>();
        t.text = "Hello";
        t.fontSize = 40;
        t.alignment = TextAlign::MiddleRight;
        t.color = {0, 0, 0, 1};
        ui.frame();
        DrawList l = ui.draw();
        ASSERT_EQ(l.commands.size(), 1u);
        const DrawCommand& c = l.commands[0];
        EXPECT_EQ(c.kind, DrawKind::Text);
        // The command holds the address of the component's string, not a copy, so a draw list must
        // not be used after the Text is gone, and a change to the text shows through it.
        EXPECT_EQ(c.text, &t.text);
        EXPECT_NEAR(c.fontPixels, 80.0f * width / 1080, 1e-3);
        EXPECT_NEAR(c.size.x, 1200.0f * width / 1080, 1e-2);
        EXPECT_EQ(c.align, TextAlign::MiddleRight);
        t.text.clear();
        EXPECT_TRUE(ui.draw().commands.empty());
    }
}

// The size starts from the upper bound and shrinks only as far as the width demands. At 50 the 26
// glyphs would take 26 × 0.5 × 50 = 650 px, so the size has to fall to about 30.8 or less. 500
// glyphs do not fit even at 12, and the lower bound holds although the text runs over.
TEST(UiText, BestFitShrinksLongTextAndStaysWithinItsBounds) {
    CanvasWorld ui;
    Text& t = ui.node("Label", nullptr, {400, 100}).add<Text>();
    t.bestFit = true;
    t.bestFitMin = 12;
    t.bestFitMax = 50;
    // Without wrapping the whole text has to fit the width on one line.
    t.wrap = false;
    t.text = "Hi";
    EXPECT_FLOAT_EQ(t.effectiveFontSize(), 50);
    t.text = "A much longer line of text";  // 26 glyphs must fit 400 px
    float size = t.effectiveFontSize();
    EXPECT_LT(size, 50);
    EXPECT_GE(size, 12);
    EXPECT_LE(26 * 0.5f * size, 400);
    t.text = std::string(500, 'x');
    EXPECT_FLOAT_EQ(t.effectiveFontSize(), 12);
}

// ---- Drawing order and picking ---------------------------------------------------------------------------

TEST(UiOrder, NestedCanvasWithOverrideSortingDrawsOnTop) {
    // The popup comes first in the tree and would normally lie under its later sibling. Its
    // sorting order counts only while overrideSorting is set: once that is off, the order of 5
    // stays in place but the tree decides again.
    CanvasWorld ui;
    Node& popup = ui.node("Popup", nullptr, {200, 200});
    Canvas& nested = popup.add<Canvas>();
    nested.overrideSorting = true;
    nested.sortingOrder = 5;
    popup.add<Image>().color = {1, 0, 0, 1};
    ui.image("Later", nullptr, {200, 200}).color = {0, 1, 0, 1};
    DrawList l = ui.draw();
    ASSERT_EQ(l.commands.size(), 2u);
    EXPECT_EQ(l.commands[0].color.g, 1) << "the later sibling first";
    EXPECT_EQ(l.commands[1].color.r, 1) << "the overriding canvas last, on top";
    nested.overrideSorting = false;
    EXPECT_EQ(ui.draw().commands[1].color.g, 1);
}

TEST(UiOrder, SpriteRenderersSortByTheirOrderAndSizeFromNativePixels) {
    CanvasWorld ui;
    TempAssets files;
    AssetLibrary lib(files.root);
    ui.w.services().assets = &lib;
    Node& front = ui.w.createNode("Front");
    auto& a = front.add<SpriteRenderer>();
    a.setSprite("ui/wide");
    a.sortingOrder = 3;
    a.flipX = true;
    Node& back = ui.w.createNode("Back");
    // One unit to the right, so the centre tells which of the two equal sprites was drawn first.
    back.setLocalPosition({1, 0, 0});
    auto& b = back.add<SpriteRenderer>();
    b.setSprite("ui/wide");
    DrawList l = ui.draw();
    ASSERT_EQ(l.commands.size(), 2u);
    EXPECT_NEAR(l.commands[0].center.x, 540 + 192, 1e-3) << "order 0 first although later in the tree";
    const DrawCommand& f = l.commands[1];
    EXPECT_EQ(f.kind, DrawKind::Sprite);
    EXPECT_TRUE(f.flipX);
    // 200 × 100 sprite pixels = 2 × 1 world units = 384 × 192 screen pixels at 192 px per unit.
    EXPECT_NEAR(f.size.x, 384, 1e-3);
    EXPECT_NEAR(f.size.y, 192, 1e-3);
    Vec2 mn, mx;
    // The bounds are in the node's own units and centred on it: a 2 × 1 sprite reaches from -1 to
    // 1 and from -0.5 to 0.5.
    a.localBounds(mn, mx);
    EXPECT_EQ(mx, (Vec2{1, 0.5f}));
    EXPECT_FALSE(a.raycastTarget()) << "world sprites are picked through colliders";
}

namespace {
// Two overlapping buttons over a probe that takes whatever press falls through to it.
struct Stack : CanvasWorld {
    // The members are initialised in this order, and that is what stacks the images: bottom is
    // created first and lies lowest, front is created last and lies on top. The logs come first,
    // so they exist before the constructor body hands them out.
    Log log, probeLog;
    Probe& bottom;
    Button& back;
    Button& front;
    Node& frontNode;
    Stack()
        : bottom(image("Bottom", nullptr, {600, 600}).node().add<Probe>()),
          back(image("Back", nullptr, {300, 300}).node().add<Button>()),
          front(image("Front", nullptr, {300, 300}).node().add<Button>()),
          frontNode(front.node()) {
        bottom.label = "bottom";
        bottom.log = &probeLog;
        // The listeners hold this, so a Stack must stay where it was built and not be copied or
        // moved.
        back.addListener([this] { log.push_back("back"); });
        front.addListener([this] { log.push_back("front"); });
    }
};
}  // namespace

// The scene walk tells canvases, groups, world sprites and masks by a role their constructors set: every registered
// type, game classes included, must carry the role of what it is.
TEST(UiOrder, EveryComponentTypeCarriesTheWalkRoleOfWhatItIs) {
    using Role = tw::Component::WalkRole;
    for (const tw::TypeInfo* t : tw::TypeRegistry::instance().all()) {
        // There is nothing to create and so no role to ask for.
        if (!t->create) continue;  // an abstract base
        std::unique_ptr<tw::Component> c = t->create();
        ASSERT_TRUE(c) << t->name;
        // dynamic_cast also matches derived classes, so a type built on Canvas is expected to
        // carry the Canvas role. A type that fits none of the four must be Plain.
        Role expected = dynamic_cast<tw::Canvas*>(c.get())          ? Role::Canvas
                        : dynamic_cast<tw::CanvasGroup*>(c.get())    ? Role::CanvasGroup
                        : dynamic_cast<tw::SpriteRenderer*>(c.get()) ? Role::Sprite
                        : dynamic_cast<tw::RectMask*>(c.get())       ? Role::RectMask
                                                                     : Role::Plain;
        EXPECT_EQ(c->walkRole(), expected) << t->name;
    }
}

// Each block starts from a new Stack, so that the logs hold only its own presses. blocksRaycasts
// and interactable differ in what happens beneath: the first lets a press through to the next
// button, the second swallows it without a click.
TEST(UiPointer, CanvasGroupsDecideWhoGetsPressesAndClicks) {
    const Vec2 centre{540, 960};
    {
        Stack s;
        s.tap(centre);
        EXPECT_EQ(s.log, (Log{"front"})) << "the later sibling is on top";
    }
    {
        Stack s;  // not blocking: presses go through to what lies beneath
        s.frontNode.add<CanvasGroup>().blocksRaycasts = false;
        s.tap(centre);
        EXPECT_EQ(s.log, (Log{"back"}));
    }
    {
        Stack s;  // not interactable: no click, and nothing beneath gets the press either
        // Created last below the canvas, so the front button stays on top after it moves in here.
        Node& group = s.node("Group", nullptr, {0, 0});
        group.add<CanvasGroup>().interactable = false;
        s.frontNode.setParent(&group, false);
        s.tap(centre);
        EXPECT_TRUE(s.log.empty()) << testing::PrintToString(s.log);
        EXPECT_TRUE(twtest::only(s.probeLog, ":down").empty());
        EXPECT_FALSE(s.front.isInteractable());
        // A group below that ignores its parents makes it interactable again.
        s.frontNode.add<CanvasGroup>().ignoreParentGroups = true;
        s.tap(centre);
        EXPECT_EQ(s.log, (Log{"front"}));
    }
    {
        Stack s;  // a press outside both buttons reaches the probe
        // x = 790 is beyond the buttons, which end at 690, but within the bottom image, which
        // reaches 840.
        s.tap(centre + Vec2{250, 0});
        EXPECT_TRUE(s.log.empty());
        EXPECT_EQ(twtest::only(s.probeLog, ":down"), (Log{"bottom:down"}));
    }
}

// A mask clips what its subtree draws and where it takes presses to its own rectangle, only on the axes asked;
// nested masks narrow each other.
TEST(UiPointer, RectMaskClipsDrawingAndPressesToItsRectangle) {
    struct Case {
        bool horizontal, vertical;
        Vec2 press;  // screen pixels on the 1080 x 1920 screen, y up; the mask spans 340..740 x 760..1160
        bool hits;
    };
    const Case cases[] = {
        {true, true, {640, 960}, true},   {true, true, {840, 960}, false},  {true, true, {540, 1260}, false},
        {true, false, {540, 1260}, true}, {true, false, {840, 960}, false}, {false, true, {840, 960}, true},
        {false, true, {540, 1260}, false}, {false, false, {840, 1260}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.horizontal << c.vertical << " at " << c.press.x << ", " << c.press.y);
        CanvasWorld ui;
        Node& mask = ui.node("Mask", nullptr, {400, 400});
        RectMask& m = mask.add<RectMask>();
        m.horizontal = c.horizontal;
        m.vertical = c.vertical;
        // Covers 40..1040 × 460..1460, so every press in the table lies on the picture and only
        // the mask can turn one away.
        Image& wide = ui.image("Wide", &mask, {1000, 1000});
        ui.frame();
        std::vector<WalkItem> items;
        walkScene(ui.w, items);
        EXPECT_EQ(pick(ui.w, items, c.press), c.hits ? &wide : nullptr);
        DrawList l = ui.draw();
        ASSERT_EQ(l.commands.size(), 1u);
        const DrawCommand& d = l.commands[0];
        EXPECT_EQ(d.clip, c.horizontal || c.vertical);
        // Bounds are checked only on an axis the mask clips; on the other one the mask sets no
        // limit of its own.
        if (c.horizontal) {
            EXPECT_NEAR(d.clipMin.x, 340, 1e-2);
            EXPECT_NEAR(d.clipMax.x, 740, 1e-2);
        }
        if (c.vertical) {
            EXPECT_NEAR(d.clipMin.y, 760, 1e-2);
            EXPECT_NEAR(d.clipMax.y, 1160, 1e-2);
        }
    }
    CanvasWorld ui;  // an inner mask half over the outer one leaves their overlap
    Node& outer = ui.node("Outer", nullptr, {400, 400});
    outer.add<RectMask>();
    // Moved by 200 on both axes it spans 540..940 × 960..1360. Cut with the outer 340..740 ×
    // 760..1160, that leaves 540..740 × 960..1160.
    Node& inner = ui.node("Inner", &outer, {400, 400}, {200, 200});
    inner.add<RectMask>();
    ui.image("Picture", &inner, {1000, 1000});
    ui.frame();
    DrawList l = ui.draw();
    ASSERT_EQ(l.commands.size(), 1u);
    EXPECT_NEAR(l.commands[0].clipMin.x, 540, 1e-2);
    EXPECT_NEAR(l.commands[0].clipMax.x, 740, 1e-2);
    EXPECT_NEAR(l.commands[0].clipMin.y, 960, 1e-2);
    EXPECT_NEAR(l.commands[0].clipMax.y, 1160, 1e-2);
}

// ---- Button ----------------------------------------------------------------------------------------------

TEST(UiButton, ClickCallsTheBoundOperationWithItsArgumentOnlyWhenReleasedInside) {
    // Follows a binding from JSON to the call. Loading passes each operation on for a check, with
    // an empty component name where the file gives none, and a click then runs the bindings on the
    // probe. The click counts only if the release is still over the button, but the pressed scale
    // is undone either way.
    CanvasWorld ui;
    Log log;
    Node& menu = ui.w.createNode("Menu");
    Probe& probe = menu.add<Probe>();
    probe.label = "menu";
    probe.log = &log;
    Node& node = ui.node("Play", nullptr, {200, 100});
    node.add<Image>();
    Button& button = node.add<Button>();
    button.pressedScale = 0.9f;
    FakeLoad ctx(ui.w);
    ctx.load(button, "onClick",
             nlohmann::json::parse(R"([{"target": "Menu", "component": "Probe", "op": "PokeWith", "arg": 3},
                                       {"target": "Menu", "op": "Poke"}])"));
    EXPECT_TRUE(ctx.errors.empty()) << testing::PrintToString(ctx.errors);
    EXPECT_EQ(ctx.opChecks, (Log{"Menu|Probe|PokeWith", "Menu||Poke"}));

    ui.press({540, 960});
    EXPECT_FLOAT_EQ(node.localScale().x, 0.9f) << "pressed feedback";
    // The button spans 440..640 × 910..1010, so this is another point inside it, also at the
    // pressed scale of 0.9.
    ui.release({600, 1000});
    EXPECT_FLOAT_EQ(node.localScale().x, 1);
    EXPECT_EQ(twtest::only(log, "poke 3").size(), 1u);
    EXPECT_EQ(twtest::only(log, "poke").size(), 1u);

    log.clear();
    ui.press({540, 960});
    ui.move({540, 1200});  // slides off (no scroll view to hand over to) and lets go outside
    ui.release({540, 1200});
    EXPECT_TRUE(twtest::only(log, "poke 3").empty());
    EXPECT_FLOAT_EQ(node.localScale().x, 1);

    button.interactable = false;
    ui.tap({540, 960});
    EXPECT_TRUE(twtest::only(log, "poke").empty());
}

TEST(UiButton, BindingsReportBadFilesAndMissingTargets) {
    CanvasWorld ui;
    Node& menu = ui.w.createNode("Menu");
    menu.add<Probe>();
    Button& button = ui.node("B", nullptr, {10, 10}).add<Button>();
    struct Case {
        const char* json;
        const char* error;
    };
    const Case cases[] = {
        {R"([{"target": "Menu", "op": "PokeWith", "arg": "three"}])", "needs a int argument"},
        {R"([{"target": "Menu"}])", "without 'op'"},
        {R"([{"op": "Poke"}])", "without 'target'"},
        {R"([{"target": "Menu", "op": "Poke", "when": 1}])", "unknown key 'when'"},
        {R"([{"target": "Menu", "op": "Poke", "arg": [1]}])", "'arg' must be"},
        {R"(["Menu/Poke"])", "expected {"},
    };
    for (const Case& c : cases) {
        // A new loader for each case, so that exactly one error can be asked for.
        FakeLoad ctx(ui.w);
        ctx.load(button, "onClick", nlohmann::json::parse(c.json));
        ASSERT_EQ(ctx.errors.size(), 1u) << c.json;
        EXPECT_NE(ctx.errors[0].find(c.error), std::string::npos) << ctx.errors[0];
    }

    // At click time: a target that is gone and an operation nobody has are logged; the rest still run.
    FakeLoad ctx(ui.w);
    // The unknown operation comes first, so its failure would show if it kept the rest from
    // running.
    ctx.load(button, "onClick", nlohmann::json::parse(R"([{"target": "Menu", "op": "Nope"},
                                                          {"target": "Menu", "op": "Poke"}])"));
    int calls = 0;
    button.addListener([&] { ++calls; });
    log::Capture cap;
    // Calls the handler directly; neither a pointer nor a frame is involved.
    button.click();
    EXPECT_TRUE(cap.contains("has an operation 'Nope'"));
    EXPECT_EQ(calls, 1);
    ui.w.destroyImmediate(&menu);
    cap.clear();
    button.click();
    EXPECT_TRUE(cap.contains("target 'Menu' of 'Poke' no longer exists"));
    EXPECT_EQ(calls, 2);
}

// An argument can be absent, wrong or unresolved, and each is treated differently. No argument
// calls the operation with no node. A number is refused when the file is read. A path that leads
// nowhere loads without an error, but at the click it is logged and the operation is not called.
TEST(UiButton, NodeArgumentsAreResolvedPathsAndAMissingOneDoesNothing) {
    CanvasWorld ui;
    Log log;
    Node& menu = ui.w.createNode("Menu");
    Probe& probe = menu.add<Probe>();
    probe.log = &log;
    Node& popups = ui.w.createNode("PopUps");
    Node& rate = ui.w.createNode("PopUpRate", &popups);
    Button& button = ui.node("B", nullptr, {10, 10}).add<Button>();
    FakeLoad ctx(ui.w);
    ctx.load(button, "onClick", nlohmann::json::parse(R"([{"target": "Menu", "op": "Show", "arg": "PopUps/PopUpRate"},
                                                          {"target": "Menu", "op": "Show"},
                                                          {"target": "Menu", "op": "Show", "arg": "PopUps/Nowhere"},
                                                          {"target": "Menu", "op": "Show", "arg": 3}])"));
    ASSERT_EQ(ctx.errors.size(), 1u) << testing::PrintToString(ctx.errors);
    EXPECT_NE(ctx.errors[0].find("needs a node argument, got 3"), std::string::npos) << ctx.errors[0];
    EXPECT_EQ(std::get<NodeRef>(button.onClick[0].arg).get(), &rate) << "resolved once, when the file is read";

    log::Capture cap;
    button.click();
    EXPECT_EQ(log, (Log{":show PopUpRate", ":show none"})) << "the missing path and the number call nothing";
    EXPECT_TRUE(cap.contains("no node 'PopUps/Nowhere' in scene"));

    // From code or an animation event the path is looked up when the call is made, from the scene root.
    log.clear();
    cap.clear();
    // Returns true, as the operation was found and its node too. The next call names a node that
    // exists, but below PopUps, so its bare name is no valid path from the root.
    EXPECT_TRUE(callOperation(probe, "Show", std::string("PopUps")));
    callOperation(probe, "Show", std::string("PopUpRate"));  // not a root: a path, not a name search
    EXPECT_EQ(log, (Log{":show PopUps"}));
    EXPECT_TRUE(cap.contains("Operation 'Show' on Probe 'Menu': no node 'PopUpRate'"));

    // A bound node that is destroyed is gone, not a dangling pointer.
    log.clear();
    // Takes the child PopUpRate along. The first binding then has no node left and is skipped with
    // a message, while the one without an argument still calls.
    ui.w.destroyImmediate(&popups);
    cap.clear();
    button.click();
    EXPECT_EQ(log, (Log{":show none"}));
    EXPECT_TRUE(cap.contains("its node is gone"));
}

// A binding that points into the copied subtree must point to the matching node of the copy;
// otherwise the copy's button would go on acting on the original panel.
TEST(UiButton, InstantiateRetargetsBindingsInsideTheCopy) {
    CanvasWorld ui;
    Node& panel = ui.node("Panel", nullptr, {100, 100});
    panel.add<Probe>();
    Button& b = ui.node("Close", &panel, {10, 10}).add<Button>();
    FakeLoad ctx(ui.w);
    ctx.load(b, "onClick", nlohmann::json::parse(R"([{"target": "Canvas/Panel", "op": "Poke"}])"));
    Node& copy = ui.w.instantiate(panel, ui.canvas);
    Button* cb = copy.childNamed("Close")->get<Button>();
    ASSERT_EQ(cb->onClick.size(), 1u);
    // Canvas/Panel was the root of what was copied, so its counterpart is the copy itself.
    EXPECT_EQ(cb->onClick[0].target.get(), &copy);
}
