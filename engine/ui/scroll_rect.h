#pragma once
#include <functional>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/reflect.h"

namespace tw {

// Drags its content inside the viewport (its own rectangle unless set). Elastic lets the content go past
// its bounds with resistance and springs it back; Clamped stops at the bounds. After release it glides on
// (inertia) and slows by decelerationRate per second. Positions are in the content's parent's units.
class ScrollRect : public Component {
    TW_COMPONENT(ScrollRect)
public:
    enum class Movement : uint8_t { Unrestricted, Elastic, Clamped };
    bool horizontal = true;
    bool vertical = true;
    NodeRef content;
    NodeRef viewport;  // none: this node
    Movement movementType = Movement::Elastic;
    float elasticity = 0.1f;  // seconds to spring back
    bool inertia = true;
    float decelerationRate = 0.135f;  // share of the speed left after one second
    Vec2 velocity{};
    std::vector<std::function<void(Vec2)>> onValueChanged;  // normalised position, once per frame it changed

    static void describe(TypeBuilder<ScrollRect>& t);
    void addValueChangedListener(std::function<void(Vec2)> f) { onValueChanged.push_back(std::move(f)); }

    // 0..1 per axis: 0 shows the left / bottom end of the content, 1 the right / top end.
    Vec2 normalizedPosition() const;
    void setNormalizedPosition(Vec2 p);
    float horizontalNormalizedPosition() const { return normalizedPosition().x; }
    float verticalNormalizedPosition() const { return normalizedPosition().y; }
    void setHorizontalNormalizedPosition(float v);
    void setVerticalNormalizedPosition(float v);
    void stopMovement() { velocity = {}; }
    bool dragging() const { return dragging_; }

    // The gesture, in screen pixels; buttons inside hand theirs over through these.
    void beginDrag(Vec2 screen);
    void dragTo(Vec2 screen);
    void endDrag();

    bool onPointerDown(const PointerEvent& e) override;
    void onDrag(const PointerEvent& e) override;
    void onPointerUp(const PointerEvent& e) override;
    void onDisable() override { dragging_ = false; velocity = {}; }
    void lateUpdate() override;
    bool wantsFrames() const override { return velocity.x != 0 || velocity.y != 0; }

private:
    struct Bounds {
        Vec2 min, max;
        Vec2 size() const { return max - min; }
    };
    Node* viewNode() const;
    Vec2 contentPosition() const;
    void setContentPosition(Vec2 p);
    Vec2 toContentSpace(Vec2 screen) const;
    bool bounds(Bounds& view, Bounds& content) const;
    Vec2 offsetFor(Vec2 delta) const;  // what brings the content, moved by delta, back inside the view
    void notifyIfChanged();

    bool dragging_ = false;
    Vec2 pointerStart_{}, contentStart_{}, previous_{};
    Vec2 lastNormalized_{};
    bool haveNormalized_ = false;
};

}  // namespace tw
