/*
 * Draws a sprite as one quad: localBounds() sizes the box from the cached sprite info, and emit()
 * passes it to screenQuad() and appends the command to the draw list.
 */
#include "engine/ui/sprite_renderer.h"

#include "engine/assets/asset_library.h"
#include "engine/core/reflect_builder.h"
#include "engine/core/world.h"

namespace tw {

void SpriteRenderer::describe(TypeBuilder<SpriteRenderer>& t) {
    t.base<Graphic>()
        .field("sprite", &SpriteRenderer::sprite)
        .field("flipX", &SpriteRenderer::flipX)
        .field("flipY", &SpriteRenderer::flipY)
        .field("sortingOrder", &SpriteRenderer::sortingOrder);
}
TW_REGISTER(SpriteRenderer)

void SpriteRenderer::localBounds(Vec2& mn, Vec2& mx) const {
    Vec2 half{0.5f, 0.5f};
    // A 200 × 100 pixel sprite gives half = (1, 0.5), a box of 2 × 1 units around the node.
    if (const SpriteInfo* info = cache_.info(world().assets(), sprite, node()); info && info->width > 0)
        half = Vec2{info->width, info->height} * (0.5f / kPixelsPerUnit);
    mn = -half;
    mx = half;
}

void SpriteRenderer::emit(DrawContext& ctx) const {
    if (sprite.empty()) return;
    Color c = color;
    c.a *= ctx.alpha;
    if (c.a <= 0) return;
    DrawCommand cmd;
    cmd.kind = DrawKind::Rect;  // stands in when there is no library (tools, tests)
    if (ctx.assets) {
        cmd.asset = cache_.resolve(ctx.assets, sprite, node());
        if (cmd.asset == 0) return;
        cmd.kind = DrawKind::Sprite;
    }
    cmd.color = c;
    Vec2 mn, mx;
    localBounds(mn, mx);
    screenQuad(ctx, mn, mx, cmd);
    // Toggles whatever flipX the command holds after screenQuad(), so two flips cancel out; plain
    // assignment would lose the first.
    cmd.flipX = cmd.flipX != flipX;
    cmd.flipY = flipY;
    ctx.list->commands.push_back(cmd);
}

}  // namespace tw
