/*
 * Moves a content node behind a view by drag, inertia and spring-back. bounds puts both rectangles
 * in the space of the content's parent, where contentPosition lives too, so offsets can be added
 * to positions directly. offsetFor uses it to tell how far the content must go back to cover the
 * view. A finger goes through beginDrag, dragTo and endDrag; with inertia on, lateUpdate measures
 * velocity during the drag and spends it afterwards, then reports a changed position.
 */
#include "engine/ui/scroll_rect.h"

#include "engine/core/world.h"
#include "engine/ui/layout.h"
#include "engine/ui/ui_codecs.h"
#include "engine/ui/ui_util.h"

namespace tw {

TW_NAMED_ENUM_CODEC(ScrollRect::Movement, "Unrestricted", "Elastic", "Clamped")

void ScrollRect::describe(TypeBuilder<ScrollRect>& t) {
    t.field("horizontal", &ScrollRect::horizontal)
        .field("vertical", &ScrollRect::vertical)
        .field("content", &ScrollRect::content)
        .field("viewport", &ScrollRect::viewport)
        .field("movementType", &ScrollRect::movementType)
        .field("elasticity", &ScrollRect::elasticity)
        .field("inertia", &ScrollRect::inertia)
        .field("decelerationRate", &ScrollRect::decelerationRate)
        .op("StopMovement", &ScrollRect::stopMovement)
        .op("SetHorizontalNormalizedPosition", &ScrollRect::setHorizontalNormalizedPosition)
        .op("SetVerticalNormalizedPosition", &ScrollRect::setVerticalNormalizedPosition);
}
TW_REGISTER(ScrollRect)

namespace {
using Axis = float Vec2::*;
constexpr Axis kX = &Vec2::x, kY = &Vec2::y;

// Over-stretch shown for a finger that pulled `over` past the edge: less and less as it pulls further.
float rubber(float over, float viewSize) {
    if (viewSize <= 0) return 0;
    // The result stays below viewSize: in a view of 1000, a pull of 100 shows as about 52 and one
    // of 1000 as about 355.
    float s = (1 - 1 / (std::fabs(over) * 0.55f / viewSize + 1)) * viewSize;
    return over < 0 ? -s : s;
}

void span(const Affine& m, Vec2 a, Vec2 b, Vec2& mn, Vec2& mx) {
    Vec2 p = m.apply(a), q = m.apply(b);
    mn = {std::min(p.x, q.x), std::min(p.y, q.y)};
    mx = {std::max(p.x, q.x), std::max(p.y, q.y)};
}
}  // namespace

Node* ScrollRect::viewNode() const {
    Node* v = viewport.get();
    return v ? v : &node();
}

Vec2 ScrollRect::contentPosition() const {
    Node* c = content.get();
    return c ? c->localPosition().xy() : Vec2{};
}

void ScrollRect::setContentPosition(Vec2 p) {
    if (Node* c = content.get()) c->setLocalPosition({p, c->localPosition().z});
}

Vec2 ScrollRect::toContentSpace(Vec2 screen) const {
    Node* c = content.get();
    if (c && c->parent()) return screenToLocal(*c->parent(), screen);
    // Without a parent the content's local position is already a world position.
    Vec3 w = world().camera().screenToWorld({screen.x, screen.y, 0});
    return w.xy();
}

bool ScrollRect::bounds(Bounds& view, Bounds& cb) const {
    Node* c = content.get();
    if (!c) return false;
    Node* v = viewNode();
    Affine toParent = c->parent() ? c->parent()->worldMatrix().inverse() : Affine{};
    Vec2 vmin = v->rectMin();
    span(toParent * v->worldMatrix(), vmin, vmin + v->rectSize(), view.min, view.max);
    Vec2 cmin = c->rectMin();
    span(c->localMatrix(), cmin, cmin + c->rectSize(), cb.min, cb.max);
    // Content smaller than the view counts as view-sized, placed by its pivot.
    Vec2 pivot = c->rect().pivot;
    // The missing length is split by the pivot: with pivot.y 1 all of it goes below, so a short
    // list rests at the view's top.
    for (Axis a : {kX, kY}) {
        float excess = view.size().*a - cb.size().*a;
        if (excess > 0) {
            cb.min.*a -= excess * pivot.*a;
            cb.max.*a += excess * (1 - pivot.*a);
        }
    }
    return true;
}

Vec2 ScrollRect::offsetFor(Vec2 delta) const {
    Vec2 off{};
    Bounds v, c;
    if (movementType == Movement::Unrestricted || !bounds(v, c)) return off;
    for (Axis a : {kX, kY}) {
        if (!(a == kX ? horizontal : vertical)) continue;
        // With a view of 0 to 100 and content of 0 to 300, a delta of 20 opens a gap at the low
        // end and gives -20. bounds made the content at least as long as the view, so there is no
        // gap at both ends at once.
        float mn = c.min.*a + delta.*a, mx = c.max.*a + delta.*a;
        if (mn > v.min.*a) off.*a = v.min.*a - mn;
        else if (mx < v.max.*a) off.*a = v.max.*a - mx;
    }
    return off;
}

Vec2 ScrollRect::normalizedPosition() const {
    Bounds v, c;
    if (!bounds(v, c)) return {};
    Vec2 out;
    for (Axis a : {kX, kY}) {
        float hidden = c.size().*a - v.size().*a;
        // 0 means the low ends meet, 1 the high ends: content from -50 to 250 behind a view of 0
        // to 100 hides 200 and gives 0.25. With almost nothing hidden the division is avoided.
        out.*a = hidden <= 1e-4f ? (v.min.*a > c.min.*a ? 1.0f : 0.0f) : (v.min.*a - c.min.*a) / hidden;
    }
    return out;
}

void ScrollRect::setNormalizedPosition(Vec2 p) {
    setHorizontalNormalizedPosition(p.x);
    setVerticalNormalizedPosition(p.y);
}

void ScrollRect::setHorizontalNormalizedPosition(float value) {
    Bounds v, c;
    if (!bounds(v, c)) return;
    float hidden = c.size().x - v.size().x;
    if (hidden <= 0) return;
    Vec2 pos = contentPosition();
    // Reverses normalizedPosition: the content's low end belongs at v.min.x - value * hidden. The
    // velocity is cleared below so that earlier inertia does not carry it off again.
    pos.x += (v.min.x - value * hidden) - c.min.x;
    setContentPosition(pos);
    velocity.x = 0;
}

void ScrollRect::setVerticalNormalizedPosition(float value) {
    Bounds v, c;
    if (!bounds(v, c)) return;
    float hidden = c.size().y - v.size().y;
    if (hidden <= 0) return;
    Vec2 pos = contentPosition();
    pos.y += (v.min.y - value * hidden) - c.min.y;
    setContentPosition(pos);
    velocity.y = 0;
}

void ScrollRect::beginDrag(Vec2 screen) {
    if (!content.get()) return;
    dragging_ = true;
    velocity = {};
    pointerStart_ = toContentSpace(screen);
    contentStart_ = previous_ = contentPosition();
}

void ScrollRect::dragTo(Vec2 screen) {
    if (!dragging_ || !content.get()) return;
    // Measured from the start of the drag, not from the last event, so rounding and edge stretch
    // do not pile up.
    Vec2 d = toContentSpace(screen) - pointerStart_;
    if (!horizontal) d.x = 0;
    if (!vertical) d.y = 0;
    Vec2 pos = contentStart_ + d;
    // offsetFor expects a change relative to where the content is now.
    Vec2 off = offsetFor(pos - contentPosition());
    pos += off;
    if (movementType == Movement::Elastic && (off.x != 0 || off.y != 0)) {
        Bounds v, c;
        bounds(v, c);
        // pos is at the edge here and off points back inside, so subtracting stretches outward:
        // off -100 in a view of 1000 ends about 52 past the edge.
        if (off.x != 0) pos.x -= rubber(off.x, v.size().x);
        if (off.y != 0) pos.y -= rubber(off.y, v.size().y);
    }
    setContentPosition(pos);
}

void ScrollRect::endDrag() { dragging_ = false; }

bool ScrollRect::onPointerDown(const PointerEvent& e) {
    beginDrag(e.position);
    return true;
}
void ScrollRect::onDrag(const PointerEvent& e) { dragTo(e.position); }
void ScrollRect::onPointerUp(const PointerEvent&) { endDrag(); }

void ScrollRect::lateUpdate() {
    Node* c = content.get();
    if (!c) return;
    // The content's own layout first, so its size is this frame's.
    if (auto* layout = c->get<LayoutGroup>(); layout && layout->isActiveAndEnabled()) layout->layoutNow();
    float dt = world().unscaledDeltaTime();
    Vec2 current = contentPosition();
    Vec2 off = offsetFor({});
    // A finger on the content owns its position, so spring and inertia wait for the release.
    if (!dragging_ && dt > 0 && (off.x != 0 || off.y != 0 || velocity.x != 0 || velocity.y != 0)) {
        Vec2 pos = current;
        for (Axis a : {kX, kY}) {
            if (!(a == kX ? horizontal : vertical)) {
                velocity.*a = 0;
                continue;
            }
            if (movementType == Movement::Elastic && off.*a != 0) {
                float speed = velocity.*a, target = current.*a + off.*a;
                pos.*a = smoothDamp(pos.*a, target, speed, elasticity, dt);
                // The spring creeps up on its target, so the last 0.01 is skipped to let it come
                // to rest.
                if (std::fabs(target - pos.*a) < 0.01f) {
                    pos.*a = target;
                    speed = 0;
                }
                velocity.*a = speed;
            } else if (inertia) {
                // decelerationRate is the share of speed left after one second, whatever the frame
                // rate: at 0.1, a speed of 1000 drops to about 316 in half a second.
                velocity.*a *= std::pow(decelerationRate, dt);
                if (std::fabs(velocity.*a) < 1) velocity.*a = 0;
                pos.*a += velocity.*a * dt;
            } else {
                velocity.*a = 0;
            }
        }
        // Inertia may have carried the content past an edge in this very step.
        if (movementType == Movement::Clamped) pos += offsetFor(pos - current);
        setContentPosition(pos);
    }
    if (dragging_ && inertia && dt > 0) {
        Vec2 measured = (contentPosition() - previous_) / dt;
        // Smooths the measured speed: k is about 0.17 at 60 frames a second and 1 from a tenth of
        // a second up. While a finger holds still the velocity fades, so a late release does not
        // fling the content.
        float k = std::min(1.0f, dt * 10);
        velocity = velocity + (measured - velocity) * k;
    }
    previous_ = contentPosition();
    notifyIfChanged();
}

void ScrollRect::notifyIfChanged() {
    Vec2 now = normalizedPosition();
    if (haveNormalized_ && now == lastNormalized_) return;
    bool first = !haveNormalized_;
    lastNormalized_ = now;
    haveNormalized_ = true;
    if (first) return;  // the starting position is no change
    // A copy, so a handler may add or remove listeners during the loop.
    auto listeners = onValueChanged;
    for (auto& f : listeners)
        if (f) f(now);
}

}  // namespace tw
