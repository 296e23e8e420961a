#pragma once
// The SDL window (none when headless) and its events turned into engine input and lifecycle calls: the one
// finger, the back key, quit, pause and resume. What concerns the pixels is handed back to the caller.
#include <SDL.h>

#include <cstdint>
#include <string>

#include "engine/core/math.h"

namespace tw {

class World;

struct BackendOptions {
    bool headless = false;  // no window: offscreen video driver, software renderer, fixed size
    int width = 540, height = 960;
    std::string title = "Tumbleward";
    bool highDpi = true;
    bool vsync = true;
};

// What an event asks of the renderer.
enum class RenderRequest : uint8_t { None, Resized, LowMemory, DeviceReset };

class SdlWindow {
public:
    SdlWindow() = default;
    ~SdlWindow();
    SdlWindow(const SdlWindow&) = delete;
    SdlWindow& operator=(const SdlWindow&) = delete;

    // Starts SDL video and opens the window (headless: video only). False (after logging why) on failure.
    bool open(const BackendOptions& options);
    void close();
    SDL_Window* window() const { return window_; }
    bool headless() const { return headless_; }

    // The renderer's drawable size; window points are read again beside it.
    void setDrawableSize(int width, int height);
    // Window coordinates (SDL's, y down, in window points) to screen pixels (y up).
    Vec2 windowToScreen(float x, float y) const;

    RenderRequest handleEvent(World& world, const SDL_Event& event);

private:
    void pause(World& world, bool paused);
    void pointerDown(World& world, Vec2 p);
    void pointerMove(World& world, Vec2 p);
    void pointerUp(World& world, Vec2 p);
    Vec2 fingerToScreen(float x, float y) const { return {x * float(outW_), float(outH_) - y * float(outH_)}; }

    SDL_Window* window_ = nullptr;
    bool headless_ = false, videoInit_ = false;
    int outW_ = 0, outH_ = 0;  // drawable pixels
    int winW_ = 0, winH_ = 0;  // window points (fewer than pixels on high-DPI screens)

    // The one finger: the mouse, or the first touch while it lasts.
    enum class Pointer : uint8_t { None, Mouse, Finger };
    Pointer pointer_ = Pointer::None;
    int64_t finger_ = 0;
    Vec2 lastPointer_{};
};

}  // namespace tw
