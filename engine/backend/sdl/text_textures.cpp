/*
 * Turns strings into cached textures at an exact pixel size and serves them again on later frames.
 * get() looks for an exact entry first, then for the same text at a nearby size to draw scaled,
 * and only then calls make(), which opens a font, lays the text out, renders it to a surface and
 * uploads that. prepare() fills the same cache ahead of drawing. Layout splits text into lines and
 * directional runs, and each run gets its own face through a callback into faceFor(). The frame
 * number passed everywhere is what keeps entries in use from being evicted.
 */
#include "engine/backend/sdl/text_textures.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <vector>

#include "engine/assets/asset_library.h"
#include "engine/assets/system_fonts.h"
#include "engine/backend/sdl/bidi.h"
#include "engine/core/log.h"

namespace tw {
namespace {

// Besides bounding memory, this keeps a file's size within the int that openFont() casts it to.
constexpr uintmax_t kMaxFontBytes = 64u << 20;
// A soft limit: openFont() evicts no face used in the current frame, so one frame needing more
// than this goes over it.
constexpr size_t kMaxOpenFonts = 32;
// Open fallback faces are cached beside the library's fonts under ids no library hands out.
constexpr uint32_t kFallbackIds = 0x80000000u;

struct SurfaceDeleter {
    void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using SurfacePtr = std::unique_ptr<SDL_Surface, SurfaceDeleter>;

// One laid-out line: its text and its runs in screen order with their faces and widths.
struct Line {
    // A view into the text given to render(), which must outlive the line.
    std::string_view text;
    std::vector<bidi::Run> runs;
    // faces and widths run parallel to runs: index r means the same run in all three.
    std::vector<TTF_Font*> faces;
    std::vector<int> widths;
    int width = 0;
};

// Letters of s the face has no glyph for; spaces and invisible format characters (the Persian
// zero-width non-joiner among them) are not counted, the shaper hides those.
size_t missingGlyphs(TTF_Font* f, std::string_view s) {
    size_t n = 0;
    for (size_t i = 0; i < s.size();) {
        char32_t c = bidi::decode(s, i);
        bool invisible = c <= 0x20 || c == 0xAD || c == 0x61C || (c >= 0x200B && c <= 0x200F) ||
                         (c >= 0x202A && c <= 0x202E) || (c >= 0x2060 && c <= 0x2064) || c == 0xFEFF;
        if (!invisible && !TTF_GlyphIsProvided32(f, c)) ++n;
    }
    return n;
}

// Measures and breaks text for one render() call. It changes direction and script on the shared
// TTF_Font objects and reuses its scratch buffers, so it is not reentrant.
class Layout {
public:
    Layout(TTF_Font* f, const TextTextures::FacePicker& pick) : font_(f), pick_(pick) {}

