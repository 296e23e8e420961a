/*
 * Reads and writes paddings, and places a node's children in a row or column. layoutNow serves
 * both directions, with isVertical picking the axis. Its steps build on one another: children get
 * their cell size before their lengths are summed, the sum sets the node's own size when it fits
 * its content, and the node's rectangle is read after that to place the children.
 */
#include "engine/ui/layout.h"

#include "engine/core/world.h"
#include "engine/ui/ui_codecs.h"

namespace tw {

// A padding is one number for every side, [left, right, top, bottom] or { "left": .., ... }.
template <>
struct FieldCodec<Padding> {
    static constexpr const char* kind = "padding";
    static void load(Padding& v, const nlohmann::json& j, LoadContext& ctx) {
        if (j.is_number()) {
            float f = j.get<float>();
            v = {f, f, f, f};
        } else if (j.is_array() && j.size() == 4 && std::all_of(j.begin(), j.end(), [](auto& e) { return e.is_number(); })) {
            v = {j[0].get<float>(), j[1].get<float>(), j[2].get<float>(), j[3].get<float>()};
        } else if (j.is_object()) {
            // Sides not named stay 0. The result is built aside, so v keeps its old value when a
            // key or value is rejected.
            Padding p;
            for (auto& [key, value] : j.items()) {
                float* side = key == "left" ? &p.left : key == "right" ? &p.right : key == "top" ? &p.top
                              : key == "bottom"                           ? &p.bottom
                                                                          : nullptr;
                if (!side) return ctx.error("unknown padding side '" + key + "'");
                if (!value.is_number()) return ctx.error("padding '" + key + "' must be a number");
                *side = value.get<float>();
            }
            v = p;
        } else {
            ctx.error("expected a padding (a number or [left, right, top, bottom]), got " + detail::jsonBrief(j));
        }
    }
    static void copy(const Padding& s, Padding& d, const CloneMap&) { d = s; }
    static void save(const Padding& v, nlohmann::json& j) {
        // The same side order that load expects in an array.
        j = {detail::shortFloat(v.left), detail::shortFloat(v.right), detail::shortFloat(v.top),
             detail::shortFloat(v.bottom)};
    }
};

void LayoutGroup::describe(TypeBuilder<LayoutGroup>& t) {
    t.field("spacing", &LayoutGroup::spacing)
        .field("cellSize", &LayoutGroup::cellSize)
        .field("padding", &LayoutGroup::padding)
        .field("childAlignment", &LayoutGroup::childAlignment)
        .field("fitContent", &LayoutGroup::fitContent);
}
TW_REGISTER(LayoutGroup)

void HorizontalLayout::describe(TypeBuilder<HorizontalLayout>& t) { t.base<LayoutGroup>(); }
TW_REGISTER(HorizontalLayout)

void VerticalLayout::describe(TypeBuilder<VerticalLayout>& t) { t.base<LayoutGroup>(); }
TW_REGISTER(VerticalLayout)

void LayoutGroup::layoutNow() {
    Node& n = node();
    bool vert = isVertical();
    std::vector<Node*> items;
    float total = 0;
    // Both sides must be positive; with one left at 0 the children keep their own sizes.
    bool sized = cellSize.x > 0 && cellSize.y > 0;
    Vec2 ownSize = n.rectSize();
    for (auto& ch : n.children()) {
        if (!ch->activeSelf() || !ch->hasRect() || ch->destroyPending()) continue;
        if (sized) {
            RectLayout& r = ch->rect();
            // sizeDelta comes on top of the part of the node that the anchors span. For a 100 wide
            // cell in a 300 wide node, a child anchored from 0 to 1 gets -200.
            r.sizeDelta = {cellSize.x - ownSize.x * (r.anchorMax.x - r.anchorMin.x),
                           cellSize.y - ownSize.y * (r.anchorMax.y - r.anchorMin.y)};
        }
        items.push_back(ch.get());
        Vec2 s = ch->rectSize();
        total += vert ? s.y : s.x;
    }
    // Gaps lie between children, not around them: three of length 100 with spacing 10 make 320.
    // The check keeps size() - 1 from wrapping around on an empty list.
    if (!items.empty()) total += spacing * float(items.size() - 1);

    if (fitContent && n.hasRect()) {
        Vec2 parentSize = n.parent() ? n.parent()->rectSize() : Vec2{};
        RectLayout& r = n.rect();
        if (vert) r.sizeDelta.y = total + padding.top + padding.bottom - parentSize.y * (r.anchorMax.y - r.anchorMin.y);
        else r.sizeDelta.x = total + padding.left + padding.right - parentSize.x * (r.anchorMax.x - r.anchorMin.x);
    }

    // Read after the fit above, which may have changed the rectangle.
    Vec2 mn = n.rectMin(), size = n.rectSize();
    Vec2 innerMin{mn.x + padding.left, mn.y + padding.bottom};
    Vec2 inner{size.x - padding.left - padding.right, size.y - padding.top - padding.bottom};
    Vec2 align = alignFactors(childAlignment);
    // Row: left to right from its aligned start. Column: top to bottom.
    float cursor = vert ? innerMin.y + inner.y - (inner.y - total) * (1 - align.y) : innerMin.x + (inner.x - total) * align.x;
    for (Node* ch : items) {
        Vec2 s = ch->rectSize();
        Vec2 corner;
        if (vert) {
            corner = {innerMin.x + (inner.x - s.x) * align.x, cursor - s.y};
            cursor -= s.y + spacing;
        } else {
            corner = {cursor, innerMin.y + (inner.y - s.y) * align.y};
            cursor += s.x + spacing;
        }
        Vec2 pivot = ch->rect().pivot;
        // corner is the child's lower left, while a node's position is that of its pivot. z stays
        // as it was.
        ch->setLocalPosition({corner.x + pivot.x * s.x, corner.y + pivot.y * s.y, ch->localPosition().z});
    }
}

}  // namespace tw
