/*
 * Flattens the node tree into a sorted list of items, from which drawing and pointer picking both
 * work. The walk carries matrix, group alpha, sorting order and mask clip down from parent to
 * child and records them with each item. Drawing goes through the items from back to front and
 * lets each graphic emit its commands; picking goes through them backwards, so the topmost hit
 * wins. Root canvases are fitted to the camera here as well.
 */
#include "engine/render/scene_walk.h"

#include <algorithm>

#include "engine/core/reflect_builder.h"
#include "engine/core/world.h"
#include "engine/render/graphic.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_mask.h"
#include "engine/ui/sprite_renderer.h"

namespace tw {

void Graphic::describe(TypeBuilder<Graphic>& t) { t.field("color", &Graphic::color).field("raycastTarget", &Graphic::raycast); }
TW_REGISTER(Graphic)

void Graphic::localBounds(Vec2& min, Vec2& max) const {
    if (node().hasRect()) {
        min = node().rectMin();
        max = min + node().rectSize();
    } else {
        // Without a UI rectangle the bounds are a unit square around the node's origin.
        min = {-0.5f, -0.5f};
        max = {0.5f, 0.5f};
    }
}

bool Graphic::hitTest(Vec2 worldPoint) const {
    Vec2 mn, mx;
    localBounds(mn, mx);
    // The point is taken into local space, so a turned or scaled graphic needs only a plain
    // rectangle test. Points on the edge count as hits.
    Vec2 p = node().worldMatrix().inverse().apply(worldPoint);
    return p.x >= mn.x && p.x <= mx.x && p.y >= mn.y && p.y <= mx.y;
}

void screenQuad(const DrawContext& ctx, Vec2 mn, Vec2 mx, DrawCommand& out) {
    const Affine& m = ctx.world;
    Vec2 c = m.apply((mn + mx) * 0.5f);
    float k = ctx.camera->pixelsPerUnit();
    Vec3 s = ctx.camera->worldToScreen({c.x, c.y, 0});
    out.center = {s.x, s.y};
    float sx = m.scaleX(), sy = m.scaleY();
    // Size before rotation: local extent times world scale times pixels per unit. A 2 unit wide
    // rectangle at scale 3 and 100 pixels per unit gives 600.
    out.size = {(mx.x - mn.x) * sx * k, (mx.y - mn.y) * sy * k};
    // A mirrored matrix is a half turn plus a vertical flip; drawn as a horizontal flip, add the half turn.
    out.flipX = m.determinant() < 0;
    out.rotation = out.flipX ? m.rotationDeg() + 180 : m.rotationDeg();
    out.sizeInMotion = ctx.sizeInMotion;
}

void Canvas::describe(TypeBuilder<Canvas>& t) {
    t.field("referenceResolution", &Canvas::referenceResolution)
        .field("planeDistance", &Canvas::planeDistance)
        .field("sortingOrder", &Canvas::sortingOrder)
        .field("overrideSorting", &Canvas::overrideSorting);
}
TW_REGISTER(Canvas)

bool Canvas::isRoot() const {
    // A canvas anywhere above, not just on the direct parent, makes this one nested.
    for (Node* n = node().parent(); n; n = n->parent())
        if (n->get<Canvas>()) return false;
    return true;
}

float Canvas::scaleFactor() const {
    const Camera& cam = world().camera();
    return fitScale(referenceResolution, float(cam.screenWidth()), float(cam.screenHeight()));
}

// Makes a root canvas fill the camera's view. With a scale factor of 2 and 100 pixels per unit,
// one reference unit becomes 0.02 world units, and a 1920 pixel wide screen gives a rectangle 960
// units wide. Nested canvases are left alone.
void Canvas::fit() {
    if (!isRoot()) return;
    const Camera& cam = world().camera();
    float pxPerRef = scaleFactor();
    float unitsPerRef = pxPerRef / cam.pixelsPerUnit();
    Node& n = node();
    n.setLocalRotation(0);
    n.setLocalScale({unitsPerRef, unitsPerRef, unitsPerRef});
    n.setRectSizeOverride({float(cam.screenWidth()) / pxPerRef, float(cam.screenHeight()) / pxPerRef});
    Vec3 cp = cam.position();
    // The canvas pivot sits at its centre, so the rect's centre is the camera's.
    n.rect().pivot = {0.5f, 0.5f};
    n.setLocalPosition({cp.x, cp.y, cp.z + planeDistance});
}

void RectMask::describe(TypeBuilder<RectMask>& t) {
    t.field("horizontal", &RectMask::horizontal).field("vertical", &RectMask::vertical);
}
TW_REGISTER(RectMask)

void CanvasGroup::describe(TypeBuilder<CanvasGroup>& t) {
    t.field("alpha", &CanvasGroup::alpha)
        .field("interactable", &CanvasGroup::interactable)
        .field("blocksRaycasts", &CanvasGroup::blocksRaycasts)
        .field("ignoreParentGroups", &CanvasGroup::ignoreParentGroups);
}
TW_REGISTER(CanvasGroup)

void screenBounds(const Camera& cam, const Affine& world, Vec2 lo, Vec2 hi, Vec2& mn, Vec2& mx) {
    // Starts inside out, so the first corner sets both ends. All four corners are needed because a
    // turned rectangle may reach furthest with any of them.
    mn = {1e30f, 1e30f};
    mx = {-1e30f, -1e30f};
    for (Vec2 corner : {lo, hi, Vec2{lo.x, hi.y}, Vec2{hi.x, lo.y}}) {
        Vec2 w = world.apply(corner);
        Vec3 s = cam.worldToScreen({w.x, w.y, 0});
        mn = {std::min(mn.x, s.x), std::min(mn.y, s.y)};
        mx = {std::max(mx.x, s.x), std::max(mx.y, s.y)};
    }
}

namespace {
struct WalkState {
    Affine m;
    float alpha;
    bool interactable, blocks;
    int order;
    bool clip = false;
    Vec2 clipMin{}, clipMax{};
};

// Narrows the clip to a masking node's rectangle on the screen (its bounding box if turned).
void applyMask(const Camera& cam, const Node& n, const RectMask& mask, WalkState& st) {
    if (!n.hasRect() || (!mask.horizontal && !mask.vertical)) return;
    Vec2 mn, mx;
    screenBounds(cam, st.m, n.rectMin(), n.rectMin() + n.rectSize(), mn, mx);
    // The first mask starts from a practically unlimited clip, so one that masks only horizontally
    // leaves the vertical range open.
    if (!st.clip) {
        st.clip = true;
        st.clipMin = {-1e30f, -1e30f};
        st.clipMax = {1e30f, 1e30f};
    }
    // Nested masks intersect: 0..100 inside 50..200 leaves 50..100. Masks that do not meet leave
    // min above max, an empty range.
    if (mask.horizontal) st.clipMin.x = std::max(st.clipMin.x, mn.x), st.clipMax.x = std::min(st.clipMax.x, mx.x);
    if (mask.vertical) st.clipMin.y = std::max(st.clipMin.y, mn.y), st.clipMax.y = std::min(st.clipMax.y, mx.y);
}

// The state is passed by value, so changes reach this node's children but not its siblings; seq is
// shared by the whole walk.
void walkNode(const Camera& cam, const Node& n, WalkState st, std::vector<WalkItem>& out, uint32_t& seq) {
    if (!n.activeInHierarchy()) return;
    st.m = st.m * n.localMatrix();
    // Canvas, group and mask are applied in a pass of their own, so they affect this node's
    // graphics wherever they stand in the component list.
    for (auto& cp : n.components()) {
        const Component* c = cp.get();
        if (!c->enabled() || c->destroyed()) continue;
        if (c->walkRole() == Component::WalkRole::Canvas) {
            auto* canvas = static_cast<const Canvas*>(c);
            // A nested canvas without overrideSorting keeps the order inherited from above.
            if (canvas->overrideSorting || canvas->isRoot()) st.order = canvas->sortingOrder;
        } else if (c->walkRole() == Component::WalkRole::CanvasGroup) {
            auto* g = static_cast<const CanvasGroup*>(c);
            // Replaces what was inherited instead of combining with it. Otherwise alphas multiply,
            // so 0.5 under 0.5 gives 0.25, and a parent's false flag cannot be turned back on.
            if (g->ignoreParentGroups) {
                st.alpha = g->alpha;
                st.interactable = g->interactable;
                st.blocks = g->blocksRaycasts;
            } else {
                st.alpha *= g->alpha;
                st.interactable = st.interactable && g->interactable;
                st.blocks = st.blocks && g->blocksRaycasts;
            }
        } else if (c->walkRole() == Component::WalkRole::RectMask) {
            applyMask(cam, n, *static_cast<const RectMask*>(c), st);
        }
    }
    for (auto& cp : n.components()) {
        Component* c = cp.get();
        // Disabled components are still recorded; buildDrawList and pick test enabled()
        // themselves.
        if (c->destroyed()) continue;
        if (!c->asGraphic() && !c->raycastTarget()) continue;
        // World sprites carry their own sorting order.
        int order = c->walkRole() == Component::WalkRole::Sprite ? static_cast<const SpriteRenderer*>(c)->sortingOrder
                                                                  : st.order;
        out.push_back({c, st.m, st.alpha, st.interactable, st.blocks, order, seq++, st.clip, st.clipMin, st.clipMax});
    }
    // Children come after their parent in sequence, so within one sorting order they are drawn
    // over it.
    for (auto& ch : n.children()) walkNode(cam, *ch, st, out, seq);
}
}  // namespace

void walkScene(World& world, std::vector<WalkItem>& out) {
    out.clear();
    uint32_t seq = 0;
    for (auto& r : world.roots()) walkNode(world.camera(), *r, {Affine{}, 1, true, true, 0}, out, seq);
    // Sequence numbers are unique, so a plain sort keeps tree order within a sorting order (and needs no buffer).
    std::sort(out.begin(), out.end(), [](const WalkItem& a, const WalkItem& b) {
        return a.order != b.order ? a.order < b.order : a.sequence < b.sequence;
    });
}

namespace {
// A scale animation counts as moving until it has held still this long, so that its slow turns (a breath's
// top and bottom) are not taken for a size it settled at.
constexpr uint64_t kScaleAtRestFrames = 30;

bool sizeInMotion(const Node& node, uint64_t frame) {
    for (const Node* n = &node; n; n = n->parent())
        if (uint64_t f = n->scaleAnimatedFrame(); f && f + kScaleAtRestFrames >= frame) return true;
    return false;
}
}  // namespace

void buildDrawList(World& world, const std::vector<WalkItem>& items, DrawList& list) {
    DrawContext ctx;
    ctx.camera = &world.camera();
    ctx.list = &list;
    ctx.assets = world.assets();
    ctx.time = world.time();
    for (auto& it : items) {
        const Graphic* g = it.component->asGraphic();
        if (!g || !g->enabled() || it.alpha <= 0) continue;
        ctx.world = it.world;
        ctx.alpha = it.alpha;
        // One graphic may emit several commands or none, so the clip is applied to everything
        // appended from here on.
        size_t first = list.commands.size();
        ctx.sizeInMotion = sizeInMotion(g->node(), world.frameCount());
        g->emit(ctx);
        if (it.clip)
            for (size_t i = first; i < list.commands.size(); ++i) {
                list.commands[i].clip = true;
                list.commands[i].clipMin = it.clipMin;
                list.commands[i].clipMax = it.clipMax;
            }
    }
}

// Returns the topmost component under a screen point, or nullptr. The clip is tested in screen
// pixels and the component itself in world units, so both forms of the point are needed.
Component* pick(World& world, const std::vector<WalkItem>& items, Vec2 screen) {
    Vec3 w = world.camera().screenToWorld({screen.x, screen.y, 0});
    for (auto it = items.rbegin(); it != items.rend(); ++it) {
        // Under a group that does not block raycasts, or outside the mask, the press falls through
        // to what lies behind.
        if (!it->blocksRaycasts || !it->clipContains(screen)) continue;
        Component* c = it->component;
        if (!c->enabled() || !c->raycastTarget()) continue;
        if (c->hitTest({w.x, w.y})) return c;
    }
    return nullptr;
}

}  // namespace tw
