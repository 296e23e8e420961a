/*
 * Answers whether a node may be interacted with, maps screen points into its rectangle and eases a
 * value towards a target.
 */
#include "engine/ui/ui_util.h"

#include "engine/core/world.h"
#include "engine/ui/canvas.h"

namespace tw {

bool groupsAllowInteraction(const Node& node) {
    for (const Node* n = &node; n; n = n->parent()) {
        bool stop = false;
        for (auto& c : n->components()) {
            auto* g = dynamic_cast<const CanvasGroup*>(c.get());
            if (!g || !g->enabled() || g->destroyed()) continue;
            if (!g->interactable) return false;
            // Acted on only after the node's remaining components, so another group on the same
            // node can still refuse.
            stop = stop || g->ignoreParentGroups;
        }
        if (stop) break;
    }
    return true;
}

Vec2 screenToLocal(const Node& node, Vec2 screen) {
    Vec3 w = node.world().camera().screenToWorld({screen.x, screen.y, 0});
    return node.inverseTransformPoint({w.x, w.y});
}

bool rectContainsScreenPoint(const Node& node, Vec2 screen) {
    Vec2 p = screenToLocal(node, screen);
    Vec2 mn = node.rectMin(), mx = mn + node.rectSize();
    return p.x >= mn.x && p.x <= mx.x && p.y >= mn.y && p.y <= mx.y;
}

float smoothDamp(float current, float target, float& velocity, float smoothTime, float dt) {
    if (dt <= 0) return current;
    // Keeps omega finite when smoothTime is zero or negative.
    smoothTime = std::max(0.0001f, smoothTime);
    float omega = 2.0f / smoothTime;
    float x = omega * dt;
    // Approximates exp(-x) without calling it: x = 1 gives 1 / 2.715, about 0.368. The result
    // stays between 0 and 1 for any positive x, so a long frame cannot make the motion blow up.
    float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    float change = current - target;
    float temp = (velocity + omega * change) * dt;
    velocity = (velocity - omega * temp) * decay;
    float out = target + (change + temp) * decay;
    // Never overshoot the target.
    if ((target - current > 0) == (out > target)) {
        out = target;
        velocity = 0;
    }
    return out;
}

}  // namespace tw
