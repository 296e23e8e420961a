#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/handle.h"
#include "engine/core/math.h"

namespace tw {

class Component;
class World;
struct TypeInfo;

// UI layout of a node under a canvas, in reference pixels of the parent's rectangle.
struct RectLayout {
    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    Vec2 anchoredPosition{0, 0};
    Vec2 sizeDelta{100, 100};
};

class Node {
public:
    ~Node();
    Node(const Node&) = delete;
    Node& operator=(const Node&) = delete;

    World& world() const { return *world_; }
    uint32_t slot() const { return slot_; }
    uint32_t generation() const { return gen_; }

    const std::string& name() const { return name_; }
    void setName(std::string name) { name_ = std::move(name); }
    // Which game's scene made this node (a free-form label the engine only carries along).
    const std::string& context() const { return context_; }
    void setContext(std::string c) { context_ = std::move(c); }

    // Hierarchy.
    Node* parent() const { return parent_; }
    size_t childCount() const { return children_.size(); }
    Node* child(size_t i) const { return i < children_.size() ? children_[i].get() : nullptr; }
    const std::vector<std::unique_ptr<Node>>& children() const { return children_; }
    Node* childNamed(std::string_view name) const;
    int siblingIndex() const;
    void setSiblingIndex(int index);
    void setAsLastSibling();
    void setAsFirstSibling();
    // Moves under a new parent (nullptr: a root of the world). With worldPositionStays the node keeps its
    // world position, rotation and scale.
    void setParent(Node* parent, bool worldPositionStays = true);
    bool isAncestorOf(const Node* other) const;
    Node* root();

    // "A/B/C" below this node. Does not log; World::find and Node::findOrLog do.
    Node* find(std::string_view path) const;
    Node* findOrLog(std::string_view path) const;
    std::string path() const;  // from its root, "Canvas/PopUps/PopUpRate"

    // Activity.
    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void setActive(bool active);
    bool destroyPending() const { return destroyPending_; }
    bool surviveLoads() const { return survive_; }

    // Tags.
    const std::vector<std::string>& tags() const { return tags_; }
    bool hasTag(std::string_view tag) const;
    void addTag(std::string tag);

    // Transform. Rotation is in degrees about the z axis; z positions carry layering depth.
    Vec3 localPosition() const;
    void setLocalPosition(Vec3 p);
    Vec3 position() const;
    void setPosition(Vec3 p);
    float localRotation() const { return rotation_; }
    void setLocalRotation(float deg) { rotation_ = deg; }
    float rotation() const;
    void setRotation(float deg);
    Vec3 localScale() const { return scale_; }
    void setLocalScale(Vec3 s) { scale_ = s; }
    Vec3 lossyScale() const;
    // The frame in which an animation last changed this node's scale (0: never). Pictures below a node whose
    // size is in motion are drawn from a neighbouring raster instead of being rasterised at every size.
    uint64_t scaleAnimatedFrame() const { return scaleAnimatedFrame_; }
    void markScaleAnimated(uint64_t frame) { scaleAnimatedFrame_ = frame; }
    Affine localMatrix() const;
    Affine worldMatrix() const;
    float worldZ() const;
    Vec2 transformPoint(Vec2 local) const { return worldMatrix().apply(local); }
    Vec2 inverseTransformPoint(Vec2 world) const { return worldMatrix().inverse().apply(world); }

    // UI rectangle (nodes under a canvas). A node without one has a zero-size rect.
    bool hasRect() const { return hasRect_; }
    void enableRect(bool on = true) { hasRect_ = on; }
    const RectLayout& rect() const { return rect_; }
    RectLayout& rect() { return rect_; }
    Vec2 anchoredPosition() const { return rect_.anchoredPosition; }
    void setAnchoredPosition(Vec2 p) { rect_.anchoredPosition = p; }
    Vec2 sizeDelta() const { return rect_.sizeDelta; }
    void setSizeDelta(Vec2 s) { rect_.sizeDelta = s; }
    Vec2 rectSize() const;           // resolved size in local units
    Vec2 rectMin() const;            // lower-left corner in local units (relative to the pivot)
    void setRectSizeOverride(Vec2 s) { sizeOverride_ = s; hasSizeOverride_ = true; }  // canvases set theirs

    // Components.
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
    template <class T> T* get() const;
    template <class T> std::vector<T*> getAll() const;
    template <class T> T* getInChildren(bool includeInactive = false) const;
    template <class T> std::vector<T*> getAllInChildren(bool includeInactive = false) const;
    template <class T> T* getInParent() const;
    template <class T, class... A> T& add(A&&... args);
    Component* addComponent(const TypeInfo& type);
    Component* componentById(uint64_t id) const;

private:
    friend class World;
    friend class Component;
    Node() = default;
    Vec2 anchorReference() const;
    void attach(std::unique_ptr<Component> c);
    template <class T> void collectInChildren(std::vector<T*>& out, bool includeInactive) const;

    World* world_ = nullptr;
    uint32_t slot_ = 0, gen_ = 0;
    std::string name_;
    std::string context_;
    Node* parent_ = nullptr;
    std::vector<std::unique_ptr<Node>> children_;
    std::vector<std::unique_ptr<Component>> components_;
    std::vector<std::string> tags_;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = false;  // set when attached to the world
    bool destroyPending_ = false;
    bool survive_ = false;
    bool hasRect_ = false;
    bool hasSizeOverride_ = false;
    Vec3 position_{};  // local; for rect nodes x/y come from the rect layout
    float rotation_ = 0;
    Vec3 scale_{1, 1, 1};
    uint64_t scaleAnimatedFrame_ = 0;
    RectLayout rect_;
    Vec2 sizeOverride_{};
};

template <class T>
T* Node::get() const {
    for (auto& c : components_)
        if (auto* t = dynamic_cast<T*>(c.get())) return t;
    return nullptr;
}

template <class T>
std::vector<T*> Node::getAll() const {
    std::vector<T*> out;
    for (auto& c : components_)
        if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    return out;
}

template <class T>
void Node::collectInChildren(std::vector<T*>& out, bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy_) return;
    for (auto& c : components_)
        if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    for (auto& ch : children_) ch->collectInChildren(out, includeInactive);
}

template <class T>
T* Node::getInChildren(bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy_) return nullptr;
    if (auto* t = get<T>()) return t;
    for (auto& ch : children_)
        if (auto* t = ch->getInChildren<T>(includeInactive)) return t;
    return nullptr;
}

template <class T>
std::vector<T*> Node::getAllInChildren(bool includeInactive) const {
    std::vector<T*> out;
    collectInChildren(out, includeInactive);
    return out;
}

template <class T>
T* Node::getInParent() const {
    for (const Node* n = this; n; n = n->parent_)
        if (auto* t = n->get<T>()) return t;
    return nullptr;
}

template <class T, class... A>
T& Node::add(A&&... args) {
    auto c = std::make_unique<T>(std::forward<A>(args)...);
    T& ref = *c;
    c->type_ = &T::staticType();
    attach(std::move(c));
    return ref;
}

}  // namespace tw
