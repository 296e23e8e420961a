// The windowed game: real clock, frames paced to the display, and nothing drawn or run while nothing changes.
#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "app/app.h"
#include "app/runtime.h"
#include "app/window_loop.h"
#include "engine/backend/sdl/sdl_backend.h"
#include "engine/core/log.h"
#include "engine/core/world.h"

namespace tw {
namespace {

// One display refresh in seconds (1/60 when the display does not say).
double refreshSeconds(SDL_Window* window) {
    SDL_DisplayMode mode{};
    int display = window ? SDL_GetWindowDisplayIndex(window) : 0;
    if (SDL_GetCurrentDisplayMode(std::max(display, 0), &mode) == 0 && mode.refresh_rate >= 20)
        return 1.0 / mode.refresh_rate;
    return 1.0 / 60;
}

bool presentWaitsForDisplay(SDL_Renderer* renderer) {
    SDL_RendererInfo info{};
    return renderer && SDL_GetRendererInfo(renderer, &info) == 0 && (info.flags & SDL_RENDERER_PRESENTVSYNC);
}

// Sleeps until an event arrives (left queued for the next pump) or `seconds` pass.
void waitForEvent(double seconds) {
    if (seconds <= 0) return;
    SDL_WaitEventTimeout(nullptr, int(std::ceil(seconds * 1000)));
}

}  // namespace

void runWindowLoop(Runtime& runtime, const WindowLoopOptions& options) {
    World& world = runtime.world();
    SdlBackend& backend = runtime.backend();

    // A frame longer than this (a breakpoint, a dragged window) counts as this long, so the game does not
    // leap; the world caps game time again on its own.
    constexpr double kMaxFrame = 0.1;
    // With nothing due the world still runs a frame this often: game time keeps pace with the clock in steps
    // no longer than a frame may be, and a behaviour that counts time in its update is late by at most this.
    constexpr double kIdleFrame = kMaxFrame;
    const double refresh = refreshSeconds(backend.window());
    const bool vsync = presentWaitsForDisplay(backend.renderer());
    const double ticks = double(SDL_GetPerformanceFrequency());
    auto since = [ticks](uint64_t t) { return double(SDL_GetPerformanceCounter() - t) / ticks; };
    const uint64_t begin = SDL_GetPerformanceCounter();
    uint64_t last = begin;
    while (!world.quitRequested()) {
        if (options.runSeconds > 0 && since(begin) >= options.runSeconds) break;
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
        if (options.drawEveryFrame) {
            runtime.render();
            if (options.onFrame) options.onFrame({since(now), true});
            if (dt < 0.002) SDL_Delay(1);
            continue;
        }
        bool drew = runtime.renderIfChanged();
        if (options.onFrame) options.onFrame({since(now), drew});
        // At most a frame a refresh: a present with vsync has waited for the display already; one without it,
        // or a frame that drew nothing, waits out the rest (so a mouse moving over the window costs no more).
        double pace = (drew && vsync ? 0.75 : 1.0) * refresh - since(now);
        if (pace > 0) SDL_Delay(Uint32(pace * 1000));
        double due = world.secondsToNextFrame();
        if (!drew && due > 0 && !runtime.preparingAhead()) waitForEvent(std::min(due, kIdleFrame) - since(now));
    }
}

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
    if (o.noRasterCache) r.rasterCache = std::filesystem::path();
    if (o.frameTime) log::warn("--frame-time applies to headless runs only; the window uses the real clock");
    if (!o.screenshotDir.empty()) log::warn("--screenshot-dir applies to headless runs only");

    Runtime runtime(r);
    if (!runtime.start()) return 1;
    runWindowLoop(runtime);
    runtime.shutdown();
    return 0;
}

}  // namespace tw
