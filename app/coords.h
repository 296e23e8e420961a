#pragma once
// Where a script's finger lands. Reference-canvas coordinates are 1080 px across, x right and y DOWN from the
// top-left corner; screens match the canvas by width, as the root canvas does.
#include "engine/core/math.h"

namespace tw {

class Node;

constexpr float kReferenceWidth = 1080;

inline Vec2 referenceToScreen(Vec2 ref, int screenWidth, int screenHeight) {
    float k = float(screenWidth) / kReferenceWidth;
    return {ref.x * k, float(screenHeight) - ref.y * k};
}

inline Vec2 screenToReference(Vec2 screen, int screenWidth, int screenHeight) {
    float k = float(screenWidth) / kReferenceWidth;
    return {screen.x / k, (float(screenHeight) - screen.y) / k};
}

// The screen point of a node: its world position through the main camera; for a UI node, its rect's centre.
Vec2 nodeScreenPoint(const Node& node);

}  // namespace tw
