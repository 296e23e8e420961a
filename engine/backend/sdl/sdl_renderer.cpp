#include "engine/backend/sdl/sdl_renderer.h"

#include <SDL_opengl.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <string>

#include "engine/assets/asset_library.h"
#include "engine/core/log.h"

namespace tw {
namespace {

constexpr float kAngleEpsilon = 0.01f;  // degrees; below this a quad is drawn unrotated

uint8_t byte(float v) { return uint8_t(clamp01(v) * 255.0f + 0.5f); }
SDL_Color sdlColor(Color c) { return {byte(c.r), byte(c.g), byte(c.b), byte(c.a)}; }

// In (-180, 180].
float normaliseDegrees(float r) {
    if (!std::isfinite(r)) return 0;
    r = std::fmod(r, 360.0f);
    if (r > 180) r -= 360;
    if (r <= -180) r += 360;
    return r;
}

int toPixels(float v) { return int(std::lround(std::clamp(v, -1e6f, 1e6f))); }

void tint(SDL_Texture* t, Color c) {
    SDL_SetTextureColorMod(t, byte(c.r), byte(c.g), byte(c.b));
    SDL_SetTextureAlphaMod(t, byte(c.a));
}

bool validSize(Vec2 s) { return s.x >= 0.5f && s.y >= 0.5f && s.x < 1e6f && s.y < 1e6f; }

// The whole picture's pixels for a command (a fill shows a window of it).
void fullPixels(const DrawCommand& c, int& w, int& h) {
    float uw = std::max(c.u1 - c.u0, 1e-3f), vh = std::max(c.v1 - c.v0, 1e-3f);
    w = std::max(1, toPixels(std::min(c.size.x / uw, 16384.0f)));
    h = std::max(1, toPixels(std::min(c.size.y / vh, 16384.0f)));
}

// A sprite's rotation and mirroring as drawn: half a turn is a mirror in both directions, which a cached mirrored
// texture draws unrotated.
void spriteTurn(const DrawCommand& c, float& rot, bool& fx, bool& fy) {
    rot = normaliseDegrees(c.rotation);
    fx = c.flipX, fy = c.flipY;
    if (std::fabs(rot) < kAngleEpsilon) {
        rot = 0;
    } else if (180 - std::fabs(rot) < kAngleEpsilon) {
        rot = 0;
        fx = !fx;
        fy = !fy;
    }
}

// The raster a sprite command asks for: the whole picture's pixels, mirrored as drawn.
struct SpriteAsk {
    int w = 0, h = 0;
    bool fx = false, fy = false;
    float rot = 0;
};
SpriteAsk spriteAsk(const DrawCommand& c) {
    SpriteAsk a;
    spriteTurn(c, a.rot, a.fx, a.fy);
    fullPixels(c, a.w, a.h);
    return a;
}

// The part of a w x h texture a sprite shows, and where a copy of it at one texture pixel per screen pixel goes.
bool spriteRects(const DrawCommand& c, bool fx, bool fy, int w, int h, SDL_Rect& src, SDL_Rect& dst) {
    float su0 = fx ? 1 - c.u1 : c.u0, su1 = fx ? 1 - c.u0 : c.u1;
    float sv0 = fy ? 1 - c.v1 : c.v0, sv1 = fy ? 1 - c.v0 : c.v1;
    int sx0 = toPixels(clamp01(su0) * float(w)), sx1 = toPixels(clamp01(su1) * float(w));
    int sy0 = toPixels(clamp01(sv0) * float(h)), sy1 = toPixels(clamp01(sv1) * float(h));
    if (sx1 <= sx0 || sy1 <= sy0) return false;
    src = {sx0, sy0, sx1 - sx0, sy1 - sy0};
    dst = {toPixels(c.center.x - float(src.w) * 0.5f), toPixels(c.center.y - float(src.h) * 0.5f), src.w, src.h};
    return true;
}

// A GL renderer that SDL chose by itself, drawing on a GL that rasterises on the processor (Mesa's llvmpipe and the
// like, as on a machine without a GPU driver): blending and filtering a full screen through it cost several times
// what SDL's own software renderer spends, which also hands its frames to the window as they are. A renderer
// the environment names is kept. `name` is the GL's own.
bool softwareGl(SDL_Renderer* renderer, std::string& name) {
    const char* asked = SDL_GetHint(SDL_HINT_RENDER_DRIVER);
    SDL_RendererInfo info{};
    if ((asked && *asked) || SDL_GetRendererInfo(renderer, &info) != 0 || !info.name ||
        std::strncmp(info.name, "opengl", 6) != 0)
        return false;
    using GetString = const unsigned char* (APIENTRY*)(unsigned);
    auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    const unsigned char* gl = getString ? getString(GL_RENDERER) : nullptr;
    if (!gl) return false;
    name = reinterpret_cast<const char*>(gl);
    for (const char* software : {"llvmpipe", "softpipe", "Software Rasterizer", "SwiftShader"})
        if (name.find(software) != std::string::npos) return true;
    return false;
}

int wrapPixels(const DrawCommand& c) { return c.wrap ? std::max(1, toPixels(c.size.x)) : 0; }
TextTextures::Align textColumn(const DrawCommand& c) { return TextTextures::Align(int(c.align) % 3); }

}  // namespace

SdlRenderer::~SdlRenderer() { close(); }

bool SdlRenderer::open(SDL_Window* window, int width, int height, bool vsync) {
    close();
    if (TTF_Init() != 0) {
        log::error("Cannot start SDL_ttf: ", TTF_GetError());
        return false;
    }
    ttfInit_ = true;
    if (!window) {
        surface_ = SDL_CreateRGBSurfaceWithFormat(0, std::max(1, width), std::max(1, height), 32,
                                                  SDL_PIXELFORMAT_ARGB8888);
        if (surface_) renderer_ = SDL_CreateSoftwareRenderer(surface_);
    } else {
        renderer_ = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | (vsync ? SDL_RENDERER_PRESENTVSYNC : 0));
        if (std::string gl; renderer_ && softwareGl(renderer_, gl)) {
            log::info("The GL is a software rasteriser (", gl, "); SDL's software renderer draws instead, at a "
                      "fraction of its cost (SDL_RENDER_DRIVER=opengl keeps the GL)");
            SDL_DestroyRenderer(renderer_);
            renderer_ = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
        }
        if (!renderer_) {
            log::warn("No accelerated renderer (", SDL_GetError(), "); drawing in software");
            renderer_ = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
        }
    }
    if (!renderer_) {
        log::error("Cannot create a renderer: ", SDL_GetError());
        close();
        return false;
    }
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(renderer_, &info);
    // An accelerated renderer's back buffer is undefined after presenting, so a screenshot draws the frame
    // again into a texture it can read back.
    useTarget_ = window && (info.flags & SDL_RENDERER_ACCELERATED) && (info.flags & SDL_RENDERER_TARGETTEXTURE);
    const bool smooth = smooth_ = (info.flags & SDL_RENDERER_ACCELERATED) != 0;
    sprites_.setRenderer(renderer_, info.max_texture_width, info.max_texture_height, smooth);
    texts_.setRenderer(renderer_, info.max_texture_width, info.max_texture_height, smooth);
    refreshOutputSize();
    verts_.reserve(4096);
    if (window && (info.flags & SDL_RENDERER_ACCELERATED)) warmUp();
    log::info("Renderer ", info.name, " at ", outW_, "x", outH_, " pixels", window ? "" : " (headless)");
    return true;
}

