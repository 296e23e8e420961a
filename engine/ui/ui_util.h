#pragma once
#include "engine/core/math.h"

namespace tw {

class Node;

// False when a CanvasGroup on the node or above it (up to one that ignores its parents) is not interactable.
bool groupsAllowInteraction(const Node& node);

// A screen point (pixels, y up) in the node's local units.
Vec2 screenToLocal(const Node& node, Vec2 screen);

// Whether a screen point falls inside the node's UI rectangle.
bool rectContainsScreenPoint(const Node& node, Vec2 screen);

// Critically damped approach of current to target over about smoothTime seconds; velocity carries over.
float smoothDamp(float current, float target, float& velocity, float smoothTime, float dt);

}  // namespace tw
