// The SDL backend, headless: what lands on which pixel, the texture caches, text direction, read-back and
// the translation of SDL events into engine input.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <new>

#include "engine/assets/asset_library.h"
#include "engine/backend/sdl/bidi.h"
#include "engine/backend/sdl/raster_cache.h"
#include "engine/backend/sdl/sdl_backend.h"
#include "engine/backend/sdl/text_textures.h"
#include "engine/core/log.h"
#include "engine/core/reflect_builder.h"
#include "engine/core/world.h"
#include "engine/render/graphic.h"
#include "engine/render/renderer.h"

#include "support/counting_allocator.h"
#include "support/temp_dir.h"

namespace rendertest {

// Emits the commands it is given, as they are: the tests place things in screen pixels directly.
class Quads : public tw::Graphic {
    TW_COMPONENT(Quads)
public:
    std::vector<tw::DrawCommand> commands;
    std::vector<tw::DrawVertex> vertices;  // for Geometry commands, firstVertex counted from here
    static void describe(tw::TypeBuilder<Quads>&) {}
    void emit(tw::DrawContext& ctx) const override {
        uint32_t base = uint32_t(ctx.list->vertices.size());
        ctx.list->vertices.insert(ctx.list->vertices.end(), vertices.begin(), vertices.end());
        for (auto c : commands) {
            c.firstVertex += base;
            ctx.list->commands.push_back(c);
        }
    }
};

}  // namespace rendertest
TW_REGISTER_AS(rendertest::Quads, "RenderTestQuads")

using namespace tw;
namespace fs = std::filesystem;

namespace {

constexpr int W = 540, H = 960;
constexpr Color kRed{1, 0, 0, 1}, kWhite{1, 1, 1, 1};

// Left half red, right half blue, 100 x 50.
constexpr const char* kHalvesSvg =
    "<svg xmlns='http://www.w3.org/2000/svg' width='100' height='50' viewBox='0 0 100 50'>"
    "<rect x='0' y='0' width='50' height='50' fill='#ff0000'/><rect x='50' y='0' width='50' height='50' "
    "fill='#0000ff'/>"
    "</svg>";

struct Rgb {
    int r, g, b;
};

DrawCommand rect(Vec2 center, Vec2 size, Color color, float rotation = 0) {
    DrawCommand c;
    c.kind = DrawKind::Rect;
    c.center = center;
    c.size = size;
    c.color = color;
    c.rotation = rotation;
    return c;
}

class Render : public ::testing::Test {
protected:
    twtest::TempDir tmp{"tw-render"};
    fs::path root = tmp.path();
    std::unique_ptr<AssetLibrary> assets;
    World world;
    SdlBackend backend;
    rendertest::Quads* quads = nullptr;
    std::vector<uint32_t> pixels;

    void SetUp() override {
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        writeSprite("halves", kHalvesSvg);
        writeSprite("broken", "<svg this is not");
        tmp.write("build.json", R"({"scenes": []})");
        assets = std::make_unique<AssetLibrary>(root);
        world.services().assets = assets.get();
        BackendOptions o;
        o.headless = true;
        o.width = W;
        o.height = H;
        ASSERT_TRUE(backend.init(o));
        quads = &world.createNode("Quads").add<rendertest::Quads>();
    }
    void TearDown() override { backend.shutdown(); }
    void writeSprite(const std::string& name, const std::string& text) {
        tmp.write("sprites/test/" + name + ".svg", text);
    }
    DrawCommand sprite(const char* name, Vec2 center, Vec2 size) {
        DrawCommand c;
        c.kind = DrawKind::Sprite;
        c.asset = assets->spriteId(std::string("test/") + name);
        c.center = center;
        c.size = size;
        return c;
    }
    DrawCommand text(const std::string& s, Vec2 center, Vec2 size, float px, TextAlign align) {
        static std::vector<std::unique_ptr<std::string>> keep;  // commands point at their text
        keep.push_back(std::make_unique<std::string>(s));
        DrawCommand c;
        c.kind = DrawKind::Text;
        c.text = keep.back().get();
        c.center = center;
        c.size = size;
        c.fontPixels = px;
        c.align = align;
        return c;
    }
    void show(std::vector<DrawCommand> commands) {
        quads->commands = std::move(commands);
        frame();
    }
    void frame() {
        backend.render(world);
        pixels.assign(size_t(W) * H, 0);
        ASSERT_EQ(SDL_RenderReadPixels(backend.renderer(), nullptr, SDL_PIXELFORMAT_ARGB8888, pixels.data(), W * 4), 0);
    }
    // Screen pixel (x right, y up from the bottom).
    Rgb at(int x, int y) const {
        uint32_t p = pixels[size_t(H - 1 - y) * W + size_t(x)];
        return {int(p >> 16 & 255), int(p >> 8 & 255), int(p & 255)};
    }
    bool lit(int x, int y) const {
        Rgb c = at(x, y);
        return c.r + c.g + c.b > 200;
    }
    // Bounding box of lit pixels: x0, y0, x1, y1 (inclusive, y up); x0 > x1 when nothing is lit.
    std::array<int, 4> litBox() const {
        std::array<int, 4> b{W, H, -1, -1};
        for (int y = 0; y < H; ++y)
            for (int x = 0; x < W; ++x)
                if (lit(x, y)) b = {std::min(b[0], x), std::min(b[1], y), std::max(b[2], x), std::max(b[3], y)};
        return b;
    }
};

#define EXPECT_RGB_NEAR(c, R, G, B, tol)      \
    do {                                      \
        Rgb c_ = (c);                         \
        EXPECT_NEAR(c_.r, R, tol) << "red";   \
        EXPECT_NEAR(c_.g, G, tol) << "green"; \
        EXPECT_NEAR(c_.b, B, tol) << "blue";  \
    } while (0)

}  // namespace

TEST_F(Render, HeadlessOutputIsTheCameraScreen) {
    EXPECT_EQ(backend.width(), W);
    EXPECT_EQ(backend.height(), H);
    world.camera().setScreenSize(100, 100);
    frame();
    EXPECT_EQ(world.camera().screenWidth(), W);
    EXPECT_EQ(world.camera().screenHeight(), H);
    EXPECT_RGB_NEAR(at(10, 10), 26, 26, 31, 1);  // the list's clear colour
}

