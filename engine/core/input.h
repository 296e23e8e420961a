#pragma once
#include <algorithm>
#include <string_view>
#include <vector>

#include "engine/core/math.h"

namespace tw {

class Node;

// Screen coordinates are pixels with the origin at the lower left and y upwards.
struct PointerEvent {
    Vec2 position;       // current pointer position
    Vec2 delta;          // movement since the previous event
    Vec2 pressPosition;  // where the finger went down
    Node* target = nullptr;  // the node that was hit by the press
};

// One finger (mouse and touch alike) and the back key, as a frame sees them.
class Input {
public:
    enum class EventKind { Down, Move, Up, Back };
    struct Event {
        EventKind kind;
        Vec2 position;
    };

    // Fed by the backend or the headless driver before a frame.
    void pushDown(Vec2 screen) { queue_.push_back({EventKind::Down, screen}); }
    void pushMove(Vec2 screen) { queue_.push_back({EventKind::Move, screen}); }
    void pushUp(Vec2 screen) { queue_.push_back({EventKind::Up, screen}); }
    void pushBack() { queue_.push_back({EventKind::Back, {}}); }

    // Read by behaviours.
    Vec2 pointerPosition() const { return position_; }
    bool pointerHeld() const { return held_; }
    bool pointerPressedThisFrame() const { return pressedThisFrame_; }
    bool pointerReleasedThisFrame() const { return releasedThisFrame_; }
    Vec2 pointerDelta() const { return frameDelta_; }
    // "Mouse X" / "Mouse Y": movement this frame, a tenth of a pixel per unit like common desktop engines.
    float axis(std::string_view name) const;
    bool backPressed() const { return backThisFrame_; }

    // World internals.
    std::vector<Event>& queue() { return queue_; }
    void beginFrame() {
        pressedThisFrame_ = releasedThisFrame_ = backThisFrame_ = false;
        frameDelta_ = {};
    }
    void applyDown(Vec2 p) { position_ = p; held_ = true; pressedThisFrame_ = true; }
    void applyMove(Vec2 p) { frameDelta_ += p - position_; position_ = p; }
    void applyUp(Vec2 p) { position_ = p; held_ = false; releasedThisFrame_ = true; }
    void applyBack() { backThisFrame_ = true; }

private:
    std::vector<Event> queue_;
    Vec2 position_{};
    Vec2 frameDelta_{};
    bool held_ = false, pressedThisFrame_ = false, releasedThisFrame_ = false, backThisFrame_ = false;
};

inline float Input::axis(std::string_view name) const {
    if (name == "Mouse X") return frameDelta_.x * 0.1f;
    if (name == "Mouse Y") return frameDelta_.y * 0.1f;
    return 0;
}

// Orthographic main camera looking down -z from z = 0, centred on the origin. It keeps the portrait reference
// view (half-height 5 world units on a 9:16 screen) wholly in sight: on a wider screen the height fits and the
// sides show more; on a taller one the width fits and more shows above and below. The root canvas fits the
// same way, so canvas and world stay aligned on every shape.
class Camera {
public:
    void setScreenSize(int w, int h) { w_ = w > 0 ? w : 1; h_ = h > 0 ? h : 1; }
    int screenWidth() const { return w_; }
    int screenHeight() const { return h_; }
    float aspect() const { return float(w_) / float(h_); }
    float orthographicSize() const { return size_; }
    void setOrthographicSize(float s) { size_ = s; }
    Vec3 position() const { return pos_; }
    void setPosition(Vec3 p) { pos_ = p; }
    static constexpr float kReferenceAspect = 9.0f / 16.0f;
    float pixelsPerUnit() const { return std::min(h_ / (2 * size_), w_ / (2 * size_ * kReferenceAspect)); }
    Vec3 worldToScreen(Vec3 w) const {
        float k = pixelsPerUnit();
        return {(w.x - pos_.x) * k + w_ * 0.5f, (w.y - pos_.y) * k + h_ * 0.5f, w.z - pos_.z};
    }
    Vec3 screenToWorld(Vec3 s) const {
        float k = pixelsPerUnit();
        return {(s.x - w_ * 0.5f) / k + pos_.x, (s.y - h_ * 0.5f) / k + pos_.y, pos_.z + s.z};
    }

private:
    int w_ = 1080, h_ = 1920;
    float size_ = 5;
    Vec3 pos_{0, 0, 0};
};

}  // namespace tw
