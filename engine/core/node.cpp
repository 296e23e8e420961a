/*
 * Implements the node tree and the transforms and UI rectangles that depend on it. Each parent
 * owns its children and the world owns the roots, so moving a node means moving its unique_ptr
 * between lists. World position, rotation, scale and rectangle sizes are not cached: each query
 * walks up the parents. Activity in the hierarchy is stored instead, so setActive() and
 * setParent() must have the world propagate it.
 */
#include "engine/core/node.h"

#include "engine/core/component.h"
#include "engine/core/log.h"
#include "engine/core/reflect.h"
#include "engine/core/world.h"

namespace tw {

Node::~Node() {
    // Emptied by hand because members are destroyed only after this body: children and components
    // must go while the node still holds its slot.
    children_.clear();
    components_.clear();
    if (world_) world_->releaseSlot(*this);
}

// Looks at direct children only, inactive ones included; among equal names the first in sibling
// order wins.
Node* Node::childNamed(std::string_view name) const {
    for (auto& c : children_)
        if (c->name_ == name) return c.get();
    return nullptr;
}

int Node::siblingIndex() const {
    const auto& list = parent_ ? parent_->children_ : world_->roots_;
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i].get() == this) return int(i);
    return -1;
}

void Node::setSiblingIndex(int index) {
    auto& list = parent_ ? parent_->children_ : world_->roots_;
    int cur = siblingIndex();
    // A node missing from its list stops here, which also keeps an empty list from reaching the
    // clamp with an upper bound of -1.
    if (cur < 0) return;
    index = std::clamp(index, 0, int(list.size()) - 1);
    if (index == cur) return;
    auto self = std::move(list[size_t(cur)]);
    // The index means the final place, after the removal: moving A to 2 in A B C D leaves B C D,
    // then B C A D.
    list.erase(list.begin() + cur);
    list.insert(list.begin() + index, std::move(self));
}

void Node::setAsLastSibling() {
    const auto& list = parent_ ? parent_->children_ : world_->roots_;
    setSiblingIndex(int(list.size()) - 1);
}
void Node::setAsFirstSibling() { setSiblingIndex(0); }

bool Node::isAncestorOf(const Node* other) const {
    for (const Node* n = other; n; n = n->parent_)
        if (n == this) return true;
    return false;
}

Node* Node::root() {
    Node* n = this;
    while (n->parent_) n = n->parent_;
    return n;
}

void Node::setParent(Node* parent, bool worldPositionStays) {
    if (parent == parent_) return;
    // isAncestorOf() counts the node itself, so this also refuses making a node its own parent. A
    // cycle would make the upward walks endless.
    if (parent && isAncestorOf(parent)) {
        log::error("Cannot move '", path(), "' under its own descendant '", parent->path(), "'");
        return;
    }
    // Read before the move, since all three depend on the old parent chain.
    Vec3 wp = position();
    float wr = rotation();
    Vec3 ws = lossyScale();
    auto& from = parent_ ? parent_->children_ : world_->roots_;
    std::unique_ptr<Node> self;
    for (auto it = from.begin(); it != from.end(); ++it)
        if (it->get() == this) {
            self = std::move(*it);
            from.erase(it);
            break;
        }
    parent_ = parent;
    auto& to = parent ? parent->children_ : world_->roots_;
    // The node becomes the last sibling under its new parent.
    to.push_back(std::move(self));
    if (worldPositionStays) {
        setPosition(wp);
        setRotation(wr);
        Vec3 ps = parent ? parent->lossyScale() : Vec3{1, 1, 1};
        // Divides out the new parent's scale: world scale 3 under a parent of 2 gives a local 1.5.
        // An axis where the parent's scale is zero takes the world value as it is.
        scale_ = {ps.x != 0 ? ws.x / ps.x : ws.x, ps.y != 0 ? ws.y / ps.y : ws.y, ps.z != 0 ? ws.z / ps.z : ws.z};
    }
    world_->propagateActive(*this, parent ? parent->activeInHierarchy_ : true);
}

Node* Node::find(std::string_view path) const {
    const Node* cur = this;
    size_t start = 0;
    // Allowing start == path.size() lets a trailing slash yield one last empty part. Empty parts
    // and "." are skipped, so "A//B/" equals "A/B" and "" gives this node; ".." above a root gives
    // null.
    while (cur && start <= path.size()) {
        size_t slash = path.find('/', start);
        std::string_view part = path.substr(start, slash == std::string_view::npos ? std::string_view::npos : slash - start);
        if (!part.empty() && part != ".") {
            if (part == "..") cur = cur->parent_;
            else cur = cur->childNamed(part);
        }
        if (slash == std::string_view::npos) break;
        start = slash + 1;
    }
    return const_cast<Node*>(cur);
}

Node* Node::findOrLog(std::string_view p) const {
    Node* n = find(p);
    if (!n) log::error("Node '", p, "' not found under '", path(), "'");
    return n;
}

std::string Node::path() const {
    if (!parent_) return name_;
    return parent_->path() + "/" + name_;
}

void Node::setActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    // The parent's effective state is passed down, not its own flag; a root counts as having an
    // active parent.
    world_->propagateActive(*this, parent_ ? parent_->activeInHierarchy_ : true);
}

