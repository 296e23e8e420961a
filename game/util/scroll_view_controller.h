#pragma once
// A row or column of items in the scene's world space dragged with the finger: the content follows the drag
// (divided by `speed`), keeps some of the release speed, eases towards its target every frame and can snap so
// that an item sits on a grid step. The list is grabbed on the controller's own collider or, through
// ScrollViewControllerOthers, on any item's. A scene places it and calls Init.
//
//   list->Init({0, 0, 0}, int(list->scrollView->childCount()), false);
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/math.h"
#include "engine/core/reflect.h"

namespace tw::game {

class ScrollViewController : public Behaviour {
    TW_COMPONENT(ScrollViewController)
public:
    static void describe(TypeBuilder<ScrollViewController>& t);
    enum class State { Init, Stay, Moving };
    static constexpr float kThresholdX = 1.6f, kThresholdY = 1;  // world units a finger moves before a drag counts
    static constexpr float kScrollSpeed = 5;
    static constexpr double kFlickWindow = 0.5;  // also the wait before a release snaps
    static constexpr float kSettled = 0.01f;
    static constexpr float kEndMargin = 0.1f;  // snapping leaves a list this close to an end where it is

    NodeRef scrollView;  // the content that moves; its children are the items
    bool horizontal = true;
    bool locked = false;         // keep the content inside [min, max]
    bool centerOfChild = false;  // snap to a grid step after a release, except at either end
    bool centeredOnStart = false;
    bool hasSpace = false;  // half a step of margin at the start of the range
    bool disableScroll = false;
    float speed = 0.2f;
    float scrollSpeed = kScrollSpeed;
    float thersholdX = kThresholdX, thersholdY = kThresholdY;
    float difrenceX = 0, difrenceY = 0;  // the grid step: distance of the first two items
    Vec3 min{}, max{};
    Vec3 endPos{};
    State state = State::Init;

    void onEnable() override;
    void update() override;
    bool wantsFrames() const override;
    bool onPointerDown(const PointerEvent& e) override;
    void onDrag(const PointerEvent& e) override;
    void onPointerUp(const PointerEvent& e) override;

    void Init(Vec3 startPos, int childCount, bool isDisable);
    void NextMove();
    void SetSpeedNormal();

    // The pointer in world space, for the forwarding items and for tests.
    void press(Vec3 world);
    void drag(Vec3 world);
    void release(Vec3 world);

    Vec3 contentPosition() const;

private:
    float along(Vec3 v) const { return horizontal ? v.x : v.y; }
    Vec3 withAlong(Vec3 v, float a) const;
    float clampAlong(float a) const;
    Vec3 toWorld(const PointerEvent& e) const;

    Vec3 lastMousePos_{}, firstMousePos_{};
    double firstMousePosTime_ = 0;
};

// On an item of the list: its presses, drags and releases move the list it belongs to.
class ScrollViewControllerOthers : public Behaviour {
    TW_COMPONENT(ScrollViewControllerOthers)
public:
    static void describe(TypeBuilder<ScrollViewControllerOthers>& t);
    Ref<ScrollViewController> use;  // found among the node's parents

    void awake() override;
    bool onPointerDown(const PointerEvent& e) override;
    void onDrag(const PointerEvent& e) override;
    void onPointerUp(const PointerEvent& e) override;
};

}  // namespace tw::game
