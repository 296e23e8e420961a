/*
 * Turns sprite ids into SDL textures, cached in lru_ by id, pixel size and flips. source() loads a
 * picture once, and get() answers with the exact texture, a neighbouring size while the new one
 * settles, or a fresh one from make(). SVGs can also be rasterised by workers: prepare() and
 * fetchAhead() note their keys in pending_, rasteriseEarly() in earlyPending_, and take() matches
 * a finished surface to its key by tag and uploads it. fetchAhead() only gathers jobs, which
 * finishAhead() must then submit and wait for. beginFrame() has to see the current library first,
 * as a change of library empties everything.
 */
#include "engine/backend/sdl/sprite_textures.h"

#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <memory>

#include "engine/assets/asset_library.h"
#include "engine/backend/sdl/raster_cache.h"
#include "engine/core/log.h"

namespace tw {
namespace {

// 8 MiB, or 8388608 bytes; readFile() refuses anything larger before allocating for it.
constexpr uintmax_t kMaxSvgBytes = 8u << 20;

struct SurfaceDeleter {
    void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using SurfacePtr = std::unique_ptr<SDL_Surface, SurfaceDeleter>;

// Null passes through, so a failed load can be wrapped without a check. Mirroring and the opacity
// test read pixels as 32-bit words, which this format provides.
SurfacePtr toArgb(SurfacePtr s) {
    if (!s || s->format->format == SDL_PIXELFORMAT_ARGB8888) return s;
    return SurfacePtr(SDL_ConvertSurfaceFormat(s.get(), SDL_PIXELFORMAT_ARGB8888, 0));
}

SurfacePtr blank(int w, int h) {
    return SurfacePtr(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888));
}

// Bilinear resampling, halving first so that large reductions do not skip pixels.
SurfacePtr resample(SDL_Surface* src, int w, int h) {
    // Owns the latest halved copy, while `from` merely points at it or at the caller's src, which
    // is never freed here.
    SurfacePtr cur;
    SDL_Surface* from = src;
    // From 1000x800 to 200x150 this halves to 500x400 and 250x200, then stops since 250 is less
    // than 400, and the last stretch does the rest. Both sides must be at least twice the target,
    // so neither ends up below it.
    while (from->w >= 2 * w && from->h >= 2 * h) {
        SurfacePtr half = blank(from->w / 2, from->h / 2);
        if (!half || SDL_SoftStretchLinear(from, nullptr, half.get(), nullptr) != 0) return nullptr;
        // The new half is complete before this assignment frees the surface that `from` was
        // reading.
        cur = std::move(half);
        from = cur.get();
    }
    SurfacePtr out = blank(w, h);
    if (!out || SDL_SoftStretchLinear(from, nullptr, out.get(), nullptr) != 0) return nullptr;
    return out;
}

void mirror(SDL_Surface* s, bool x, bool y) {
    if (!x && !y) return;
    // Rows are found by pitch, since a row may be padded beyond its width.
    auto row = [s](int r) { return reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(s->pixels) + r * s->pitch); };
    if (x)
        for (int r = 0; r < s->h; ++r) std::reverse(row(r), row(r) + s->w);
    // Swaps rows from the outside in; the middle row of an odd height stays where it is.
    if (y)
        for (int a = 0, b = s->h - 1; a < b; ++a, --b) std::swap_ranges(row(a), row(a) + s->w, row(b));
}

// On failure `why` holds a phrase for the caller's log message; the comma expressions set it and
// then yield false.
bool readFile(const std::filesystem::path& p, std::string& out, std::string& why) {
    std::error_code ec;
    uintmax_t size = std::filesystem::file_size(p, ec);
    if (ec) return why = "cannot read it (" + ec.message() + ")", false;
    if (size > kMaxSvgBytes) return why = "file too large (" + std::to_string(size) + " bytes)", false;
    std::ifstream in(p, std::ios::binary);
    if (!in) return why = "cannot open it", false;
    out.assign(size_t(size), '\0');
    in.read(out.data(), std::streamsize(size));
    // A file that shrank after it was measured leaves a short read, and the unread tail of zero
    // bytes is cut off.
    out.resize(size_t(in.gcount()));
    return true;
}

}  // namespace

