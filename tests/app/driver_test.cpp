// End-to-end checks of the headless driver on the engine test scenes.
#include "app/driver.h"

#include <SDL.h>
#include <SDL_image.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/app.h"
#include "engine/core/world.h"
#include "engine/render/renderer.h"
#include "engine/store/kv_store.h"
#include "platform/desktop_platform.h"
#include "support/engine_scenes.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;

class DriverTest : public ::testing::Test {
protected:
    twtest::TempDir tmp_{"tw-driver"};
    fs::path dir_ = tmp_ / "run";  // not made yet: the driver makes its data folder
    tw::DriverOptions options() const {
        tw::DriverOptions o;
        o.dataDir = dir_;
        o.startScene = "EngineTest";
        o.assetLayers = {twtest::engineTestAssets()};
        o.pixels = false;  // none of these looks at pixels
        return o;
    }
};

TEST_F(DriverTest, FailedExpectationStopsTheRunAndNamesItsLine) {
    fs::create_directories(dir_);
    fs::path script = dir_ / "fails.tws";
    {
        std::ofstream out(script);
        out << "# counts one tap, then expects two\n"
               "scene EngineTest\n"
               "tap Canvas/CounterButton\n"
               "expect text Canvas/CounterButton/Label \"Taps: 2\"\n"
               "tap Canvas/CounterButton\n";
    }
    tw::CommandLine cl;
    cl.headless = true;
    cl.script = script.string();
    cl.dataDir = (dir_ / "data").string();
    const tw::ProgramSetup engineScenes{{twtest::engineTestAssets()}};
    std::ostringstream err;
    EXPECT_EQ(tw::runHeadless(cl, err, engineScenes), 1);
    EXPECT_EQ(err.str(), script.string() +
                             ":4: expect text Canvas/CounterButton/Label \"Taps: 2\": the text is "
                             "\"Taps: 1\"\n");
    // The run stopped there: the tap of line 5 never happened, and the quit flush wrote what line 3 counted.
    auto store = tw::KeyValueStore::open(dir_ / "data" / "store.db");
    EXPECT_EQ(store->getInt("EngineTaps"), 1);

    cl.script = (dir_ / "absent.tws").string();
    std::ostringstream err2;
    EXPECT_EQ(tw::runHeadless(cl, err2, engineScenes), 1);
    EXPECT_NE(err2.str().find("cannot be read"), std::string::npos);
}

TEST_F(DriverTest, BadLinesAreReportedBeforeAnythingRuns) {
    tw::Driver d(options());
    ASSERT_TRUE(d.started()) << d.error();
    EXPECT_FALSE(d.runScript("tap Canvas/CounterButton\nwait soon\nexpect text\nfly away\n", "bad.tws"));
    EXPECT_EQ(d.failure(),
              "bad.tws:2: expected seconds (a number from 0), got 'soon'\n"
              "bad.tws:3: expected: expect text PATH TEXT\n"
              "bad.tws:4: unknown command 'fly'");
    EXPECT_FALSE(d.store().hasKey("EngineTaps"));  // line 1 did not run
}

