// Start-up and scene flow: the resolution rule, the first scene's timer, each game's splash, the spinner,
// the animation events and the switch from the hub game to another game.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/animator.h"
#include "engine/assets/asset_library.h"
#include "engine/audio/audio_device.h"
#include "engine/audio/null_audio.h"
#include "engine/core/log.h"
#include "engine/core/reflect.h"
#include "engine/core/world.h"
#include "engine/store/kv_store.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/shell/anim_events.h"
#include "game/shell/global_variables.h"
#include "game/shell/goto_other_game.h"
#include "game/shell/intro_loading.h"
#include "game/shell/loading.h"
#include "game/shell/menu_manager.h"
#include "game/shell/sound_manager.h"
#include "game/shell/splash.h"
#include "game/shell/splash_scene.h"
#include "game/variants/store_keys.h"
#include "game/variants/variant_table.h"
#include "support/scene_set.h"
#include "support/stub_platform.h"
#include "support/type_names.h"
#include "tests/support/game_nodes.h"

namespace tw::game {
namespace {

using twtest::registeredName;

// Fixture for the whole file. It builds a World on an in-memory store, a stub platform and a list
// of scene names, and enters "Splash", so each test begins in that scene with an empty store.
// Tests attach components by hand and then step the world, because the scenes here are names to
// switch between.
class StartupTest : public ::testing::Test {
protected:
    // One step of game time. Frame counts in the tests convert through it: 57 frames are 0.95 s
    // and 300 frames are 5 s.
    static constexpr double kFrame = 1.0 / 60;

    StartupTest() {
        world.services().store = store.get();
        world.services().platform = &platform;
        // Order matters here. FirstSceneOpensBuildPositionOneAfterOneSecond reads back the name at
        // position 1, so a name inserted near the front changes which scene it waits for.
        scenes.names = {"Splash", "DentistLoading", "DentistSplash", "DentistMainScene"};
        // Adds each game's loading, splash and main menu names. The buildIndex check skips names
        // already listed, so a scene shared by two games, such as "Loading", gets one position.
        for (GameId g : kAllGames) {
            const SceneNames& s = variant(g).scenes;
            for (std::string_view n : {s.loading, s.splash, s.mainMenu})
                if (scenes.buildIndex(std::string(n)) < 0) scenes.names.emplace_back(n);
        }
        // The scene source is filled and set before the first load, since loads go by names from
        // this list.
        world.setSceneSource(&scenes);
        world.loadSceneNow("Splash");
    }

    // A component made by its registered name, as a scene file makes it.
    template <class T>
    T& add(Node& n, const std::string& type) {
        // The cast gives null when the name is registered for a type other than T, and the failure
        // then prints that name.
        T* t = dynamic_cast<T*>(testing::addAsGame(n, type));
        EXPECT_NE(t, nullptr) << type;
        return *t;
    }
    // Tests call frames(1) after asking for a scene and only then look at the active one, since
    // the switch shows after the next step.
    void frames(int n) {
        for (int i = 0; i < n; ++i) world.step(kFrame);
    }
    // Runs frames until the active scene is `name`; the game time it took, or -1 after `limit` seconds.
    double runUntilScene(const std::string& name, double limit) {
        // The scene is tested before each step, so a scene that is already active gives 0. Callers
        // that only need arrival check for a result of at least 0, which also catches the -1. The
        // last step may end up to one frame past the limit.
        double start = world.time();
        while (world.activeSceneName() != name) {
            if (world.time() - start > limit) return -1;
            world.step(kFrame);
        }
        return world.time() - start;
    }