TEST_F(Render, RectanglesLandWithYUpAndBlend) {
    show({rect({100, 50}, {40, 20}, kRed), rect({400, 800}, {100, 100}, kWhite),
          rect({400, 800}, {100, 100}, {0, 0, 1, 0.5f}), rect({270, 480}, {200, 10}, kRed, 90)});
    EXPECT_RGB_NEAR(at(100, 50), 255, 0, 0, 0);
    EXPECT_RGB_NEAR(at(81, 41), 255, 0, 0, 0);        // inside, near the lower left corner
    EXPECT_RGB_NEAR(at(78, 50), 26, 26, 31, 1);       // just left of it
    EXPECT_RGB_NEAR(at(100, 62), 26, 26, 31, 1);      // just above it
    EXPECT_RGB_NEAR(at(100, H - 50), 26, 26, 31, 1);  // y is not flipped the wrong way
    EXPECT_RGB_NEAR(at(400, 800), 128, 128, 255, 2);  // half blue over white
    // A quarter turn stands the bar upright.
    EXPECT_RGB_NEAR(at(270, 570), 255, 0, 0, 0);
    EXPECT_RGB_NEAR(at(330, 480), 26, 26, 31, 1);
}

// A masked command draws only inside its clip; the next unmasked one draws whole again.
TEST_F(Render, MaskedCommandsDrawOnlyInsideTheirClip) {
    DrawCommand masked = rect({270, 480}, {400, 400}, kRed);
    masked.clip = true;
    masked.clipMin = {200, -1e30f};
    masked.clipMax = {340, 1e30f};
    DrawCommand inner = rect({270, 480}, {400, 40}, kWhite);
    inner.clip = true;
    inner.clipMin = {250, 470};
    inner.clipMax = {290, 490};
    show({masked, inner, rect({270, 800}, {100, 20}, kWhite)});
    EXPECT_RGB_NEAR(at(205, 480), 255, 0, 0, 0);
    EXPECT_RGB_NEAR(at(335, 660), 255, 0, 0, 0);
    EXPECT_RGB_NEAR(at(195, 480), 26, 26, 31, 1);  // cut at the clip's sides
    EXPECT_RGB_NEAR(at(345, 480), 26, 26, 31, 1);
    EXPECT_RGB_NEAR(at(270, 480), 255, 255, 255, 0);
    EXPECT_RGB_NEAR(at(245, 480), 255, 0, 0, 0);  // the white bar stops at its own clip
    EXPECT_RGB_NEAR(at(225, 800), 255, 255, 255, 0);  // unclipped again
    EXPECT_RGB_NEAR(at(315, 800), 255, 255, 255, 0);
}

TEST_F(Render, RotationIsCounterClockwiseOnScreen) {
    for (auto kind : {DrawKind::Rect, DrawKind::Sprite}) {
        SCOPED_TRACE(int(kind));
        DrawCommand bar =
            kind == DrawKind::Rect ? rect({270, 480}, {300, 12}, kRed) : sprite("halves", {270, 480}, {300, 12});
        bar.rotation = 45;
        show({bar});
        // The bar's right end rises to the upper right.
        EXPECT_TRUE(lit(270 + 80, 480 + 80));
        EXPECT_TRUE(lit(270 - 80, 480 - 80));
        EXPECT_FALSE(lit(270 + 80, 480 - 80));
        EXPECT_FALSE(lit(270 - 80, 480 + 80));
    }
}

TEST_F(Render, SvgSpriteIsRasterisedAtTheDrawnSize) {
    show({sprite("halves", {270, 480}, {200, 100})});
    EXPECT_RGB_NEAR(at(180, 480), 255, 0, 0, 2);
    EXPECT_RGB_NEAR(at(360, 480), 0, 0, 255, 2);
    EXPECT_RGB_NEAR(at(270 - 99, 480 - 49), 255, 0, 0, 2);  // corners are inside: drawn at 200 x 100, not 100 x 50
    EXPECT_RGB_NEAR(at(270 + 99, 480 + 49), 0, 0, 255, 2);
    EXPECT_RGB_NEAR(at(270 + 102, 480), 26, 26, 31, 1);
    RenderStats st = backend.stats();
    EXPECT_EQ(st.spritesRasterised, 1u);
    EXPECT_EQ(st.spriteBytes, 200u * 100u * 4u);
}

// A raster kept on disk is drawn by the next run pixel for pixel, on the main thread and from the raster threads
// alike, and a changed picture is never drawn from its old raster.
TEST_F(Render, RastersKeptOnDiskDrawTheSamePixelsInTheNextRunAndFollowTheirPicture) {
    auto cache = std::make_shared<RasterCache>(tmp / "rasters");
    backend.setRasterCache(cache);
    auto mirrored = sprite("halves", {270, 300}, {200, 100});
    mirrored.flipX = true;
    const std::vector<DrawCommand> scene = {sprite("halves", {270, 480}, {200, 100}), mirrored};
    show(scene);
    const std::vector<uint32_t> first = pixels;
    EXPECT_EQ(cache->hits(), 0u);
    cache->flush();

    for (bool threads : {false, true}) {
        SCOPED_TRACE(threads ? "raster threads" : "main thread");
        SdlBackend next;
        next.setRasterCache(cache);
        BackendOptions o;
        o.headless = true;
        o.width = W;
        o.height = H;
        quads->commands = scene;
        uint64_t hits = cache->hits();
        if (threads) {
            DrawList list;
            list.commands = scene;
            next.sdlRenderer().rasteriseEarly(assets.get(), list, W, H);
        }
        ASSERT_TRUE(next.init(o));
        next.render(world);
        std::vector<uint32_t> again(size_t(W) * H);
        ASSERT_EQ(SDL_RenderReadPixels(next.renderer(), nullptr, SDL_PIXELFORMAT_ARGB8888, again.data(), W * 4), 0);
        EXPECT_EQ(cache->hits() - hits, 2u);
        EXPECT_TRUE(again == first);
        next.shutdown();
    }

    // Green where it was red: the picture's text names its rasters, so the old ones are not drawn.
    writeSprite("halves", std::string(kHalvesSvg).replace(std::string(kHalvesSvg).find("#ff0000"), 7, "#00ff00"));
    assets = std::make_unique<AssetLibrary>(root);
    world.services().assets = assets.get();
    uint64_t hits = cache->hits();
    show({sprite("halves", {270, 480}, {200, 100})});
    EXPECT_EQ(cache->hits(), hits);
    EXPECT_RGB_NEAR(at(180, 480), 0, 255, 0, 2);
}