void SdlRenderer::close() {
    if (!renderer_ && !surface_ && !ttfInit_) return;  // nothing open; what rasteriseEarly() started stays
    pngs_.finish();
    sprites_.releaseAll();
    texts_.releaseAll();
    if (target_) SDL_DestroyTexture(target_);
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (surface_) SDL_FreeSurface(surface_);
    target_ = nullptr;
    renderer_ = nullptr;
    surface_ = nullptr;
    sprites_.setRenderer(nullptr, 0, 0, false);
    texts_.setRenderer(nullptr, 0, 0, false);
    if (ttfInit_) TTF_Quit();
    ttfInit_ = useTarget_ = false;
    last_.forget();
    outW_ = outH_ = 0;
}

void SdlRenderer::refreshOutputSize() {
    if (surface_) {
        outW_ = surface_->w;
        outH_ = surface_->h;
    } else if (renderer_) {
        SDL_GetRendererOutputSize(renderer_, &outW_, &outH_);
    }
}

void SdlRenderer::dropTextures() {
    sprites_.dropTextures();
    texts_.dropTextures();
    if (target_) SDL_DestroyTexture(target_);
    target_ = nullptr;
}

// ---- drawing

void SdlRenderer::render(const DrawList& list) {
    if (!renderer_) return;
    draw(list);
    // A screenshot draws the frame again into a texture: copying every frame through one cost a software GL a
    // full screen of fill.
    if (useTarget_) last_.keep(list);
    SDL_RenderPresent(renderer_);
}

