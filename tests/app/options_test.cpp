#include "app/options.h"

#include <gtest/gtest.h>

namespace {

using tw::CommandLine;
using tw::parseCommandLine;

std::vector<std::string> split(const std::string& s) {
    std::vector<std::string> out;
    std::string cur;
    bool quoted = false;
    for (char c : s) {
        if (c == '\'')
            quoted = !quoted;
        else if (c == ' ' && !quoted) {
            if (!cur.empty()) out.push_back(cur);
            cur.clear();
        } else
            cur += c;
    }
    if (!cur.empty()) out.push_back(cur);
    return out;
}

TEST(CommandLine, GoodLines) {
    struct Case {
        std::string line;
        std::function<void(const CommandLine&)> check;
    };
    std::vector<Case> cases = {
        {"",
         [](const CommandLine& c) {
             EXPECT_FALSE(c.headless);
             EXPECT_FALSE(c.seed);
             EXPECT_FALSE(c.width);
             EXPECT_TRUE(c.script.empty());
         }},
        {"--headless --script a.tws",
         [](const CommandLine& c) {
             EXPECT_TRUE(c.headless);
             EXPECT_EQ(c.script, "a.tws");
         }},
        {"--headless --script=a.tws --data-dir=/tmp/d --screenshot-dir shots",
         [](const CommandLine& c) {
             EXPECT_EQ(c.script, "a.tws");
             EXPECT_EQ(c.dataDir, "/tmp/d");
             EXPECT_EQ(c.screenshotDir, "shots");
         }},
        {"--seed 0", [](const CommandLine& c) { EXPECT_EQ(c.seed, 0u); }},
        {"--seed 4294967295", [](const CommandLine& c) { EXPECT_EQ(c.seed, 4294967295u); }},
        {"--seed 1 --seed 2", [](const CommandLine& c) { EXPECT_EQ(c.seed, 2u); }},
        {"--now '2026-02-28 23:59:59'",
         [](const CommandLine& c) {
             ASSERT_TRUE(c.now);
             EXPECT_EQ(c.now->format(), "2026-02-28 23:59:59");
         }},
        {"--size 720x1280",
         [](const CommandLine& c) {
             EXPECT_EQ(c.width, 720);
             EXPECT_EQ(c.height, 1280);
         }},
        {"--frame-time 0.02", [](const CommandLine& c) { EXPECT_DOUBLE_EQ(*c.frameTime, 0.02); }},
        {"--frame-time 1", [](const CommandLine& c) { EXPECT_DOUBLE_EQ(*c.frameTime, 1.0); }},
        {"--scene EngineSecond --settings s.json",
         [](const CommandLine& c) {
             EXPECT_EQ(c.scene, "EngineSecond");
             EXPECT_EQ(c.settingsFile, "s.json");
         }},
        {"--check-assets", [](const CommandLine& c) { EXPECT_TRUE(c.checkAssets); }},
        {"--headless --check-assets", [](const CommandLine& c) { EXPECT_TRUE(c.checkAssets); }},
        {"--headless --dump-schema", [](const CommandLine& c) { EXPECT_TRUE(c.dumpSchema); }},
        {"--headless --script a.tws --no-raster-cache", [](const CommandLine& c) { EXPECT_TRUE(c.noRasterCache); }},
        {"--headless --script a.tws", [](const CommandLine& c) { EXPECT_FALSE(c.noRasterCache); }},
        {"--headless --monkey 30 --seed 7",
         [](const CommandLine& c) {
             EXPECT_DOUBLE_EQ(*c.monkey, 30.0);
             EXPECT_EQ(c.seed, 7u);
             EXPECT_TRUE(c.monkeyGame.empty());
         }},
        {"--headless --monkey=0.5 --monkey-game=foot", [](const CommandLine& c) { EXPECT_EQ(c.monkeyGame, "foot"); }},
        {"--headless --monkey 600 --scene HospitalLevel", [](const CommandLine& c) { EXPECT_EQ(c.scene, "HospitalLevel"); }},
        // --help wins over anything else that would be wrong together
        {"--help --script x", [](const CommandLine& c) { EXPECT_TRUE(c.help); }},
    };
    for (auto& k : cases) {
        SCOPED_TRACE(k.line);
        auto r = parseCommandLine(split(k.line));
        ASSERT_TRUE(r.options) << r.error;
        k.check(*r.options);
    }
}

TEST(CommandLine, BadLinesSayWhatIsWrong) {
    struct Case {
        std::string line;
        std::string errorPart;
    };
    std::vector<Case> cases = {
        {"--bogus", "unknown option '--bogus'"},
        {"script.tws", "unexpected argument 'script.tws'"},
        {"--script", "--script needs a value"},
        {"--script=", "--script needs a value"},
        {"--script a.tws", "--script runs only with --headless"},
        {"--headless", "--headless needs --script"},
        {"--headless=1 --script a", "--headless takes no value"},
        {"--no-raster-cache=1", "--no-raster-cache takes no value"},
        {"--seed -1", "--seed wants"},
        {"--seed 4294967296", "--seed wants"},
        {"--seed 12abc", "--seed wants"},
        {"--now 2026-01-01", "--now wants"},
        {"--now '2026-02-30 10:00:00'", "--now wants"},
        {"--size 720", "--size wants"},
        {"--size 0x100", "--size wants"},
        {"--size 100x99999", "--size wants"},
        {"--size x100", "--size wants"},
        {"--frame-time 0", "--frame-time wants"},
        {"--frame-time -0.1", "--frame-time wants"},
        {"--frame-time 2", "--frame-time wants"},
        {"--frame-time abc", "--frame-time wants"},
        {"--frame-time nan", "--frame-time wants"},
        {"--monkey 30", "--monkey runs only with --headless"},
        {"--headless --monkey 0", "--monkey wants"},
        {"--headless --monkey -5", "--monkey wants"},
        {"--headless --monkey 1e7", "--monkey wants"},
        {"--headless --monkey inf", "--monkey wants"},
        {"--headless --monkey 30 --script a.tws", "--monkey and --script are two runs"},
        {"--headless --monkey 30 --monkey-game Ear", "--monkey-game wants hospital, dentist, ear, hand or foot"},
        {"--headless --monkey 30 --monkey-game", "--monkey-game needs a value"},
        {"--headless --script a.tws --monkey-game ear", "--monkey-game needs --monkey"},
        {"--headless --monkey 30 --monkey-game ear --scene EarDoctorMapScene", "choose one"},
    };
    for (auto& k : cases) {
        SCOPED_TRACE(k.line);
        auto r = parseCommandLine(split(k.line));
        EXPECT_FALSE(r.options);
        EXPECT_NE(r.error.find(k.errorPart), std::string::npos) << r.error;
    }
}

}  // namespace
