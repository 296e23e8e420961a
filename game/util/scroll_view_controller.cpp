/*
 * Turns pointer movement into a target position for a content node and eases the node towards it
 * frame by frame. Init() has to run first: it places the content, measures the grid step and works
 * out the range from min to max. Pointer events become world points for press(), drag() and
 * release(); the last two change endPos and leave the content itself to update(). Half a second
 * after a release NextMove() may pull endPos to a grid step. The forwarding class hands its events
 * to a controller found above it.
 */
#include "game/util/scroll_view_controller.h"

#include <algorithm>
#include <cmath>

#include "engine/core/coro.h"
#include "engine/core/input.h"
#include "engine/core/log.h"
#include "engine/core/node.h"
#include "engine/core/reflect_builder.h"
#include "engine/core/world.h"
#include "game/variants/game_class.h"

namespace tw::game {

void ScrollViewController::describe(TypeBuilder<ScrollViewController>& t) {
    using S = ScrollViewController;
    t.field("scrollView", &S::scrollView)
        .field("horizontal", &S::horizontal)
        .field("locked", &S::locked)
        .field("centerOfChild", &S::centerOfChild)
        .field("centeredOnStart", &S::centeredOnStart)
        .field("hasSpace", &S::hasSpace)
        .field("speed", &S::speed)
        .op("NextMove", &S::NextMove)
        .op("SetSpeedNormal", &S::SetSpeedNormal);
}
TW_REGISTER_GAME_CLASS(ScrollViewController, "ScrollViewController")

void ScrollViewControllerOthers::describe(TypeBuilder<ScrollViewControllerOthers>&) {}
TW_REGISTER_GAME_CLASS(ScrollViewControllerOthers, "ScrollViewControllerOthers")

void ScrollViewController::onEnable() {
    state = State::Init;
    scrollSpeed = kScrollSpeed;
    thersholdX = kThresholdX;
    thersholdY = kThresholdY;
}

Vec3 ScrollViewController::contentPosition() const {
    Node* content = scrollView.get();
    return content ? content->localPosition() : Vec3{};
}

Vec3 ScrollViewController::withAlong(Vec3 v, float a) const {
    (horizontal ? v.x : v.y) = a;
    return v;
}

// The ends are sorted first because std::clamp is undefined when its lower bound exceeds the
// upper, and a start position away from zero can leave min above max.
float ScrollViewController::clampAlong(float a) const {
    if (!locked) return a;
    float lo = along(min), hi = along(max);
    return std::clamp(a, std::min(lo, hi), std::max(lo, hi));
}

void ScrollViewController::Init(Vec3 startPos, int childCount, bool isDisable) {
    disableScroll = isDisable;
    scrollSpeed = kScrollSpeed;
    Node* content = scrollView.get();
    if (!content) {
        log::error("ScrollViewController on '", node().path(), "': no scrollView");
        return;
    }
    content->setLocalPosition(startPos);
    // A disabled list is still placed at startPos, but its step, range and target keep their
    // former values.
    if (disableScroll) return;
    // The step comes from the first two children, so the items must be evenly spaced; with fewer
    // than two the former step stays.
    if (content->childCount() >= 2) {
        Vec3 a = content->child(0)->localPosition(), b = content->child(1)->localPosition();
        difrenceX = std::fabs(a.x - b.x);
        difrenceY = std::fabs(a.y - b.y);
    }
    Vec3 p = content->localPosition();
    min = max = p;
    // An empty list counts as zero gaps, not minus one. Five items 4 apart, started at 0 without
    // the extra space, give a length of 16 and a range from -16 to 0.
    const int gaps = std::max(childCount - 1, 0);
    if (horizontal) {
        float length = difrenceX * float(gaps);
        if (hasSpace) {
            p.x += difrenceX / 2;
            content->setLocalPosition(p);
            max = p;
            length += difrenceX;
        }
        min.x = -length - p.x;
    } else {
        float length = difrenceY * float(gaps);
        if (hasSpace) {
            p.y -= difrenceY / 2;
            content->setLocalPosition(p);
            min = p;
            length += difrenceY;
        }
        // A column grows downwards, so its content moves up to show later items and the far end is
        // max, not min.
        max.y = length - p.y;
    }
    endPos = content->localPosition();
    if (centeredOnStart) {
        endPos = (min + max) * 0.5f;
        content->setLocalPosition(endPos);
        // The midpoint may lie between two steps: four items 4 apart give -6, and an unlocked list
        // then eases to -8.
        NextMove();
    }
    state = State::Stay;
}

void ScrollViewController::press(Vec3 world) {
    if (disableScroll) return;
    lastMousePos_ = firstMousePos_ = world;
    firstMousePosTime_ = this->world().time();
    state = State::Stay;
}

void ScrollViewController::drag(Vec3 world) {
    if (disableScroll || !scrollView) return;
    // Measured from the last accepted point, so slow movements add up until they pass a threshold
    // instead of being lost.
    Vec3 d = world - lastMousePos_;
    if (std::fabs(d.x) > thersholdX || std::fabs(d.y) > thersholdY) {
        state = State::Moving;
        Vec3 p = contentPosition();
        // The new target starts from where the content is now, not from the old endPos. At the
        // default speed of 0.2 a finger movement of 2 puts it 10 units ahead.
        endPos = withAlong(p, clampAlong(along(p) + along(d) / speed));
        lastMousePos_ = world;
    }
    // Restarting the window keeps a long drag from counting in full when release() measures from
    // firstMousePos_.
    if (this->world().time() - firstMousePosTime_ >= kFlickWindow) {
        firstMousePos_ = world;
        firstMousePosTime_ = this->world().time();
    }
}

void ScrollViewController::release(Vec3 world) {
    if (disableScroll || !scrollView) return;
    Vec3 p = contentPosition();
    endPos = withAlong(p, clampAlong(along(p) + along(world - firstMousePos_) / (speed * 5)));
    // A second release within the wait replaces the pending snap, so NextMove() runs once, after
    // the later one.
    stopCoroutine("NextMove");
    // The controller is passed as a parameter because the coroutine keeps its parameters, while
    // captures would die with the temporary lambda.
    startCoroutine(
        [](ScrollViewController* self) -> Task {
            co_await wait(kFlickWindow);
            self->NextMove();
        }(this),
        "NextMove");
}

void ScrollViewController::NextMove() {
    const float step = horizontal ? difrenceX : difrenceY;
    Vec3 p = contentPosition();
    float snapped = along(p);
    if (step > 0) {
        // Halves go to the even neighbour, as the platforms' own rounding does.
        snapped = step * std::nearbyint(along(p) / step);
        float lo = std::min(along(min), along(max)), hi = std::max(along(min), along(max));
        snapped = std::clamp(snapped, lo, hi);
    }
    if (centerOfChild && std::fabs(along(p) - along(min)) > kEndMargin && std::fabs(along(p) - along(max)) > kEndMargin)
        endPos = withAlong(p, snapped);
    // An unlocked list snaps whatever centerOfChild says and even near an end, so the test above
    // decides only for locked lists.
    if (!locked) endPos = withAlong(p, snapped);
    state = State::Stay;
}

void ScrollViewController::SetSpeedNormal() {
    state = State::Stay;
    scrollSpeed = kScrollSpeed;
}

void ScrollViewController::update() {
    Node* content = scrollView.get();
    if (disableScroll || state == State::Init || !content) return;
    Vec3 p = content->localPosition();
    Vec3 gap = endPos - p;
    // Easing alone would only creep closer, so the last 0.01 is closed by writing endPos exactly;
    // that also lets wantsFrames() turn false.
    if (std::fabs(gap.x) <= kSettled && std::fabs(gap.y) <= kSettled && std::fabs(gap.z) <= kSettled) {
        if (gap.x != 0 || gap.y != 0 || gap.z != 0) content->setLocalPosition(endPos);
        return;
    }
    // The cap keeps a long frame from overshooting: 0.3 s at speed 5 would give 1.5 times the gap.
    float f = std::min(1.0f, world().deltaTime() * scrollSpeed);
    content->setLocalPosition(p + gap * f);
}

bool ScrollViewController::wantsFrames() const {
    if (disableScroll || state == State::Init || !scrollView) return false;
    Vec3 gap = endPos - contentPosition();
    return std::fabs(gap.x) > 0 || std::fabs(gap.y) > 0;
}

Vec3 ScrollViewController::toWorld(const PointerEvent& e) const {
    return world().camera().screenToWorld({e.position.x, e.position.y, 0});
}

bool ScrollViewController::onPointerDown(const PointerEvent& e) {
    press(toWorld(e));
    return true;
}
void ScrollViewController::onDrag(const PointerEvent& e) { drag(toWorld(e)); }
void ScrollViewController::onPointerUp(const PointerEvent& e) { release(toWorld(e)); }

// The search starts at the parent; a node without one gets no list, and its pointer handlers then
// do nothing.
void ScrollViewControllerOthers::awake() {
    Node* parent = node().parent();
    ScrollViewController* list = parent ? parent->getInParent<ScrollViewController>() : nullptr;
    use = Ref<ScrollViewController>(list);
    if (!list) log::warn("ScrollViewControllerOthers on '", node().path(), "': no ScrollViewController above it");
}

bool ScrollViewControllerOthers::onPointerDown(const PointerEvent& e) {
    ScrollViewController* list = use.get();
    return list && list->onPointerDown(e);
}
void ScrollViewControllerOthers::onDrag(const PointerEvent& e) {
    if (ScrollViewController* list = use.get()) list->onDrag(e);
}
void ScrollViewControllerOthers::onPointerUp(const PointerEvent& e) {
    if (ScrollViewController* list = use.get()) list->onPointerUp(e);
}

}  // namespace tw::game
