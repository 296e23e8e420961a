// The monkey run on small scenes made to show each fault it must catch, and one that has none.
#include "app/monkey.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <csignal>
#include <regex>

#include "engine/core/log.h"

#include "support/engine_scenes.h"
#include "support/temp_dir.h"

namespace {

using ::testing::HasSubstr;
using ::testing::Not;

// "MonkeyFault": a counter that answers and a button that asks for a scene that does not exist (an error line).
// "MonkeyDead": one button that does nothing; the back key does nothing either.
constexpr const char* kFaultScene = R"({
  "context": "Engine",
  "nodes": [{"name": "Canvas", "ui": true,
    "components": [{"type": "Canvas"},
                   {"type": "EngineTestPanel", "counterLabel": "Canvas/Counter/Label", "backScene": "MonkeyFault"}],
    "children": [
      {"prefab": "Engine/RoundButton", "name": "Counter", "position": [0, 300, 0],
       "overrides": {"": {"Button": {"onClick": [{"target": "Canvas", "op": "CountTap"}]}}}},
      {"prefab": "Engine/RoundButton", "name": "Break", "position": [0, -300, 0],
       "overrides": {"": {"Button": {"onClick": [{"target": "Canvas", "op": "LoadScene", "arg": "Nowhere"}]}}}}
    ]}]
})";
constexpr const char* kDeadScene = R"({
  "context": "Engine",
  "nodes": [{"name": "Canvas", "ui": true, "components": [{"type": "Canvas"}],
    "children": [{"prefab": "Engine/RoundButton", "name": "Nothing", "position": [0, 0, 0]}]}]
})";

class MonkeyTest : public ::testing::Test {
protected:
    twtest::TempDir tmp_{"tw-monkey"};
    void SetUp() override {
        tmp_.write("layer/build.json", R"({"scenes": ["MonkeyFault", "MonkeyDead"]})");
        tmp_.write("layer/scenes/Engine/MonkeyFault.scene.json", kFaultScene);
        tmp_.write("layer/scenes/Engine/MonkeyDead.scene.json", kDeadScene);
    }
    tw::MonkeyOptions options(const std::string& scene, double seconds, uint32_t seed = 5) const {
        tw::MonkeyOptions m;
        m.seconds = seconds;
        m.seed = seed;
        m.driver.startScene = scene;
        m.driver.assetLayers = {twtest::engineTestAssets(), tmp_ / "layer"};
        m.driver.dataDir = tmp_ / ("data-" + scene + "-" + std::to_string(seed));
        m.driver.pixels = false;
        return m;
    }
};

TEST_F(MonkeyTest, FailsOnEachFaultWithWhereAndTheLastActions) {
    struct Case {
        std::string scene;
        std::vector<tw::ExpectedError> expected;
        bool passes;
        std::string what;  // in the report's first line
    };
    const std::vector<Case> cases = {
        {"MonkeyFault", {}, false,
         "unexpected error log line: Scene 'Nowhere' couldn't be loaded because it is not in the build list"},
        // The same line listed as expected: the run goes on and passes.
        {"MonkeyFault", {{"Scene 'Nowhere' couldn't be loaded", "the fixture asks for it"}}, true, "passed"},
        // Listed only for runs started in a chosen scene; this one is.
        {"MonkeyFault", {{"Scene 'Nowhere'", "reason", true}}, true, "passed"},
        {"MonkeyDead", {}, false, "nothing on screen reacted to the finger for 60 s of game time"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scene + " " + c.what);
        tw::MonkeyOptions m = options(c.scene, 120);
        m.expected = c.expected;
        tw::MonkeyResult r = tw::runMonkey(m);
        EXPECT_EQ(r.passed, c.passes) << r.report;
        std::string first = r.report.substr(0, r.report.find('\n'));
        EXPECT_THAT(first, HasSubstr(c.what));
        if (c.passes) {
            EXPECT_GE(r.gameSeconds, 120);
            continue;
        }
        EXPECT_THAT(r.report, HasSubstr("seed 5, game time "));
        EXPECT_THAT(r.report, HasSubstr("scene '" + c.scene + "'"));
        EXPECT_THAT(r.report, HasSubstr("again: tumbleward --headless --monkey 120 --seed 5 --scene " + c.scene));
        // At most the last 20 actions, each with its time and scene, the newest being the last one done.
        size_t listed = 0;
        for (size_t at = 0; (at = r.report.find("\n    ", at)) != std::string::npos; ++at) ++listed;
        EXPECT_EQ(listed, std::min<size_t>(20, r.actions.size()));
        ASSERT_FALSE(r.actions.empty());
        EXPECT_THAT(r.report, HasSubstr(r.actions.back()));
        EXPECT_TRUE(std::regex_search(r.actions.back(), std::regex(R"(^\d+\.\d\d s Monkey(Fault|Dead): )")))
            << r.actions.back();
    }
}