void SdlRenderer::warmUp() {
    // A software GL builds a shader variant for each kind of draw the first time it runs it, and sets up its first
    // present: tens of milliseconds at 1080 that the first frame would pay. Drawn here, while the first scene's
    // pictures are still being rasterised, into a frame that shows only the clear colour.
    SDL_Texture* t = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, 2, 2);
    if (t) {
        const uint32_t px[4] = {0xffffffffu, 0x80808080u, 0xff000000u, 0x00000000u};
        SDL_UpdateTexture(t, nullptr, px, 8);
        const SDL_Rect r{0, 0, 2, 2};
        for (SDL_BlendMode mode : {SDL_BLENDMODE_NONE, SDL_BLENDMODE_BLEND}) {
            SDL_SetTextureBlendMode(t, mode);
            SDL_RenderCopy(renderer_, t, nullptr, &r);
            SDL_RenderCopyEx(renderer_, t, nullptr, &r, 30, nullptr, SDL_FLIP_NONE);
        }
    }
    for (SDL_BlendMode mode : {SDL_BLENDMODE_NONE, SDL_BLENDMODE_BLEND}) {
        const SDL_Rect r{0, 0, 2, 2};
        SDL_SetRenderDrawBlendMode(renderer_, mode);
        SDL_SetRenderDrawColor(renderer_, 255, 255, 255, 128);
        SDL_RenderFillRect(renderer_, &r);
    }
    uint32_t pixel = 0;
    const SDL_Rect one{0, 0, 1, 1};
    SDL_RenderReadPixels(renderer_, &one, SDL_PIXELFORMAT_ARGB8888, &pixel, 4);  // waits for the GL to draw them
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    SDL_RenderPresent(renderer_);
    if (t) SDL_DestroyTexture(t);
}

bool SdlRenderer::ensureTarget() {
    if (!useTarget_) return false;
    if (target_) {
        int w = 0, h = 0;
        SDL_QueryTexture(target_, nullptr, nullptr, &w, &h);
        if (w == outW_ && h == outH_) return true;
        SDL_DestroyTexture(target_);
    }
    target_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, outW_, outH_);
    if (!target_) {
        log::warn("No frame texture (", SDL_GetError(), "); screenshots of this window may be empty");
        useTarget_ = false;
        return false;
    }
    SDL_SetTextureBlendMode(target_, SDL_BLENDMODE_NONE);
    return true;
}


