#pragma once
// The engine's draw list turned into pixels by an SDL renderer: on a window, or (headless) into a software
// surface of a fixed size. Sprite and text textures are cached by the size they are drawn at.
#include <SDL.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <vector>

#include "engine/backend/sdl/png_writer.h"
#include "engine/backend/sdl/sprite_textures.h"
#include "engine/backend/sdl/text_textures.h"
#include "engine/render/draw_list.h"
#include "engine/render/renderer.h"
#include "engine/render/shown_frame.h"

namespace tw {

class AssetLibrary;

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

class SdlRenderer : public Renderer {
public:
    SdlRenderer() = default;
    ~SdlRenderer() override;
    SdlRenderer(const SdlRenderer&) = delete;
    SdlRenderer& operator=(const SdlRenderer&) = delete;

    // On the window, or without one into a width × height surface. False (after logging why) when no
    // renderer can be had.
    bool open(SDL_Window* window, int width, int height, bool vsync);
    void close();
    bool opened() const { return renderer_ != nullptr; }

    // Sprite and font ids of the lists drawn from now on are this library's.
    void setAssets(AssetLibrary* assets) { assets_ = assets; }
    // Draws the list into the frame and presents it.
    void render(const DrawList& list) override;
    // Makes the texture a command will draw, as its first frame would (marked used in the last drawn frame), so
    // that drawing it later finds it cached. True when that rasterised or rendered something.
    // An SVG picture is rasterised on a worker thread; collectPrepared() caches what it finished.
    bool prepare(const DrawCommand& command) { return prepare(command, true); }
    size_t collectPrepared() { return sprites_.collect(frame_); }
    // Before open(): starts rasterising the SVGs that a first frame of `list` on a w x h screen draws, so that
    // they are made while the window opens; the first frame drawn takes them.
    void rasteriseEarly(AssetLibrary* assets, const DrawList& list, int w, int h);
    size_t preparing() const { return sprites_.preparing(); }
    // The last drawn frame as a PNG: false when it cannot be read or the file cannot be made; the picture is
    // written in the background.
    bool screenshot(const std::filesystem::path& png);
    // The list drawn off screen, as a PNG into `out` (a picture the game saves).
    bool writePng(const DrawList& list, std::FILE* out);
    // Waits for the pictures still being written; false when one of them failed (logged).
    bool finishScreenshots();

    // Drawable size in pixels; read again after the window changed size.
    void refreshOutputSize();
    int width() const { return outW_; }
    int height() const { return outH_; }
    SDL_Renderer* renderer() const { return renderer_; }

    void setCacheBudgets(size_t spriteBytes, size_t textBytes);
    // Before the first frame (or rasteriseEarly()): rasters kept between runs; null: none.
    void setRasterCache(std::shared_ptr<RasterCache> cache) { sprites_.setDiskCache(std::move(cache)); }
    RasterCache* rasterCache() const { return sprites_.diskCache(); }
    void trimCaches();  // drops every cached texture not drawn in the last frame
    void dropTextures();  // the device lost them all; they are made again as they are drawn
    RenderStats stats() const;
    TextTextures& texts() { return texts_; }

private:
    void draw(const DrawList& list);
    void fetchAhead(const DrawList& list);  // sends the frame's new pictures to the raster threads at once
    bool clipRect(const DrawCommand& c, SDL_Rect& out) const;  // false: masked away whole
    void drawSprite(const DrawCommand& c);
    // The index of the last command that hides everything before it (0 when none does).
    size_t coveredUpTo(const DrawList& list, bool& covered);
    // make false: a command hidden this frame keeps its pictures (they are marked used, not made).
    bool prepare(const DrawCommand& command, bool make);
    void drawRect(const DrawCommand& c, Color color);
    void drawGeometry(const DrawCommand& c, const DrawList& list);
    void drawText(const DrawCommand& c);
    void fillQuad(Vec2 center, Vec2 size, float rotation, Color color);
    struct Box {
        float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    };
    // Nothing of the quad would show in the screen, or in the mask's rectangle while one clips.
    bool offscreen(Vec2 center, Vec2 size, float rotation) const;
    void filter(SDL_Texture* texture, bool smooth);  // smooth: scaled or turned
    float sdlY(float y) const { return float(outH_) - y; }
    void warmUp();  // an accelerated renderer's first draws and present, before the first frame
    bool ensureTarget();
    // Draws `list` (when given) on the frame texture, or the back buffer without one, and reads it back as RGB.
    bool readPixels(const DrawList* list, std::vector<uint8_t>& rgb, int& w, int& h);

    SDL_Renderer* renderer_ = nullptr;
    SDL_Surface* surface_ = nullptr;  // headless: what the software renderer draws into
    SDL_Texture* target_ = nullptr;   // accelerated window: a screenshot's frame is drawn again into it
    ShownFrame last_;                 // accelerated window: the frame on screen, for a screenshot
    bool ttfInit_ = false, useTarget_ = false;
    bool smooth_ = false;  // filter scaled and turned copies (an accelerated renderer)
    int outW_ = 0, outH_ = 0;  // drawable pixels
    AssetLibrary* assets_ = nullptr;

    std::vector<SDL_Vertex> verts_;  // geometry scratch, reused
    PngWriter pngs_;
    std::vector<int> indices_;
    SpriteTextures sprites_;
    TextTextures texts_;
    uint64_t frame_ = 0;
    uint32_t commands_ = 0, culled_ = 0;
    bool masked_ = false;  // while drawing masked commands, offscreen() culls by the clip's box (y up)
    Box mask_;
    bool reportedNoSprite_ = false;
};

}  // namespace tw
