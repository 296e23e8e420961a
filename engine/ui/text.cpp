#include "engine/ui/text.h"

#include "engine/assets/asset_library.h"
#include "engine/core/world.h"
#include "engine/ui/ui_codecs.h"

namespace tw {

void Text::describe(TypeBuilder<Text>& t) {
    t.base<Graphic>()
        .field("text", &Text::text)
        .field("fontSize", &Text::fontSize)
        .field("font", &Text::font)
        .field("alignment", &Text::alignment)
        .field("wrap", &Text::wrap)
        .field("bestFit", &Text::bestFit)
        .field("bestFitMin", &Text::bestFitMin)
        .field("bestFitMax", &Text::bestFitMax)
        .op("SetText", &Text::setText);
}
TW_REGISTER(Text)

namespace {
// Without font metrics in the engine core, best fit estimates: an average glyph is about half an em wide
// and a line 1.2 em high. Good enough to keep a label inside its box; the backend draws the real glyphs.
constexpr float kGlyphWidth = 0.5f, kLineHeight = 1.2f;

bool fits(float size, Vec2 box, const std::vector<size_t>& lines, bool wrap) {
    float rows = 0;
    for (size_t chars : lines) {
        float width = float(chars) * kGlyphWidth * size;
        if (!wrap && width > box.x) return false;
        rows += wrap ? std::max(1.0f, std::ceil(width / box.x)) : 1.0f;
    }
    return rows * kLineHeight * size <= box.y;
}
}  // namespace

float Text::effectiveFontSize() const {
    if (!bestFit || text.empty()) return fontSize;
    Vec2 box = node().rectSize();
    if (box.x <= 0 || box.y <= 0) return fontSize;
    std::vector<size_t> lines{0};
    for (unsigned char ch : text) {
        if (ch == '\n') lines.push_back(0);
        else if ((ch & 0xC0) != 0x80) ++lines.back();  // count code points, not UTF-8 bytes
    }
    float lo = std::min(bestFitMin, bestFitMax), hi = std::max(bestFitMin, bestFitMax);
    if (fits(hi, box, lines, wrap)) return hi;
    if (!fits(lo, box, lines, wrap)) return lo;
    for (int i = 0; i < 20; ++i) {  // bisect to well under a pixel
        float mid = (lo + hi) * 0.5f;
        (fits(mid, box, lines, wrap) ? lo : hi) = mid;
    }
    return std::max(std::floor(lo), std::min(bestFitMin, bestFitMax));
}

void Text::emit(DrawContext& ctx) const {
    if (text.empty()) return;
    Color c = color;
    c.a *= ctx.alpha;
    if (c.a <= 0) return;
    if (ctx.assets && (ctx.assets != fontLib_ || font != fontResolved_)) {
        fontLib_ = ctx.assets;
        fontResolved_ = font;
        fontId_ = font.empty() ? 0 : ctx.assets->fontId(font);
    }
    DrawCommand cmd;
    cmd.kind = DrawKind::Text;
    cmd.asset = ctx.assets ? fontId_ : 0;
    cmd.color = c;
    Vec2 mn, mx;
    localBounds(mn, mx);
    screenQuad(ctx, mn, mx, cmd);
    cmd.text = &text;
    cmd.fontPixels = effectiveFontSize() * ctx.world.scaleY() * ctx.camera->pixelsPerUnit();
    cmd.align = alignment;
    cmd.wrap = wrap;
    ctx.list->commands.push_back(cmd);
}

}  // namespace tw