TEST_F(DriverTest, StepsThatCannotBeDoneFailNamingThePath) {
    tw::Driver d(options());
    ASSERT_TRUE(d.started());
    struct Case {
        std::string script, failure;
    };
    std::vector<Case> cases = {
        {"tap Canvas/Hint", "t.tws:1: tap Canvas/Hint: node 'Canvas/Hint' is inactive"},
        {"tap Canvas/Nothing", "t.tws:1: tap Canvas/Nothing: no node at 'Canvas/Nothing'"},
        {"release", "t.tws:1: release: no finger is down (press first)"},
        {"move 1 2", "t.tws:1: move 1 2 0.3: no finger is down (press first)"},
        {"scene Nowhere", "t.tws:1: scene Nowhere: scene 'Nowhere' is not in the build list"},
        {"resume", "t.tws:1: resume: the application is not paused"},
        {"pause\nwait 1", "t.tws:2: wait 1: cannot advance frames: the application is paused (resume first)"},
        {"resume\nexpect active Canvas/Hint", "t.tws:2: expect active Canvas/Hint: it is inactive"},
        {"expect state Canvas/Star Pulse", "t.tws:1: expect state Canvas/Star Pulse: 'Canvas/Star' has no Animator"},
        {"expect state Canvas/Heart Still",
         "t.tws:1: expect state Canvas/Heart Still: the animator is in state 'Pulse'"},
        {"expect text Canvas/Star x", "t.tws:1: expect text Canvas/Star \"x\": 'Canvas/Star' has no Text"},
        {"expect store Nope 1", "t.tws:1: expect store Nope \"1\": 'Nope' is not stored"},
        {"set-store N float 2.5\nexpect store N 2.6", "t.tws:2: expect store N \"2.6\": 'N' is float 2.5"},
        {"set-store N int 2\nexpect no-store N", "t.tws:2: expect no-store N: 'N' is stored: int 2"},
        {"expect sound engine/nothing stopped",
         "t.tws:1: expect sound engine/nothing stopped: no sound is called 'engine/nothing'"},
        {"expect sound engine/loop stopped", "t.tws:1: expect sound engine/loop stopped: it is playing"},
        {"expect opened http://x.org", "t.tws:1: expect opened \"http://x.org\": no URL was opened"},
        {"expect scene EngineSecond", "t.tws:1: expect scene EngineSecond: the scene is 'EngineTest'"},
        {"expect missing Canvas", "t.tws:1: expect missing Canvas: 'Canvas' exists"},
        {"log zebra crossing\nexpect log zebra crossing",
         "t.tws:2: expect log \"zebra crossing\": no such log line since the previous"},
    };
    for (auto& c : cases) {
        EXPECT_FALSE(d.runScript(c.script, "t.tws")) << c.script;
        EXPECT_EQ(d.failure().substr(0, c.failure.size()), c.failure);
    }
}

TEST_F(DriverTest, StoreSurvivesARestartOnTheSameDataFolder) {
    {
        tw::Driver first(options());
        ASSERT_TRUE(first.runScript("tap Canvas/CounterButton\ntap Canvas/CounterButton\nset-store Name text Ada\n",
                                    "first.tws"))
            << first.failure();
    }  // ends without a quit command: the exit flush writes the store
    tw::Driver second(options());
    EXPECT_TRUE(
        second.runScript("expect text Canvas/CounterButton/Label \"Taps: 2\"\n"
                         "expect store EngineTaps 2\nexpect store Name Ada\n",
                         "second.tws"))
        << second.failure();
}

TEST_F(DriverTest, PauseFlushesTheStore) {
    tw::Driver d(options());
    ASSERT_TRUE(d.tap("Canvas/CounterButton")) << d.error();
    auto onDisk = [&] { return tw::KeyValueStore::open(dir_ / "store.db")->getInt("EngineTaps"); };
    EXPECT_EQ(onDisk(), 0);  // counted in memory only
    ASSERT_TRUE(d.pause());
    EXPECT_EQ(onDisk(), 1);
    ASSERT_TRUE(d.resume());
}

TEST_F(DriverTest, TheGameQuittingEndsTheRun) {
    tw::Driver d(options());
    ASSERT_TRUE(d.runScript("scene EngineSecond\ntap Canvas/QuitButton\nexpect log Quit requested\n", "q.tws"))
        << d.failure();
    EXPECT_FALSE(d.runScript("wait 1", "after.tws"));
    EXPECT_EQ(d.failure(), "after.tws:1: wait 1: cannot advance frames: the application has quit");
}