SpriteTextures::~SpriteTextures() { releaseAll(); }

void SpriteTextures::setRenderer(SDL_Renderer* renderer, int maxW, int maxH, bool smooth) {
    // Textures belong to the renderer that made them. The loaded sources do not, so they survive
    // the change.
    if (renderer != renderer_) dropTextures();
    renderer_ = renderer;
    smooth_ = smooth;
    // An unknown limit (0 or less) counts as 4096, and a larger one is cut to it, which also keeps
    // sizes within the key's 16-bit fields.
    maxW_ = maxW > 0 ? std::min(maxW, 4096) : 4096;
    maxH_ = maxH > 0 ? std::min(maxH, 4096) : 4096;
}

// The root is compared as well as the pointer: the same library opened on another folder gives its
// ids to other pictures.
void SpriteTextures::beginFrame(const AssetLibrary* lib) {
    if (lib == lib_ && (!lib || lib->root() == libRoot_)) return;
    releaseAll();
    lib_ = lib;
    libRoot_ = lib ? lib->root() : std::filesystem::path();
}

// Leaves early_ alone: rasteriseEarly() may run before there is a renderer, and setRenderer()
// comes through here when the first one arrives.
void SpriteTextures::dropTextures() {
    worker_.cancel();
    pending_.clear();
    awaited_.clear();
    ahead_.clear();
    lru_.clear();
    settle_.clear();
}

void SpriteTextures::releaseAll() {
    early_.cancel();
    earlyPending_.clear();
    dropTextures();
    // The decoded pictures are raw pointers owned by their sources, so they must be freed before
    // the list is cleared.
    for (auto& s : sources_)
        if (s.png) SDL_FreeSurface(s.png);
    sources_.clear();
    reported_.clear();
}

// One message per id, whichever problem comes first; releaseAll() lets it be reported again.
void SpriteTextures::reportOnce(uint32_t id, const std::string& what) {
    if (id >= reported_.size()) reported_.resize(id + 1, 0);
    if (reported_[id]) return;
    reported_[id] = 1;
    log::error(what);
}

SpriteTextures::Source* SpriteTextures::source(AssetLibrary* lib, uint32_t id) {
    if (id >= sources_.size()) sources_.resize(id + 1);
    Source& s = sources_[id];
    if (s.state != Source::State::Unknown) return s.state == Source::State::Broken ? nullptr : &s;
    // Broken until proven otherwise: each early return below leaves it so, and the file is not
    // tried again on every draw.
    s.state = Source::State::Broken;
    const SpriteInfo* info = lib ? lib->sprite(id) : nullptr;
    if (!info) {
        reportOnce(id, lib ? log::cat("Sprite #", id, " is not known; drawing a placeholder")
                           : std::string("Sprites drawn without an asset library; drawing placeholders"));
        return nullptr;
    }
    std::string shown = lib->displayPath(info->file);
    s.width = info->width;
    s.height = info->height;
    if (info->svg) {
        std::string why;
        auto text = std::make_shared<std::string>();
        s.svg = text;
        if (!readFile(info->file, *text, why)) {
            reportOnce(id, log::cat(shown, ": ", why, "; drawing a placeholder"));
            return nullptr;
        }
        s.state = Source::State::Svg;
        if (disk_) s.textHash = RasterCache::hashText(*text);
        return &s;
    }
    SurfacePtr img = toArgb(SurfacePtr(IMG_Load(info->file.c_str())));
    if (!img) {
        reportOnce(id, log::cat(shown, ": does not decode (", IMG_GetError(), "); drawing a placeholder"));
        return nullptr;
    }
    // The decoded size replaces the one the library gave, as it is what the pixels really have.
    s.width = float(img->w);
    s.height = float(img->h);
    s.png = img.release();
    s.state = Source::State::Png;
    return &s;
}