// A first frame's new pictures are made side by side on the raster threads; what is made, and which size
// stands in for which, must be what drawing them one after another makes.
TEST_F(Render, AFrameOfNewPicturesMakesWhatDrawingThemInTurnWould) {
    writeSprite("halves2", kHalvesSvg);
    auto masked = [&](DrawCommand c) {
        c.clip = true;
        c.clipMin = {0, 0};
        c.clipMax = {0, 0};
        return c;
    };
    auto flipped = [](DrawCommand c) {
        c.flipX = true;
        return c;
    };
    struct Case {
        const char* what;
        std::vector<DrawCommand> commands;
        uint64_t rasterised, standIns;
    };
    const std::vector<Case> cases = {
        {"pictures and sizes far apart: one raster each",
         {sprite("halves", {270, 100}, {200, 100}), sprite("halves2", {270, 300}, {200, 100}),
          sprite("halves", {270, 600}, {400, 200})},
         3, 0},
        {"a size close to another in the same frame stands in for it, whichever comes first",
         {sprite("halves", {270, 200}, {210, 105}), sprite("halves", {270, 600}, {200, 100})}, 1, 1},
        {"the same size twice is one raster", {sprite("halves", {150, 480}, {200, 100}), sprite("halves", {390, 480}, {200, 100})}, 1, 0},
        {"a mirrored copy is a raster of its own",
         {sprite("halves", {270, 200}, {200, 100}), flipped(sprite("halves", {270, 600}, {200, 100}))}, 2, 0},
        {"off the screen or masked away: nothing made",
         {sprite("halves", {-500, 480}, {200, 100}), masked(sprite("halves2", {270, 480}, {200, 100}))}, 0, 0},
        {"a broken picture among them leaves the others whole",
         {sprite("broken", {100, 100}, {50, 50}), sprite("halves", {270, 480}, {200, 100})}, 2, 0},  // the broken one tried once
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        show({});
        backend.trimCaches();  // every case starts from empty caches
        ASSERT_EQ(backend.stats().spriteTextures, 0u);
        const RenderStats before = backend.stats();
        show(c.commands);
        const RenderStats st = backend.stats();
        EXPECT_EQ(st.spritesRasterised - before.spritesRasterised, c.rasterised);
        EXPECT_EQ(st.standIns - before.standIns, c.standIns);
        // Every picture drawn is on screen in this very frame, its left half red.
        for (const DrawCommand& d : c.commands) {
            if (d.clip || d.center.x < 0 || d.asset == assets->spriteId("test/broken")) continue;
            int x = int(d.center.x - d.size.x * 0.25f), y = int(d.center.y);
            if (d.flipX) x = int(d.center.x + d.size.x * 0.25f);
            EXPECT_RGB_NEAR(at(x, y), 255, 0, 0, 3);
        }
    }
}

TEST_F(Render, TheNullRendererIsHandedTheListTheSdlRendererDraws) {
    show({sprite("halves", {270, 480}, {200, 100}), text("Hi", {270, 200}, {200, 60}, 40, TextAlign::MiddleCenter),
          sprite("halves", {100, 100}, {50, 50})});
    NullRenderer null;
    SceneRenderer scene;
    scene.render(world, null);
    scene.render(world, null);  // the kept list is refilled, not appended to
    EXPECT_EQ(null.frames(), 2u);
    EXPECT_EQ(null.lastCommandCount(), backend.stats().commands);
    EXPECT_EQ(null.lastCount(DrawKind::Sprite), 2u);
    EXPECT_EQ(null.lastCount(DrawKind::Text), 1u);
    EXPECT_EQ(scene.lastList().commands.size(), 3u);
}

TEST_F(Render, SpriteTintMirrorAndWindow) {
    struct Case {
        const char* what;
        bool flipX;
        float rotation;
        float u1;
        Color color;
        Rgb left, right;  // at 60 px either side of the centre
    };
    const Rgb bg{26, 26, 31};
    const Case cases[] = {
        {"plain", false, 0, 1, kWhite, {255, 0, 0}, {0, 0, 255}},
        {"mirrored", true, 0, 1, kWhite, {0, 0, 255}, {255, 0, 0}},
        {"half turn", false, 180, 1, kWhite, {0, 0, 255}, {255, 0, 0}},
        {"mirrored half turn", true, 180, 1, kWhite, {255, 0, 0}, {0, 0, 255}},
        {"tinted", false, 0, 1, {1, 1, 1, 0.5f}, {140, 13, 15}, {13, 13, 143}},
        {"left half window", false, 0, 0.5f, kWhite, {255, 0, 0}, bg},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        // A window shows part of the picture at the picture's scale: half the width for half the picture.
        DrawCommand c = sprite("halves", {270, 480}, {200 * k.u1, 100});
        if (k.u1 < 1) c.center.x = 270 - 50;
        c.flipX = k.flipX;
        c.rotation = k.rotation;
        c.u1 = k.u1;
        c.color = k.color;
        show({c});
        EXPECT_RGB_NEAR(at(210, 480), k.left.r, k.left.g, k.left.b, 3);
        EXPECT_RGB_NEAR(at(330, 480), k.right.r, k.right.g, k.right.b, 3);
    }
}

TEST_F(Render, GeometryUsesTheSpriteTexture) {
    // A triangle over the left half of the picture's place, textured with its left (red) half.
    DrawCommand c = sprite("halves", {270, 480}, {200, 100});
    c.kind = DrawKind::Geometry;
    c.vertexCount = 3;
    quads->vertices = {{{170, 430}, {0, 1}, kWhite}, {{270, 430}, {0.5f, 1}, kWhite}, {{170, 530}, {0, 0}, kWhite}};
    show({c});
    EXPECT_RGB_NEAR(at(190, 450), 255, 0, 0, 3);
    EXPECT_RGB_NEAR(at(260, 520), 26, 26, 31, 1);  // outside the triangle
}