TEST_F(DriverTest, TapsLandOnNodeCentresAndReferenceCoordinates) {
    // The same driver at another screen size: node centres and reference coordinates still meet the buttons.
    auto o = options();
    o.width = 720;
    o.height = 1280;
    tw::Driver d(o);
    ASSERT_TRUE(d.started());
    EXPECT_EQ(d.world().camera().screenWidth(), 720);
    ASSERT_TRUE(d.tap("Canvas/CounterButton"));
    ASSERT_TRUE(d.tapAt({540, 960 + 260}));  // the counter sits 260 reference px below the centre
    ASSERT_TRUE(d.tapAt({540, 100}));        // the title: nothing to press
    EXPECT_EQ(d.store().getInt("EngineTaps"), 2);
    ASSERT_TRUE(d.tapAt({540, 960 + 730}));  // the next-scene button
    ASSERT_TRUE(d.step(1));
    EXPECT_EQ(d.world().activeSceneName(), "EngineSecond");
}

// `expect file` looks below the run's data folder and knows a PNG by its signature.
TEST_F(DriverTest, ExpectFileFindsFilesOfTheDataFolder) {
    tw::Driver d(options());
    ASSERT_TRUE(d.started());
    const std::filesystem::path dir = d.runtime().dataDir();
    std::filesystem::create_directories(dir / "Pictures");
    std::ofstream(dir / "Pictures/a.png", std::ios::binary) << "\x89PNG\r\n\x1a\nrest";
    std::ofstream(dir / "Pictures/fake.png", std::ios::binary) << "GIF89a..";
    std::ofstream(dir / "Pictures/empty.txt");
    struct Case {
        const char* path;
        const char* failure;  // "" = holds
    };
    const Case cases[] = {{"Pictures/a.png", ""},
                          {"Pictures/fake.png", "is not a PNG"},
                          {"Pictures/empty.txt", "is empty"},
                          {"Pictures/none.png", "no file"},
                          {"Pictures", "no file"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        bool ok = d.runScript(std::string("expect file ") + c.path + "\n", "s.tws");
        EXPECT_EQ(ok, *c.failure == 0) << d.failure();
        if (*c.failure) EXPECT_NE(d.failure().find(c.failure), std::string::npos) << d.failure();
    }
}

// `expect on-screen` judges the node's whole rectangle against the screen it is on: a button pushed past the
// 9:16 edge is cut off there but lies inside the wider canvas of a 3:4 tablet or a landscape window.
TEST_F(DriverTest, OnScreenChecksTheWholeRectangleAgainstTheScreen) {
    struct Case {
        int w, h;
        tw::Vec2 hintButtonAt;  // anchored position; the button is 320 x 160
        std::string failure;    // "" = on screen
    };
    const Case cases[] = {
        {540, 960, {-180, -500}, ""},
        {540, 960, {-380, -500}, ""},  // its left edge on the screen's
        {540, 960, {-500, -500}, "it spans x -60..100, y 190..270 px, outside the 540 x 960 screen"},
        {540, 960, {-180, -900}, "it spans x 100..260, y -10..70 px, outside the 540 x 960 screen"},
        {768, 1024, {-500, -500}, ""},
        {1280, 720, {-500, -500}, ""},
        {1080, 2340, {-180, -1080}, ""},  // below the reference rectangle, inside the taller screen
        {1080, 2340, {-180, -1100}, "outside the 1080 x 2340 screen"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.w << "x" << c.h << " at " << c.hintButtonAt.x << ", " << c.hintButtonAt.y);
        auto o = options();
        o.width = c.w;
        o.height = c.h;
        tw::Driver d(o);
        ASSERT_TRUE(d.started());
        d.world().find("Canvas/HintButton")->setAnchoredPosition(c.hintButtonAt);
        bool ok = d.runScript("expect on-screen Canvas/HintButton\n", "s.tws");
        EXPECT_EQ(ok, c.failure.empty()) << d.failure();
        if (!c.failure.empty()) {
            EXPECT_NE(d.failure().find(c.failure), std::string::npos) << d.failure();
        }
    }
    tw::Driver d(options());
    EXPECT_FALSE(d.runScript("expect on-screen Canvas/Hint\n", "s.tws"));
    EXPECT_EQ(d.failure(), "s.tws:1: expect on-screen Canvas/Hint: it is inactive");
    EXPECT_FALSE(d.runScript("expect on-screen Canvas/Nope\n", "s.tws"));
    EXPECT_EQ(d.failure(), "s.tws:1: expect on-screen Canvas/Nope: no node at 'Canvas/Nope'");
}

// `expect sprite` and `expect color` read the node's Image and say what it shows when it differs.
TEST_F(DriverTest, SpriteAndColorExpectationsReadTheImage) {
    tw::Driver d(options());
    ASSERT_TRUE(d.started());
    EXPECT_TRUE(d.runScript("expect sprite Canvas/Cloud1 engine/cloud\n"
                            "expect color Canvas/Background #8fd3ff\n"
                            "expect color Canvas/Background #8fd3ffff\n",
                            "s.tws"))
        << d.failure();
    const std::pair<const char*, const char*> failures[] = {
        {"expect sprite Canvas/Cloud1 engine/sparkle\n", "s.tws:1: expect sprite Canvas/Cloud1 engine/sparkle: the image shows 'engine/cloud'"},
        {"expect color Canvas/Background #8fd3fe\n", "s.tws:1: expect color Canvas/Background #8fd3fe: the image's colour is #8fd3ffff"},
        {"expect color Canvas/Background #8fd3ff80\n", "the image's colour is #8fd3ffff"},
        {"expect sprite Canvas Shell/x\n", "'Canvas' has no Image"},
        {"expect sprite Canvas/Nope engine/cloud\n", "no node at 'Canvas/Nope'"},
    };
    for (const auto& [line, why] : failures) {
        EXPECT_FALSE(d.runScript(line, "s.tws")) << line;
        EXPECT_NE(d.failure().find(why), std::string::npos) << d.failure();
    }
}

// `if` guards exactly the next line, whatever it is; `nudge` moves the held finger by reference pixels.
TEST_F(DriverTest, IfGuardsTheNextLineAndNudgeMovesTheFinger) {
    tw::Driver d(options());
    ASSERT_TRUE(d.started());
    EXPECT_TRUE(d.runScript("if missing Canvas/CounterButton\n"
                            "expect scene Nowhere\n"
                            "if exists Canvas/CounterButton\n"
                            "tap Canvas/CounterButton\n"
                            "if active Canvas/NoSuchNode\n"
                            "tap Canvas/NoSuchNode\n"
                            "if inactive Canvas/NoSuchNode\n"
                            "tap Canvas/CounterButton\n",
                            "if.tws"))
        << d.failure();
    EXPECT_EQ(d.store().getInt("EngineTaps"), 2);
    EXPECT_FALSE(d.runScript("tap Canvas/CounterButton\nif exists Canvas/CounterButton\n", "last.tws"));
    EXPECT_NE(d.failure().find("last.tws:2: 'if' needs a command"), std::string::npos) << d.failure();

    ASSERT_TRUE(d.pressAt({540, 960}));
    ASSERT_TRUE(d.nudge({108, -54}, 0.1));  // 540 px wide: a tenth of the width right, 27 px up on screen
    tw::Vec2 p = d.world().input().pointerPosition();
    EXPECT_FLOAT_EQ(p.x, 270 + 54);
    EXPECT_FLOAT_EQ(p.y, 480 + 27);
    EXPECT_TRUE(d.release());
    EXPECT_FALSE(d.nudge({1, 1}));
}

// A `when` block runs or skips every line up to its own `end`, however deep; an `if` inside a block still guards
// one line, and nothing inside a skipped block runs, not even its guards.
TEST_F(DriverTest, WhenBlocksRunOrSkipUpToTheirEnd) {
    struct Case {
        const char* name;
        std::string script;
        int taps;
    };
    const std::string tap = "tap Canvas/CounterButton\n";
    std::vector<Case> cases = {
        {"held", "when exists Canvas/CounterButton\n" + tap + tap + "end\n" + tap, 3},
        {"skipped", "when missing Canvas/CounterButton\n" + tap + "tap Canvas/NoSuchNode\nend\n" + tap, 1},
        {"active", "when active Canvas/CounterButton\n" + tap + "end\n", 1},
        {"inactive",
         "when inactive Canvas/NoSuchNode\n" + tap + "end\nwhen inactive Canvas/CounterButton\n" + tap + "end\n", 1},
        {"inner skipped",
         "when exists Canvas/CounterButton\n" + tap + "when active Canvas/NoSuchNode\n" + tap + "end\n" + tap + "end\n",
         2},
        {"outer skipped",
         "when missing Canvas/CounterButton\nwhen exists Canvas/CounterButton\n" + tap + "end\n" + tap + "end\n" + tap,
         1},
        {"if inside", "when exists Canvas/CounterButton\nif missing Canvas/CounterButton\n" + tap + tap + "end\n", 1},
        {"if last in a block",
         "when exists Canvas/CounterButton\nif missing Canvas/CounterButton\n" + tap + "end\n" + tap, 1},
        {"if in a skipped block",
         "when missing Canvas/CounterButton\nif exists Canvas/CounterButton\n" + tap + "end\n" + tap, 1},
        {"guard read when reached",
         "scene EngineSecond\nwhen exists Canvas/CounterButton\nexpect scene Nowhere\n"
         "end\nscene EngineTest\nwhen exists Canvas/CounterButton\n" +
             tap + "end\n",
         1},
    };
    tw::Driver d(options());
    ASSERT_TRUE(d.started());
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        int before = d.store().getInt("EngineTaps");
        EXPECT_TRUE(d.runScript(c.script, "when.tws")) << d.failure();
        EXPECT_EQ(d.store().getInt("EngineTaps") - before, c.taps);
    }

    // A failing line inside a block that runs stops the run on its own line.
    EXPECT_FALSE(d.runScript("when exists Canvas/CounterButton\n\nexpect scene Nowhere\nend\n", "fail.tws"));
    EXPECT_NE(d.failure().find("fail.tws:3: expect scene Nowhere: the scene is"), std::string::npos) << d.failure();
    EXPECT_FALSE(d.runScript("when exists Canvas/CounterButton\ntap Canvas/CounterButton\n", "open.tws"));
    EXPECT_NE(d.failure().find("open.tws:1: 'when' has no 'end'"), std::string::npos) << d.failure();
}