bool Node::hasTag(std::string_view tag) const {
    for (auto& t : tags_)
        if (t == tag) return true;
    return false;
}

void Node::addTag(std::string tag) {
    if (!hasTag(tag)) tags_.push_back(std::move(tag));
}

// An override wins even without a rect. Otherwise sizeDelta is added to the share of the parent
// spanned by the anchors: in a parent 1080 wide, anchors 0 to 1 with sizeDelta -40 give 1040,
// while equal anchors give sizeDelta alone.
Vec2 Node::rectSize() const {
    if (hasSizeOverride_) return sizeOverride_;
    if (!hasRect_) return {0, 0};
    Vec2 ps = parent_ ? parent_->rectSize() : Vec2{0, 0};
    return {rect_.sizeDelta.x + ps.x * (rect_.anchorMax.x - rect_.anchorMin.x),
            rect_.sizeDelta.y + ps.y * (rect_.anchorMax.y - rect_.anchorMin.y)};
}

Vec2 Node::rectMin() const {
    Vec2 s = rectSize();
    return {-rect_.pivot.x * s.x, -rect_.pivot.y * s.y};
}

// The point in the parent's local space from which anchoredPosition is measured. For a parent 400
// wide with a centred pivot, the left edge is -200; anchors 0 to 1 and pivot 0.25 put the
// reference at -100.
Vec2 Node::anchorReference() const {
    if (!parent_) return {0, 0};
    Vec2 ps = parent_->rectSize();
    Vec2 pmin = parent_->rectMin();
    Vec2 a{lerp(rect_.anchorMin.x, rect_.anchorMax.x, rect_.pivot.x), lerp(rect_.anchorMin.y, rect_.anchorMax.y, rect_.pivot.y)};
    return {pmin.x + ps.x * a.x, pmin.y + ps.y * a.y};
}

Vec3 Node::localPosition() const {
    if (!hasRect_) return position_;
    Vec2 p = anchorReference() + rect_.anchoredPosition;
    return {p.x, p.y, position_.z};
}

// The inverse of localPosition(). A rect node stores x and y as an offset from its anchors, so
// later changes to the parent's size still move it; z goes to position_ either way.
void Node::setLocalPosition(Vec3 p) {
    position_.z = p.z;
    if (!hasRect_) {
        position_ = p;
        return;
    }
    rect_.anchoredPosition = Vec2{p.x, p.y} - anchorReference();
}

Affine Node::localMatrix() const {
    Vec3 p = localPosition();
    return Affine::trs({p.x, p.y}, rotation_, {scale_.x, scale_.y});
}

Affine Node::worldMatrix() const {
    Affine m = localMatrix();
    // Each ancestor is multiplied on the left, so the node's own transform applies first and the
    // root's last.
    for (const Node* n = parent_; n; n = n->parent_) m = n->localMatrix() * m;
    return m;
}

float Node::worldZ() const {
    if (!parent_) return localPosition().z;
    // A parent at depth 3 with z scale 2 puts a child of local z 1 at depth 5.
    return parent_->worldZ() + localPosition().z * parent_->lossyScale().z;
}

Vec3 Node::position() const {
    Vec2 p = worldMatrix().apply({0, 0});
    return {p.x, p.y, worldZ()};
}

void Node::setPosition(Vec3 p) {
    if (!parent_) {
        setLocalPosition(p);
        return;
    }
    Vec2 local = parent_->worldMatrix().inverse().apply({p.x, p.y});
    float sz = parent_->lossyScale().z;
    // Undoes worldZ(); a zero parent scale divides by 1 instead.
    float z = (p.z - parent_->worldZ()) / (sz != 0 ? sz : 1);
    setLocalPosition({local.x, local.y, z});
}

// A plain sum of angles, not wrapped: 350 under 20 reads 370. Mirroring by negative scales is not
// considered.
float Node::rotation() const {
    float r = rotation_;
    for (const Node* n = parent_; n; n = n->parent_) r += n->rotation_;
    return r;
}

void Node::setRotation(float deg) { rotation_ = deg - (parent_ ? parent_->rotation() : 0.0f); }

// Multiplies scales axis by axis and ignores rotation, so skew from a rotated child of an unevenly
// scaled parent does not show.
Vec3 Node::lossyScale() const {
    Vec3 s = scale_;
    for (const Node* n = parent_; n; n = n->parent_) s = {s.x * n->scale_.x, s.y * n->scale_.y, s.z * n->scale_.z};
    return s;
}

Component* Node::addComponent(const TypeInfo& type) {
    if (!type.create) {
        log::error("Component type '", type.name, "' cannot be created on its own");
        return nullptr;
    }
    auto c = type.create();
    // Set before attach(), so the component already has its type when the world registers it.
    c->type_ = &type;
    Component* raw = c.get();
    attach(std::move(c));
    return raw;
}

Component* Node::componentById(uint64_t id) const {
    for (auto& c : components_)
        if (c->id_ == id) return c->destroyed_ ? nullptr : c.get();
    return nullptr;
}

void Node::attach(std::unique_ptr<Component> c) {
    c->node_ = this;
    // The reference is taken before the move empties c. Registration comes last, when the node
    // already owns the component and node_ points back to it.
    Component& ref = *c;
    components_.push_back(std::move(c));
    world_->registerComponent(ref);
}

}  // namespace tw
