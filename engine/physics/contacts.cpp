/*
 * Finds which box colliders overlap in a step and tells both sides when a contact begins, lasts or
 * ends. Colliders register themselves on awake and leave on destroy. A step computes the corners
 * of the active boxes, narrows the pairs by a sweep over their bounds, confirms them with a
 * separating-axis test and compares the result with the pairs of the step before. Reports are
 * queued first and delivered last, because handlers may disable or destroy colliders.
 */
#include "engine/physics/contacts.h"

#include <algorithm>
#include <cmath>

#include "engine/core/reflect_builder.h"
#include "engine/core/world.h"
#include "engine/physics/box_collider.h"

namespace tw {

void BoxCollider::describe(TypeBuilder<BoxCollider>& t) {
    t.field("size", &BoxCollider::size)
        .field("offset", &BoxCollider::offset)
        .field("isTrigger", &BoxCollider::isTrigger)
        .field("pickable", &BoxCollider::pickable);
}
TW_REGISTER(BoxCollider)

void BoxCollider::awake() { world().contacts().add(*this); }
void BoxCollider::onDestroy() { world().contacts().remove(*this); }

// Corners go round the rectangle in order, so neighbours in the array share an edge; overlapQuads
// and gatherBounds take their edges from that.
std::array<Vec2, 4> BoxCollider::worldCorners() const {
    Vec2 s = size;
    if (s.x == 0 && s.y == 0) s = node().rectSize();
    Vec2 c = offset;
    if (node().hasRect() && size.x == 0 && size.y == 0) {
        // The rectangle's centre, relative to the pivot.
        Vec2 mn = node().rectMin();
        c = c + mn + s * 0.5f;
    }
    Affine m = node().worldMatrix();
    Vec2 h = s * 0.5f;
    return {m.apply({c.x - h.x, c.y - h.y}), m.apply({c.x + h.x, c.y - h.y}), m.apply({c.x + h.x, c.y + h.y}),
            m.apply({c.x - h.x, c.y + h.y})};
}

namespace {
// Projects both quads on the axis and looks for a gap. The axis need not have unit length, since
// both sides scale alike. The comparison is strict, so boxes that only touch count as overlapping.
bool separated(const std::array<Vec2, 4>& a, const std::array<Vec2, 4>& b, Vec2 axis) {
    float amin = 1e30f, amax = -1e30f, bmin = 1e30f, bmax = -1e30f;
    for (auto& p : a) { float d = p.dot(axis); amin = std::min(amin, d); amax = std::max(amax, d); }
    for (auto& p : b) { float d = p.dot(axis); bmin = std::min(bmin, d); bmax = std::max(bmax, d); }
    return amax < bmin || bmax < amin;
}
bool overlapQuads(const std::array<Vec2, 4>& a, const std::array<Vec2, 4>& b) {
    // Opposite edges of a box are parallel, so two edges from each quad give all the normals
    // needed.
    for (int k = 0; k < 2; ++k) {
        const auto& q = k == 0 ? a : b;
        for (int i = 0; i < 2; ++i) {
            Vec2 e = q[size_t(i + 1)] - q[size_t(i)];
            if (separated(a, b, {-e.y, e.x})) return false;
        }
    }
    return true;
}
}  // namespace

bool BoxCollider::overlaps(const BoxCollider& other) const { return overlapQuads(worldCorners(), other.worldCorners()); }

bool BoxCollider::hitTest(Vec2 p) const {
    auto q = worldCorners();
    // The point becomes a quad of zero size. Its own edges give zero axes, which separate nothing,
    // so the box's two normals decide.
    std::array<Vec2, 4> point{p, p, p, p};
    return overlapQuads(q, point);
}

void ContactSystem::add(BoxCollider& c) { colliders_.emplace_back(&c); }

void ContactSystem::remove(BoxCollider& c) {
    // Ends the open contacts first, so the other side hears of the exit before the collider leaves
    // the list.
    componentDisabled(c);
    uint64_t id = c.id();
    std::erase_if(colliders_, [id, &c](const ComponentRef& r) {
        Component* x = r.get();
        return !x || x == &c || x->id() == id;
    });
}

// Delivers one direction of a contact; callers call it twice with the sides swapped. Kind 0 is
// enter, 1 is stay, 2 is exit.
void ContactSystem::report(const ComponentRef& selfRef, const ComponentRef& otherRef, int kind) {
    auto* self = static_cast<BoxCollider*>(selfRef.get());
    auto* other = static_cast<BoxCollider*>(otherRef.get());
    if (!self || !other) return;
    Node& n = self->node();
    if (!n.activeInHierarchy()) return;
    // Goes by index and reads the size anew each turn, since a handler may add components to the
    // node.
    for (size_t i = 0; i < n.components().size(); ++i) {
        Component* c = n.components()[i].get();
        if (c->destroyed() || !ComponentRef(other).get()) continue;
        if (kind == 0) c->onTriggerEnter(*other);
        else if (kind == 1) c->onTriggerStay(*other);
        else c->onTriggerExit(*other);
    }
}

void ContactSystem::componentDisabled(Component& c) {
    uint64_t id = c.id();
    // Pairs leave pairs_ before any handler runs, so a nested call from a handler neither reports
    // them again nor disturbs this loop.
    std::vector<Pair> ended;
    for (auto it = pairs_.begin(); it != pairs_.end();) {
        if (it->ida == id || it->idb == id) {
            ended.push_back(*it);
            it = pairs_.erase(it);
        } else {
            ++it;
        }
    }
    for (auto& p : ended) {
        report(p.a, p.b, 2);
        report(p.b, p.a, 2);
    }
}

namespace {
// Below this gap two boxes' bounds may still meet after rounding, so the pair goes to the exact test.
float slack(const ContactSystem::Bounds& b) {
    // The slack grows with the distance from the origin, as float rounding does: bounds reaching
    // out to 1000 are widened by about 1 unit.
    float m = std::max(std::max(std::abs(b.minX), std::abs(b.maxX)), std::max(std::abs(b.minY), std::abs(b.maxY)));
    return m * 1e-3f + 1e-6f;
}
}  // namespace

void ContactSystem::gatherBounds() {
    bounds_.clear();
    for (BoxCollider* c : active_) {
        Bounds b;
        b.corners = c->worldCorners();
        const auto& q = b.corners;
        b.minX = b.maxX = q[0].x;
        b.minY = b.maxY = q[0].y;
        bool finite = true;
        for (auto& p : q) {
            finite = finite && std::isfinite(p.x) && std::isfinite(p.y);
            b.minX = std::min(b.minX, p.x);
            b.maxX = std::max(b.maxX, p.x);
            b.minY = std::min(b.minY, p.y);
            b.maxY = std::max(b.maxY, p.y);
        }
        // The quad test only looks along the boxes' own edge normals. Against a box of some width that finds
        // every gap wider than the slack; a point, a line or a sliver (edges almost parallel) against another
        // can overlap there without meeting, and such pairs keep that answer by skipping the bounds test.
        Vec2 e0 = q[1] - q[0], e1 = q[2] - q[1];
        // The cross product is the edge lengths times the sine of their angle, so 0.05 asks for
        // about 3 degrees between them. The separate test for zero catches edges without length,
        // where both sides of the comparison are 0.
        float cross = e0.x * e1.y - e0.y * e1.x;
        b.finite = finite;
        b.solid = finite && std::abs(cross) >= 0.05f * std::sqrt(e0.dot(e0) * e1.dot(e1)) && cross != 0;
        float s = finite ? slack(b) : 0;
        b.minX -= s;
        b.maxX += s;
        b.minY -= s;
        b.maxY += s;
        bounds_.push_back(b);
    }
}

// Pairs (i < j, indices into active_) whose bounds meet, in the order of a loop over i then j.
void ContactSystem::candidatePairs() {
    candidates_.clear();
    order_.clear();
    flat_.clear();
    // Boxes with non-finite corners land in flat_ too, which keeps NaN out of the sort below.
    for (uint32_t i = 0; i < bounds_.size(); ++i) (bounds_[i].solid ? order_ : flat_).push_back(i);
    // Sort and sweep along x over the boxes with area.
    std::sort(order_.begin(), order_.end(), [this](uint32_t a, uint32_t b) {
        return bounds_[a].minX != bounds_[b].minX ? bounds_[a].minX < bounds_[b].minX : a < b;
    });
    for (size_t k = 0; k < order_.size(); ++k) {
        const Bounds& a = bounds_[order_[k]];
        for (size_t l = k + 1; l < order_.size(); ++l) {
            const Bounds& b = bounds_[order_[l]];
            // Boxes are sorted by minX, so once one starts beyond a's right edge, all later ones
            // do too.
            if (b.minX > a.maxX) break;
            if (b.minY > a.maxY || a.minY > b.maxY) continue;
            candidates_.push_back({std::min(order_[k], order_[l]), std::max(order_[k], order_[l])});
        }
    }
    // A box without area: the bounds test against boxes with area, none among themselves.
    auto meet = [](const Bounds& a, const Bounds& b) {
        return !(b.minX > a.maxX || a.minX > b.maxX || b.minY > a.maxY || a.minY > b.maxY);
    };
    for (size_t k = 0; k < flat_.size(); ++k) {
        uint32_t f = flat_[k];
        for (uint32_t o : order_)
            if (!bounds_[f].finite || meet(bounds_[f], bounds_[o])) candidates_.push_back({std::min(f, o), std::max(f, o)});
        for (size_t l = k + 1; l < flat_.size(); ++l) candidates_.push_back({f, flat_[l]});
    }
    // Restores index order after the sweep, so that handlers are called in an order that does not
    // depend on box positions.
    std::sort(candidates_.begin(), candidates_.end());
}

void ContactSystem::step(World&) {
    active_.clear();
    std::erase_if(colliders_, [](const ComponentRef& r) { return !r.get(); });
    for (auto& r : colliders_) {
        auto* c = static_cast<BoxCollider*>(r.get());
        if (c && c->isActiveAndEnabled()) active_.push_back(c);
    }
    // Nothing runs between these tests, so every box's corners are computed once for the step.
    gatherBounds();
    candidatePairs();
    current_.clear();
    for (auto [i, j] : candidates_) {
        BoxCollider* a = active_[i];
        BoxCollider* b = active_[j];
        // At least one of the two must be a trigger.
        if (!a->isTrigger && !b->isTrigger) continue;
        if (!overlapQuads(bounds_[i].corners, bounds_[j].corners)) continue;
        if (a->node().isAncestorOf(&b->node()) || b->node().isAncestorOf(&a->node())) continue;
        // The lower id goes first, so a pair compares equal from step to step even if the
        // colliders change places in active_.
        if (a->id() > b->id()) std::swap(a, b);
        current_.push_back({ComponentRef(a), ComponentRef(b), a->id(), b->id()});
    }
    auto same = [](const Pair& x, const Pair& y) { return x.ida == y.ida && x.idb == y.idb; };
    auto& previous = previous_;
    previous.clear();
    // Leaves pairs_ empty for refilling and keeps both buffers' memory.
    previous.swap(pairs_);
    auto& reports = reports_;
    reports.clear();
    for (auto& p : previous) {
        bool still = std::any_of(current_.begin(), current_.end(), [&](const Pair& q) { return same(p, q); });
        if (!still) reports.push_back({p, 2});
    }
    for (auto& p : current_) {
        bool was = std::any_of(previous.begin(), previous.end(), [&](const Pair& q) { return same(p, q); });
        reports.push_back({p, was ? 1 : 0});
        // pairs_ is complete before the first report goes out, so a collider disabled by a handler
        // finds its new contacts there and ends them.
        pairs_.push_back(p);
    }
    for (auto& [p, kind] : reports) {
        // An earlier handler may have disabled either side, which makes a queued enter or stay
        // stale. Exits skip this check, since a disabled collider is one reason for them.
        if (kind != 2) {
            auto* a = p.a.get();
            auto* b = p.b.get();
            if (!a || !b || !a->isActiveAndEnabled() || !b->isActiveAndEnabled()) continue;
        }
        report(p.a, p.b, kind);
        report(p.b, p.a, kind);
    }
}

}  // namespace tw
