#pragma once
// The monkey run: a seeded random finger on whatever is on screen, to find crashes, unexpected error lines and
// screens that stop answering. docs/automation.md says what it does and how it reports.
//   tw::MonkeyOptions m;
//   m.seconds = 600;
//   m.seed = 7;
//   tw::MonkeyResult r = tw::runMonkey(m);
//   if (!r.passed) std::cerr << r.report;
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/driver.h"
#include "game/variants/game_id.h"

namespace tw {

// An error line the run may see, and why that is not a fault. `pattern` is an ECMAScript regular expression
// searched in the line.
struct ExpectedError {
    std::string pattern;
    std::string reason;
    bool onlyFromScene = false;  // expected only in a run started in a chosen scene (--scene)
};

// The error lines every monkey run of the shipped game may see.
const std::vector<ExpectedError>& shippedExpectedErrors();

struct MonkeyOptions {
    double seconds = 60;                 // game time to play
    uint32_t seed = 1;                   // the finger's choices; the game's random source gets it too
    std::optional<game::GameId> game;    // stay in this game: start at its splash, come back when it is left
    DriverOptions driver;                // data folder, size, frame time, start scene, asset layers
    double stuckSeconds = 60;            // game time without a reaction that counts as a dead screen...
    int stuckTries = 40;                 // ...once the finger has tried this many times (slow frames try less)
    std::vector<ExpectedError> expected = shippedExpectedErrors();
    size_t reportActions = 20;           // how many of the last actions the report lists
};

struct MonkeyResult {
    bool passed = false;
    std::string report;                    // a passed run: one summary line; a failed run: what, where, last actions
    std::vector<std::string> actions;      // every action, oldest first ("12.35 s EarDoctorMapScene: tap ...")
    std::vector<std::string> scenes;       // the scenes seen, in the order first seen
    double gameSeconds = 0;
};

MonkeyResult runMonkey(const MonkeyOptions& options);

// "hospital", "dentist", "ear", "hand", "foot"; nullopt for anything else.
std::optional<game::GameId> monkeyGameNamed(std::string_view name);
std::string_view monkeyGameName(game::GameId game);

}  // namespace tw