SDL_Surface* rasteriseSvg(const std::string& svg, float nativeW, float nativeH, int w, int h, bool flipX, bool flipY) {
    // The rasteriser keeps the picture's aspect: ask for the side that makes it cover w x h, then resample the
    // few surplus pixels away.
    int askW = w, askH = h;
    // A zero side is worked out from the aspect. A 100x50 picture wanted at 90x50 has scales 0.9
    // and 1, so the width is left open; height 50 gives 100x50, which covers the target and is
    // squeezed to 90x50.
    if (nativeW > 0 && nativeH > 0) (float(w) / nativeW >= float(h) / nativeH ? askH : askW) = 0;
    SDL_RWops* rw = SDL_RWFromConstMem(svg.data(), int(svg.size()));
    if (!rw) return nullptr;
    SurfacePtr out = toArgb(SurfacePtr(IMG_LoadSizedSVG_RW(rw, askW, askH)));
    SDL_RWclose(rw);
    if (out && (out->w != w || out->h != h)) out = resample(out.get(), w, h);
    if (out) mirror(out.get(), flipX, flipY);
    // The caller owns the surface; null means the text did not rasterise or memory ran out.
    return out.release();
}

SDL_Surface* rasteriseSvgCached(RasterCache* cache, uint64_t textHash, const std::string& svg, float nativeW,
                                float nativeH, int w, int h, bool flipX, bool flipY) {
    // The same bits as in Key: 1 for x, 2 for y, 3 for both. Stored pictures are already mirrored,
    // so a loaded one is returned as it is.
    const uint8_t flips = uint8_t((flipX ? 1 : 0) | (flipY ? 2 : 0));
    if (cache)
        if (SDL_Surface* s = cache->load(textHash, w, h, flips)) return s;
    SDL_Surface* s = rasteriseSvg(svg, nativeW, nativeH, w, h, flipX, flipY);
    // Failures are not stored, so a later run tries them again.
    if (cache && s) cache->store(textHash, w, h, flips, s);
    return s;
}

RasterWorker::Job SpriteTextures::job(uint64_t tag, const Source& src, const Key& k) const {
    // A cache set after the source was read has no hash for it: that picture goes without.
    RasterCache* cache = src.textHash ? disk_.get() : nullptr;
    return {tag, src.svg, src.width, src.height, k.w, k.h, bool(k.flips & 1), bool(k.flips & 2),
            cache ? disk_ : nullptr, src.textHash};
}

SDL_Surface* SpriteTextures::rasterise(const Source& src, int w, int h, bool flipX, bool flipY) {
    if (src.state == Source::State::Svg)
        return rasteriseSvgCached(src.textHash ? disk_.get() : nullptr, src.textHash, *src.svg, src.width, src.height,
                                  w, h, flipX, flipY);
    if (!src.png) return nullptr;
    // Copied even at the native size, because mirror() works in place and the source must stay
    // unflipped for other draws. The caller frees the result.
    SurfacePtr out(src.png->w == w && src.png->h == h ? SDL_DuplicateSurface(src.png) : resample(src.png, w, h).release());
    if (out) mirror(out.get(), flipX, flipY);
    return out.release();
}

CachedTexture* SpriteTextures::standIn(const Key& k) {
    CachedTexture* best = nullptr;
    float bestScore = 0;
    for (auto& [key, e] : lru_.entries()) {
        if (key.id != k.id || key.flips != k.flips || !e.texture) continue;
        float rw = float(k.w) / float(key.w), rh = float(k.h) / float(key.h);
        if (!withinRatio(rw, kStandInRatio) || !withinRatio(rh, kStandInRatio)) continue;
        // Logarithms make too large and too small count alike. For 100x100, a cached 90x100 scores
        // about 0.11 and a 120x120 about 0.36, so the first is taken if both are within the ratio.
        float score = std::fabs(std::log(rw)) + std::fabs(std::log(rh));
        if (!best || score < bestScore) best = &e, bestScore = score;
    }
    return best;
}