TEST_F(MonkeyTest, TheDeadScreenIsFoundOnlyAfterTheQuietTimeAndEnoughTries) {
    struct Case {
        double seconds, stuckSeconds;
        int stuckTries;
        bool found;
    };
    const Case cases[] = {
        {50, 60, 40, false},   // a run shorter than the quiet time cannot call the screen dead
        {50, 20, 10, true},    // a shorter quiet time can
        {100, 20, 1000, false},  // 20 s went by, but the finger has not tried often enough
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.seconds) + " s, quiet " + std::to_string(c.stuckSeconds));
        tw::MonkeyOptions m = options("MonkeyDead", c.seconds);
        m.stuckSeconds = c.stuckSeconds;
        m.stuckTries = c.stuckTries;
        tw::MonkeyResult r = tw::runMonkey(m);
        EXPECT_EQ(r.passed, !c.found) << r.report;
    }
}

TEST_F(MonkeyTest, ASeedRepeatsItsRunAndAnotherSeedPlaysAnother) {
    auto actions = [&](uint32_t seed) {
        tw::MonkeyOptions m = options("EngineTest", 40, seed);
        m.driver.dataDir.clear();  // each run its own fresh folder
        tw::MonkeyResult r = tw::runMonkey(m);
        EXPECT_TRUE(r.passed) << r.report;
        return r.actions;
    };
    std::vector<std::string> first = actions(11);
    EXPECT_GT(first.size(), 10u);
    EXPECT_EQ(actions(11), first);
    EXPECT_NE(actions(12), first);
}

TEST_F(MonkeyTest, UsesTheButtonsOnScreenAndGoesOnAfterTheGameQuits) {
    // The engine scenes: buttons, a back key that quits on the first scene.
    tw::MonkeyResult r = tw::runMonkey(options("EngineTest", 150, 3));
    ASSERT_TRUE(r.passed) << r.report;
    auto did = [&](const std::string& what) {
        return std::any_of(r.actions.begin(), r.actions.end(),
                           [&](const std::string& a) { return a.find(what) != std::string::npos; });
    };
    EXPECT_TRUE(did("tap Canvas/CounterButton"));
    EXPECT_TRUE(did("back"));
    EXPECT_TRUE(did("pause, "));
    EXPECT_TRUE(did("the game quit; start it again"));
    EXPECT_THAT(r.report, Not(HasSubstr("FAILED")));
}

TEST_F(MonkeyTest, ACrashPrintsTheReportAndExitsWithOne) {
    // The third counted tap brings the process down as a fault in the game would.
    auto crashOnThirdTap = [&] {
        tw::log::addSink([](tw::log::Level, std::string_view m) {
            if (m == "Counter tapped: 3") std::raise(SIGSEGV);
        });
        tw::runMonkey(options("MonkeyFault", 600));
    };
    EXPECT_EXIT(crashOnThirdTap(), ::testing::ExitedWithCode(1),
                "monkey: FAILED: crash \\(segmentation fault\\)\n  seed 5, game time [0-9.]+ s, scene 'MonkeyFault'\n"
                "  last actions \\(oldest first\\):\n(    [^\n]+\n)+");
}

TEST(MonkeyGames, AMonkeyKeptInTheEarGameComesBackThroughTheHubsButton) {
    tw::MonkeyOptions m;
    m.seconds = 900;
    m.seed = 2;
    m.game = tw::game::GameId::Ear;
    m.driver.pixels = false;
    tw::MonkeyResult r = tw::runMonkey(m);
    ASSERT_TRUE(r.passed) << r.report;
    EXPECT_EQ(r.scenes.front(), "EarDoctorSplash");
    bool cameBack = false;
    for (const std::string& a : r.actions) {
        // Its exit leads to the hub; the other games are never entered.
        EXPECT_TRUE(std::regex_search(a, std::regex(R"(^[0-9.]+ s (EarDoctor|Dentist)\w+: )"))) << a;
        EXPECT_THAT(a, Not(HasSubstr("Canvas/Games/HospitalButton")));
        cameBack = cameBack || a.find("back in through Canvas/Games/EarButton") != std::string::npos;
    }
    EXPECT_TRUE(cameBack);
}

TEST(MonkeyGames, NamesOnTheCommandLine) {
    for (auto g : tw::game::kAllGames) {
        std::string_view name = tw::monkeyGameName(g);
        EXPECT_EQ(tw::monkeyGameNamed(name), g) << name;
    }
    for (const char* bad : {"", "Ear", "EarDoctor", "hub"}) EXPECT_FALSE(tw::monkeyGameNamed(bad)) << bad;
}

}  // namespace
