#include "app/coords.h"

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

}  // namespace tw