bool SpriteTextures::get(AssetLibrary* lib, uint32_t id, int w, int h, bool flipX, bool flipY, uint64_t frame,
                         Pick& out, bool inMotion) {
    if (!renderer_) return false;
    Source* src = source(lib, id);
    if (!src) return false;
    // Sizes beyond the limits share the texture of the clamped size. The caller is then told that
    // it does not fit pixel for pixel and has to be stretched.
    int cw = std::clamp(w, 1, maxW_), ch = std::clamp(h, 1, maxH_);
    Key k{id, uint16_t(cw), uint16_t(ch), uint8_t((flipX ? 1 : 0) | (flipY ? 2 : 0))};
    const bool clamped = cw != w || ch != h;
    if (CachedTexture* e = lru_.find(k)) {
        e->lastUsed = frame;
        // An entry without a texture records an earlier failure at this size; it is not tried
        // again.
        if (!e->texture) return false;
        out = {e->texture, e->w, e->h, !clamped, e->opaque};
        return true;
    }
    // A size in motion is not tracked: once it stops, its settling starts from nothing.
    if (CachedTexture* e = standIn(k); e && (inMotion || !settle_.settled(KeyHash{}(k), frame))) {
        // Marking the neighbour used keeps it from being trimmed while it stands in.
        e->lastUsed = frame;
        ++standIns_;
        // Without smoothing, a moving sprite whose neighbour is close enough in both directions
        // may be copied unscaled, at the neighbour's own size.
        bool copy = inMotion && !smooth_ && withinRatio(float(cw) / float(e->w), kUnscaledRatio) &&
                    withinRatio(float(ch) / float(e->h), kUnscaledRatio) && !clamped;
        out = {e->texture, e->w, e->h, copy, e->opaque};
        return true;
    }
    // Reached in motion too when no neighbour exists, as there would be nothing else to show.
    CachedTexture& e = make(lib, *src, k, frame);
    if (!e.texture) return false;
    out = {e.texture, e.w, e.h, !clamped, e.opaque};
    return true;
}

// Answers from the cache alone, without making anything or marking it used. Sizes are not clamped:
// one outside the limits is simply not known to be opaque, and false never means more than that.
bool SpriteTextures::cachedOpaque(uint32_t id, int w, int h, bool flipX, bool flipY) {
    if (w < 1 || h < 1 || w > maxW_ || h > maxH_) return false;
    CachedTexture* e = lru_.find(Key{id, uint16_t(w), uint16_t(h), uint8_t((flipX ? 1 : 0) | (flipY ? 2 : 0))});
    return e && e->texture && e->opaque;
}

// True only when a texture was made during this call. An SVG handed to the worker returns false
// and is counted later by collect().
bool SpriteTextures::prepare(AssetLibrary* lib, uint32_t id, int w, int h, bool flipX, bool flipY, uint64_t frame,
                             bool make) {
    if (!renderer_) return false;
    Source* src = source(lib, id);
    if (!src) return false;
    Key k{id, uint16_t(std::clamp(w, 1, maxW_)), uint16_t(std::clamp(h, 1, maxH_)),
          uint8_t((flipX ? 1 : 0) | (flipY ? 2 : 0))};
    if (CachedTexture* e = lru_.find(k)) {
        // Never moves the mark back: a frame number older than the last use must not make the
        // texture look stale.
        e->lastUsed = std::max(e->lastUsed, frame);
        return false;
    }
    if (!make) return false;
    if (src->state == Source::State::Svg) {
        // A key already under way is not submitted twice, however often it is prepared before
        // collect() runs.
        for (auto& p : pending_)
            if (p.second == k) return false;
        uint64_t tag = nextTag_++;
        pending_.emplace_back(tag, k);
        worker_.submit(job(tag, *src, k));
        return false;
    }
    // Spelled with this-> because the parameter `make` hides the method.
    this->make(lib, *src, k, frame);
    return true;
}

