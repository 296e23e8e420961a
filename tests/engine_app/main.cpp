// The engine's test program: the game's program with the engine test scenes, whose behaviours are linked in
// here and whose assets are layered over the game's. The engine's end-to-end scripts run on it; the shipped
// game has neither.
#include <string>
#include <vector>

#include "app/app.h"
#include "support/engine_scenes.h"

int main(int argc, char** argv) {
    tw::ProgramSetup setup;
    setup.assetLayers.push_back(twtest::engineTestAssets());
    return tw::runProgram(std::vector<std::string>(argv + 1, argv + argc), setup);
}
