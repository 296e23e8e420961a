#pragma once
#include <array>

#include "engine/core/reflect.h"
#include "engine/core/component.h"

namespace tw {

// A box trigger, rotated and scaled with its node. A zero size takes the node's UI rectangle.
class BoxCollider : public Component {
    TW_COMPONENT(BoxCollider)
public:
    Vec2 size{0, 0};
    Vec2 offset{0, 0};
    bool isTrigger = true;
    bool pickable = true;  // also a target for pointer presses

    static void describe(TypeBuilder<BoxCollider>& t);
    void awake() override;
    void onDestroy() override;
    std::array<Vec2, 4> worldCorners() const;
    bool overlaps(const BoxCollider& other) const;
    bool raycastTarget() const override { return pickable; }
    bool hitTest(Vec2 worldPoint) const override;
};

}  // namespace tw