void SdlRenderer::draw(const DrawList& list) {
    if (!renderer_) return;
    ++frame_;
    commands_ = uint32_t(list.commands.size());
    sprites_.beginFrame(assets_);
    texts_.beginFrame(assets_);
    sprites_.takeEarly(frame_);
    fetchAhead(list);
    // What lies under an opaque picture covering the whole screen is never seen: drawing starts from it.
    bool covered = false;
    size_t first = coveredUpTo(list, covered);
    culled_ = uint32_t(first);
    for (size_t i = 0; i < first; ++i) prepare(list.commands[i], false);  // back on screen the moment it is uncovered
    // A GPU (and a software GL, which works in tiles) clears for next to nothing and would otherwise have to
    // load what the screen held; SDL's software renderer fills every pixel.
    if (!covered || smooth_) {
        SDL_Color bg = sdlColor(list.clear);
        SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
        SDL_SetRenderDrawColor(renderer_, bg.r, bg.g, bg.b, bg.a);
        SDL_RenderClear(renderer_);
    }
    bool clipped = false;
    SDL_Rect clip{};
    for (size_t i = first; i < list.commands.size(); ++i) {
        const DrawCommand& c = list.commands[i];
        // Masked commands share one clip rectangle per run; SDL is told only when it changes.
        if (c.clip || clipped) {
            SDL_Rect want{};
            if (c.clip && !clipRect(c, want)) continue;
            if (c.clip != clipped || (c.clip && !SDL_RectEquals(&want, &clip))) {
                SDL_RenderSetClipRect(renderer_, c.clip ? &want : nullptr);
                clipped = c.clip;
                clip = want;
                // Culled by the mask as by the screen (y up here).
                masked_ = c.clip;
                mask_ = {float(want.x), float(outH_ - want.y - want.h), float(want.x + want.w), float(outH_ - want.y)};
            }
        }
        switch (c.kind) {
            case DrawKind::Sprite:
                drawSprite(c);
                break;
            case DrawKind::Rect:
                drawRect(c, c.color);
                break;
            case DrawKind::Geometry:
                drawGeometry(c, list);
                break;
            case DrawKind::Text:
                drawText(c);
                break;
        }
    }
    if (clipped) SDL_RenderSetClipRect(renderer_, nullptr);
    masked_ = false;
    sprites_.endFrame(frame_);
    texts_.endFrame(frame_);
}

bool SdlRenderer::clipRect(const DrawCommand& c, SDL_Rect& out) const {
    int x0 = toPixels(std::max(c.clipMin.x, 0.0f)), x1 = toPixels(std::min(c.clipMax.x, float(outW_)));
    int y0 = toPixels(std::max(sdlY(c.clipMax.y), 0.0f)), y1 = toPixels(std::min(sdlY(c.clipMin.y), float(outH_)));
    out = {x0, y0, std::max(x1 - x0, 0), std::max(y1 - y0, 0)};
    return out.w > 0 && out.h > 0;
}

void SdlRenderer::fetchAhead(const DrawList& list) {
    // Only the sprites drawSprite() would ask for; it still decides, in order, which size stands in for which.
    SDL_Rect unused;
    for (const DrawCommand& c : list.commands) {
        if (c.kind != DrawKind::Sprite || c.asset == 0 || c.color.a <= 0 || !validSize(c.size) ||
            offscreen(c.center, c.size, c.rotation) || (c.clip && !clipRect(c, unused)))
            continue;
        SpriteAsk a = spriteAsk(c);
        sprites_.fetchAhead(assets_, c.asset, a.w, a.h, a.fx, a.fy);
    }
    sprites_.finishAhead(frame_);
}

void SdlRenderer::rasteriseEarly(AssetLibrary* assets, const DrawList& list, int w, int h) {
    if (renderer_ || !assets) return;
    // The screen's size for culling, as the first frame will have it.
    outW_ = w, outH_ = h;
    for (const DrawCommand& c : list.commands) {
        if (c.kind != DrawKind::Sprite || c.asset == 0 || c.color.a <= 0 || !validSize(c.size) || c.clip ||
            offscreen(c.center, c.size, c.rotation))
            continue;
        SpriteAsk a = spriteAsk(c);
        sprites_.rasteriseEarly(assets, c.asset, a.w, a.h, a.fx, a.fy);
    }
    outW_ = outH_ = 0;
}