CachedTexture& SpriteTextures::make(AssetLibrary* lib, Source& src, const Key& k, uint64_t frame) {
    const uint32_t id = k.id;
    const int cw = k.w, ch = k.h;
    const bool flipX = k.flips & 1, flipY = k.flips & 2;
    ++rasterised_;
    SurfacePtr surface(rasterise(src, cw, ch, flipX, flipY));
    SDL_Texture* tex = nullptr;
    if (!surface) {
        reportOnce(id, log::cat(lib->displayPath(lib->sprite(id)->file), ": cannot be drawn at ", cw, "x", ch, " (",
                                SDL_GetError(), "); drawing a placeholder"));
        // A picture that does not parse will not parse at another size either.
        if (src.state == Source::State::Svg) {
            // Stops every other size of this picture as well: source() returns null from now on,
            // so get() fails before reaching the cache.
            src.state = Source::State::Broken;
            src.svg.reset();
        }
    } else {
        tex = upload(surface.get());
        if (!tex)
            reportOnce(id, log::cat(lib->displayPath(lib->sprite(id)->file), ": no texture at ", cw, "x", ch, " (",
                                    SDL_GetError(), ")"));
    }
    // Inserted even when tex is null, so that get() finds the failure instead of rasterising again
    // each frame.
    CachedTexture& e = lru_.insert(k, tex, cw, ch, frame);
    e.opaque = tex && opaque(surface.get());
    return e;
}

// Surfaces whose pixels cannot be read directly count as not opaque, which costs some overdraw but
// hides nothing wrongly.
bool SpriteTextures::opaque(SDL_Surface* s) {
    if (s->format->format != SDL_PIXELFORMAT_ARGB8888 || SDL_MUSTLOCK(s)) return false;
    for (int y = 0; y < s->h; ++y) {
        const auto* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(s->pixels) + size_t(y) * s->pitch);
        uint32_t all = 0xff000000u;
        // ANDing a row keeps the alpha byte at ff only if every pixel has it: a single fe leaves
        // fe, and the row fails.
        for (int x = 0; x < s->w; ++x) all &= row[x];
        if ((all & 0xff000000u) != 0xff000000u) return false;
    }
    return true;
}

// Null on failure, with the reason in SDL_GetError(); make() reports it. Nearest suits a texture
// drawn at its own size.
SDL_Texture* SpriteTextures::upload(SDL_Surface* surface) {
    SDL_Texture* tex = SDL_CreateTextureFromSurface(renderer_, surface);
    if (tex) {
        SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(tex, SDL_ScaleModeNearest);
    }
    return tex;
}

// Owns the surface from the first line, so each return frees it. A tag that is no longer listed,
// for instance after the list was cleared, is dropped.
bool SpriteTextures::take(RasterWorker::Done& d, uint64_t frame, std::vector<std::pair<uint64_t, Key>>& from) {
    SurfacePtr surface(d.surface);
    auto it = std::find_if(from.begin(), from.end(), [&](auto& p) { return p.first == d.tag; });
    if (it == from.end()) return false;
    Key k = it->second;
    // Removed before the checks below: a failed job must also leave the list, or finishAhead()
    // would go on waiting for it.
    from.erase(it);
    // Drawn meanwhile, or broken: a failure is left for drawing to find and report.
    if (!surface || lru_.find(k)) return false;
    SDL_Texture* tex = upload(surface.get());
    if (!tex) return false;
    lru_.insert(k, tex, k.w, k.h, frame).opaque = opaque(surface.get());
    ++rasterised_;
    return true;
}

// Counts the textures really added, not the jobs that came back.
size_t SpriteTextures::collect(uint64_t frame) {
    size_t made = 0;
    for (RasterWorker::Done& d : worker_.collect()) made += take(d, frame, pending_) ? 1 : 0;
    return made;
}