    // With no picker set, each run uses the base font.
    TTF_Font* faceOf(std::string_view line, const bidi::Run& r) {
        return pick_ ? pick_(line.substr(r.begin, r.end - r.begin)) : font_;
    }
    // Direction and script are state kept in the font itself, and one face may serve runs of both
    // directions, so this has to come before every measuring or rendering call.
    static void shapeAs(TTF_Font* f, const bidi::Run& r) {
        TTF_SetFontDirection(f, r.rtl ? TTF_DIRECTION_RTL : TTF_DIRECTION_LTR);
        TTF_SetFontScriptName(f, r.rtl ? (r.hebrew ? "Hebr" : "Arab") : "Zzzz");
    }
    // SDL_ttf wants a terminated string and a view has no terminator. The pointer holds only until
    // the next call, which overwrites scratch_.
    const char* cstr(std::string_view s) {
        scratch_.assign(s);
        return scratch_.c_str();
    }
    // Text without right-to-left letters skips the reordering and becomes a single run over the
    // whole line, even when the line is empty.
    void runsOf(std::string_view line, bool rtl, std::vector<bidi::Run>& runs) {
        if (bidi::hasRtl(line))
            bidi::visualRuns(line, rtl, runs);
        else
            runs.assign(1, {0, line.size(), false, false});
    }
    // An empty run and a failed measurement both count as width 0, so layout goes on without them.
    int runWidth(std::string_view line, const bidi::Run& r, TTF_Font* f) {
        if (r.end <= r.begin) return 0;
        shapeAs(f, r);
        int w = 0, h = 0;
        if (TTF_SizeUTF8(f, cstr(line.substr(r.begin, r.end - r.begin)), &w, &h) != 0) return 0;
        return w;
    }
    // Has the same result as line(text, rtl).width but keeps its runs in tmpRuns_, sparing
    // allocations while wrap() tries many candidates.
    int measure(std::string_view line, bool rtl) {
        runsOf(line, rtl, tmpRuns_);
        int w = 0;
        for (auto& r : tmpRuns_) w += runWidth(line, r, faceOf(line, r));
        return w;
    }
    Line line(std::string_view text, bool rtl) {
        Line l;
        l.text = text;
        runsOf(text, rtl, l.runs);
        for (auto& r : l.runs) {
            l.faces.push_back(faceOf(text, r));
            l.widths.push_back(runWidth(text, r, l.faces.back()));
            l.width += l.widths.back();
        }
        return l;
    }
    // Greedy word wrap in logical order; a word wider than the line is cut between characters.
    void wrap(std::string_view para, int width, bool rtl, std::vector<std::string_view>& out) {
        // Example at 10 pixels a character and width 50: "aa bb cc" tries "aa" (20), "aa bb" (50)
        // and "aa bb cc" (80), so "aa bb" is emitted and the next line starts at "cc".
        size_t start = 0;
        while (start < para.size()) {
            size_t fit = start, pos = start;
            while (pos <= para.size()) {
                size_t end = std::min(para.find(' ', pos), para.size());
                // Measures from the line's start each time instead of adding word widths, since
                // run order and shaping depend on the whole piece.
                if (measure(para.substr(start, end - start), rtl) <= width)
                    fit = end;
                else
                    break;
                if (end == para.size()) break;
                pos = end + 1;
            }
            // Nothing but an empty prefix fitted. cutWord() returns at least 1, which guarantees
            // the outer loop advances.
            if (fit == start) fit = start + cutWord(para.substr(start), width, rtl);
            out.push_back(para.substr(start, fit - start));
            start = fit;
            while (start < para.size() && para[start] == ' ') ++start;
        }
        // An empty paragraph still yields one line, so blank lines in the text keep their height.
        if (para.empty()) out.push_back(para);
    }

private:
    // Binary search for the longest prefix of the first word that fits, taking width to grow with
    // length. The result is in bytes.
    size_t cutWord(std::string_view s, int width, bool rtl) {
        // Byte offsets just past each decoded character, so a cut never lands inside a UTF-8
        // sequence.
        std::vector<size_t> stops;
        for (size_t i = 0; i < s.size() && s[i] != ' ';) {
            bidi::decode(s, i);
            stops.push_back(i);
        }
        // The piece starts with a space, so one byte is taken as a line of its own.
        if (stops.empty()) return 1;
        size_t lo = 0, hi = stops.size() - 1;  // the first character always goes
        while (lo < hi) {
            // Rounded up so that lo = mid makes progress: with lo 0 and hi 1, rounding down would
            // give mid 0 and loop forever.
            size_t mid = (lo + hi + 1) / 2;
            if (measure(s.substr(0, stops[mid]), rtl) <= width)
                lo = mid;
            else
                hi = mid - 1;
        }
        return stops[lo];
    }
    TTF_Font* font_;
    // Held by reference: the picker must outlive the layout.
    const TextTextures::FacePicker& pick_;
    std::string scratch_;
    std::vector<bidi::Run> tmpRuns_;
};

// False for a missing, oversized or empty file. A short read keeps just the bytes that arrived.
bool readFile(const std::filesystem::path& p, std::string& out) {
    std::error_code ec;
    uintmax_t size = std::filesystem::file_size(p, ec);
    if (ec || size > kMaxFontBytes) return false;
    std::ifstream in(p, std::ios::binary);
    if (!in) return false;
    out.assign(size_t(size), '\0');
    in.read(out.data(), std::streamsize(size));
    out.resize(size_t(in.gcount()));
    return !out.empty();
}

}  // namespace

TextTextures::~TextTextures() { releaseAll(); }

// Textures belong to the renderer that made them, so a new one empties the cache, while open fonts
// stay. A limit of zero or less becomes 8192.
void TextTextures::setRenderer(SDL_Renderer* renderer, int maxW, int maxH, bool smooth) {
    if (renderer != renderer_) dropTextures();
    renderer_ = renderer;
    smooth_ = smooth;
    maxW_ = maxW > 0 ? maxW : 8192;
    maxH_ = maxH > 0 ? maxH : 8192;
}

// The root is compared as well as the pointer, because the same library object may now stand for
// another folder. Font ids have meaning only within one library, so a change drops fonts along
// with textures.
void TextTextures::beginFrame(const AssetLibrary* lib) {
    if (lib == lib_ && (!lib || lib->root() == libRoot_)) return;
    releaseAll();
    lib_ = lib;
    libRoot_ = lib ? lib->root() : std::filesystem::path();
}

void TextTextures::dropTextures() {
    lru_.clear();
    settle_.clear();
}

// Fonts are closed before fontFiles_ is cleared: an open font keeps reading from that memory.
void TextTextures::releaseAll() {
    dropTextures();
    for (auto& [k, f] : fonts_)
        if (f.font) TTF_CloseFont(f.font);
    fonts_.clear();
    fontFiles_.clear();
    reported_.clear();
}

// emplace() reports an insertion only for a new key, so a repeated failure does not log every
// frame.
void TextTextures::reportOnce(const std::string& key, const std::string& what) {
    if (reported_.emplace(key, true).second) log::error(what);
}

// A file that cannot be read is remembered as null and not tried again until releaseAll(). The
// string sits behind a unique_ptr so its address stays put while fonts read from it.
const std::string* TextTextures::fontData(const std::filesystem::path& file) {
    auto it = fontFiles_.find(file.string());
    if (it == fontFiles_.end()) {
        auto data = std::make_unique<std::string>();
        if (!readFile(file, *data)) data.reset();
        it = fontFiles_.emplace(file.string(), std::move(data)).first;
    }
    return it->second.get();
}

// Without a library the first two candidates are the same file; openFont() skips the repeat.
TTF_Font* TextTextures::font(AssetLibrary* lib, uint32_t id, int pixels, uint64_t frame) {
    std::filesystem::path file = lib ? lib->fontFile(id) : fonts::defaultFace();
    return openFont(id, {file, fonts::defaultFace(), fonts::lastResortFace()}, pixels, frame);
}

// A fallback wins only by missing strictly fewer glyphs, so ties keep the earlier face. If the
// font misses 3, the first fallback 3 and the second 1, the second is chosen, and the search stops
// once nothing is missing.
TTF_Font* TextTextures::faceFor(TTF_Font* font, std::string_view run, int pixels, uint64_t frame) {
    size_t missing = missingGlyphs(font, run);
    TTF_Font* best = font;
    const auto& fallbacks = fonts::fallbackFaces();
    for (size_t k = 0; k < fallbacks.size() && missing > 0; ++k) {
        TTF_Font* f = openFont(kFallbackIds + uint32_t(k), {fallbacks[k]}, pixels, frame);
        if (!f || f == font) continue;
        if (size_t m = missingGlyphs(f, run); m < missing) best = f, missing = m;
    }
    return best;
}

TTF_Font* TextTextures::openFont(uint32_t id, std::initializer_list<std::filesystem::path> files, int pixels,
                                 uint64_t frame) {
    // The id fills the upper 32 bits and the size the lower: id 2 at 16 pixels gives 0x200000010.
    uint64_t key = (uint64_t(id) << 32) | uint32_t(pixels);
    if (auto it = fonts_.find(key); it != fonts_.end()) {
        it->second.lastUsed = frame;
        return it->second.font;
    }
    // The first file that opens; each one that does not is reported once.
    TTF_Font* f = nullptr;
    std::vector<std::filesystem::path> tried;
    for (const std::filesystem::path& candidate : files) {
        if (std::find(tried.begin(), tried.end(), candidate) != tried.end()) continue;
        tried.push_back(candidate);
        const std::string* data = fontData(candidate);
        SDL_RWops* rw = data ? SDL_RWFromConstMem(data->data(), int(data->size())) : nullptr;
        // The 1 hands the RWops to SDL_ttf, which frees it even when opening fails. The bytes stay
        // owned by fontFiles_.
        if (rw) f = TTF_OpenFontRW(rw, 1, pixels);
        if (f) break;
        reportOnce("font:" + candidate.string(),
                   log::cat("Font ", candidate.string(), " cannot be used (", data ? TTF_GetError() : "cannot read it",
                            ")", candidate != *(files.end() - 1) ? "; using the default font" : ""));
    }
    if (f) TTF_SetFontHinting(f, TTF_HINTING_LIGHT);
    // Closes the least recently used face. Those used this frame are exempt because make() and the
    // runs being laid out still hold raw pointers to them.
    if (fonts_.size() >= kMaxOpenFonts) {
        auto victim = fonts_.end();
        for (auto it = fonts_.begin(); it != fonts_.end(); ++it)
            if (it->second.lastUsed < frame &&
                (victim == fonts_.end() || it->second.lastUsed < victim->second.lastUsed))
                victim = it;
        if (victim != fonts_.end()) {
            if (victim->second.font) TTF_CloseFont(victim->second.font);
            fonts_.erase(victim);
        }
    }
    // A null font is stored too, so a failed id and size is not reopened on each request.
    fonts_[key] = {f, frame};
    return f;
}

SDL_Surface* TextTextures::render(TTF_Font* font, std::string_view text, int wrapWidth, Align align,
                                  const FacePicker& pick) {
    Layout layout(font, pick);
    std::vector<Line> lines;
    std::vector<std::string_view> pieces;
    // The <= lets text ending in a newline produce a final empty line: "a\n" gives "a" and "".
    for (size_t start = 0; start <= text.size();) {
        size_t nl = std::min(text.find('\n', start), text.size());
        std::string_view para = text.substr(start, nl - start);
        if (!para.empty() && para.back() == '\r') para.remove_suffix(1);
        // Decided once for the whole paragraph, so its wrapped lines all share one base direction.
        bool rtl = bidi::rtlParagraph(para);
        pieces.clear();
        if (wrapWidth > 0)
            layout.wrap(para, wrapWidth, rtl, pieces);
        else
            pieces.push_back(para);
        for (auto p : pieces) lines.push_back(layout.line(p, rtl));
        start = nl + 1;
    }
    const SDL_Color white{255, 255, 255, 255};
    // The common case, one run on one line, is SDL_ttf's own surface.
    if (lines.size() == 1 && lines[0].runs.size() == 1 && lines[0].width > 0) {
        TTF_Font* face = lines[0].faces[0];
        Layout::shapeAs(face, lines[0].runs[0]);
        // If this fails, the general composition below is tried instead.
        SDL_Surface* s = TTF_RenderUTF8_Blended(face, layout.cstr(lines[0].text), white);
        if (s) return s;
    }
    int width = 1;
    for (auto& l : lines) width = std::max(width, l.width);
    // Runs in different faces share one baseline, with room above and below it for the tallest face used.
    int ascent = 0, below = 0, skip = 0;
    for (auto& l : lines)
        for (TTF_Font* f : l.faces) {
            ascent = std::max(ascent, TTF_FontAscent(f));
            below = std::max(below, TTF_FontHeight(f) - TTF_FontAscent(f));
            skip = std::max(skip, TTF_FontLineSkip(f));
        }
    // The first line takes ascent + below and each further one adds skip: 12 + 4 with skip 18 and
    // three lines gives 52.
    int height = std::max(1, ascent + below + skip * int(lines.size() - 1));
    SurfacePtr out(SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888));
    if (!out) return nullptr;
    // White with no alpha underneath, so blending white glyphs onto it keeps them white at the edges.
    SDL_FillRect(out.get(), nullptr, SDL_MapRGBA(out->format, 255, 255, 255, 0));
    for (size_t i = 0; i < lines.size(); ++i) {
        const Line& l = lines[i];
        // Example for a 60 pixel line in a 100 pixel block: x is 0 at left, 20 at centre and 40
        // otherwise. Right-to-left text gets no special treatment here.
        int x = align == Align::Left ? 0 : align == Align::Center ? (width - l.width) / 2 : width - l.width;
        for (size_t r = 0; r < l.runs.size(); ++r) {
            const bidi::Run& run = l.runs[r];
            TTF_Font* face = l.faces[r];
            // Needed again, since measuring other runs may have left this face with another
            // direction.
            Layout::shapeAs(face, run);
            SurfacePtr s(
                TTF_RenderUTF8_Blended(face, layout.cstr(l.text.substr(run.begin, run.end - run.begin)), white));
            if (s) {
                SDL_SetSurfaceBlendMode(s.get(), SDL_BLENDMODE_BLEND);
                SDL_Rect dst{x, int(i) * skip + ascent - TTF_FontAscent(face), s->w, s->h};
                SDL_BlitSurface(s.get(), nullptr, out.get(), &dst);
            }
            // Advances by the measured width even when the run gave no surface, so later runs keep
            // their places.
            x += l.widths[r];
        }
    }
    return out.release();
}

// Searches the whole cache for the same text, font and alignment at the closest size. pixels
// receives that entry's size and is left alone when there is none.
CachedTexture* TextTextures::standIn(const KeyView& k, int& pixels) {
    CachedTexture* best = nullptr;
    float bestScore = 0;
    for (auto& [key, e] : lru_.entries()) {
        if (!e.texture || key.font != k.font || key.align != k.align || (key.wrap == 0) != (k.wrap == 0) ||
            key.text != k.text)
            continue;
        // Wanted over cached size. From 16 to 20 it is 1.25, so a block wrapped at 200 can stand
        // in for one wrapped at 250 but not for one wrapped at 200.
        float r = float(k.pixels) / float(key.pixels);
        if (!withinRatio(r, kStandInRatio)) continue;
        // A wrapped block stands in only for the same block scaled, not for a different line breaking.
        if (k.wrap && std::fabs(float(k.wrap) / float(key.wrap) / r - 1) > 0.05f) continue;
        // The logarithm treats enlarging and shrinking alike: half and double size both score
        // about 0.69.
        float score = std::fabs(std::log(r));
        if (!best || score < bestScore) best = &e, bestScore = score, pixels = key.pixels;
    }
    return best;
}

bool TextTextures::get(AssetLibrary* lib, std::string_view text, uint32_t fontId, int pixels, int wrapWidth,
                       Align align, uint64_t frame, Pick& out, bool inMotion) {
    if (!renderer_ || text.empty()) return false;
    // Clamped before the key is built, so out-of-range requests share one entry. prepare() must
    // normalise the same way or get() would miss what it made.
    pixels = std::clamp(pixels, 1, kMaxPixels);
    wrapWidth = std::max(wrapWidth, 0);
    KeyView kv{text, fontId, pixels, wrapWidth, align};
    if (CachedTexture* e = lru_.find(kv)) {
        e->lastUsed = frame;
        // A cached entry without a texture records an earlier failure, which is not retried.
        if (!e->texture) return false;
        out = {e->texture, e->w, e->h, 1, true};
        return true;
    }
    int standInPixels = 0;
    // As with sprites: a size in motion keeps its stand-in, and unsmoothed drawing copies a close one as it is.
    if (CachedTexture* e = standIn(kv, standInPixels); e && (inMotion || !settle_.settled(KeyHash{}(kv), frame))) {
        e->lastUsed = frame;
        ++standIns_;
        // Wanting 30 pixels from a 24 pixel entry gives 1.25.
        float scale = float(pixels) / float(standInPixels);
        if (inMotion && !smooth_ && withinRatio(scale, kUnscaledRatio))
            out = {e->texture, e->w, e->h, 1, true};
        else
            out = {e->texture, e->w, e->h, scale, false};
        return true;
    }
    CachedTexture& e = make(lib, kv, frame);
    if (!e.texture) return false;
    out = {e.texture, e.w, e.h, 1, true};
    return true;
}

bool TextTextures::prepare(AssetLibrary* lib, std::string_view text, uint32_t fontId, int pixels, int wrapWidth,
                           Align align, uint64_t frame, bool make) {
    if (!renderer_ || text.empty()) return false;
    KeyView kv{text, fontId, std::clamp(pixels, 1, kMaxPixels), std::max(wrapWidth, 0), align};
    if (CachedTexture* e = lru_.find(kv)) {
        // max keeps a call with an older frame number from making a recently used entry look
        // stale.
        e->lastUsed = std::max(e->lastUsed, frame);
        return false;
    }
    if (!make) return false;
    // The parameter make hides the method of that name, hence this->.
    this->make(lib, kv, frame);
    return true;
}

// Failures are logged and then cached with a null texture, so each costs one attempt for as long
// as the entry lives.
CachedTexture& TextTextures::make(AssetLibrary* lib, const KeyView& kv, uint64_t frame) {
    const std::string_view text = kv.text;
    const uint32_t fontId = kv.font;
    const int pixels = kv.pixels, wrapWidth = kv.wrap;
    const Align align = kv.align;
    TTF_Font* f = font(lib, fontId, pixels, frame);
    SDL_Texture* tex = nullptr;
    int w = 0, h = 0;
    if (f) {
        ++rendered_;
        // The callback opens fallbacks at the same size and marks them used at the same frame,
        // which protects them from eviction during this render.
        SurfacePtr s(render(f, text, wrapWidth, align,
                            [&](std::string_view run) { return faceFor(f, run, pixels, frame); }));
        // Doubles as the report key, so texts sharing their first 40 bytes are reported once
        // between them.
        std::string shown(text.substr(0, 40));
        if (!s) {
            reportOnce("text:" + shown, log::cat("Text \"", shown, "\" cannot be rendered (", TTF_GetError(), ")"));
        } else if (s->w > maxW_ || s->h > maxH_) {
            reportOnce("text:" + shown, log::cat("Text \"", shown, "\" is too large to draw (", s->w, "x", s->h, ")"));
        } else if ((tex = SDL_CreateTextureFromSurface(renderer_, s.get()))) {
            SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
            SDL_SetTextureScaleMode(tex, SDL_ScaleModeNearest);
            w = s->w;
            h = s->h;
        }
    }
    // The lookup key only views the caller's text, so the stored key takes its own copy.
    return lru_.insert(Key{std::string(text), fontId, pixels, wrapWidth, align}, tex, w, h, frame);
}

void TextTextures::endFrame(uint64_t frame) { lru_.trim(budget_, frame); }

}  // namespace tw
