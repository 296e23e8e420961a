#pragma once
#include <vector>

#include "engine/core/handle.h"
#include "engine/render/scene_walk.h"

namespace tw {

class World;
class Component;

// Turns the queued finger events into press / drag / release calls. A press goes to the topmost raycast
// target's node; when no enabled component there takes it, it bubbles to the parent. Drag and release
// go to whoever took the press, even when the finger has left it.
class PointerSystem {
public:
    void dispatch(World& world);
    void forget(Component& c);
    Node* lastPressTarget() const { return lastTarget_.get(); }
    bool holding() const { return !pressed_.empty(); }

private:
    std::vector<ComponentRef> pressed_;
    std::vector<WalkItem> items_;
    NodeRef lastTarget_;
    Vec2 pressPosition_{};
    Vec2 last_{};
};

}  // namespace tw
