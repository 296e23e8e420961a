#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/core/handle.h"
#include "engine/core/math.h"

namespace tw {

class World;
class Component;
class BoxCollider;

// Trigger contacts between enabled colliders on active nodes: begin, stay (every fixed step after the
// first), end (also when a collider is disabled, its node deactivated or destroyed). Each report goes to
// every component of the collider's node, enabled or not, while that node is active.
class ContactSystem {
public:
    void add(BoxCollider& c);
    void remove(BoxCollider& c);
    void step(World& world);
    void componentDisabled(Component& c);
    size_t contactCount() const { return pairs_.size(); }

    struct Bounds {  // one active box's corners for a step, and their bounds widened by a rounding slack
        std::array<Vec2, 4> corners;
        float minX, maxX, minY, maxY;
        bool finite, solid;  // solid: the box has area
    };

private:
    struct Pair {
        ComponentRef a, b;
        uint64_t ida, idb;
    };
    void gatherBounds();
    void candidatePairs();
    void report(const ComponentRef& self, const ComponentRef& other, int kind);
    std::vector<ComponentRef> colliders_;
    std::vector<Pair> pairs_;
    std::vector<Pair> current_;    // scratch, reused every step
    std::vector<BoxCollider*> active_;  // scratch
    std::vector<Pair> previous_;        // scratch
    std::vector<std::pair<Pair, int>> reports_;
    std::vector<Bounds> bounds_;                         // scratch, parallel to active_
    std::vector<uint32_t> order_, flat_;                 // scratch
    std::vector<std::pair<uint32_t, uint32_t>> candidates_;  // scratch
};

}  // namespace tw