void SpriteTextures::fetchAhead(AssetLibrary* lib, uint32_t id, int w, int h, bool flipX, bool flipY) {
    if (!renderer_) return;
    Source* src = source(lib, id);
    if (!src || src->state != Source::State::Svg) return;
    Key k{id, uint16_t(std::clamp(w, 1, maxW_)), uint16_t(std::clamp(h, 1, maxH_)),
          uint8_t((flipX ? 1 : 0) | (flipY ? 2 : 0))};
    // Nothing to fetch when drawing would find the exact size or could show a neighbour in its
    // place.
    if (lru_.find(k) || standIn(k)) return;
    for (auto& [tag, key] : pending_) {
        if (key == k) {  // asked for ahead of a wait: this frame needs it now
            awaited_.push_back(tag);
            return;
        }
        // Drawing would take the first of two close sizes as the other's stand-in.
        if (key.id == k.id && key.flips == k.flips && withinRatio(float(k.w) / float(key.w), kStandInRatio) &&
            withinRatio(float(k.h) / float(key.h), kStandInRatio))
            return;
    }
    uint64_t tag = nextTag_++;
    pending_.emplace_back(tag, k);
    awaited_.push_back(tag);
    // Held back rather than submitted, so that finishAhead() can order the whole frame's jobs by
    // size.
    ahead_.push_back(job(tag, *src, k));
}

void SpriteTextures::finishAhead(uint64_t frame) {
    // The largest first: one large picture takes as long as many small ones, which fill the other threads.
    std::stable_sort(ahead_.begin(), ahead_.end(), [](auto& a, auto& b) { return a.w * a.h > b.w * b.h; });
    for (RasterWorker::Job& job : ahead_) worker_.submit(std::move(job), true);
    ahead_.clear();
    // A tag is done once take() has removed it from pending_, whether or not a texture came of it.
    auto waiting = [this] {
        std::erase_if(awaited_, [this](uint64_t tag) {
            return std::none_of(pending_.begin(), pending_.end(), [tag](auto& p) { return p.first == tag; });
        });
        return !awaited_.empty();
    };
    while (waiting()) {
        std::vector<RasterWorker::Done> done = worker_.collectWaiting();
        if (done.empty()) break;  // nothing under way: cannot happen while a tag is pending
        // Jobs from prepare() may finish among these; they are cached too but do not prolong the
        // wait.
        for (RasterWorker::Done& d : done) take(d, frame, pending_);
    }
    awaited_.clear();
}


// Needs no renderer, as a job makes a surface and not a texture. Calling beginFrame() here binds
// the library, so the first real frame with the same one does not throw the work away.
void SpriteTextures::rasteriseEarly(AssetLibrary* lib, uint32_t id, int w, int h, bool flipX, bool flipY) {
    beginFrame(lib);
    Source* src = source(lib, id);
    if (!src || src->state != Source::State::Svg) return;
    Key k{id, uint16_t(std::clamp(w, 1, maxW_)), uint16_t(std::clamp(h, 1, maxH_)),
          uint8_t((flipX ? 1 : 0) | (flipY ? 2 : 0))};
    for (auto& p : earlyPending_)
        if (p.second == k) return;
    uint64_t tag = nextTag_++;
    earlyPending_.emplace_back(tag, k);
    early_.submit(job(tag, *src, k));
}

void SpriteTextures::takeEarly(uint64_t frame) {
    // Frame 0 is refused because `frame - 1` below would wrap around to the largest number and the
    // textures would look newest for good.
    if (earlyPending_.empty() || !renderer_ || frame == 0) return;
    // Started well before this frame: what is not finished yet this frame would have to make anyway.
    while (!earlyPending_.empty()) {
        std::vector<RasterWorker::Done> done = early_.collectWaiting();
        if (done.empty()) break;
        // Marked used by drawing only: one made for another screen size goes with the first trim.
        for (RasterWorker::Done& d : done) take(d, frame - 1, earlyPending_);
    }
    // Forgets keys left over when the worker had nothing more to give; drawing then makes those
    // pictures itself.
    earlyPending_.clear();
}

}  // namespace tw
