/*
 * Projects nodes through their world's camera into screen pixels, both to aim the driver's finger
 * and to check that a node is on screen.
 */
#include "app/coords.h"

#include "engine/core/node.h"
#include "engine/core/world.h"
#include "engine/render/scene_walk.h"

namespace tw {

Vec2 nodeScreenPoint(const Node& node) {
    Vec2 local{0, 0};
    if (node.hasRect()) local = node.rectMin() + node.rectSize() * 0.5f;
    Vec2 w = node.transformPoint(local);
    Vec3 s = node.world().camera().worldToScreen({w.x, w.y, 0});
    return {s.x, s.y};
}

ScreenBox nodeScreenBox(const Node& node) {
    if (!node.hasRect()) {
        Vec2 p = nodeScreenPoint(node);
        // A box of zero size, so inside() then tests just this point.
        return {p, p};
    }
    ScreenBox box;
    screenBounds(node.world().camera(), node.worldMatrix(), node.rectMin(), node.rectMin() + node.rectSize(), box.min,
                 box.max);
    return box;
}

}  // namespace tw