TEST_F(Render, BrokenAndMissingSpritesDrawMagentaAndLogOnce) {
    log::Capture logs;
    DrawCommand broken = sprite("broken", {100, 100}, {50, 50});
    DrawCommand none = rect({300, 100}, {50, 50}, kWhite);
    none.kind = DrawKind::Sprite;  // no picture at all
    for (int i = 0; i < 3; ++i) show({broken, none});
    EXPECT_RGB_NEAR(at(100, 100), 255, 0, 255, 0);
    EXPECT_RGB_NEAR(at(300, 100), 255, 0, 255, 0);
    int brokenLines = 0, noneLines = 0;
    for (auto& l : logs.lines()) {
        if (l.find("broken.svg") != std::string::npos && l.find("placeholder") != std::string::npos) ++brokenLines;
        if (l.find("without a picture") != std::string::npos) ++noneLines;
    }
    EXPECT_EQ(brokenLines, 1);
    EXPECT_EQ(noneLines, 1);
}

TEST_F(Render, SteadyFramesRasteriseAndAllocateNothing) {
    DrawCommand spin = sprite("halves", {270, 300}, {120, 60});
    spin.rotation = 30;
    DrawCommand flipped = sprite("halves", {270, 500}, {90, 45});
    flipped.flipX = true;
    DrawCommand fan = sprite("halves", {270, 700}, {100, 50});
    fan.kind = DrawKind::Geometry;
    fan.vertexCount = 3;
    quads->vertices = {{{220, 675}, {0, 1}, kWhite}, {{320, 675}, {1, 1}, kWhite}, {{270, 725}, {0.5f, 0}, kWhite}};
    show({sprite("halves", {100, 100}, {200, 100}), spin, flipped, fan, rect({400, 100}, {50, 50}, kRed, 10),
          text("Hello there", {270, 850}, {400, 60}, 32, TextAlign::MiddleCenter),
          text("سلام 12", {270, 900}, {400, 60}, 32, TextAlign::MiddleRight)});
    // Sizes near one another start from a stand-in and get their own raster after a few frames.
    for (int i = 0; i < 10; ++i) backend.render(world);
    RenderStats warm = backend.stats();
    int sdlAllocations = SDL_GetNumAllocations();
    for (int i = 0; i < 100; ++i) backend.render(world);
    RenderStats after = backend.stats();
    EXPECT_EQ(after.spritesRasterised, warm.spritesRasterised);
    EXPECT_EQ(after.textsRendered, warm.textsRendered);
    EXPECT_EQ(after.spriteTextures, warm.spriteTextures);
    EXPECT_EQ(after.textTextures, warm.textTextures);
    EXPECT_EQ(after.standIns, warm.standIns);
    EXPECT_EQ(SDL_GetNumAllocations(), sdlAllocations);

    // The walk that feeds it is the scene code's business; drawing the list is the backend's.
    std::vector<WalkItem> walk;
    DrawList list;
    walkScene(world, walk);
    buildDrawList(world, walk, list);
    backend.draw(list, assets.get());
    uint64_t before = gAllocations.load();
    for (int i = 0; i < 100; ++i) backend.draw(list, assets.get());
    EXPECT_EQ(gAllocations.load() - before, 0u);
}

TEST_F(Render, ScaleAnimationDrawsFromANeighbourUntilTheSizeSettles) {
    show({sprite("halves", {270, 480}, {200, 100})});
    ASSERT_EQ(backend.stats().spritesRasterised, 1u);
    // Growing a little every frame: the 200 px texture stands in, scaled.
    for (int i = 1; i <= 10; ++i) show({sprite("halves", {270, 480}, {200.0f + 2 * i, 100.0f + i})});
    EXPECT_EQ(backend.stats().spritesRasterised, 1u);
    EXPECT_EQ(backend.stats().standIns, 10u);
    EXPECT_RGB_NEAR(at(270 - 105, 480), 255, 0, 0, 3);  // drawn at the asked size all the same
    // Holding still, the new size gets its own raster after a few frames, and only once.
    for (int i = 0; i < 20; ++i) show({sprite("halves", {270, 480}, {220, 110})});
    EXPECT_EQ(backend.stats().spritesRasterised, 2u);
    // A jump too far for a stand-in is rasterised at once.
    show({sprite("halves", {270, 480}, {400, 200})});
    EXPECT_EQ(backend.stats().spritesRasterised, 3u);

    // Text growing with its popup likewise.
    for (int i = 0; i <= 8; ++i) show({text("Well done!", {270, 480}, {400, 100}, 40.0f + i, TextAlign::MiddleCenter)});
    EXPECT_EQ(backend.stats().textsRendered, 1u);
    EXPECT_LE(litBox()[0], litBox()[2]);  // drawn from the stand-in meanwhile
    for (int i = 0; i < 20; ++i) show({text("Well done!", {270, 480}, {400, 100}, 48, TextAlign::MiddleCenter)});
    EXPECT_EQ(backend.stats().textsRendered, 2u);
}

TEST_F(Render, TheWindowDrawsOnlyAFrameThatLooksDifferent) {
    std::string label = "Score 1";
    DrawCommand words = text("", {270, 800}, {400, 60}, 32, TextAlign::MiddleCenter);
    words.text = &label;
    quads->commands = {sprite("halves", {270, 480}, {200, 100}), words};
    auto frames = [&] { return backend.stats().frames; };
    EXPECT_TRUE(backend.renderIfChanged(world));
    EXPECT_FALSE(backend.renderIfChanged(world));
    EXPECT_EQ(frames(), 1u);

    struct Change {
        const char* what;
        std::function<void()> apply;
    };
    const Change changes[] = {
        {"moved", [&] { quads->commands[0].center.x += 0.25f; }},
        {"tinted", [&] { quads->commands[0].color.a = 0.5f; }},
        {"turned", [&] { quads->commands[0].rotation = 10; }},
        {"another text in the same label", [&] { label = "Score 2"; }},
        {"masked", [&] {
             quads->commands[0].clip = true;
             quads->commands[0].clipMin = {0, 0};
             quads->commands[0].clipMax = {270, 960};
         }},
        {"its mask moved", [&] { quads->commands[0].clipMax.x = 300; }},
        {"one thing more", [&] { quads->commands.push_back(rect({50, 50}, {20, 20}, kRed)); }},
        {"the screen exposed again",
         [&] {
             SDL_Event e{};
             e.type = SDL_WINDOWEVENT;
             e.window.event = SDL_WINDOWEVENT_EXPOSED;
             backend.handleEvent(world, e);
         }},
    };
    for (const Change& c : changes) {
        SCOPED_TRACE(c.what);
        c.apply();
        EXPECT_TRUE(backend.renderIfChanged(world));
        EXPECT_FALSE(backend.renderIfChanged(world));
    }

    // A size drawn from a neighbour's raster is drawn again until its own raster has replaced it.
    quads->commands = {sprite("halves", {270, 480}, {210, 105})};
    uint64_t rasterised = backend.stats().spritesRasterised;
    int drawn = 0;
    while (backend.renderIfChanged(world) && drawn < 50) ++drawn;
    EXPECT_EQ(backend.stats().spritesRasterised, rasterised + 1);
    EXPECT_GT(drawn, 1);
    EXPECT_LT(drawn, 50);
}

