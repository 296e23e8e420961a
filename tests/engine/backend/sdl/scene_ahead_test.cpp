// The backend's caches across scenes, headless: the pictures of a scene named ahead are made before it loads, and a
// scene's first frame lets go of what the scene before it drew.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

#include "engine/assets/asset_library.h"
#include "engine/backend/sdl/sdl_backend.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "support/temp_dir.h"

using namespace tw;

namespace {

// A canvas with one picture (and, when given, a label).
std::string sceneWith(const std::string& sprite, const std::string& label = "") {
    std::string nodes =
        R"({"name": "Picture", "size": [400, 300], "components": [{"type": "Image", "sprite": ")" + sprite + R"("}]})";
    if (!label.empty())
        nodes += R"(, {"name": "Label", "position": [0, 400, 0], "size": [800, 120], "components": [{"type": "Text",
            "text": ")" + label + R"(", "fontSize": 60}]})";
    return R"({"context": "Test", "nodes": [{"name": "Canvas", "ui": true, "components": [{"type": "Canvas"}],
        "children": [)" + nodes + "]}]}";
}

std::string disc(const char* colour) {
    return std::string("<svg xmlns='http://www.w3.org/2000/svg' width='120' height='90' viewBox='0 0 120 90'>") +
           "<ellipse cx='60' cy='45' rx='58' ry='43' fill='" + colour + "'/></svg>";
}

class SceneCaches : public ::testing::Test {
protected:
    twtest::TempDir tmp{"tw-ahead"};
    std::unique_ptr<AssetLibrary> assets;
    World world;
    SdlBackend backend;

    void SetUp() override {
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        tmp.write("sprites/test/red.svg", disc("#ff0000"));
        tmp.write("sprites/test/blue.svg", disc("#0000ff"));
        tmp.write("scenes/Test/Red.scene.json", sceneWith("test/red"));
        tmp.write("scenes/Test/Blue.scene.json", sceneWith("test/blue", "Off we go"));
        tmp.write("scenes/Test/Broken.scene.json", "{ not a scene");
        tmp.write("build.json", R"({"scenes": ["Red", "Blue", "Broken"]})");
        assets = std::make_unique<AssetLibrary>(tmp.path());
        world.services().assets = assets.get();
        world.setSceneSource(assets.get());
        world.camera().setScreenSize(540, 960);
        BackendOptions o;
        o.headless = true;
        o.width = 540;
        o.height = 960;
        ASSERT_TRUE(backend.init(o));
        world.loadSceneNow("Red");
        frame();
    }
    void TearDown() override { backend.shutdown(); }
    void frame() {
        world.step(1.0 / 60);
        backend.render(world);
    }
    // Frames with a slice of preparation each, until it is done (the worker needs a moment of real time).
    int prepare() {
        for (int i = 1; i <= 500; ++i) {
            backend.prepareAhead(world, std::chrono::microseconds(4000));
            if (backend.sceneAhead().done()) return i;
            frame();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return -1;
    }
};

TEST_F(SceneCaches, ASceneNamedAheadFindsItsPicturesAndTextsMadeOnItsFirstFrame) {
    log::Capture logs;
    world.prepareSceneAhead("Blue");
    ASSERT_GT(prepare(), 1) << "the build takes a frame of its own, then the slices";
    RenderStats made = backend.stats();
    EXPECT_EQ(made.spritesRasterised, 2u);
    EXPECT_EQ(made.textsRendered, 1u);
    EXPECT_EQ(backend.sceneAhead().made(), 2u);
    EXPECT_EQ(world.activeSceneName(), "Red") << "nothing was loaded";
    EXPECT_EQ(world.roots().size(), 1u);

    world.loadScene("Blue");
    frame();
    RenderStats first = backend.stats();
    EXPECT_EQ(first.spritesRasterised, made.spritesRasterised) << "the first frame rasterised nothing";
    EXPECT_EQ(first.textsRendered, made.textsRendered);
    EXPECT_EQ(world.sceneAhead(), "") << "the scene ahead has arrived";
    EXPECT_TRUE(logs.lines().empty()) << logs.lines().front();
}

TEST_F(SceneCaches, AFirstFrameLetsGoOfTheTexturesOfTheSceneBefore) {
    ASSERT_EQ(backend.stats().spriteTextures, 1u);
    world.loadScene("Blue");
    frame();
    RenderStats s = backend.stats();
    EXPECT_EQ(s.spriteTextures, 1u) << "the red picture went with its scene";
    EXPECT_EQ(s.textTextures, 1u);
    world.loadScene("Red");  // and back: made again
    frame();
    EXPECT_EQ(backend.stats().spriteTextures, 1u);
    EXPECT_EQ(backend.stats().textTextures, 0u);
    EXPECT_EQ(backend.stats().spritesRasterised, 3u);
}

TEST_F(SceneCaches, AheadOfNothingUsableNothingIsMadeAndTheRealLoadStillReports) {
    const char* names[] = {"Nowhere", "Broken", ""};
    for (const char* name : names) {
        SCOPED_TRACE(name);
        uint64_t before = backend.stats().spritesRasterised;
        world.prepareSceneAhead(name);
        for (int i = 0; i < 5; ++i) backend.prepareAhead(world, std::chrono::microseconds(4000));
        EXPECT_EQ(backend.stats().spritesRasterised, before);
        EXPECT_EQ(world.activeSceneName(), "Red");
    }
    log::Capture logs;
    world.loadScene("Broken");
    frame();
    bool reported = false;
    for (auto& l : logs.lines()) reported = reported || l.find("Broken") != std::string::npos;
    EXPECT_TRUE(reported) << "the broken file is named when it is loaded";
}

}  // namespace

// The first scene's pictures made before the renderer opens (while a window would): its first frame finds them,
// or, for a screen of another size than the one named, draws its own and lets the early one go.
TEST_F(SceneCaches, PicturesMadeBeforeTheRendererOpensServeTheFirstFrameOfItsSize) {
    struct Case {
        const char* scene;
        int width, height;
        uint64_t rasterised;  // after the first frame, the early ones included
    } cases[] = {
        {"Blue", 540, 960, 1},
        {"Blue", 270, 480, 2},
        {"Broken", 540, 960, 0},  // nothing made early; the real load reports and draws nothing of it
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.scene) + " at " + std::to_string(c.width));
        log::Capture logs;
        SdlBackend early;
        early.rasteriseEarly(world, c.scene);  // on the world's camera: 540 x 960
        BackendOptions o;
        o.headless = true;
        o.width = c.width;
        o.height = c.height;
        ASSERT_TRUE(early.init(o));
        world.camera().setScreenSize(c.width, c.height);
        world.loadSceneNow(c.scene);
        world.step(1.0 / 60);
        early.render(world);
        RenderStats s = early.stats();
        EXPECT_EQ(s.spritesRasterised, c.rasterised);
        EXPECT_EQ(s.spriteTextures, std::string(c.scene) == "Broken" ? 0u : 1u) << "only what the frame drew is kept";
        early.shutdown();
        world.camera().setScreenSize(540, 960);
        world.loadSceneNow("Red");
    }
}
