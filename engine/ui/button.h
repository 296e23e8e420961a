#pragma once
#include <functional>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/reflect.h"

namespace tw {

class ScrollRect;

// "Call operation op (with arg) on target": in files
// { "target": "Canvas/Menu", "component": "MenuManager", "op": "OpenMenu", "arg": 3 }.
// Without a component name the first component of the target that has the operation is called.
struct OpBinding {
    NodeRef target;
    std::string targetPath;  // as written, for messages once the target is gone
    std::string component;
    std::string op;
    OpArg arg;
};

// Calls a binding, logging a missing target, component or operation. Returns whether it was called.
bool invokeBinding(const OpBinding& b, const Node& from);

// A click is a press and a release inside the button while it, and every canvas group above it, is
// interactable. A finger that moves further than kDragThreshold hands the gesture to the nearest
// scroll rect above, and the click is off.
class Button : public Component {
    TW_COMPONENT(Button)
public:
    static constexpr float kDragThreshold = 10;  // screen pixels
    bool interactable = true;
    std::vector<OpBinding> onClick;
    float pressedScale = 1;  // the node's scale is multiplied by this while the finger is down
    std::vector<std::function<void()>> listeners;  // code-added handlers, after the file's bindings

    static void describe(TypeBuilder<Button>& t);
    void addListener(std::function<void()> f) { listeners.push_back(std::move(f)); }
    void removeAllListeners() { listeners.clear(); }
    bool isInteractable() const;  // own flag, enabled, and the canvas groups above
    void click();                  // runs the bindings and listeners as a click would
    bool pressed() const { return pressed_; }

    bool onPointerDown(const PointerEvent& e) override;
    void onDrag(const PointerEvent& e) override;
    void onPointerUp(const PointerEvent& e) override;
    void onDisable() override;

private:
    void release();
    ScrollRect* parentScroll() const;
    bool releasedInside(Vec2 screen) const;
    bool pressed_ = false;
    bool pressAllowed_ = false;
    bool scaled_ = false;
    Vec3 restScale_{1, 1, 1};
    Ref<ScrollRect> forwardTo_;
};

}  // namespace tw
