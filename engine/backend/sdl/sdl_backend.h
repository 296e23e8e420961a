#pragma once
// The SDL edge as one piece for the programs: the window and its events (SdlWindow) and the renderer that
// draws the scene's draw list (SdlRenderer), kept in step: a resized window resizes the camera, a device reset
// or low memory reaches the texture caches.
#include <SDL.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <string>

#include "engine/backend/sdl/scene_ahead.h"
#include "engine/backend/sdl/sdl_renderer.h"
#include "engine/backend/sdl/sdl_window.h"
#include "engine/render/draw_list.h"
#include "engine/render/picture_source.h"
#include "engine/render/renderer.h"
#include "engine/render/shown_frame.h"

namespace tw {

class World;
class AssetLibrary;

class SdlBackend : public PictureSource {
public:
    SdlBackend() = default;
    ~SdlBackend();
    SdlBackend(const SdlBackend&) = delete;
    SdlBackend& operator=(const SdlBackend&) = delete;

    // False (after logging why) when no renderer can be had.
    bool init(const BackendOptions& options);
    // Before init(): starts rasterising the pictures of the first frame of `scene` on the world's camera, on
    // threads, so that they are made while the window opens.
    void rasteriseEarly(World& world, const std::string& scene);
    void shutdown();
    bool initialised() const { return renderer_.opened(); }

    // Drains SDL's queue into the world: the one finger, the back key, quit, pause and resume, resizes.
    void pumpEvents(World& world);
    void handleEvent(World& world, const SDL_Event& event);

    // Walks the scene, builds the draw list and renders it; presents the frame. The first frame after a scene
    // load lets go of the textures it did not draw.
    void render(World& world);
    // The window's frame: walks the scene and draws and presents it only when it would show something new, or
    // the screen lost what it showed (exposed, resized, device reset), or the last frame drew a stand-in
    // size that is still settling. True when it drew.
    bool renderIfChanged(World& world);
    // Spends about budget preparing the pictures of the world's scene ahead (see SceneAhead).
    void prepareAhead(World& world, std::chrono::microseconds budget);
    const SceneAhead& sceneAhead() const { return ahead_; }
    // Renders a list as it is: render() without the walk.
    void draw(const DrawList& list, AssetLibrary* assets);
    bool screenshot(const std::filesystem::path& png) { return renderer_.screenshot(png); }
    bool finishScreenshots() { return renderer_.finishScreenshots(); }
    bool writePng(const DrawList& list, std::FILE* out) override { return renderer_.writePng(list, out); }

    // Drawable size in pixels: the camera's screen size.
    int width() const { return renderer_.width(); }
    int height() const { return renderer_.height(); }
    Vec2 windowToScreen(float x, float y) const { return window_.windowToScreen(x, y); }
    SDL_Renderer* renderer() const { return renderer_.renderer(); }
    SDL_Window* window() const { return window_.window(); }
    SdlRenderer& sdlRenderer() { return renderer_; }

    void setCacheBudgets(size_t spriteBytes, size_t textBytes) { renderer_.setCacheBudgets(spriteBytes, textBytes); }
    void setRasterCache(std::shared_ptr<RasterCache> cache) { renderer_.setRasterCache(std::move(cache)); }
    RasterCache* rasterCache() const { return renderer_.rasterCache(); }
    void trimCaches() { renderer_.trimCaches(); }
    RenderStats stats() const { return renderer_.stats(); }
    TextTextures& texts() { return renderer_.texts(); }

private:
    void syncCamera(World& world);

    SdlWindow window_;
    SdlRenderer renderer_;
    SceneRenderer scene_;
    ShownFrame shown_;
    void trimAfterSceneLoad(World& world);

    SceneAhead ahead_;
    uint64_t scenesDrawn_ = 0;  // the world's scene count at the last render
};

}  // namespace tw
