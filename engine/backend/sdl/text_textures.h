#pragma once
// Text as white textures (tinted when drawn), one per string, font, pixel size, wrap width and alignment.
// Lines are broken here and each line is split into directional runs, so that Persian reads right to
// left with its numbers and Latin words the right way round; HarfBuzz (inside SDL_ttf) shapes each run.
// A run whose letters the text's font lacks (Persian in a Latin face) is drawn in a fallback face.
#include <SDL.h>
#include <SDL_ttf.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <initializer_list>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

#include "engine/backend/sdl/texture_lru.h"

namespace tw {

class AssetLibrary;

class TextTextures {
public:
    struct Pick {
        SDL_Texture* texture = nullptr;
        int w = 0, h = 0;
        float scale = 1;  // draw size / texture size (1 unless a neighbouring size stands in)
        bool exact = true;
    };
    // Horizontal placement of lines inside a block of several lines.
    enum class Align : uint8_t { Left, Center, Right };
    static constexpr size_t kDefaultBudget = size_t(32) << 20;
    static constexpr int kMaxPixels = 1024;

    TextTextures() = default;
    ~TextTextures();
    TextTextures(const TextTextures&) = delete;
    TextTextures& operator=(const TextTextures&) = delete;

    // smooth: filter when rotating or scaling (cheap on a GPU, more than twice the cost in software).
    void setRenderer(SDL_Renderer* renderer, int maxTextureWidth, int maxTextureHeight, bool smooth);
    void setBudget(size_t bytes) { budget_ = bytes; }
    void beginFrame(const AssetLibrary* lib);
    // wrapWidth 0: break at newlines only. False when there is nothing to draw (empty, or failed: logged once).
    // inMotion: the size is animated (see SpriteTextures::get).
    bool get(AssetLibrary* lib, std::string_view text, uint32_t font, int pixels, int wrapWidth, Align align,
             uint64_t frame, Pick& out, bool inMotion = false);
    // Renders the texture get() would want for a first frame, unless it is cached (then it is only marked used
    // at frame; with make false, only that). True when it rendered.
    bool prepare(AssetLibrary* lib, std::string_view text, uint32_t font, int pixels, int wrapWidth, Align align,
                 uint64_t frame, bool make = true);
    void endFrame(uint64_t frame);
    void trimUnused(uint64_t frame) { lru_.trim(0, frame); }
    void dropTextures();
    void releaseAll();

    // The face a run of text is drawn in: the text's font, or a fallback face that has its letters.
    using FacePicker = std::function<TTF_Font*(std::string_view run)>;
    // Lays out and renders without caching (white on transparent, ARGB8888); for the cache and for tests.
    // Without a picker every run is drawn in font.
    SDL_Surface* render(TTF_Font* font, std::string_view text, int wrapWidth, Align align,
                        const FacePicker& pick = {});
    TTF_Font* font(AssetLibrary* lib, uint32_t id, int pixels, uint64_t frame);
    // font itself when it has every letter of run; else the fallback face that lacks the fewest.
    TTF_Font* faceFor(TTF_Font* font, std::string_view run, int pixels, uint64_t frame);

    size_t textureCount() const { return lru_.size(); }
    size_t textureBytes() const { return lru_.bytes(); }
    size_t fontCount() const { return fonts_.size(); }
    uint64_t rendered() const { return rendered_; }
    uint64_t standIns() const { return standIns_; }

private:
    struct Key {
        std::string text;
        uint32_t font;
        int pixels, wrap;
        Align align;
    };
    struct KeyView {
        std::string_view text;
        uint32_t font;
        int pixels, wrap;
        Align align;
    };
    static KeyView view(const Key& k) { return {k.text, k.font, k.pixels, k.wrap, k.align}; }
    static KeyView view(const KeyView& k) { return k; }
    struct KeyHash {
        using is_transparent = void;
        template <class K>
        size_t operator()(const K& key) const {
            KeyView k = view(key);
            uint64_t h = std::hash<std::string_view>{}(k.text);
            return size_t(
                mixHash(mixHash(mixHash(mixHash(h, k.font), uint64_t(k.pixels)), uint64_t(k.wrap)), uint64_t(k.align)));
        }
    };
    struct KeyEq {
        using is_transparent = void;
        template <class A, class B>
        bool operator()(const A& a, const B& b) const {
            KeyView x = view(a), y = view(b);
            return x.font == y.font && x.pixels == y.pixels && x.wrap == y.wrap && x.align == y.align &&
                   x.text == y.text;
        }
    };
    struct OpenFont {
        TTF_Font* font = nullptr;
        uint64_t lastUsed = 0;
    };
    const std::string* fontData(const std::filesystem::path& file);
    TTF_Font* openFont(uint32_t id, std::initializer_list<std::filesystem::path> files, int pixels, uint64_t frame);
    CachedTexture* standIn(const KeyView& k, int& pixels);
    CachedTexture& make(AssetLibrary* lib, const KeyView& k, uint64_t frame);  // rendered and cached
    void reportOnce(const std::string& key, const std::string& what);

    SDL_Renderer* renderer_ = nullptr;
    bool smooth_ = false;
    int maxW_ = 8192, maxH_ = 8192;
    size_t budget_ = kDefaultBudget;
    TextureLru<Key, KeyHash, KeyEq> lru_;
    SettleTracker settle_;
    std::unordered_map<uint64_t, OpenFont> fonts_;                   // (font id, pixels)
    std::map<std::string, std::unique_ptr<std::string>> fontFiles_;  // file bytes, kept while fonts use them
    std::map<std::string, bool> reported_;
    const AssetLibrary* lib_ = nullptr;
    std::filesystem::path libRoot_;
    uint64_t rendered_ = 0, standIns_ = 0;
};

}  // namespace tw
