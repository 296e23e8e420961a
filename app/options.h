#pragma once
// The command line:
//   tumbleward [--headless] [--script FILE] [--data-dir DIR] [--seed N] [--now "YYYY-MM-DD HH:MM:SS"]
//              [--settings FILE] [--screenshot-dir DIR] [--scene NAME] [--check-assets] [--dump-schema] [--size WxH]
//              [--frame-time SECONDS] [--monkey SECONDS [--monkey-game GAME]] [--no-raster-cache] [--help]
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/clock.h"

namespace tw {

struct CommandLine {
    bool headless = false;
    bool checkAssets = false;
    bool dumpSchema = false;
    bool help = false;
    std::string script;
    std::string dataDir;
    std::optional<uint32_t> seed;
    std::optional<LocalDateTime> now;
    std::string settingsFile;
    std::string screenshotDir;
    std::string scene;
    std::optional<int> width, height;
    std::optional<double> frameTime;
    std::optional<double> monkey;  // seconds of game time of a monkey run
    std::string monkeyGame;        // "" or a game the monkey stays in
    bool noRasterCache = false;    // keep no rasters between runs
};

struct CommandLineResult {
    std::optional<CommandLine> options;  // set when the line is good
    std::string error;                   // otherwise what is wrong, one line
};

// args without the program name. Accepts "--name value" and "--name=value"; a later repeat wins.
CommandLineResult parseCommandLine(const std::vector<std::string>& args);

std::string usageText();

}  // namespace tw