TEST_F(Render, SizeInMotionKeepsItsStandInHoweverLongItLingers) {
    auto moving = [&](float w) {
        DrawCommand c = sprite("halves", {270, 480}, {w, w / 2});
        c.sizeInMotion = true;
        return c;
    };
    show({sprite("halves", {270, 480}, {200, 100})});
    // A breath out and back in, lingering at its top far longer than a size takes to settle.
    for (int i = 1; i <= 4; ++i) show({moving(200.0f + 4 * i)});
    for (int i = 0; i < 40; ++i) show({moving(216)});
    EXPECT_RGB_NEAR(at(270 - 105, 480), 255, 0, 0, 3);  // 216 px, drawn scaled from the 200 px raster
    for (int i = 3; i >= 0; --i) show({moving(200.0f + 4 * i)});
    EXPECT_EQ(backend.stats().spritesRasterised, 1u);
    EXPECT_EQ(backend.stats().spriteTextures, 1u);
    // Without smoothing, a stand-in this close is copied at its own size rather than scaled pixel by pixel.
    show({moving(204)});
    EXPECT_RGB_NEAR(at(270 - 101, 480), 26, 26, 31, 1);
    EXPECT_RGB_NEAR(at(270 - 99, 480), 255, 0, 0, 3);
    // Too far for a stand-in, a size in motion is rasterised as any other.
    show({moving(400)});
    EXPECT_EQ(backend.stats().spritesRasterised, 2u);
    // Come to rest, a size settles as usual, once.
    for (int i = 0; i < 20; ++i) show({sprite("halves", {270, 480}, {216, 108})});
    EXPECT_EQ(backend.stats().spritesRasterised, 3u);

    // A label on a pulsing button likewise.
    auto label = [&](float px) {
        DrawCommand c = text("Play", {270, 480}, {400, 100}, px, TextAlign::MiddleCenter);
        c.sizeInMotion = true;
        return c;
    };
    show({text("Play", {270, 480}, {400, 100}, 40, TextAlign::MiddleCenter)});
    for (int i = 0; i < 40; ++i) show({label(44)});
    EXPECT_EQ(backend.stats().textsRendered, 1u);
    EXPECT_LE(litBox()[0], litBox()[2]);
}