TEST_F(DriverTest, ToastFadesOutOnItsOwn) {
    tw::Driver d(options());
    d.platform().showToast("Thank you!");
    ASSERT_TRUE(d.step(1));
    tw::Node* panel = d.world().findQuiet("Toast/Panel");
    ASSERT_TRUE(panel);
    EXPECT_TRUE(panel->activeInHierarchy());
    ASSERT_TRUE(d.loadScene("EngineSecond"));  // the toast survives scene loads
    ASSERT_TRUE(d.wait(2.6));
    EXPECT_FALSE(panel->activeInHierarchy());
    d.platform().showToast("Again");
    ASSERT_TRUE(d.runScript("expect active Toast/Panel\nexpect text Toast/Panel/Label Again\n", "t.tws"))
        << d.failure();
}

TEST_F(DriverTest, HeadlessRunsAreReproducible) {
    auto run = [&](const std::string& sub) {
        auto o = options();
        o.dataDir = dir_ / sub;
        tw::Driver d(o);
        d.wait(0.5);
        return std::make_pair(d.world().random().range(0, 1000000), d.world().wallClock().now().format());
    };
    auto a = run("a"), b = run("b");
    EXPECT_EQ(a, b);
    EXPECT_EQ(a.second, "2026-01-01 10:00:00");
}

}  // namespace

