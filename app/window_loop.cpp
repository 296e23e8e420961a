// The windowed game: real clock, vsync, one frame per display refresh.
#include <SDL.h>

#include <algorithm>

#include "app/app.h"
#include "app/runtime.h"
#include "engine/backend/sdl/sdl_backend.h"
#include "engine/core/log.h"
#include "engine/core/world.h"

namespace tw {

int runWindow(const CommandLine& o, const ProgramSetup& setup) {
    RuntimeOptions r;
    r.dataDir = o.dataDir;
    r.settingsFile = o.settingsFile;
    r.seed = o.seed;
    r.now = o.now;
    if (o.width) {
        r.width = *o.width;
        r.height = *o.height;
    }
    r.startScene = o.scene;
    r.assetLayers = setup.assetLayers;
    if (o.frameTime) log::warn("--frame-time applies to headless runs only; the window uses the real clock");
    if (!o.screenshotDir.empty()) log::warn("--screenshot-dir applies to headless runs only");

    Runtime runtime(r);
    if (!runtime.start()) return 1;
    World& world = runtime.world();
    SdlBackend& backend = runtime.backend();

    // A frame longer than this (a breakpoint, a dragged window) counts as this long, so the game does not
    // leap; the world caps game time again on its own.
    constexpr double kMaxFrame = 0.1;
    const double ticks = double(SDL_GetPerformanceFrequency());
    uint64_t last = SDL_GetPerformanceCounter();
    while (!world.quitRequested()) {
        backend.pumpEvents(world);
        if (world.quitRequested()) break;
        uint64_t now = SDL_GetPerformanceCounter();
        double dt = std::min(double(now - last) / ticks, kMaxFrame);
        last = now;
        if (world.paused()) {
            // In the background a phone runs no frames; wait for the way back without spinning.
            SDL_WaitEventTimeout(nullptr, 100);
            last = SDL_GetPerformanceCounter();
            continue;
        }
        runtime.frame(dt);
        runtime.render();              // presents; with vsync this paces the loop
        if (dt < 0.002) SDL_Delay(1);  // without vsync, do not spin the processor
    }
    runtime.shutdown();
    return 0;
}

}  // namespace tw
