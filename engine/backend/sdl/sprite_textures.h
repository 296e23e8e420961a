#pragma once
// Sprites as textures at the size they are drawn: SVGs rasterised at that size, PNGs decoded once and
// resampled. Drawing a texture 1:1 is several times cheaper on the software renderer than drawing it
// scaled, and rasterising an SVG costs milliseconds, so both happen once per size and are cached.
#include <SDL.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/backend/sdl/raster_worker.h"
#include "engine/backend/sdl/texture_lru.h"

namespace tw {

class AssetLibrary;
class RasterCache;

class SpriteTextures {
public:
    struct Pick {
        SDL_Texture* texture = nullptr;
        int w = 0, h = 0;
        bool exact = false;  // the texture has the asked size (else it stands in and is drawn scaled)
        bool opaque = false;
    };
    static constexpr size_t kDefaultBudget = size_t(128) << 20;

    SpriteTextures() = default;
    ~SpriteTextures();
    SpriteTextures(const SpriteTextures&) = delete;
    SpriteTextures& operator=(const SpriteTextures&) = delete;

    // smooth: filter when rotating or scaling (cheap on a GPU, more than twice the cost in software). The
    // drawing code picks each texture's filter; they are made unfiltered.
    void setRenderer(SDL_Renderer* renderer, int maxTextureWidth, int maxTextureHeight, bool smooth);
    void setBudget(size_t bytes) { budget_ = bytes; }
    // Rasters read from and kept in a folder between runs; null: none.
    void setDiskCache(std::shared_ptr<RasterCache> cache) { disk_ = std::move(cache); }
    RasterCache* diskCache() const { return disk_.get(); }
    // Forgets everything when the library is not the one the cache was filled from.
    void beginFrame(const AssetLibrary* lib);
    // The texture for sprite id drawn at w x h pixels, mirrored as asked. False when the sprite is missing or
    // broken (logged once): the caller draws a placeholder. inMotion: the size is animated, so a neighbouring
    // raster stands in for as long as it moves (without smoothing, one close enough is drawn at its own size).
    bool get(AssetLibrary* lib, uint32_t id, int w, int h, bool flipX, bool flipY, uint64_t frame, Pick& out,
             bool inMotion = false);
    // Rasterises the texture get() would want for a first frame at that size, unless it is cached (then it is
    // only marked used at frame). An SVG goes to the raster worker and is cached by collect(); others are made at
    // once. True when it made one here.
    // make false: only marks a cached one used (it is under something that hides it this frame).
    bool prepare(AssetLibrary* lib, uint32_t id, int w, int h, bool flipX, bool flipY, uint64_t frame,
                 bool make = true);
    // Whether the texture get() would pick for that size is cached, exact and opaque, without using it.
    bool cachedOpaque(uint32_t id, int w, int h, bool flipX, bool flipY);
    // Caches what the worker has finished, marked used at frame; how many.
    size_t collect(uint64_t frame);
    // Before a frame is drawn: hands the worker's threads an SVG that get() would rasterise for this frame (none
    // cached, no neighbour to stand in, also among those already handed over), so that a first frame's many
    // pictures are made side by side. finishAhead() waits for them and caches them, marked used at frame.
    void fetchAhead(AssetLibrary* lib, uint32_t id, int w, int h, bool flipX, bool flipY);
    void finishAhead(uint64_t frame);
    // Before there is a renderer (while the window opens): starts rasterising an SVG a first frame will draw at
    // w x h on threads of its own. The first frame with a renderer waits for them and caches them (takeEarly).
    void rasteriseEarly(AssetLibrary* lib, uint32_t id, int w, int h, bool flipX, bool flipY);
    void takeEarly(uint64_t frame);
    size_t preparing() const { return pending_.size(); }
    void endFrame(uint64_t frame) { lru_.trim(budget_, frame); }
    void trimUnused(uint64_t frame) { lru_.trim(0, frame); }
    void dropTextures();  // the renderer lost them; sources stay
    void releaseAll();

    size_t textureCount() const { return lru_.size(); }
    size_t textureBytes() const { return lru_.bytes(); }
    uint64_t rasterised() const { return rasterised_; }
    uint64_t standIns() const { return standIns_; }

private:
    struct Key {
        uint32_t id;
        uint16_t w, h;
        uint8_t flips;
        bool operator==(const Key&) const = default;
    };
    struct KeyHash {
        size_t operator()(const Key& k) const { return size_t(mixHash(mixHash(mixHash(k.id, k.w), k.h), k.flips)); }
    };
    struct Source {
        enum class State : uint8_t { Unknown, Svg, Png, Broken } state = State::Unknown;
        std::shared_ptr<const std::string> svg;  // the file's text (shared with the raster worker)
        uint64_t textHash = 0;                   // of svg, when there is a disk cache
        SDL_Surface* png = nullptr;   // decoded, ARGB8888
        float width = 0, height = 0;  // native size
    };
    Source* source(AssetLibrary* lib, uint32_t id);
    RasterWorker::Job job(uint64_t tag, const Source& src, const Key& k) const;
    SDL_Surface* rasterise(const Source& src, int w, int h, bool flipX, bool flipY);
    SDL_Texture* upload(SDL_Surface* surface);
    static bool opaque(SDL_Surface* s);  // ARGB8888 with no alpha below full
    CachedTexture& make(AssetLibrary* lib, Source& src, const Key& k, uint64_t frame);  // rasterised and cached
    CachedTexture* standIn(const Key& k);
    // Caches a finished job of those in `from`; false when not cached.
    bool take(RasterWorker::Done& done, uint64_t frame, std::vector<std::pair<uint64_t, Key>>& from);
    void reportOnce(uint32_t id, const std::string& what);

    SDL_Renderer* renderer_ = nullptr;
    bool smooth_ = false;
    int maxW_ = 4096, maxH_ = 4096;
    size_t budget_ = kDefaultBudget;
    TextureLru<Key, KeyHash, std::equal_to<>> lru_;
    SettleTracker settle_;
    std::shared_ptr<RasterCache> disk_;
    RasterWorker worker_;
    std::vector<std::pair<uint64_t, Key>> pending_;  // the worker's jobs by tag
    std::vector<uint64_t> awaited_;                   // tags of fetchAhead()'s jobs
    std::vector<RasterWorker::Job> ahead_;            // fetchAhead()'s, not yet submitted
    // rasteriseEarly()'s: apart from the rest, since opening the renderer drops what the cache holds.
    RasterWorker early_;
    std::vector<std::pair<uint64_t, Key>> earlyPending_;
    uint64_t nextTag_ = 1;
    std::vector<Source> sources_;  // by sprite id
    std::vector<uint8_t> reported_;
    const AssetLibrary* lib_ = nullptr;
    std::filesystem::path libRoot_;
    uint64_t rasterised_ = 0, standIns_ = 0;
};

}  // namespace tw
