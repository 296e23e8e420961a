#pragma once
// A tool flying onto its spot by itself (the taping tool, a thermometer): the child's hand is taken off it, the
// button bar makes way for the hint panel, and it moves a fixed step at a time until it is close enough to land.
#include "engine/core/coro.h"
#include "engine/core/math.h"

namespace tw {
class Node;
}

namespace tw::game {

class ItemDragScript;
struct HoldHints;

// The drag behaviour holds the tool where the flight puts it and does not send it home; the hint panel (where
// the game has one) replaces the button bar.
void takeForFlight(const HoldHints& hints, ItemDragScript* drag, bool hintPanel);
// Moves `tool` toward `goal` by `step` world units every `stepSeconds` until it is within `landing` of it in x
// and y, and puts it on the goal.
Task flyNodeTo(Node& tool, Vec3 goal, float step, double stepSeconds, float landing);

}  // namespace tw::game