    // The store, platform and scenes are declared before the world. Members are destroyed in
    // reverse order, so the world goes first, while the objects it was given pointers to still
    // exist. Keep the world last.
    std::unique_ptr<KeyValueStore> store = KeyValueStore::inMemory();
    twtest::StubPlatform platform;
    twtest::SceneSet scenes;
    World world;
};

// ---- resolution rule ----

TEST(ResolutionRule, TableOfScreens) {
    // An empty expected value means that the screen keeps its resolution. The rows come in pairs
    // around each width limit and also sit exactly on the aspect limits, so a change from "above"
    // to "at least" in the rule shows up here.
    struct Case {
        int width, height;
        std::optional<ScreenResolution> expected;
    };
    const Case cases[] = {
        {1080, 1920, ScreenResolution{720, 1280}},  // 0.5625
        {901, 1602, ScreenResolution{720, 1280}},   // just wide enough
        {900, 1600, std::nullopt},                  // width not above 900
        {800, 1280, std::nullopt},                  // 0.625 but not above 850 wide
        {900, 1400, ScreenResolution{800, 1280}},   // 0.643
        {850, 1300, std::nullopt},                  // 0.654, width not above 850
        {1200, 1600, ScreenResolution{960, 1280}},  // 0.75
        {1000, 1333, std::nullopt},                 // 0.75, width not above 1000
        {1536, 2048, ScreenResolution{960, 1280}},  // 0.75 tablet
        // exact boundary aspects match no row
        {960, 1600, std::nullopt},   // 0.6
        {1400, 2000, std::nullopt},  // 0.7
        {1280, 1600, std::nullopt},  // 0.8
        {1600, 1600, std::nullopt},  // square
        {1920, 1080, std::nullopt},  // landscape
        {720, 1280, std::nullopt},   // already small
    };
    for (const Case& c : cases) {
        // Both sides are converted before dividing. In whole numbers 1080 / 1920 would be 0, and
        // every portrait row would have the same aspect.
        float aspect = float(c.width) / float(c.height);
        EXPECT_EQ(resolutionFor(c.width, aspect), c.expected) << c.width << " x " << c.height;
    }
}

// Calls the intro's method directly, as its animation would, and checks both results: the game's
// own splash opens, and the platform gets one resolution request or none.
TEST_F(StartupTest, LoadingSceneAppliesTheRuleThroughThePlatformAndOpensTheSplash) {
    struct Case {
        GameId game;
        int width, height;
        bool switches;
    };
    const Case cases[] = {{GameId::Dentist, 1080, 1920, true},
                          {GameId::Hospital, 800, 1280, false},
                          {GameId::Ear, 1200, 1600, true},
                          {GameId::Hand, 960, 1600, false},
                          {GameId::Foot, 1080, 1920, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(contextName(c.game)));
        // Requests pile up in the stub, so they are cleared each round. Otherwise the size check
        // below would also count those of earlier games.
        platform.resolutionRequests.clear();
        platform.width = c.width;
        platform.height = c.height;
        // The camera and the platform each hold a screen size. Both are set to the same values, so
        // they cannot disagree about the aspect.
        world.camera().setScreenSize(c.width, c.height);
        Node& n = world.createNode("Intro");
        auto& intro = add<IntroLoading>(n, registeredName(c.game, "IntroLoading"));
        intro.LoadSpashScreen();
        frames(1);
        EXPECT_EQ(world.activeSceneName(), variant(c.game).scenes.splash);
        // An ASSERT, because element 0 is read below and must exist by then.
        ASSERT_EQ(platform.resolutionRequests.size(), c.switches ? 1u : 0u);
        if (c.switches) {
            // The expected size comes from the rule itself, whose values the table test pins down.
            // The rows that switch, 1080 x 1920 and 1200 x 1600, are also rows of that table, so
            // the optional holds a value here.
            auto expected = resolutionFor(c.width, float(c.width) / float(c.height));
            EXPECT_EQ(platform.resolutionRequests[0].width, expected->width);
            EXPECT_EQ(platform.resolutionRequests[0].height, expected->height);
            EXPECT_TRUE(platform.resolutionRequests[0].fullScreen);
        }
    }
}

TEST_F(StartupTest, IntroWithADelayMovesOnByItself) {
    world.loadSceneNow("DentistLoading");
    Node& n = world.createNode("Intro");
    add<IntroLoading>(n, "DentistDoctor::IntroLoading").autoLoadDelay = 0.5f;
    double took = runUntilScene("DentistSplash", 2);
    // The tolerance of 0.05 s is three frames, room for the start-up frame and for the switch
    // itself.
    EXPECT_NEAR(took, 0.5, 0.05);
}

TEST_F(StartupTest, IntroWithoutADelayWaitsForItsAnimation) {
    world.loadSceneNow("HandDoctorLoading");
    Node& n = world.createNode("Intro");
    add<IntroLoading>(n, "HandDoctor::IntroLoading");
    // This is 5 s, ten times the delay used in the test above, so an unwanted timer of that order
    // would have fired.
    frames(300);
    EXPECT_EQ(world.activeSceneName(), "HandDoctorLoading");
}

// The shared "Loading" scene holds the hospital intro; the ear game asking for it still reaches the ear splash.
TEST_F(StartupTest, SharedLoadingSceneOpensTheSplashOfTheGameThatAskedForIt) {
    // The request is placed before the load, in the order a game uses when it leaves for the
    // shared scene. The intro added below is the hospital's, so only the request can lead to the
    // ear splash.
    requestLoadingFor(world, GameId::Ear);
    world.loadSceneNow("Loading");
    Node& n = world.createNode("Intro");
    add<IntroLoading>(n, "IntroLoading").LoadSpashScreen();
    frames(1);
    EXPECT_EQ(world.activeSceneName(), "EarDoctorSplash");

    // The request is used up: the next visit is the hospital's own.
    world.loadSceneNow("Loading");
    Node& again = world.createNode("Intro");
    add<IntroLoading>(again, "IntroLoading").LoadSpashScreen();
    frames(1);
    EXPECT_EQ(world.activeSceneName(), "HospitalSplash");
}

TEST_F(StartupTest, LeftOverLoadingRequestDoesNotRedirectAnotherLoadingScene) {
    requestLoadingFor(world, GameId::Ear);  // its load never happened
    // The foot game has its own loading scene, so its intro must go by its own game although a
    // request for the ear game is still pending.
    world.loadSceneNow("FootDoctorLoading");
    Node& n = world.createNode("Intro");
    add<IntroLoading>(n, "FootDoctor::IntroLoading").LoadSpashScreen();
    frames(1);
    EXPECT_EQ(world.activeSceneName(), "FootDoctorSplash");
}

// ---- splash scenes ----

struct SplashCase {
    GameId game;
    // The number of waits the splash must have counted when the main menu opens.
    int waits;
    // The waits multiplied by the game's wait length: 20 x 0.05 = 1.0, 61 x 0.05 = 3.05 and 251 x
    // 0.02 = 5.02. Change both fields together.
    double seconds;
    // When false, the bar must still have the fill the test gave it.
    bool fillsBar;
    bool withoutBlocking = false;  // the main menu is prepared a frame ahead while the full bar shows
};

class SplashTimingTest : public StartupTest, public ::testing::WithParamInterface<SplashCase> {};

// Runs one game's splash from its first frame to its main menu, then compares the count of waits,
// the time taken, the bar and the scenes prepared ahead. The splash is handed no reference to the
// bar, so it has to find the node under the canvas by itself.
TEST_P(SplashTimingTest, WaitsAsTheGameSaysThenOpensTheMainMenu) {
    const SplashCase& c = GetParam();
    const GameVariant& v = variant(c.game);
    world.loadSceneNow(std::string(v.scenes.splash));
    Node& canvas = world.createUiNode("Canvas");
    Node& barNode = world.createUiNode("ProgressBar", &canvas);
    Image& bar = barNode.add<Image>();
    // A start value that is neither empty nor full, so that both a filled bar and an untouched one
    // can be told apart from it.
    bar.fillAmount = 0.25f;
    Node& n = world.createNode("Splash");
    auto& splash = add<SplashScene>(n, registeredName(c.game, "SplashScene"));
    // Both are read after the main menu has replaced the splash scene.
    world.dontDestroyOnLoad(&canvas);
    world.dontDestroyOnLoad(&n);

    bool fullAfterTwenty = false;
    double start = world.time();
    // The 10 s bound ends the loop when the splash never leaves; the scene check below then fails
    // instead of the test hanging.
    while (world.activeSceneName() == v.scenes.splash && world.time() - start < 10) {
        world.step(kFrame);
        // Written again on each frame while the count stands at 21, so the last of those frames
        // decides. A foot wait of 0.05 s spans about three frames, enough for the count to be seen
        // at that value.
        if (splash.progressWaits() == 21) fullAfterTwenty = bar.fillAmount == 1.0f;
        if (world.activeSceneName() != v.scenes.splash) break;
    }
    double took = world.time() - start;
    EXPECT_EQ(world.activeSceneName(), v.scenes.mainMenu);
    EXPECT_EQ(splash.progressWaits(), c.waits);
    EXPECT_GE(took, c.seconds - 0.02);
    // The upper bound matters most for the hand game. Its 0.02 s wait is a little longer than a
    // frame, and if each wait were rounded up to two frames, 251 of them would take about 8.4 s
    // instead of 5.02 s. Time left over from one wait must therefore carry into the next.
    EXPECT_LE(took, c.seconds + 0.25);
    if (c.fillsBar) {
        EXPECT_EQ(bar.fillAmount, 1.0f);
    } else {
        EXPECT_EQ(bar.fillAmount, 0.25f) << "the bar is not this game's to change";
    }
    // The whole list is compared, so a game that should prepare its menu does so exactly once and
    // the other games prepare nothing. The fixture is new for each parameter, which keeps entries
    // from one game out of another's list.
    EXPECT_EQ(scenes.prepared, c.withoutBlocking ? std::vector<std::string>{std::string(v.scenes.mainMenu)}
                                                 : std::vector<std::string>{});
    // The final fill cannot tell when the bar became full. For the foot game it must happen early,
    // with 40 of the 61 waits still to come.
    if (c.game == GameId::Foot) {
        EXPECT_TRUE(fullAfterTwenty) << "the foot bar is full after its first 20 steps";
    }
}

// The last argument names each case after its game. The test library needs these names to be
// unique and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Games, SplashTimingTest,
                         ::testing::Values(SplashCase{GameId::Hospital, 20, 1.0, false},
                                           SplashCase{GameId::Dentist, 20, 1.0, false},
                                           SplashCase{GameId::Ear, 20, 1.0, false},
                                           SplashCase{GameId::Foot, 61, 3.05, true},
                                           SplashCase{GameId::Hand, 251, 5.02, true, true}),
                         [](const auto& info) { return std::string(contextName(info.param.game)); });

// The ear splash runs two loops (to 0.4, then to 1): a progress already past 0.4 goes straight to the second.
TEST_F(StartupTest, EarSplashRunsItsTwoLoopsInTurn) {
    struct Case {
        float startProgress;
        int waits;
    };
    // Each wait adds 0.05. From 0.39 one wait ends the first loop at 0.44, and twelve more pass 1,
    // which gives 13. From 0.5 the first loop is skipped and ten waits remain; from 1.0 neither
    // loop runs and the menu opens with a count of 0.
    for (Case c : {Case{0.0f, 20}, Case{0.39f, 13}, Case{0.5f, 10}, Case{0.99f, 1}, Case{1.0f, 0}}) {
        SCOPED_TRACE(c.startProgress);
        world.loadSceneNow("EarDoctorSplash");
        Node& n = world.createNode("Splash");
        auto& splash = add<SplashScene>(n, "EarDoctor::SplashScene");
        world.dontDestroyOnLoad(&n);  // read after the main menu has replaced the splash scene
        // Set before the first step, so the loops start from this value.
        splash.myProgress = c.startProgress;
        ASSERT_GE(runUntilScene("EarDoctorMainScene", 3), 0);
        EXPECT_EQ(splash.progressWaits(), c.waits);
        // The node was kept across loads, so it would live on into the next round unless it is
        // destroyed here.
        world.destroy(&n);
    }
}

TEST_F(StartupTest, SplashOpensTheSceneItWasGiven) {
    world.loadSceneNow("DentistSplash");
    Node& n = world.createNode("Splash");
    // The target is another game's main menu, so the dentist's default scene cannot pass for the
    // one that was set.
    add<SplashScene>(n, "DentistDoctor::SplashScene").sceneToLoad = "HospitalMainScene";
    EXPECT_GE(runUntilScene("HospitalMainScene", 2), 0);
}

TEST_F(StartupTest, SplashCountsEachStartOnceInTheCountingGames) {
    for (GameId g : kAllGames) {
        SCOPED_TRACE(std::string(contextName(g)));
        // The games share one key, so the count is cleared for each of them. It is not cleared
        // between the two starts, which is what lets the second one read 2.
        store->deleteAll();
        const GameVariant& v = variant(g);
        for (int start = 1; start <= 2; ++start) {
            world.loadSceneNow(std::string(v.scenes.splash));
            Node& n = world.createNode("Splash");
            add<SplashScene>(n, registeredName(g, "SplashScene"));
            // The limit of 6 s leaves room for the longest splash, the hand game's 5.02 s.
            ASSERT_GE(runUntilScene(std::string(v.scenes.mainMenu), 6), 0);
            frames(30);  // the main menu's frames count nothing
            if (v.countsAppStarts) {
                EXPECT_EQ(store->getInt(keys::kAppStartedNumber), start);
            } else {
                EXPECT_FALSE(store->hasKey(keys::kAppStartedNumber));
            }
        }
    }
    // Makes sure that at least one game takes the branch above that expects no key at all.
    EXPECT_FALSE(variant(GameId::Hand).countsAppStarts);
}

// A negative number is counted on like any other, -3 to -2, and is not reset. The component's
// field and the store must agree after the first frame, long before the main menu opens.
TEST_F(StartupTest, SplashCountsOnFromTheStoredNumberAndKeepsIt) {
    struct Case {
        int stored, counted;
    };
    // The largest number stays: one more would wrap to the most negative int (undefined, in fact).
    for (Case c : {Case{5, 6}, Case{-3, -2}, Case{INT_MAX - 1, INT_MAX}, Case{INT_MAX, INT_MAX}}) {
        SCOPED_TRACE(c.stored);
        store->setInt(keys::kAppStartedNumber, c.stored);
        world.loadSceneNow("FootDoctorSplash");
        Node& n = world.createNode("Splash");
        auto& splash = add<SplashScene>(n, "FootDoctor::SplashScene");
        frames(1);
        EXPECT_EQ(splash.appStartedNumber, c.counted);
        EXPECT_EQ(store->getInt(keys::kAppStartedNumber), c.counted);
    }
}

// ---- first scene and spinner ----

TEST_F(StartupTest, FirstSceneOpensBuildPositionOneAfterOneSecond) {
    Node& n = world.createNode("Splash");
    n.add<Splash>();
    frames(57);  // 0.95 s
    EXPECT_EQ(world.activeSceneName(), "Splash");
    // Starts at 0.95 s, so a result between 0 and 0.1 puts the switch between 0.95 s and 1.05 s.
    // The lower check also rejects the -1 of a switch that never came.
    double took = runUntilScene(scenes.sceneName(1), 1);
    EXPECT_GT(took, 0);
    EXPECT_LT(took, 0.1);
    EXPECT_EQ(scenes.prepared, std::vector<std::string>{scenes.sceneName(1)}) << "loaded without blocking";
}

TEST_F(StartupTest, SpinnerTurnsClockwiseThreeDegreesAFrame) {
    Node& n = world.createNode("Spinner");
    n.add<Loading>();
    frames(10);
    // Clockwise is negative: ten frames at 3 degrees give -30.
    EXPECT_NEAR(n.localRotation(), -30.0f, 1e-4);
    frames(120);  // past a full turn it stays within one turn
    // 130 frames turn it by -390 degrees. fmod keeps the sign of its first argument, so the
    // expected angle is -30 and not 330.
    EXPECT_NEAR(n.localRotation(), std::fmod(-390.0f, 360.0f), 1e-3);
}

// ---- animation events ----

TEST(ThermometerReading, RoundsToOneDecimalTiesToEven) {
    // Repeated additions of 0.2 leave such small errors in a double; they must not reach the text.
    EXPECT_EQ(thermometerReading(36.400000000000006), "36.4");
    // 36.25 and 36.75 are exact in binary, so they are true ties: the first goes down to the even
    // digit 2, the second up to the even digit 8.
    EXPECT_EQ(thermometerReading(36.25), "36.2");
    EXPECT_EQ(thermometerReading(36.75), "36.8");
    EXPECT_EQ(thermometerReading(37.0), "37.0");
    // Rounding carries into the whole degrees, and the zero after the point is kept.
    EXPECT_EQ(thermometerReading(36.96), "37.0");
}

// Adds the asset library and a silent audio device to the start-up fixture, with helpers that make
// one game's events or sound manager. Tests can therefore have several games' components in the
// same world.
class AnimEventsTest : public StartupTest {
protected:
    AnimEventsTest() : library(AssetLibrary::defaultRoot()), audio(soundsIn(library)) {
        world.services().assets = &library;
        installAudio(world, &audio);
    }
    AnimEvents& events(GameId game, Node* parent = nullptr) {
        Node& n = parent ? world.createUiNode("Events", parent) : world.createNode("Events");
        // The context is set before the component is added, so the node already belongs to its
        // game when the component is made.
        n.setContext(std::string(contextName(game)));
        return add<AnimEvents>(n, registeredName(game, "AnimEvents"));
    }
    SoundManager& soundManager(GameId game) {
        Node& n = world.createNode("SoundManager");
        n.setContext(std::string(contextName(game)));
        auto& m = add<SoundManager>(n, registeredName(game, "SoundManager"));
        // One frame lets the manager start before a test plays sounds through it.
        frames(1);
        return m;
    }
    bool playing(GameId game, const char* name) { return SoundManager::isSoundPlaying(world, game, name); }

