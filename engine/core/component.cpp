/*
 * Resolves weak references to nodes and components, and forwards a component's state changes and
 * sequences to its World. References hold identifiers and are looked up on each get, so callers
 * must check for null every time.
 */
#include "engine/core/component.h"

#include "engine/core/log.h"
#include "engine/core/reflect.h"
#include "engine/core/world.h"

namespace tw {

NodeRef::NodeRef(Node* node) {
    if (!node) return;
    world_ = &node->world();
    slot_ = node->slot();
    gen_ = node->generation();
}

Node* NodeRef::get() const { return world_ ? world_->nodeAt(slot_, gen_) : nullptr; }

ComponentRef::ComponentRef(Component* c) {
    if (!c) return;
    node_ = NodeRef(&c->node());
    id_ = c->id();
}

Component* ComponentRef::get() const {
    Node* n = node_.get();
    return n ? n->componentById(id_) : nullptr;
}

Component::~Component() = default;

World& Component::world() const { return node_->world(); }

const std::string& Component::typeName() const { return type_->name; }

void Component::setEnabled(bool enabled) {
    // An unchanged value tells the world nothing. Otherwise the flag is set first, so code reached
    // from the call below reads the new state.
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    node_->world().setComponentEnabledState(*this, enabled);
}

bool Component::isActiveAndEnabled() const { return enabled_ && !destroyed_ && node_->activeInHierarchy(); }

Coroutine Component::startCoroutine(Task task, std::string name) {
    // Only the node's activity and destruction count here; a disabled component may still start
    // sequences. On refusal the task is destroyed without having run, and the empty handle reports
    // Stopped.
    if (!node_->activeInHierarchy() || destroyed_) {
        log::error("Sequence '", name, "' could not be started: '", node_->path(), "' is inactive");
        return Coroutine();
    }
    return world().scheduler().start(this, std::move(task), std::move(name));
}

void Component::stopCoroutine(std::string_view name) { world().scheduler().stopOwned(this, name); }
void Component::stopCoroutine(const Coroutine& c) { world().scheduler().stop(c); }
void Component::stopAllCoroutines() { world().scheduler().stopOwned(this); }
bool Component::isCoroutineRunning(std::string_view name) const {
    return node_->world().scheduler().isRunning(this, name);
}

}  // namespace tw