// What an opaque picture covering the whole screen hides is not drawn, yet keeps its textures; anything that
// lets the screen show through (a translucent pixel, a faded tint, a turn, a mask, a gap) hides nothing.
TEST_F(Render, OnlyAWholeScreenOfOpaquePixelsHidesWhatIsUnderIt) {
    const std::string box = "<svg xmlns='http://www.w3.org/2000/svg' width='540' height='960' viewBox='0 0 540 960'>";
    writeSprite("cover", box + "<rect width='540' height='960' fill='#00ff00'/></svg>");
    writeSprite("veil", box + "<rect width='540' height='950' fill='#00ff00'/><rect y='950' width='540' "
                              "height='10' fill='#00ff00' fill-opacity='0.5'/></svg>");
    assets = std::make_unique<AssetLibrary>(root);
    world.services().assets = assets.get();
    const Vec2 mid{270, 480}, screen{float(W), float(H)};
    struct Case {
        const char* name;
        DrawCommand top;
        bool hides;
        Rgb seen;  // at the middle, where the red square lies under it
    };
    DrawCommand faded = sprite("cover", mid, screen), turned = sprite("cover", mid, screen),
                masked = sprite("cover", mid, screen), tinted = sprite("cover", mid, screen);
    faded.color.a = 0.5f;
    turned.rotation = 10;
    masked.clip = true;
    masked.clipMin = {-1e30f, -1e30f};
    masked.clipMax = {1e30f, 1e30f};
    tinted.color = {0.5f, 0.5f, 0.5f, 1};
    const Case cases[] = {
        {"opaque", sprite("cover", mid, screen), true, {0, 255, 0}},
        {"tinted", tinted, true, {0, 128, 0}},
        {"opaque rectangle", rect(mid, screen, kWhite), true, {255, 255, 255}},
        {"larger than the screen", sprite("cover", {290, 470}, {594, 1056}), true, {0, 255, 0}},
        {"a translucent corner", sprite("veil", mid, screen), false, {0, 255, 0}},
        {"faded", faded, false, {128, 128, 0}},
        {"turned", turned, false, {0, 255, 0}},
        {"masked", masked, false, {0, 255, 0}},
        {"a pixel short", sprite("cover", {271, 480}, screen), false, {0, 255, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DrawCommand under = sprite("halves", {100, 100}, {100, 50});
        // A picture hides once it is made at its size (a new size settles over a few frames).
        for (int i = 0; i < 8; ++i) show({rect(mid, {40, 40}, kRed), under, c.top});
        EXPECT_RGB_NEAR(at(270, 480), c.seen.r, c.seen.g, c.seen.b, 2);
        EXPECT_EQ(backend.stats().culled, c.hides ? 2u : 0u);
        if (!c.hides) continue;
        backend.trimCaches();  // as a scene's first frame does
        uint64_t made = backend.stats().spritesRasterised;
        show({rect(mid, {40, 40}, kRed), under});  // uncovered, at once
        EXPECT_EQ(backend.stats().spritesRasterised, made) << "the hidden picture was kept";
        EXPECT_RGB_NEAR(at(270, 480), 255, 0, 0, 0);
        EXPECT_RGB_NEAR(at(75, 100), 255, 0, 0, 2);
    }
}

// A masked command that lies wholly outside its mask costs nothing; one the mask cuts through is drawn.
TEST_F(Render, MaskedCommandsOutsideTheirMaskAreCulled) {
    auto inMask = [](DrawCommand c) {
        c.clip = true;
        c.clipMin = {0, 400};
        c.clipMax = {540, 560};
        return c;
    };
    show({inMask(sprite("halves", {270, 300}, {100, 50})), inMask(rect({270, 700}, {100, 50}, kRed)),
          inMask(sprite("halves", {270, 560}, {100, 50})), rect({270, 300}, {10, 10}, kWhite)});
    EXPECT_EQ(backend.stats().culled, 2u);
    EXPECT_RGB_NEAR(at(240, 550), 255, 0, 0, 2);        // the one cut by the mask's top
    EXPECT_RGB_NEAR(at(240, 570), 26, 26, 31, 1);
    EXPECT_RGB_NEAR(at(270, 300), 255, 255, 255, 0);    // unmasked again
}

TEST_F(Render, TextureCacheKeepsToItsBudget) {
    const size_t one = 200 * 100 * 4;
    backend.setCacheBudgets(one * 2 + one / 2, TextTextures::kDefaultBudget);
    // Sizes far enough apart that none stands in for another.
    const float widths[] = {200, 300, 420, 600, 200};
    for (float w : widths) show({sprite("halves", {270, 480}, {w, w / 2})});
    RenderStats st = backend.stats();
    EXPECT_LE(st.spriteBytes, one * 2 + one / 2 + size_t(600 * 300 * 4));  // the current frame's is always kept
    EXPECT_LE(st.spriteTextures, 2u);
    EXPECT_EQ(st.spritesRasterised, 5u);  // the first size had been evicted by the time it came back
    EXPECT_RGB_NEAR(at(180, 480), 255, 0, 0, 2);
}

TEST_F(Render, TextIsTintedAndPlacedByItsAlignment) {
    struct Case {
        TextAlign align;
        int column, row;  // -1 left/bottom, 0 centre, 1 right/top
    };
    const Case cases[] = {
        {TextAlign::UpperLeft, -1, 1}, {TextAlign::MiddleCenter, 0, 0}, {TextAlign::LowerRight, 1, -1}};
    const float left = 70, right = 470, bottom = 380, top = 580;  // a 400 x 200 rectangle around (270, 480)
    for (const Case& k : cases) {
        SCOPED_TRACE(int(k.align));
        DrawCommand c = text("Hello", {270, 480}, {400, 200}, 48, k.align);
        c.color = kRed;
        show({c});
        auto [x0, y0, x1, y1] = litBox();
        ASSERT_LE(x0, x1) << "nothing drawn";
        EXPECT_GT(x1 - x0, 80);  // five letters at 48 px
        EXPECT_GE(x0, left - 1);
        EXPECT_LE(x1, right + 1);
        EXPECT_GE(y0, bottom - 1);
        EXPECT_LE(y1, top + 1);
        Rgb mid = at((x0 + x1) / 2, (y0 + y1) / 2);
        EXPECT_LT(mid.g, 60);  // red, not white
        float cx = (x0 + x1) / 2.0f, cy = (y0 + y1) / 2.0f;
        // How far the text stands from the edge or centre its alignment names.
        float dx = k.column < 0 ? x0 - left : k.column == 0 ? std::fabs(cx - 270) : right - x1;
        float dy = k.row > 0 ? top - y1 : k.row == 0 ? std::fabs(cy - 480) : y0 - bottom;
        EXPECT_LT(dx, 10);
        EXPECT_LT(dy, k.row < 0 ? 25 : 20);  // the font's descent stays below the letters
    }
}

TEST_F(Render, PersianReadsRightToLeft) {
    // Alef then dal: neither joins the next letter, so the tall alef must stand on the right.
    show({text("\u0627\u062F", {270, 480}, {400, 200}, 96, TextAlign::MiddleCenter)});
    auto [x0, y0, x1, y1] = litBox();
    ASSERT_LE(x0, x1) << "nothing drawn";
    int tallestX = -1, tallestTop = -1;
    for (int x = x0; x <= x1; ++x)
        for (int y = y1; y >= y0; --y)
            if (lit(x, y)) {
                if (y > tallestTop) tallestTop = y, tallestX = x;
                break;
            }
    EXPECT_GT(tallestX, (x0 + x1) / 2);

    // A longer phrase with a number renders too.
    show({text("\u0633\u0637\u062D \u06F3 \u0627\u0632 10", {270, 480}, {500, 100}, 40, TextAlign::MiddleCenter)});
    EXPECT_LE(litBox()[0], litBox()[2]);
}

TEST_F(Render, LettersTheFontLacksAreDrawnInAFallbackFace) {
    TextTextures tt;
    const int px = 40;
    TTF_Font* latin = tt.font(assets.get(), 0, px, 1);
    ASSERT_NE(latin, nullptr);
    ASSERT_FALSE(TTF_GlyphIsProvided32(latin, 0x0633)) << "the default face has Arabic letters: no fallback to test";
    const std::string salam = "\u0633\u0644\u0627\u0645", level = "\u0633\u0637\u062D";
    TTF_Font* arabic = tt.faceFor(latin, salam, px, 1);
    ASSERT_NE(arabic, latin);
    EXPECT_TRUE(TTF_GlyphIsProvided32(arabic, 0x06AF));  // gaf: Persian, not Arabic
    EXPECT_EQ(tt.faceFor(latin, "Hello 12!", px, 1), latin);
    EXPECT_EQ(tt.faceFor(latin, salam + "\u200C" + level, px, 1), arabic) << "the zero-width non-joiner needs no glyph";

    auto pick = [&](std::string_view run) { return tt.faceFor(latin, run, px, 1); };
    auto alpha = [](SDL_Surface* s, int x, int y) {
        uint32_t v = *reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(s->pixels) + y * s->pitch + x * 4);
        return v >> 24;
    };
    using SurfacePtr = std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)>;
    // A text all in one face is drawn just as that face alone draws it.
    const std::pair<std::string, TTF_Font*> whole[] = {{"Hello", latin}, {salam, arabic}, {salam + " " + level, arabic}};
    for (const auto& [s, face] : whole) {
        SCOPED_TRACE(s);
        SurfacePtr got(tt.render(latin, s, 0, TextTextures::Align::Left, pick), SDL_FreeSurface);
        SurfacePtr want(tt.render(face, s, 0, TextTextures::Align::Left), SDL_FreeSurface);
        ASSERT_TRUE(got && want);
        ASSERT_EQ(got->w, want->w);
        ASSERT_EQ(got->h, want->h);
        int differing = 0;
        for (int y = 0; y < got->h; ++y)
            for (int x = 0; x < got->w; ++x) differing += alpha(got.get(), x, y) != alpha(want.get(), x, y);
        EXPECT_EQ(differing, 0);
    }

    // A mixed line: each run in its own face, side by side on one baseline (blending a run onto the line
    // may round its coverage by a step or two).
    const std::string latinRun = "Level ";
    SurfacePtr mixed(tt.render(latin, latinRun + level, 0, TextTextures::Align::Left, pick), SDL_FreeSurface);
    SurfacePtr left(tt.render(latin, latinRun, 0, TextTextures::Align::Left), SDL_FreeSurface);
    SurfacePtr right(tt.render(arabic, level, 0, TextTextures::Align::Left), SDL_FreeSurface);
    ASSERT_TRUE(mixed && left && right);
    EXPECT_EQ(mixed->w, left->w + right->w);
    int ascent = std::max(TTF_FontAscent(latin), TTF_FontAscent(arabic));
    int below = std::max(TTF_FontHeight(latin) - TTF_FontAscent(latin), TTF_FontHeight(arabic) - TTF_FontAscent(arabic));
    ASSERT_EQ(mixed->h, ascent + below);
    const std::tuple<SDL_Surface*, TTF_Font*, int> parts[] = {{left.get(), latin, 0}, {right.get(), arabic, left->w}};
    for (const auto& [part, face, x0] : parts) {
        int dy = ascent - TTF_FontAscent(face), differing = 0, lit = 0;
        for (int y = 0; y < part->h; ++y)
            for (int x = 0; x < part->w; ++x) {
                differing += std::abs(int(alpha(part, x, y)) - int(alpha(mixed.get(), x0 + x, dy + y))) > 2;
                lit += alpha(part, x, y) > 128;
            }
        EXPECT_GT(lit, 20);
        EXPECT_EQ(differing, 0) << "the run at x " << x0 << " is not where its face alone puts it";
    }
}

