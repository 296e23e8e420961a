#pragma once
#include "engine/core/component.h"
#include "engine/core/reflect.h"

namespace tw {

// A root canvas is drawn by the main camera at plane distance 100, scaled from the reference resolution
// so that its width matches the screen. A nested canvas with overrideSorting draws at its own order.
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