size_t SdlRenderer::coveredUpTo(const DrawList& list, bool& covered) {
    covered = true;
    auto covers = [&](const SDL_Rect& r) { return r.x <= 0 && r.y <= 0 && r.x + r.w >= outW_ && r.y + r.h >= outH_; };
    for (size_t i = list.commands.size(); i-- > 0;) {
        const DrawCommand& c = list.commands[i];
        if (c.clip || byte(c.color.a) != 255 || !validSize(c.size)) continue;
        if (c.kind == DrawKind::Rect) {
            if (std::fabs(normaliseDegrees(c.rotation)) >= kAngleEpsilon) continue;
            SDL_Rect r{toPixels(c.center.x - c.size.x * 0.5f), toPixels(sdlY(c.center.y) - c.size.y * 0.5f), 0, 0};
            r.w = toPixels(c.center.x + c.size.x * 0.5f) - r.x;
            r.h = toPixels(sdlY(c.center.y) + c.size.y * 0.5f) - r.y;
            if (covers(r)) return i;
        } else if (c.kind == DrawKind::Sprite && c.asset != 0) {
            SpriteAsk a = spriteAsk(c);
            SDL_Rect src, dst;
            // Only a picture already made at this size: its copy is the exact one drawSprite makes.
            if (a.rot != 0 || !sprites_.cachedOpaque(c.asset, a.w, a.h, a.fx, a.fy) ||
                !spriteRects(c, a.fx, a.fy, a.w, a.h, src, dst))
                continue;
            dst.y = toPixels(sdlY(c.center.y) - float(src.h) * 0.5f);
            if (covers(dst)) return i;
        }
    }
    covered = false;
    return 0;
}

void SdlRenderer::filter(SDL_Texture* t, bool smooth) {
    // A copy of one texture pixel per screen pixel looks the same either way, and filtering it costs a software
    // GL half as much again. The mode takes effect at once, also for copies still queued: those go out first.
    SDL_ScaleMode want = smooth && smooth_ ? SDL_ScaleModeLinear : SDL_ScaleModeNearest, now = SDL_ScaleModeNearest;
    if (SDL_GetTextureScaleMode(t, &now) != 0 || now == want) return;
    SDL_RenderFlush(renderer_);
    SDL_SetTextureScaleMode(t, want);
}

bool SdlRenderer::offscreen(Vec2 center, Vec2 size, float rotation) const {
    Box v = masked_ ? mask_ : Box{0, 0, float(outW_), float(outH_)};
    float rx, ry;
    if (std::fabs(normaliseDegrees(rotation)) < kAngleEpsilon) {
        rx = size.x * 0.5f, ry = size.y * 0.5f;
    } else {
        rx = ry = 0.5f * std::sqrt(size.x * size.x + size.y * size.y);  // covers any rotation
    }
    // A pixel's slack for the rounding of whole-pixel copies.
    return center.x + rx < v.x0 - 1 || center.x - rx > v.x1 + 1 || center.y + ry < v.y0 - 1 || center.y - ry > v.y1 + 1;
}

