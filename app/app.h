#pragma once
// The program's entry points by mode; runProgram() picks one from the command line.
#include <filesystem>
#include <iosfwd>
#include <string>
#include <vector>

#include "app/options.h"

namespace tw {

// What a program built on this app adds to the game: the shipped game adds nothing; the engine's test program
// layers its test scenes over the game's assets.
struct ProgramSetup {
    std::vector<std::filesystem::path> assetLayers;
};

// main(): parses the arguments (without the program name) and runs the mode they ask for. Returns the exit code.
int runProgram(const std::vector<std::string>& args, const ProgramSetup& setup = {});
// Opens the window and plays until the player quits. Returns the exit code.
int runWindow(const CommandLine& options, const ProgramSetup& setup = {});
// Runs a script headless; exit 0 when every expectation held, 1 otherwise (the failure on err).
int runHeadless(const CommandLine& options, std::ostream& err, const ProgramSetup& setup = {});
// Loads every scene, prefab and controller; 1 (errors on err) when any is broken, else 0 and a summary on out.
int checkAssets(std::ostream& out, std::ostream& err, const ProgramSetup& setup = {});

}  // namespace tw
