/*
 * Turns an image's settings into at most one draw command per emit call. Tint and fill amount are
 * settled first, then the sprite is looked up through the cache that setNativeSize shares, then
 * drawRect yields the rectangle. Horizontal and vertical fills trim that rectangle and its texture
 * range together, so the picture is cut, not squeezed. A partial radial fill goes through
 * emitRadial, which appends its own triangles to the list's vertices.
 */
#include "engine/ui/image.h"

#include "engine/assets/asset_library.h"
#include "engine/core/world.h"
#include "engine/ui/ui_codecs.h"

namespace tw {

TW_NAMED_ENUM_CODEC(FillMethod, "None", "Horizontal", "Vertical", "Radial360")

void Image::describe(TypeBuilder<Image>& t) {
    t.base<Graphic>()
        .field("sprite", &Image::sprite)
        .field("fillAmount", &Image::fillAmount)
        .field("fillMethod", &Image::fillMethod)
        .field("fillOrigin", &Image::fillOrigin)
        .field("fillClockwise", &Image::fillClockwise)
        .field("preserveAspect", &Image::preserveAspect)
        .op("SetNativeSize", &Image::setNativeSize);
}
TW_REGISTER(Image)

void Image::setNativeSize() {
    const SpriteInfo* info = cache_.info(world().assets(), sprite, node());
    if (!info || !node().hasRect()) return;
    RectLayout& r = node().rect();
    // With both anchors on one point the parent's size adds nothing, so sizeDelta alone is the
    // rectangle's size.
    r.anchorMax = r.anchorMin;
    r.sizeDelta = {info->width, info->height};
}

// Shrinks the axis that is too long and shares out the freed space by the pivot. A square sprite
// in a 200 by 100 rectangle has ratio 1 against 2, so w is 100 and, with pivot 0.5, mn.x moves
// right by 50.
void Image::drawRect(const SpriteInfo* info, Vec2& mn, Vec2& mx) const {
    localBounds(mn, mx);
    if (!preserveAspect || !info || info->width <= 0 || info->height <= 0) return;
    Vec2 size = mx - mn;
    if (size.x <= 0 || size.y <= 0) return;
    float spriteRatio = info->width / info->height;
    Vec2 pivot = node().hasRect() ? node().rect().pivot : Vec2{0.5f, 0.5f};
    if (size.x / size.y > spriteRatio) {
        float w = size.y * spriteRatio;
        mn.x += (size.x - w) * pivot.x;
        mx.x = mn.x + w;
    } else {
        float h = size.x / spriteRatio;
        mn.y += (size.y - h) * pivot.y;
        mx.y = mn.y + h;
    }
}

void Image::emit(DrawContext& ctx) const {
    Color c = color;
    c.a *= ctx.alpha;
    if (c.a <= 0) return;
    float amount = fillMethod == FillMethod::None ? 1.0f : clamp01(fillAmount);
    if (amount <= 0) return;

    DrawCommand cmd;
    cmd.kind = DrawKind::Rect;
    const SpriteInfo* info = nullptr;
    // Without a library (tools, tests) a named sprite stands in as a tinted rectangle.
    if (!sprite.empty() && ctx.assets) {
        cmd.asset = cache_.resolve(ctx.assets, sprite, node());
        if (cmd.asset == 0) return;  // already logged; the asset check reports it too
        cmd.kind = DrawKind::Sprite;
        info = ctx.assets->sprite(cmd.asset);
    }
    cmd.color = c;
    Vec2 mn, mx;
    drawRect(info, mn, mx);

    // A full fill takes the plain path whatever the method, which also keeps the sweep in
    // emitRadial below 360 degrees.
    switch (amount < 1 ? fillMethod : FillMethod::None) {
        case FillMethod::Horizontal:
            if (fillOrigin == 1) {
                mn.x = mx.x - (mx.x - mn.x) * amount;
                cmd.u0 = 1 - amount;
            } else {
                mx.x = mn.x + (mx.x - mn.x) * amount;
                cmd.u1 = amount;
            }
            break;
        case FillMethod::Vertical:  // v runs down the picture
            // Origin 1 keeps the top: at amount 0.25 v stops at 0.25. Origin 0 keeps the bottom,
            // so v starts at 0.75.
            if (fillOrigin == 1) {
                mn.y = mx.y - (mx.y - mn.y) * amount;
                cmd.v1 = amount;
            } else {
                mx.y = mn.y + (mx.y - mn.y) * amount;
                cmd.v0 = 1 - amount;
            }
            break;
        case FillMethod::Radial360: return emitRadial(ctx, cmd, mn, mx, amount);
        case FillMethod::None: break;
    }
    screenQuad(ctx, mn, mx, cmd);
    ctx.list->commands.push_back(cmd);
}

void Image::emitRadial(DrawContext& ctx, DrawCommand cmd, Vec2 mn, Vec2 mx, float amount) const {
    screenQuad(ctx, mn, mx, cmd);  // centre and size of the whole picture, for culling
    cmd.kind = DrawKind::Geometry;
    // Work on the square [-1, 1]²: the sector's edge follows the rectangle, so the corners sit at 45° steps.
    static constexpr float kStart[4] = {-90, 0, 90, 180};  // bottom, right, top, left
    float start = kStart[std::clamp(fillOrigin, 0, 3)];
    float dir = fillClockwise ? -1.0f : 1.0f;
    float sweep = 360 * amount;
    // Scales the unit direction until its larger component is 1, which puts the point on the
    // square's border: 45 degrees gives (1, 1).
    auto edge = [](float deg) {
        float r = deg * kDeg2Rad, x = std::cos(r), y = std::sin(r);
        float k = 1.0f / std::max(std::fabs(x), std::fabs(y));
        return Vec2{x * k, y * k};
    };
    // Room for the start, the end and at most four corners, as the sweep is less than a full turn.
    Vec2 arc[6];
    int n = 0;
    arc[n++] = edge(start);
    // Corners strictly inside the sweep, in sweep order.
    float steps = (start - 45) / 90;
    // Clockwise from the bottom, start is -90 and steps is -1.5, so the first corner is -135. At
    // half fill -225 follows and -315 is out of reach, leaving four points and three triangles.
    float firstCorner = 45 + 90 * (dir > 0 ? std::floor(steps) + 1 : std::ceil(steps) - 1);
    // The margin drops a corner that falls on the end point, which would add an empty triangle.
    for (float a = firstCorner; std::fabs(a - start) < sweep - 1e-3f; a += 90 * dir) arc[n++] = edge(a);
    arc[n++] = edge(start + dir * sweep);

    const Camera& cam = *ctx.camera;
    auto vertex = [&](Vec2 q) {
        Vec2 local{lerp(mn.x, mx.x, (q.x + 1) * 0.5f), lerp(mn.y, mx.y, (q.y + 1) * 0.5f)};
        Vec2 w = ctx.world.apply(local);
        Vec3 s = cam.worldToScreen({w.x, w.y, 0});
        return DrawVertex{{s.x, s.y}, {(q.x + 1) * 0.5f, (1 - q.y) * 0.5f}, cmd.color};
    };
    auto& verts = ctx.list->vertices;
    cmd.firstVertex = uint32_t(verts.size());
    DrawVertex centre = vertex({0, 0});
    for (int i = 0; i + 1 < n; ++i) {
        verts.push_back(centre);
        verts.push_back(vertex(arc[i]));
        verts.push_back(vertex(arc[i + 1]));
    }
    cmd.vertexCount = uint32_t(verts.size()) - cmd.firstVertex;
    ctx.list->commands.push_back(cmd);
}

}  // namespace tw
