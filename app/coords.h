#pragma once
// Where a script's finger lands. Reference-canvas coordinates are x right and y DOWN from the top-left corner
// of the 1080 x 1920 reference rectangle, which the root canvas fits to the screen and centres (fitScale): on
// 9:16 it is the whole screen; elsewhere the extra band beside or above and below it has coordinates past
// its edges (below 0 or beyond 1080 / 1920).
#include "engine/core/math.h"
#include "engine/ui/canvas.h"

namespace tw {

class Node;

constexpr float kReferenceWidth = 1080;
constexpr float kReferenceHeight = 1920;

inline Vec2 referenceToScreen(Vec2 ref, int screenWidth, int screenHeight) {
    float w = float(screenWidth), h = float(screenHeight);
    float k = fitScale({kReferenceWidth, kReferenceHeight}, w, h);
    return {w * 0.5f + (ref.x - kReferenceWidth * 0.5f) * k, h * 0.5f - (ref.y - kReferenceHeight * 0.5f) * k};
}

inline Vec2 screenToReference(Vec2 screen, int screenWidth, int screenHeight) {
    float w = float(screenWidth), h = float(screenHeight);
    float k = fitScale({kReferenceWidth, kReferenceHeight}, w, h);
    return {kReferenceWidth * 0.5f + (screen.x - w * 0.5f) / k, kReferenceHeight * 0.5f - (screen.y - h * 0.5f) / k};
}

// The screen point of a node: its world position through the main camera; for a UI node, its rect's centre.
Vec2 nodeScreenPoint(const Node& node);

// The screen pixels a node covers: the bounding box of its rectangle's corners through the main camera (rotation
// and scale included); a node without a rectangle covers just its screen point.
struct ScreenBox {
    Vec2 min, max;
    bool inside(int screenWidth, int screenHeight, float slack = 0.5f) const {
        return min.x >= -slack && min.y >= -slack && max.x <= screenWidth + slack && max.y <= screenHeight + slack;
    }
};
ScreenBox nodeScreenBox(const Node& node);

}  // namespace tw
