#pragma once
// A behaviour on a drag-to-place tool that can hold its placing back. The dressing is one: it is put on only
// once the patient's last tools are done. The hold-over tool asks every gate on its node before placing, and
// a tool carrying a gate is dropped after placing, so the child cannot keep dragging the dressing around.
namespace tw {
class Node;
}

namespace tw::game {

class PlacingGate {
public:
    virtual ~PlacingGate() = default;
    virtual bool allowsPlacing() const = 0;
    // The tool was placed on `target` (marked done, not yet counted).
    virtual void onPlaced(Node& /*target*/) {}
};

}  // namespace tw::game