TEST_F(Render, TextWrapsToItsWidthAndBreaksAtNewlines) {
    DrawCommand wrapped =
        text("the quick brown fox jumps over the lazy dog", {270, 480}, {200, 400}, 30, TextAlign::MiddleCenter);
    wrapped.wrap = true;
    show({wrapped});
    auto box = litBox();
    EXPECT_LE(box[2] - box[0], 200);
    EXPECT_GT(box[3] - box[1], 3 * 30);  // several lines
    show({text("one\ntwo", {270, 480}, {400, 200}, 30, TextAlign::MiddleCenter)});
    box = litBox();
    EXPECT_GT(box[3] - box[1], 45);
    EXPECT_LT(box[2] - box[0], 80);  // not "one two" side by side
}

TEST_F(Render, ScreenshotIsTheLastFrameAsPng) {
    show({rect({270, 10}, {540, 20}, kRed)});
    fs::path png = root / "shots/frame.png";
    ASSERT_TRUE(backend.screenshot(png));
    ASSERT_TRUE(backend.finishScreenshots());
    SDL_Surface* img = IMG_Load(png.c_str());
    ASSERT_NE(img, nullptr) << IMG_GetError();
    EXPECT_EQ(img->w, W);
    EXPECT_EQ(img->h, H);
    auto pixel = [img](int x, int row) {
        Uint8 r, g, b;
        uint32_t v = 0;
        std::memcpy(&v, static_cast<uint8_t*>(img->pixels) + row * img->pitch + x * img->format->BytesPerPixel,
                    img->format->BytesPerPixel);
        SDL_GetRGB(v, img->format, &r, &g, &b);
        return Rgb{r, g, b};
    };
    EXPECT_RGB_NEAR(pixel(10, H - 1), 255, 0, 0, 0);  // screen y 0 is the picture's bottom row
    EXPECT_RGB_NEAR(pixel(10, 0), 26, 26, 31, 1);
    SDL_FreeSurface(img);
    EXPECT_FALSE(backend.screenshot("/proc/no/such/dir/x.png"));
}

TEST(Bidi, RunsInScreenOrder) {
    struct Case {
        const char* text;
        bool rtl;                                        // the paragraph's direction, from its first letter
        std::vector<std::pair<std::string, bool>> runs;  // left to right on screen: text, right-to-left
    };
    const std::string salam = "\u0633\u0644\u0627\u0645", level = "\u0633\u0637\u062D", of = "\u0627\u0632";
    const Case cases[] = {
        {"hello world", false, {{"hello world", false}}},
        {"\u0633\u0644\u0627\u0645", true, {{salam, true}}},
        // Numbers keep their own order inside right-to-left text, and the phrase reads from the right.
        {"\u0633\u0644\u0627\u0645 12", true, {{"12", false}, {salam + " ", true}}},
        {"\u0633\u0637\u062D 3 \u0627\u0632 10",
         true,
         {{"10", false}, {" " + of + " ", true}, {"3", false}, {level + " ", true}}},
        {"12:30 \u0633\u0644\u0627\u0645", true, {{" " + salam, true}, {"12:30", false}}},
        {"\u0633\u0644\u0627\u0645 abc def", true, {{"abc def", false}, {salam + " ", true}}},
        {"Level \u0633\u0637\u062D", false, {{"Level ", false}, {level, true}}},
        {"Level \u0633\u0637\u062D \u0627\u0632 2",
         false,
         {{"Level ", false}, {"2", false}, {level + " " + of + " ", true}}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.text);
        std::string_view line = k.text;
        EXPECT_EQ(bidi::rtlParagraph(line), k.rtl);
        std::vector<bidi::Run> runs;
        bidi::visualRuns(line, k.rtl, runs);
        std::vector<std::pair<std::string, bool>> got;
        for (auto& r : runs) got.emplace_back(std::string(line.substr(r.begin, r.end - r.begin)), r.rtl);
        EXPECT_EQ(got, k.runs);
    }
}

TEST(Bidi, MalformedUtf8ReadsAsReplacementAndMovesOn) {
    const std::string bad = "a\xC3\xA9\xFF\xE2\x82";  // a, é, a stray byte, a cut-off sequence
    std::vector<char32_t> got;
    for (size_t i = 0; i < bad.size();) got.push_back(bidi::decode(bad, i));
    EXPECT_EQ(got, (std::vector<char32_t>{U'a', U'\u00E9', 0xFFFD, 0xFFFD, 0xFFFD}));
    std::vector<bidi::Run> runs;
    bidi::visualRuns(bad, false, runs);
    ASSERT_FALSE(runs.empty());
    EXPECT_EQ(runs.back().end, bad.size());
}

