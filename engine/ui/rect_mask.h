#pragma once
#include "engine/core/component.h"
#include "engine/core/reflect.h"

namespace tw {

// Clips what its subtree draws, and where it takes presses, to this node's rectangle on the screen, on the axes
// asked. A strip of shelves wider than the screen stays a strip of one shelf on a wide screen.
class RectMask : public Component {
    TW_COMPONENT(RectMask)
public:
    bool horizontal = true;
    bool vertical = true;
    RectMask() { walkRole_ = WalkRole::RectMask; }
    static void describe(TypeBuilder<RectMask>& t);
};

}  // namespace tw
