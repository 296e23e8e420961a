#pragma once
// The program's entry points by mode; main() picks one from the command line.
#include <iosfwd>

#include "app/options.h"

namespace tw {

// Opens the window and plays until the player quits. Returns the exit code.
int runWindow(const CommandLine& options);
// Runs a script headless; exit 0 when every expectation held, 1 otherwise (the failure on err).
int runHeadless(const CommandLine& options, std::ostream& err);
// Loads every scene, prefab and controller; 1 (errors on err) when any is broken, else 0 and a summary on out.
int checkAssets(std::ostream& out, std::ostream& err);

}  // namespace tw