void SdlRenderer::fillQuad(Vec2 center, Vec2 size, float rotation, Color color) {
    SDL_Color col = sdlColor(color);
    SDL_SetRenderDrawBlendMode(renderer_, col.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    float rot = normaliseDegrees(rotation), a = std::fabs(rot);
    if (std::fabs(a - 90) < kAngleEpsilon) std::swap(size.x, size.y), a = 0;
    if (a < kAngleEpsilon || 180 - a < kAngleEpsilon) {
        int x0 = toPixels(center.x - size.x * 0.5f), x1 = toPixels(center.x + size.x * 0.5f);
        int y0 = toPixels(sdlY(center.y) - size.y * 0.5f), y1 = toPixels(sdlY(center.y) + size.y * 0.5f);
        if (x1 <= x0 || y1 <= y0) return;
        SDL_Rect r{x0, y0, x1 - x0, y1 - y0};
        SDL_SetRenderDrawColor(renderer_, col.r, col.g, col.b, col.a);
        SDL_RenderFillRect(renderer_, &r);
        return;
    }
    // Counter-clockwise on a y-up screen.
    float rad = rot * kDeg2Rad, cs = std::cos(rad), sn = std::sin(rad);
    Vec2 hx{cs * size.x * 0.5f, sn * size.x * 0.5f}, hy{-sn * size.y * 0.5f, cs * size.y * 0.5f};
    const Vec2 corners[4] = {center - hx - hy, center + hx - hy, center + hx + hy, center - hx + hy};
    SDL_Vertex v[4];
    for (int i = 0; i < 4; ++i) v[i] = {{corners[i].x, sdlY(corners[i].y)}, col, {0, 0}};
    static const int kQuad[6] = {0, 1, 2, 0, 2, 3};
    SDL_RenderGeometry(renderer_, nullptr, v, 4, kQuad, 6);
}

void SdlRenderer::drawRect(const DrawCommand& c, Color color) {
    if (color.a <= 0 || !validSize(c.size)) return;
    if (offscreen(c.center, c.size, c.rotation)) {
        ++culled_;
        return;
    }
    fillQuad(c.center, c.size, c.rotation, color);
}

void SdlRenderer::drawSprite(const DrawCommand& c) {
    if (c.color.a <= 0 || !validSize(c.size)) return;
    if (offscreen(c.center, c.size, c.rotation)) {
        ++culled_;
        return;
    }
    const auto [fullW, fullH, fx, fy, rot] = spriteAsk(c);
    SpriteTextures::Pick p;
    if (c.asset == 0 || !sprites_.get(assets_, c.asset, fullW, fullH, fx, fy, frame_, p, c.sizeInMotion)) {
        if (c.asset == 0 && !reportedNoSprite_) {
            reportedNoSprite_ = true;
            log::error("A sprite was drawn without a picture; drawing a placeholder");
        }
        fillQuad(c.center, c.size, c.rotation, {1, 0, 1, c.color.a});
        return;
    }
    SDL_Rect src, dst;
    if (!spriteRects(c, fx, fy, p.w, p.h, src, dst)) return;
    tint(p.texture, c.color);
    filter(p.texture, !p.exact || rot != 0);
    // Blending an opaque picture gives the same pixels at a good part more of the cost (the screen is read).
    SDL_SetTextureBlendMode(p.texture, p.opaque && byte(c.color.a) == 255 && rot == 0 ? SDL_BLENDMODE_NONE
                                                                                       : SDL_BLENDMODE_BLEND);
    if (p.exact) {
        // One texture pixel per screen pixel, at whole pixels: the cheap copy.
        dst.y = toPixels(sdlY(c.center.y) - float(src.h) * 0.5f);
        if (rot == 0)
            SDL_RenderCopy(renderer_, p.texture, &src, &dst);
        else
            SDL_RenderCopyEx(renderer_, p.texture, &src, &dst, -rot, nullptr, SDL_FLIP_NONE);
    } else {
        SDL_FRect dst{c.center.x - c.size.x * 0.5f, sdlY(c.center.y) - c.size.y * 0.5f, c.size.x, c.size.y};
        if (rot == 0)
            SDL_RenderCopyF(renderer_, p.texture, &src, &dst);
        else
            SDL_RenderCopyExF(renderer_, p.texture, &src, &dst, -rot, nullptr, SDL_FLIP_NONE);
    }
}

void SdlRenderer::drawGeometry(const DrawCommand& c, const DrawList& list) {
    if (c.vertexCount < 3 || size_t(c.firstVertex) + c.vertexCount > list.vertices.size()) return;
    float minX = 1e30f, minY = 1e30f, maxX = -1e30f, maxY = -1e30f;
    for (uint32_t i = 0; i < c.vertexCount; ++i) {
        Vec2 p = list.vertices[c.firstVertex + i].position;
        minX = std::min(minX, p.x), maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y), maxY = std::max(maxY, p.y);
    }
    if (maxX < 0 || minX > float(outW_) || maxY < 0 || minY > float(outH_)) {
        ++culled_;
        return;
    }
    SDL_Texture* tex = nullptr;
    bool placeholder = false;
    if (c.asset) {
        // Texture coordinates span the whole picture, which the command's size is.
        int w, h;
        fullPixels(c, w, h);
        SpriteTextures::Pick p;
        if (validSize(c.size) && sprites_.get(assets_, c.asset, w, h, false, false, frame_, p, c.sizeInMotion)) {
            tex = p.texture;
            tint(tex, {1, 1, 1, 1});
            SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);  // vertex colours may be translucent
            filter(tex, true);
        } else {
            placeholder = true;
        }
    }
    verts_.clear();
    for (uint32_t i = 0; i < c.vertexCount; ++i) {
        const DrawVertex& v = list.vertices[c.firstVertex + i];
        Color col = placeholder ? Color{1, 0, 1, v.color.a} : v.color;
        verts_.push_back({{v.position.x, sdlY(v.position.y)}, sdlColor(col), {v.uv.x, v.uv.y}});
    }
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    SDL_RenderGeometry(renderer_, tex, verts_.data(), int(verts_.size()), nullptr, 0);
}

