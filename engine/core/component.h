#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/core/coro.h"
#include "engine/core/handle.h"
#include "engine/core/math.h"

namespace tw {

class Node;
class World;
struct TypeInfo;
struct PointerEvent;
class BoxCollider;
class Graphic;

// Base of every behaviour and built-in component. Hooks are called by the World:
// awake (created) -> onEnable -> start (before the first frame) -> fixedUpdate/update/lateUpdate ...
// -> onDisable -> onDestroy. A disabled component or one on an inactive node gets no frame or pointer work;
// trigger contacts still reach it while its node is active.
class Component {
public:
    virtual ~Component();
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;

    Node& node() const { return *node_; }
    World& world() const;
    uint64_t id() const { return id_; }
    const TypeInfo& typeInfo() const { return *type_; }
    const std::string& typeName() const;

    bool enabled() const { return enabled_; }
    void setEnabled(bool enabled);
    bool isActiveAndEnabled() const;
    bool destroyed() const { return destroyed_; }

    template <class T> T* get() const;  // a sibling component on the same node

    // Hooks.
    virtual void awake() {}
    virtual void onEnable() {}
    virtual void start() {}
    virtual void fixedUpdate() {}
    virtual void update() {}
    virtual void animate() {}  // engine components (animators, particles, audio) advance here, after update
    virtual void lateUpdate() {}
    // True while this component changes with time by itself (a clip playing, particles alive, a tool gliding
    // home): the window then keeps running frames. A component that only answers input or calls needs none.
    virtual bool wantsFrames() const { return false; }
    virtual void onDisable() {}
    virtual void onDestroy() {}
    virtual void onApplicationPause(bool /*paused*/) {}
    virtual void onApplicationQuit() {}
    // Pointer: return true to take the press; drag and release then go to the components that took it.
    virtual bool onPointerDown(const PointerEvent&) { return false; }
    virtual void onDrag(const PointerEvent&) {}
    virtual void onPointerUp(const PointerEvent&) {}
    virtual void onTriggerEnter(BoxCollider& /*other*/) {}
    virtual void onTriggerStay(BoxCollider& /*other*/) {}
    virtual void onTriggerExit(BoxCollider& /*other*/) {}
    // Raycast targets (pictures, texts, colliders) answer whether a world point hits them.
    virtual bool raycastTarget() const { return false; }
    virtual bool hitTest(Vec2 /*worldPoint*/) const { return false; }
    virtual const Graphic* asGraphic() const { return nullptr; }
    // The components the scene walk treats apart, told without a cast per component per frame.
    enum class WalkRole : uint8_t { Plain, Canvas, CanvasGroup, Sprite, RectMask };
    WalkRole walkRole() const { return walkRole_; }

    // Timed sequences owned by this component. A sequence runs at once up to its first wait.
    Coroutine startCoroutine(Task task, std::string name = {});
    void stopCoroutine(std::string_view name);
    void stopCoroutine(const Coroutine& c);
    void stopAllCoroutines();
    bool isCoroutineRunning(std::string_view name) const;

protected:
    Component() = default;
    WalkRole walkRole_ = WalkRole::Plain;  // set by the constructors of those components

private:
    friend class World;
    friend class Node;
    friend struct TypeRegistryAccess;
    Node* node_ = nullptr;
    const TypeInfo* type_ = nullptr;
    uint64_t id_ = 0;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool enabledCalled_ = false;  // onEnable ran without a matching onDisable
    bool destroyed_ = false;
};

// Behaviours are the game's components; the alias keeps the game code reading naturally.
using Behaviour = Component;

}  // namespace tw

#include "engine/core/node.h"

namespace tw {
template <class T>
T* Component::get() const {
    return node_->get<T>();
}
}  // namespace tw