    // Must stay above audio: members are initialised in declaration order, and audio is built from
    // the sounds in this library.
    AssetLibrary library;
    NullAudio audio;
};

TEST_F(AnimEventsTest, ThermometerShowsTheNextStepAhead) {
    for (GameId g : {GameId::Hospital, GameId::Dentist, GameId::Ear}) {
        SCOPED_TRACE(std::string(contextName(g)));
        Node& label = world.createUiNode("ThermometerText");
        Text& text = label.add<Text>();
        auto& e = events(g);
        e.thermometerValue = 36.0;
        e.thermometerText = Ref<Text>(&text);
        // The value rises by 0.2 and the text shows one more step. From 36.0 the value becomes
        // 36.2 and the text reads "36.4"; the second call gives 36.4 and "36.6".
        e.AddValueToThemometer();
        EXPECT_EQ(text.text, "36.4");
        e.AddValueToThemometer();
        EXPECT_EQ(text.text, "36.6");
        EXPECT_NEAR(e.thermometerValue, 36.4, 1e-9);
    }
}

TEST_F(AnimEventsTest, ThermometerWithoutItsTextCountsOnAndLogs) {
    log::Capture capture;
    auto& e = events(GameId::Ear);
    e.thermometerValue = 36.0;
    e.AddValueToThemometer();
    // The value still rises by one step when there is no text to show it.
    EXPECT_NEAR(e.thermometerValue, 36.2, 1e-9);
    EXPECT_TRUE(capture.contains("no thermometer text"));
}

// What each game's copy offers to its clips; the others are unknown there, so the asset check catches a
// clip calling another game's event.
TEST_F(AnimEventsTest, EachGameOffersItsOwnOperations) {
    // Every name here is tried on every game, and those outside the game's own list must be
    // unknown there. An operation missing from this list is not checked at all, so add new ones
    // here as well as to the games that offer them.
    const std::vector<std::string> all = {"LoadScene",
                                          "PlayButtonClickSound",
                                          "OpenUrl",
                                          "AddValueToThemometer",
                                          "PlaySound",
                                          "SetOrderInLayer",
                                          "OpenPopup",
                                          "SetImageToBeTransparent",
                                          "PlayBurgijaSound",
                                          "StopBurgijaSound",
                                          "PlayVadjenjeZuba",
                                          "StopSound",
                                          "TurnOffAnimatorComponent"};
    const std::vector<std::string> hospital = {"LoadScene", "PlayButtonClickSound", "AddValueToThemometer", "PlaySound",
                                               "SetOrderInLayer"};
    // The lists build on each other by copying, so an operation added to the hospital's list also
    // becomes expected of the dentist and ear games.
    std::vector<std::string> dentist = hospital;
    dentist.insert(dentist.end(), {"OpenPopup", "SetImageToBeTransparent", "PlayBurgijaSound", "StopBurgijaSound",
                                   "PlayVadjenjeZuba"});
    std::vector<std::string> ear = dentist;
    ear.insert(ear.end(), {"StopSound", "TurnOffAnimatorComponent"});
    const std::vector<std::string> handFoot = {"LoadScene", "PlayButtonClickSound", "OpenUrl"};
    struct Case {
        GameId game;
        const std::vector<std::string>* ops;
        bool thermometerFields, pictureFields;
    };
    for (Case c : {Case{GameId::Hospital, &hospital, true, false}, Case{GameId::Dentist, &dentist, true, true},
                   Case{GameId::Ear, &ear, true, true}, Case{GameId::Hand, &handFoot, false, false},
                   Case{GameId::Foot, &handFoot, false, false}}) {
        SCOPED_TRACE(std::string(contextName(c.game)));
        Component* events = testing::addAsGame(world.createNode("Events"), registeredName(c.game, "AnimEvents"));
        ASSERT_NE(events, nullptr);
        for (const std::string& op : all) {
            bool expected = std::find(c.ops->begin(), c.ops->end(), op) != c.ops->end();
            // Compares in both directions: a missing operation fails, and so does an extra one.
            EXPECT_EQ(offeredOp(*events, op) != nullptr, expected) << op;
        }
        EXPECT_EQ(offeredField(*events, "thermometerValue") != nullptr, c.thermometerFields);
        EXPECT_EQ(offeredField(*events, "thermometerText") != nullptr, c.thermometerFields);
        EXPECT_EQ(offeredField(*events, "objectImage") != nullptr, c.pictureFields);
        EXPECT_EQ(offeredField(*events, "transparentSprite") != nullptr, c.pictureFields);
    }
}

TEST_F(AnimEventsTest, SoundsPlayThroughTheGamesOwnSoundManager) {
    // Two managers run side by side, so a sound sent to the wrong game's manager is noticed.
    soundManager(GameId::Hospital);
    soundManager(GameId::Ear);
    auto& ear = events(GameId::Ear);

    ear.PlaySound("SpraySound");
    EXPECT_TRUE(playing(GameId::Ear, "SpraySound"));
    EXPECT_FALSE(playing(GameId::Hospital, "SpraySound"));

    // The operation's name differs from the sound it plays, here "BlanketSound"; PlayVadjenjeZuba
    // below plays "ThermometerSound".
    ear.PlayBurgijaSound();
    EXPECT_TRUE(playing(GameId::Ear, "BlanketSound"));
    ear.StopBurgijaSound();
    frames(40);  // the fade-out ends well within 40 frames
    EXPECT_FALSE(playing(GameId::Ear, "BlanketSound"));

    ear.PlayVadjenjeZuba();
    EXPECT_TRUE(playing(GameId::Ear, "ThermometerSound"));
    ear.StopSound("ThermometerSound");
    frames(40);
    EXPECT_FALSE(playing(GameId::Ear, "ThermometerSound"));

    // The silent call comes first. After the other one the click would already be playing and the
    // check would prove nothing.
    ear.PlayButtonClickSound(false);
    EXPECT_FALSE(playing(GameId::Ear, "ButtonClick"));
    ear.PlayButtonClickSound(true);
    EXPECT_TRUE(playing(GameId::Ear, "ButtonClick"));
    EXPECT_FALSE(playing(GameId::Hospital, "ButtonClick"));
}

TEST_F(AnimEventsTest, DrawingOrderGoesToTheParentsCanvas) {
    Node& canvasNode = world.createUiNode("Canvas");
    canvasNode.add<Canvas>();
    Node& panel = world.createUiNode("Panel", &canvasNode);
    Canvas& nested = panel.add<Canvas>();
    // The events node is a child of the panel, and both the panel and the root have a canvas. The
    // nearer one must get the order.
    auto& e = events(GameId::Hospital, &panel);
    e.SetOrderInLayer();
    EXPECT_TRUE(nested.overrideSorting);
    EXPECT_EQ(nested.sortingOrder, 2);

    log::Capture capture;
    auto& orphan = events(GameId::Dentist, &world.createUiNode("Plain"));
    // This parent has no canvas and no node above it, so the call has nothing to change and must
    // log instead.
    orphan.SetOrderInLayer();
    EXPECT_TRUE(capture.contains("no canvas"));
}

TEST_F(AnimEventsTest, TransparentPictureAndAnimatorSwitchOff) {
    Node& picture = world.createUiNode("Tooth");
    Image& image = picture.add<Image>();
    image.setSprite("shell/coin");
    auto& e = events(GameId::Dentist);
    e.objectImage = Ref<Image>(&image);
    e.transparentSprite.name = "shell/dim";
    e.SetImageToBeTransparent();
    EXPECT_EQ(image.sprite.name, "shell/dim");

    auto& ear = events(GameId::Ear);
    // The animator sits on the same node as the events, where the operation looks for it.
    Animator& animator = ear.node().add<Animator>();
    ear.TurnOffAnimatorComponent();
    EXPECT_FALSE(animator.enabled());
}

TEST_F(AnimEventsTest, OpenUrlGoesToThePlatform) {
    platform.settingsValue.grownUpGate = false;  // a build without the gate; the gate's own tests ask it
    // The hand and foot games are the ones whose events offer this operation.
    events(GameId::Hand).OpenUrl("https://example.org/more-games");
    events(GameId::Foot).OpenUrl("market://details?id=org.example.doctor");
    EXPECT_EQ(platform.opened,
              (std::vector<std::string>{"https://example.org/more-games", "market://details?id=org.example.doctor"}));
}

TEST_F(AnimEventsTest, LoadSceneOpensTheGamesLoadingSceneAndItsOwnSplash) {
    for (GameId g : kAllGames) {
        SCOPED_TRACE(std::string(contextName(g)));
        world.loadSceneNow(std::string(variant(g).scenes.mainMenu));
        // Besides opening the loading scene, this must leave word of which game asked. The ear
        // game goes through the shared "Loading" scene with the hospital's intro, and without that
        // request it would end at the hospital's splash.
        events(g).LoadScene();
        frames(1);
        EXPECT_EQ(world.activeSceneName(), variant(g).scenes.loading);
        // the loading scene's intro is the one its file holds: the hospital's in the shared "Loading"
        std::string introGame =
            variant(g).scenes.loading == "Loading" ? "IntroLoading" : registeredName(g, "IntroLoading");
        Node& n = world.createNode("Intro");
        add<IntroLoading>(n, introGame).LoadSpashScreen();
        frames(1);
        EXPECT_EQ(world.activeSceneName(), variant(g).scenes.splash);
    }
}

// A menu manager stand-in would need the menu helper's internals; the real one on a "Canvas" is enough.
TEST_F(AnimEventsTest, OpenPopupOpensTheMenuManagersDisabledObjectByIndex) {
    Node& canvasNode = world.createUiNode("Canvas");
    canvasNode.add<Canvas>();
    Node& first = world.createUiNode("FirstPopup", &canvasNode);
    Node& second = world.createUiNode("SecondPopup", &canvasNode);
    auto& menu = add<MenuManager>(canvasNode, "DentistDoctor::MenuManager");
    menu.disabledObjects = {NodeRef(&first), NodeRef(&second)};
    // The menu switches its listed objects off when it starts, which the assertion below relies
    // on.
    frames(1);
    ASSERT_FALSE(second.activeSelf());

    auto& e = events(GameId::Dentist);
    log::Capture capture;
    // Indexes start at 0, so with two objects 2 is just past the end. It must log and open
    // nothing, and index 1 then opens the second object.
    e.OpenPopup(2);
    EXPECT_TRUE(capture.contains("no popup 2"));
    e.OpenPopup(1);
    EXPECT_TRUE(second.activeSelf());
    EXPECT_FALSE(first.activeSelf());
    EXPECT_EQ(menu.popups.currentPopUpMenu.get(), &second);
}

// ---- switching games ----

class GotoOtherGameTest : public AnimEventsTest {
protected:
    Node& dentistHolder() {
        Node& n = world.createNode("GlobalVariables");
        n.setContext("Dentist");
        add<GlobalVariables>(n, "DentistDoctor::GlobalVariables");
        return n;
    }
};

TEST_F(GotoOtherGameTest, DestroysTheHubsHolderAndSoundManagerThenLoadsTheOtherGame) {
    world.loadSceneNow("DentistMainScene");
    // A NodeRef reads as null once its node is destroyed, so it can still be asked after the
    // switch, where a plain reference could not.
    NodeRef holder(&dentistHolder());
    NodeRef sound(&soundManager(GameId::Dentist).node());
    // The holder outlives ordinary loads. Its absence after the switch is therefore the work of
    // LoadOtherGame and not of the scene change.
    ASSERT_TRUE(holder.get()->surviveLoads());
    Node& buttons = world.createUiNode("Games");
    auto& hub = buttons.add<GotoOtherGame>();

    hub.LoadOtherGame("EarDoctorSplash");
    frames(1);
    EXPECT_EQ(world.activeSceneName(), "EarDoctorSplash");
    EXPECT_EQ(holder.get(), nullptr);
    EXPECT_EQ(sound.get(), nullptr);
    EXPECT_EQ(SoundManager::instance(world, GameId::Dentist), nullptr);
}

TEST_F(GotoOtherGameTest, UnknownSceneKeepsTheHubAlive) {
    world.loadSceneNow("DentistMainScene");
    NodeRef holder(&dentistHolder());
    NodeRef sound(&soundManager(GameId::Dentist).node());
    Node& buttons = world.createUiNode("Games");
    auto& hub = buttons.add<GotoOtherGame>();

    log::Capture capture;
    for (const char* name : {"HandDoctorCharacterSelect", ""}) {
        hub.LoadOtherGame(name);
        // A frame runs after each call, so a load requested by mistake would have taken place
        // before the checks.
        frames(1);
    }
    EXPECT_TRUE(capture.contains("not in the build list"));
    EXPECT_EQ(world.activeSceneName(), "DentistMainScene");
    // The scene name has to be checked before anything is destroyed; otherwise the hub would stay
    // open without its holder and sound manager.
    EXPECT_NE(holder.get(), nullptr);
    EXPECT_NE(sound.get(), nullptr);
}

}  // namespace
}  // namespace tw::game