namespace {

SDL_Event mouseButton(Uint32 type, int x, int y, Uint32 which = 0, Uint8 button = SDL_BUTTON_LEFT) {
    SDL_Event e{};
    e.type = type;
    e.button.which = which;
    e.button.button = button;
    e.button.x = x;
    e.button.y = y;
    return e;
}
SDL_Event mouseMotion(int x, int y, Uint32 which = 0) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.which = which;
    e.motion.x = x;
    e.motion.y = y;
    return e;
}
SDL_Event finger(Uint32 type, SDL_FingerID id, float x, float y, SDL_TouchID touch = 7) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.touchId = touch;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
}
SDL_Event key(SDL_Keycode sym, bool repeat = false) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = sym;
    e.key.repeat = repeat ? 1 : 0;
    return e;
}
SDL_Event windowEvent(Uint8 what) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = what;
    return e;
}
SDL_Event plain(Uint32 type) {
    SDL_Event e{};
    e.type = type;
    return e;
}

struct Seen {
    Input::EventKind kind;
    Vec2 at;
    bool operator==(const Seen& o) const {
        return kind == o.kind && std::fabs(at.x - o.at.x) < 0.01f && std::fabs(at.y - o.at.y) < 0.01f;
    }
};
std::ostream& operator<<(std::ostream& o, const Seen& s) { return o << int(s.kind) << "@" << s.at.x << "," << s.at.y; }

}  // namespace

class Events : public Render {
protected:
    // What the events queue up for the next frame; the queue is emptied unless asked to keep it for one.
    std::vector<Seen> pump(std::initializer_list<SDL_Event> events, bool keep = false) {
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
        for (SDL_Event e : events) EXPECT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
        backend.pumpEvents(world);
        std::vector<Seen> out;
        for (auto& e : world.input().queue()) out.push_back({e.kind, e.position});
        if (!keep) world.input().queue().clear();
        return out;
    }
};

TEST_F(Events, MouseAndTouchAreOneFingerInScreenPixels) {
    using K = Input::EventKind;
    auto seen = pump({
        mouseButton(SDL_MOUSEBUTTONDOWN, 100, 200), mouseMotion(110, 210),
        mouseButton(SDL_MOUSEBUTTONDOWN, 5, 5, SDL_TOUCH_MOUSEID),  // SDL's mouse copy of a touch
        mouseButton(SDL_MOUSEBUTTONDOWN, 5, 5, 0, SDL_BUTTON_RIGHT), mouseButton(SDL_MOUSEBUTTONUP, 120, 220),
        finger(SDL_FINGERDOWN, 1, 0.5f, 0.25f),
        finger(SDL_FINGERDOWN, 2, 0.1f, 0.1f),                       // a second finger while the first is down
        finger(SDL_FINGERMOTION, 2, 0.2f, 0.2f), mouseMotion(1, 1),  // the mouse while a finger is down
        finger(SDL_FINGERMOTION, 1, 0.5f, 0.5f), finger(SDL_FINGERUP, 2, 0.2f, 0.2f),
        finger(SDL_FINGERUP, 1, 0.5f, 0.75f),
        finger(SDL_FINGERDOWN, 3, 0.5f, 0.5f, SDL_MOUSE_TOUCHID),  // SDL's touch copy of the mouse
    });
    const std::vector<Seen> expected = {
        {K::Down, {100, 760}}, {K::Move, {110, 750}}, {K::Up, {120, 740}},
        {K::Down, {270, 720}}, {K::Move, {270, 480}}, {K::Up, {270, 240}},
    };
    EXPECT_EQ(seen, expected);

    pump({mouseButton(SDL_MOUSEBUTTONDOWN, 270, 480), mouseMotion(280, 470)}, true);
    world.step(1.0 / 60);
    EXPECT_TRUE(world.input().pointerHeld());
    EXPECT_TRUE(world.input().pointerPressedThisFrame());
    EXPECT_EQ(world.input().pointerPosition(), (Vec2{280, 490}));
}

TEST_F(Events, EscapeAndAndroidBackAreTheBackKey) {
    using K = Input::EventKind;
    auto seen = pump({key(SDLK_ESCAPE), key(SDLK_ESCAPE, true), key(SDLK_a), key(SDLK_AC_BACK)});
    EXPECT_EQ(seen, (std::vector<Seen>{{K::Back, {}}, {K::Back, {}}}));
}

TEST_F(Events, LifecycleEventsPauseResumeAndQuit) {
    std::vector<bool> calls;
    world.addPauseListener([&](bool p) { calls.push_back(p); });
    struct Step {
        SDL_Event event;
        bool paused;
    };
    const Step steps[] = {
        {windowEvent(SDL_WINDOWEVENT_MINIMIZED), true},  {windowEvent(SDL_WINDOWEVENT_RESTORED), false},
        {windowEvent(SDL_WINDOWEVENT_FOCUS_LOST), true}, {windowEvent(SDL_WINDOWEVENT_FOCUS_GAINED), false},
        {plain(SDL_APP_WILLENTERBACKGROUND), true},      {plain(SDL_APP_DIDENTERBACKGROUND), true},
        {plain(SDL_APP_DIDENTERFOREGROUND), false},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.event.type == SDL_WINDOWEVENT ? 1000 + s.event.window.event : s.event.type);
        pump({s.event});
        EXPECT_EQ(world.paused(), s.paused);
    }
    EXPECT_EQ(calls, (std::vector<bool>{true, false, true, false, true, false}));  // repeats are not passed on
    EXPECT_FALSE(world.quitRequested());
    pump({plain(SDL_QUIT)});
    EXPECT_TRUE(world.quitRequested());
}

TEST_F(Events, GoingAwayWithAFingerDownLiftsIt) {
    using K = Input::EventKind;
    auto seen = pump({finger(SDL_FINGERDOWN, 1, 0.5f, 0.5f), finger(SDL_FINGERMOTION, 1, 0.25f, 0.5f),
                      plain(SDL_APP_WILLENTERBACKGROUND), finger(SDL_FINGERUP, 1, 0.25f, 0.5f)});
    EXPECT_EQ(seen, (std::vector<Seen>{{K::Down, {270, 480}}, {K::Move, {135, 480}}, {K::Up, {135, 480}}}));
    EXPECT_TRUE(world.paused());
}