void SdlRenderer::drawText(const DrawCommand& c) {
    if (!c.text || c.text->empty() || c.color.a <= 0 || !(c.fontPixels >= 0.5f)) return;
    int column = int(c.align) % 3, row = int(c.align) / 3;  // TextAlign runs upper-left .. lower-right
    TextTextures::Pick p;
    if (!texts_.get(assets_, *c.text, c.asset, toPixels(c.fontPixels), wrapPixels(c), textColumn(c), frame_, p,
                    c.sizeInMotion))
        return;
    float tw = float(p.w) * p.scale, th = float(p.h) * p.scale;
    float left = c.center.x - c.size.x * 0.5f, right = c.center.x + c.size.x * 0.5f;
    float top = c.center.y + c.size.y * 0.5f, bottom = c.center.y - c.size.y * 0.5f;
    float x = column == 0 ? left : column == 1 ? c.center.x - tw * 0.5f : right - tw;
    float yTop = row == 0 ? top : row == 1 ? c.center.y + th * 0.5f : bottom + th;
    Vec2 mid{x + tw * 0.5f, yTop - th * 0.5f};
    float rot = normaliseDegrees(c.rotation);
    if (std::fabs(rot) < kAngleEpsilon) {
        rot = 0;
    } else {
        // The block sits in the rectangle, which turns about its centre.
        float rad = rot * kDeg2Rad, cs = std::cos(rad), sn = std::sin(rad);
        Vec2 d = mid - c.center;
        mid = c.center + Vec2{d.x * cs - d.y * sn, d.x * sn + d.y * cs};
    }
    if (offscreen(mid, {tw, th}, rot)) {
        ++culled_;
        return;
    }
    tint(p.texture, c.color);
    filter(p.texture, !p.exact || rot != 0);
    if (p.exact) {
        SDL_Rect dst{toPixels(mid.x - tw * 0.5f), toPixels(sdlY(mid.y) - th * 0.5f), p.w, p.h};
        if (rot == 0)
            SDL_RenderCopy(renderer_, p.texture, nullptr, &dst);
        else
            SDL_RenderCopyEx(renderer_, p.texture, nullptr, &dst, -rot, nullptr, SDL_FLIP_NONE);
    } else {
        SDL_FRect dst{mid.x - tw * 0.5f, sdlY(mid.y) - th * 0.5f, tw, th};
        if (rot == 0)
            SDL_RenderCopyF(renderer_, p.texture, nullptr, &dst);
        else
            SDL_RenderCopyExF(renderer_, p.texture, nullptr, &dst, -rot, nullptr, SDL_FLIP_NONE);
    }
}

