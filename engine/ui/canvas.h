#pragma once
#include <algorithm>

#include "engine/core/component.h"
#include "engine/core/reflect.h"

namespace tw {

// How many screen pixels one reference pixel takes when a reference-sized canvas fits a screen: the whole
// reference rectangle stays in sight (width or height matches, whichever is tighter); the rest of the screen
// widens the canvas on that axis, equally on both sides. On a 9:16 screen both match.
inline float fitScale(Vec2 reference, float screenWidth, float screenHeight) {
    return std::min(screenWidth / reference.x, screenHeight / reference.y);
}

// A root canvas is drawn by the main camera at plane distance 100, scaled from the reference resolution by
// fitScale and centred on the camera: anchors at its edges follow the screen's edges, so bars stay at the
// edges and stretched backgrounds fill the screen. A nested canvas with overrideSorting draws at its own order.
class Canvas : public Component {
    TW_COMPONENT(Canvas)
public:
    Vec2 referenceResolution{1080, 1920};
    float planeDistance = 100;
    int sortingOrder = 0;
    bool overrideSorting = false;
    Canvas() { walkRole_ = WalkRole::Canvas; }
    static void describe(TypeBuilder<Canvas>& t);
    void awake() override { fit(); }
    void lateUpdate() override { fit(); }
    bool isRoot() const;
    void fit();  // places and scales a root canvas for the current screen
    float scaleFactor() const;  // screen pixels per reference pixel
};

// Node-wide alpha, interactable and blocks-input flags for a subtree.
class CanvasGroup : public Component {
    TW_COMPONENT(CanvasGroup)
public:
    float alpha = 1;
    bool interactable = true;
    bool blocksRaycasts = true;
    bool ignoreParentGroups = false;
    CanvasGroup() { walkRole_ = WalkRole::CanvasGroup; }
    static void describe(TypeBuilder<CanvasGroup>& t);
};

}  // namespace tw