TEST_F(DriverTest, WithoutPixelsNoVideoStartsAndTheSceneStillBecomesADrawList) {
    tw::Driver d(options());
    ASSERT_TRUE(d.started());
    EXPECT_EQ(SDL_WasInit(SDL_INIT_VIDEO), 0u);
    ASSERT_TRUE(d.tap("Canvas/CounterButton"));  // input needs no window
    EXPECT_EQ(d.store().getInt("EngineTaps"), 1);

    EXPECT_FALSE(d.runScript("screenshot shot\n", "s.tws"));
    EXPECT_THAT(d.failure(), ::testing::HasSubstr("could not write screenshot"));
    const tw::NullRenderer* null = d.runtime().nullRenderer();
    ASSERT_TRUE(null);
    EXPECT_EQ(null->frames(), 1u);  // the screenshot's frame was walked and listed all the same
    EXPECT_GT(null->lastCount(tw::DrawKind::Sprite), 0u);
    EXPECT_GT(null->lastCount(tw::DrawKind::Text), 0u);
    EXPECT_FALSE(fs::exists(dir_ / "screenshots" / "shot.png"));
}

// Pictures are compressed in the background: the script goes on past `screenshot`, every picture is complete
// when the script ends, and one that could not be written there fails the script at its end.
TEST_F(DriverTest, ScreenshotsAreCompleteAtTheEndOrFailTheScript) {
    auto o = options();
    o.pixels = true;
    o.screenshotDir = tmp_ / "shots";
    {
        tw::Driver d(o);
        ASSERT_TRUE(d.started());
        EXPECT_TRUE(d.runScript("screenshot one\ntap Canvas/CounterButton\nscreenshot two\n", "s.tws")) << d.failure();
        for (const char* name : {"one", "two"}) {
            SDL_Surface* img = IMG_Load((tmp_ / "shots" / (std::string(name) + ".png")).c_str());
            ASSERT_NE(img, nullptr) << name << ": " << IMG_GetError();
            EXPECT_EQ(img->w, o.width);
            SDL_FreeSurface(img);
        }
    }
    if (!fs::exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
    o.screenshotDir = tmp_ / "full";
    fs::create_directories(o.screenshotDir);
    fs::create_symlink("/dev/full", o.screenshotDir / "full.png");  // opens, but takes no bytes
    tw::Driver d(o);
    EXPECT_FALSE(d.runScript("screenshot full\nwait 0.1\n", "s.tws"));
    EXPECT_EQ(d.failure(), "s.tws:1: could not write every screenshot (see the log)");
}

// A run that reads its pictures from the rasters an earlier run kept draws the same screenshot, byte for byte;
// with the cache turned off nothing is kept.
TEST_F(DriverTest, KeptRastersGiveTheSameScreenshotAndTheCacheCanBeTurnedOff) {
    auto o = options();
    o.pixels = true;
    o.rasterCache = tmp_ / "rasters";
    auto shot = [&](const std::string& name) {
        o.screenshotDir = tmp_ / name;
        {
            tw::Driver d(o);
            EXPECT_TRUE(d.runScript("screenshot s\n", "s.tws")) << d.failure();
        }
        std::ifstream in(tmp_ / name / "s.png", std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    };
    auto kept = [&] {
        size_t n = 0;
        if (fs::exists(tmp_ / "rasters"))
            for (auto& e : fs::directory_iterator(tmp_ / "rasters")) n += e.path().extension() == ".raster";
        return n;
    };
    std::string first = shot("first");
    ASSERT_FALSE(first.empty());
    const size_t files = kept();
    ASSERT_GT(files, 0u);
    // Damaged, each is made again: the picture does not change.
    for (auto& e : fs::directory_iterator(tmp_ / "rasters")) fs::resize_file(e.path(), 100);
    EXPECT_EQ(shot("again"), first);
    EXPECT_EQ(shot("warm"), first);
    EXPECT_EQ(kept(), files);

    fs::remove_all(tmp_ / "rasters");
    o.rasterCache = fs::path();
    EXPECT_EQ(shot("off"), first);
    EXPECT_EQ(kept(), 0u);
}