bool SdlRenderer::prepare(const DrawCommand& c, bool make) {
    if (!renderer_) return false;
    if (make) {
        sprites_.beginFrame(assets_);
        texts_.beginFrame(assets_);
    }
    int w, h;
    switch (c.kind) {
        case DrawKind::Sprite: {
            if (c.asset == 0 || c.color.a <= 0 || !validSize(c.size) || offscreen(c.center, c.size, c.rotation))
                return false;
            SpriteAsk a = spriteAsk(c);
            return sprites_.prepare(assets_, c.asset, a.w, a.h, a.fx, a.fy, frame_, make);
        }
        case DrawKind::Geometry:
            if (c.asset == 0 || !validSize(c.size)) return false;
            fullPixels(c, w, h);
            return sprites_.prepare(assets_, c.asset, w, h, false, false, frame_, make);
        case DrawKind::Text:
            if (!c.text || c.text->empty() || c.color.a <= 0 || !(c.fontPixels >= 0.5f)) return false;
            return texts_.prepare(assets_, *c.text, c.asset, toPixels(c.fontPixels), wrapPixels(c), textColumn(c),
                                  frame_, make);
        case DrawKind::Rect:
            break;
    }
    return false;
}

// ---- read-back, caches

bool SdlRenderer::readPixels(const DrawList* list, std::vector<uint8_t>& rgb, int& w, int& h) {
    w = outW_, h = outH_;
    bool toTarget = list && ensureTarget();
    if (toTarget) {
        SDL_QueryTexture(target_, nullptr, nullptr, &w, &h);
        SDL_SetRenderTarget(renderer_, target_);
    }
    if (list) draw(*list);
    rgb.resize(size_t(std::max(w, 0)) * 3 * size_t(std::max(h, 0)));
    int rc = rgb.empty() ? -1 : SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGB24, rgb.data(), w * 3);
    if (toTarget) SDL_SetRenderTarget(renderer_, nullptr);
    return rc == 0;
}

bool SdlRenderer::screenshot(const std::filesystem::path& png) {
    if (!renderer_) {
        log::error("Screenshot ", png.string(), ": nothing is drawn yet");
        return false;
    }
    // A buffer the writer hands back, so a run of screenshots does not allocate a frame each.
    std::vector<uint8_t> rgb = pngs_.buffer(size_t(std::max(outW_, 0)) * 3 * size_t(std::max(outH_, 0)));
    int w = 0, h = 0;
    // Without a frame texture the window's pixels are read as they are.
    if (!readPixels(last_.valid() && ensureTarget() ? &last_.list() : nullptr, rgb, w, h)) {
        log::error("Screenshot ", png.string(), ": cannot read the frame (", SDL_GetError(), ")");
        return false;
    }
    return pngs_.write(png, std::move(rgb), w, h);
}

bool SdlRenderer::writePng(const DrawList& list, std::FILE* out) {
    if (!renderer_) {
        log::error("Picture: nothing can be drawn yet");
        return false;
    }
    std::vector<uint8_t> rgb;
    int w = 0, h = 0;
    bool ok = readPixels(&list, rgb, w, h);
    // Without a frame texture the picture went onto the window's back buffer, which is never presented as it
    // is: every present follows a whole frame drawn again.
    if (!ok) {
        log::error("Picture: cannot read the frame (", SDL_GetError(), ")");
        return false;
    }
    return encodePng(out, rgb.data(), w, h, size_t(w) * 3);
}

bool SdlRenderer::finishScreenshots() { return pngs_.finish(); }

void SdlRenderer::setCacheBudgets(size_t spriteBytes, size_t textBytes) {
    sprites_.setBudget(spriteBytes);
    texts_.setBudget(textBytes);
}

void SdlRenderer::trimCaches() {
    sprites_.trimUnused(frame_);
    texts_.trimUnused(frame_);
}

RenderStats SdlRenderer::stats() const {
    RenderStats s;
    s.frames = frame_;
    s.spritesRasterised = sprites_.rasterised();
    s.textsRendered = texts_.rendered();
    s.standIns = sprites_.standIns() + texts_.standIns();
    s.spriteTextures = sprites_.textureCount();
    s.spriteBytes = sprites_.textureBytes();
    s.textTextures = texts_.textureCount();
    s.textBytes = texts_.textureBytes();
    s.fonts = texts_.fontCount();
    s.commands = commands_;
    s.culled = culled_;
    return s;
}

}  // namespace tw
