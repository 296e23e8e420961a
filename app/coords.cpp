#include "app/coords.h"

#include <algorithm>

#include "engine/core/node.h"
#include "engine/core/world.h"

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
        return {p, p};
    }
    const Camera& cam = node.world().camera();
    Vec2 lo = node.rectMin(), hi = lo + node.rectSize();
    ScreenBox box{{1e30f, 1e30f}, {-1e30f, -1e30f}};
    for (Vec2 corner : {lo, hi, Vec2{lo.x, hi.y}, Vec2{hi.x, lo.y}}) {
        Vec2 w = node.transformPoint(corner);
        Vec3 s = cam.worldToScreen({w.x, w.y, 0});
        box.min = {std::min(box.min.x, s.x), std::min(box.min.y, s.y)};
        box.max = {std::max(box.max.x, s.x), std::max(box.max.y, s.y)};
    }
    return box;
}

}  // namespace tw
