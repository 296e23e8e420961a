#pragma once
// The SDL edge: a window (or an offscreen surface) and a renderer, SDL events turned into engine input and
// lifecycle calls, and the engine's draw list turned into pixels.
#include <SDL.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/backend/sdl/sprite_textures.h"
#include "engine/backend/sdl/text_textures.h"
#include "engine/render/draw_list.h"
#include "engine/render/scene_walk.h"

namespace tw {

class World;
class AssetLibrary;

struct BackendOptions {
    bool headless = false;  // no window: offscreen video driver, software renderer, fixed size
    int width = 540, height = 960;
    std::string title = "Tumbleward";
    bool highDpi = true;
    bool vsync = true;
};

struct RenderStats {
    uint64_t frames = 0;
    uint64_t spritesRasterised = 0;  // since init
    uint64_t textsRendered = 0;
    uint64_t standIns = 0;  // draws from a neighbouring size while a new size settles
    size_t spriteTextures = 0, spriteBytes = 0;
    size_t textTextures = 0, textBytes = 0;
    size_t fonts = 0;
    uint32_t commands = 0, culled = 0;  // of the last frame
};

class SdlBackend {
public:
    SdlBackend() = default;
    ~SdlBackend();
    SdlBackend(const SdlBackend&) = delete;
    SdlBackend& operator=(const SdlBackend&) = delete;

    // False (after logging why) when no renderer can be had.
    bool init(const BackendOptions& options);
    void shutdown();
    bool initialised() const { return renderer_ != nullptr; }

    // Drains SDL's queue into the world: the one finger, the back key, quit, pause and resume, resizes.
    void pumpEvents(World& world);
    void handleEvent(World& world, const SDL_Event& event);

    // Walks the scene, builds the draw list and draws it; presents the frame.
    void render(World& world);
    // Draws a list as it is (render() without the walk); does not present.
    void draw(const DrawList& list, AssetLibrary* assets);
    // The last drawn frame as a PNG.
    bool screenshot(const std::filesystem::path& png);

    // Drawable size in pixels: the camera's screen size.
    int width() const { return outW_; }
    int height() const { return outH_; }
    // Window coordinates (SDL's, y down, in window points) to screen pixels (y up).
    Vec2 windowToScreen(float x, float y) const;
    SDL_Renderer* renderer() const { return renderer_; }
    SDL_Window* window() const { return window_; }

    void setCacheBudgets(size_t spriteBytes, size_t textBytes);
    void trimCaches();  // drops every cached texture not drawn in the last frame
    RenderStats stats() const;
    TextTextures& texts() { return texts_; }

private:
    void refreshOutputSize();
    void syncCamera(World& world);
    void pause(World& world, bool paused);
    void pointerDown(World& world, Vec2 p);
    void pointerMove(World& world, Vec2 p);
    void pointerUp(World& world, Vec2 p);
    void drawSprite(const DrawCommand& c, AssetLibrary* lib);
    void drawRect(const DrawCommand& c, Color color);
    void drawGeometry(const DrawCommand& c, const DrawList& list, AssetLibrary* lib);
    void drawText(const DrawCommand& c, AssetLibrary* lib);
    void fillQuad(Vec2 center, Vec2 size, float rotation, Color color);
    bool offscreen(Vec2 center, Vec2 size) const;
    float sdlY(float y) const { return float(outH_) - y; }
    bool ensureTarget();

    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    SDL_Surface* surface_ = nullptr;  // headless: what the software renderer draws into
    SDL_Texture* target_ = nullptr;   // accelerated window: the frame, kept for screenshots
    bool headless_ = false, videoInit_ = false, ttfInit_ = false, useTarget_ = false;
    int outW_ = 0, outH_ = 0;  // drawable pixels
    int winW_ = 0, winH_ = 0;  // window points (fewer than pixels on high-DPI screens)

    // The one finger: the mouse, or the first touch while it lasts.
    enum class Pointer : uint8_t { None, Mouse, Finger };
    Pointer pointer_ = Pointer::None;
    int64_t finger_ = 0;
    Vec2 lastPointer_{};

    std::vector<WalkItem> items_;
    DrawList list_;
    std::vector<SDL_Vertex> verts_;  // geometry scratch, reused
    std::vector<int> indices_;
    SpriteTextures sprites_;
    TextTextures texts_;
    uint64_t frame_ = 0;
    uint32_t commands_ = 0, culled_ = 0;
    bool reportedNoSprite_ = false;
};

}  // namespace tw
