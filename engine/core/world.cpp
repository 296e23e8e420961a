/*
 * Owns the node tree and drives it frame by frame: step() advances the clocks, starts and updates
 * components, resumes sequences, then carries out queued destroys and any scene change. Nodes own
 * their components, while live_ holds raw pointers to them in registration order, so an entry must
 * leave live_ before its component is freed. While building_ is above zero no created or enabled
 * hooks run; activateBuilt() runs them once a subtree is complete. Destroys and scene loads
 * requested during a frame are only recorded, and take effect at its end.
 */
#include "engine/core/world.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/core/reflect.h"
#include "engine/physics/contacts.h"
#include "engine/input/pointer_system.h"

namespace tw {

// The scheduler keeps pointers to the two clocks, which stay valid because a World can be neither
// copied nor assigned.
World::World()
    : scheduler_(&time_, &realTime_),
      contacts_(std::make_unique<ContactSystem>()),
      pointers_(std::make_unique<PointerSystem>()) {}

World::~World() {
    // Sequences go first, while the components that own them still exist.
    scheduler_.stopAll();
    building_ = 1;  // no hooks while tearing down
    for (auto& r : roots_) {
        auto mark = [](auto& self, Node& n) -> void {
            for (auto& c : n.components_) c->destroyed_ = true;
            for (auto& ch : n.children_) self(self, *ch);
        };
        mark(mark, *r);
    }
    // live_ is emptied before the nodes free what it points at. Clearing roots_ here, rather than
    // leaving it to member destruction, lets nodes die while the contact, pointer and scheduler
    // members still exist.
    live_.clear();
    roots_.clear();
}

Node& World::makeNode(std::string name, Node* parent, bool ui) {
    auto owned = std::unique_ptr<Node>(new Node());
    Node& n = *owned;
    n.world_ = this;
    n.name_ = std::move(name);
    // The parent's context is inherited only when no build context is set; a root or a set build
    // context takes buildContext_.
    n.context_ = parent && buildContext_.empty() ? parent->context_ : buildContext_;
    n.hasRect_ = ui;
    uint32_t slot;
    // Slots are reused, so a node is identified by slot and generation together. The node is
    // heap-allocated, so its address in the slot table stays valid when the owning lists grow.
    if (!freeSlots_.empty()) {
        slot = freeSlots_.back();
        freeSlots_.pop_back();
    } else {
        slot = uint32_t(slots_.size());
        slots_.push_back({});
    }
    slots_[slot].node = &n;
    n.slot_ = slot;
    n.gen_ = slots_[slot].gen;
    n.parent_ = parent;
    n.activeInHierarchy_ = parent ? parent->activeInHierarchy_ : true;
    (parent ? parent->children_ : roots_).push_back(std::move(owned));
    return n;
}

Node& World::createNode(std::string name, Node* parent) { return makeNode(std::move(name), parent, false); }
Node& World::createUiNode(std::string name, Node* parent) { return makeNode(std::move(name), parent, true); }

// Frees the slot only if it still points at this node, so a second call does nothing. Raising the
// generation invalidates old handles: after slot 3 at generation 1 is released, nodeAt(3, 1) finds
// generation 2 and returns null, even once the slot is reused.
void World::releaseSlot(Node& n) {
    if (n.slot_ < slots_.size() && slots_[n.slot_].node == &n) {
        slots_[n.slot_].node = nullptr;
        ++slots_[n.slot_].gen;
        freeSlots_.push_back(n.slot_);
    }
}

Node* World::nodeAt(uint32_t slot, uint32_t gen) const {
    if (slot >= slots_.size()) return nullptr;
    const Slot& s = slots_[slot];
    return s.gen == gen ? s.node : nullptr;
}

// During a build the component is only listed; activateBuilt() wakes it later, when its fields and
// neighbours are in place.
void World::registerComponent(Component& c) {
    c.id_ = nextComponentId_++;
    live_.push_back(&c);
    if (!building_ && c.node_->activeInHierarchy_) wake(c);
}

// Runs awake() once in a component's life, even if it is disabled, and onEnable() once per enabled
// period. Each flag is set before its hook so that a nested call cannot run the hook again.
void World::wake(Component& c) {
    if (c.destroyed_) return;
    if (!c.awoken_) {
        c.awoken_ = true;
        c.awake();
    }
    // Tested after awake(), which may have disabled or destroyed the component, or already
    // triggered onEnable() by enabling it.
    if (c.enabled_ && !c.enabledCalled_ && c.node_->activeInHierarchy_ && !c.destroyed_) {
        c.enabledCalled_ = true;
        c.onEnable();
    }
}

// Pairs onEnable() and onDisable() through enabledCalled_. A component that is not awake yet or
// sits on an inactive node gets no hook here; wake() looks at enabled_ when its turn comes. Unlike
// deactivating the node, disabling does not stop the component's sequences.
void World::setComponentEnabledState(Component& c, bool on) {
    if (building_ || !c.awoken_ || !c.node_->activeInHierarchy_ || c.destroyed_) return;
    if (on && !c.enabledCalled_) {
        c.enabledCalled_ = true;
        c.onEnable();
    } else if (!on && c.enabledCalled_) {
        c.enabledCalled_ = false;
        c.onDisable();
    }
    if (!on) contacts_->componentDisabled(c);
}

void World::propagateActive(Node& n, bool parentActive) {
    bool now = parentActive && n.activeSelf_;
    // An unchanged node ends the descent: a child that is itself switched off stays inactive when
    // its parent is turned on, and nothing below it can change either.
    if (now == n.activeInHierarchy_) return;
    // Set before the hooks run, since wake() calls onEnable() only on a node that is already
    // active.
    n.activeInHierarchy_ = now;
    if (now) ++activations_;
    if (!building_) {
        // Index loop: hooks may add components to this node.
        for (size_t i = 0; i < n.components_.size(); ++i) {
            Component& c = *n.components_[i];
            if (c.destroyed_) continue;
            if (now) {
                wake(c);
            } else {
                if (c.enabledCalled_) {
                    c.enabledCalled_ = false;
                    c.onDisable();
                }
                scheduler_.stopOwned(&c);
                contacts_->componentDisabled(c);
            }
        }
    }
    for (size_t i = 0; i < n.children_.size(); ++i) propagateActive(*n.children_[i], now);
}

// Wakes parents before children and skips inactive branches, which propagateActive() wakes when
// they are turned on. Inside an outer build it does nothing, so the outermost builder must call it
// after its endBuild().
void World::activateBuilt(Node& root) {
    if (building_) return;
    auto walk = [this](auto& self, Node& n) -> void {
        if (!n.activeInHierarchy_) return;
        for (size_t i = 0; i < n.components_.size(); ++i) wake(*n.components_[i]);
        for (size_t i = 0; i < n.children_.size(); ++i) self(self, *n.children_[i]);
    };
    walk(walk, root);
}

// Makes the nodes and bare components only. Field values wait until pairs covers the whole
// subtree, because a reference may point to a node that is copied later.
void World::cloneInto(const Node& src, Node& dst, std::vector<std::pair<const Node*, Node*>>& pairs) {
    pairs.emplace_back(&src, &dst);
    dst.context_ = src.context_;
    dst.activeSelf_ = src.activeSelf_;
    dst.tags_ = src.tags_;
    dst.hasRect_ = src.hasRect_;
    dst.position_ = src.position_;
    dst.rotation_ = src.rotation_;
    dst.scale_ = src.scale_;
    dst.rect_ = src.rect_;
    dst.hasSizeOverride_ = src.hasSizeOverride_;
    dst.sizeOverride_ = src.sizeOverride_;
    for (auto& c : src.components_) {
        if (c->destroyed_) continue;
        if (Component* copy = dst.addComponent(*c->type_)) copy->enabled_ = c->enabled_;
    }
    for (auto& ch : src.children_) {
        Node& d = makeNode(ch->name_, &dst, ch->hasRect_);
        cloneInto(*ch, d, pairs);
    }
}

Node& World::instantiate(const Node& original, Node* parent) {
    // Holds back the hooks, so that awake() sees copied fields and not defaults.
    ++building_;
    Node& copy = makeNode(original.name_, parent, original.hasRect_);
    std::vector<std::pair<const Node*, Node*>> pairs;
    cloneInto(original, copy, pairs);
    // Nodes inside the subtree map to their copies; a node outside it maps to itself, so the copy
    // shares outside references with the original.
    CloneMap map = [&pairs](Node* n) -> Node* {
        if (!n) return nullptr;
        for (auto& [s, d] : pairs)
            if (s == n) return d;
        return n;
    };
    for (auto& [s, d] : pairs) {
        // k counts only the source components that cloneInto() did not skip. With A, a destroyed
        // B, and C, the copy holds A and C, so C is matched at k = 1.
        size_t k = 0;
        for (auto& c : s->components_) {
            if (c->destroyed_) continue;
            if (k < d->components_.size()) copyFields(*c, *d->components_[k], map);
            ++k;
        }
    }
    --building_;
    // Activity: the copy is active as its original is, under its new parent.
    auto settle = [](auto& self, Node& n, bool parentActive) -> void {
        n.activeInHierarchy_ = parentActive && n.activeSelf_;
        for (auto& ch : n.children_) self(self, *ch, n.activeInHierarchy_);
    };
    // Needed because makeNode() set each node's activity from its parent before activeSelf_ was
    // copied.
    settle(settle, copy, parent ? parent->activeInHierarchy_ : true);
    activateBuilt(copy);
    return copy;
}

// The flag keeps a node from being queued twice and hides a doomed root from findQuiet() for the
// rest of the frame.
void World::destroy(Node* node) {
    if (!node || node->destroyPending_) return;
    node->destroyPending_ = true;
    pendingNodeDestroy_.emplace_back(node);
}

void World::destroy(Component* c) {
    if (!c) return;
    pendingComponentDestroy_.emplace_back(c);
}

void World::dontDestroyOnLoad(Node* node) {
    if (!node) return;
    // Marks the root because applyPendingScene() looks at survive_ on roots only.
    node->root()->survive_ = true;
}

// Runs the hooks for a whole subtree, parents first, without freeing anything. A component that
// never awoke gets no onDestroy(). Sequences, contacts and pointer state are dropped after the
// hooks, which may still have used them.
void World::callDestroyHooks(Node& n) {
    for (size_t i = 0; i < n.components_.size(); ++i) {
        Component& c = *n.components_[i];
        if (c.destroyed_) continue;
        if (c.enabledCalled_) {
            c.enabledCalled_ = false;
            c.onDisable();
        }
        if (c.awoken_) c.onDestroy();
        scheduler_.stopOwned(&c);
        contacts_->componentDisabled(c);
        pointers_->forget(c);
        c.destroyed_ = true;
    }
    for (size_t i = 0; i < n.children_.size(); ++i) callDestroyHooks(*n.children_[i]);
}

void World::destroyNow(Node& n) {
    callDestroyHooks(n);
    // The marks left by callDestroyHooks() clear the subtree out of live_ before its memory goes.
    std::erase_if(live_, [](Component* c) { return c->destroyed_; });
    auto& list = n.parent_ ? n.parent_->children_ : roots_;
    for (auto it = list.begin(); it != list.end(); ++it)
        if (it->get() == &n) {
            auto doomed = std::move(*it);  // hooks of other nodes may touch the list while this one dies
            list.erase(it);
            return;
        }
}

void World::destroyImmediate(Node* node) {
    if (node) destroyNow(*node);
}

// Repeats until both queues are empty, since a hook may queue more. Each batch is moved out first,
// so such additions cannot disturb the loop over it. References that no longer resolve are
// skipped.
void World::flushDestroyed() {
    while (!pendingNodeDestroy_.empty() || !pendingComponentDestroy_.empty()) {
        auto comps = std::move(pendingComponentDestroy_);
        pendingComponentDestroy_.clear();
        for (auto& ref : comps) {
            Component* c = ref.get();
            if (!c) continue;
            if (c->enabledCalled_) {
                c->enabledCalled_ = false;
                c->onDisable();
            }
            if (c->awoken_) c->onDestroy();
            scheduler_.stopOwned(c);
            contacts_->componentDisabled(*c);
            pointers_->forget(*c);
            c->destroyed_ = true;
            std::erase(live_, c);
            auto& list = c->node_->components_;
            std::erase_if(list, [c](auto& p) { return p.get() == c; });
        }
        auto nodes = std::move(pendingNodeDestroy_);
        pendingNodeDestroy_.clear();
        for (auto& ref : nodes)
            if (Node* n = ref.get()) destroyNow(*n);
    }
}

// For "Canvas/PopUps/PopUpRate" the slash is at 6, so a root named "Canvas" is searched for
// "PopUps/PopUpRate". When several roots share the name, the next one is tried if the rest is not
// found.
Node* World::findQuiet(std::string_view path) const {
    size_t slash = path.find('/');
    std::string_view first = path.substr(0, slash);
    for (auto& r : roots_) {
        if (r->name_ != first || r->destroyPending_) continue;
        if (slash == std::string_view::npos) return r.get();
        if (Node* n = r->find(path.substr(slash + 1))) return n;
    }
    return nullptr;
}

Node* World::find(std::string_view path) const {
    Node* n = findQuiet(path);
    if (!n) log::error("Node '", path, "' not found in scene '", activeScene_, "'");
    return n;
}

// Only records the request; step() applies it at the end of the frame. A later valid request
// replaces it, while an unknown name leaves an earlier one pending.
bool World::loadScene(const std::string& name) {
    if (!sceneSource_ || sceneSource_->buildIndex(name) < 0) {
        log::error("Scene '", name, "' couldn't be loaded because it is not in the build list");
        return false;
    }
    pendingScene_ = name;
    pendingPrepare_ = false;
    return true;
}

bool World::loadSceneAsync(const std::string& name) {
    if (!loadScene(name)) return false;
    // Set after loadScene(), which clears the flag.
    pendingPrepare_ = true;
    return true;
}

bool World::loadSceneAsync(int buildIndex) {
    if (!loadScene(buildIndex)) return false;
    pendingPrepare_ = true;
    return true;
}

bool World::loadScene(int buildIndex) {
    std::string name = sceneSource_ ? sceneSource_->sceneName(buildIndex) : std::string();
    if (name.empty()) {
        log::error("Scene with build index ", buildIndex, " couldn't be loaded because it is not in the build list");
        return false;
    }
    pendingScene_ = name;
    pendingPrepare_ = false;
    return true;
}

int World::activeSceneBuildIndex() const { return sceneSource_ ? sceneSource_->buildIndex(activeScene_) : -1; }

// Skips the build list check and the prepare stage, so the scene is replaced before this returns.
void World::loadSceneNow(const std::string& name) {
    pendingScene_ = name;
    pendingPrepare_ = false;
    applyPendingScene();
}

void World::applyPendingScene() {
    if (pendingScene_.empty()) return;
    // First pass of a non-blocking load: the name stays pending, so the next call, one frame
    // later, finds the flag cleared and builds.
    if (pendingPrepare_) {
        pendingPrepare_ = false;
        if (sceneSource_) sceneSource_->prepareScene(pendingScene_);
        return;
    }
    // Taken out before any hook runs, so a load requested during teardown or building is kept as a
    // new request for a later call.
    std::string name = std::move(pendingScene_);
    pendingScene_.clear();
    if (!sceneSource_) return;
    // Tear down every root that does not survive, then build the new scene.
    std::vector<Node*> doomed;
    // Collected first because destroyNow() removes entries from roots_.
    for (auto& r : roots_)
        if (!r->survive_) doomed.push_back(r.get());
    for (Node* n : doomed) destroyNow(*n);
    flushDestroyed();
    // Set before the build, so hooks that run during it already read the new scene's name.
    activeScene_ = name;
    ++scenesLoaded_;
    if (sceneAhead_ == name) sceneAhead_.clear();
    levelLoadTime_ = time_;
    fixedAccumulator_ = 0;
    if (!sceneSource_->buildScene(*this, name)) log::error("Scene '", name, "' failed to build");
    // Works on a copy so that a listener may add or remove listeners, itself included, while being
    // called.
    auto listeners = sceneListeners_;
    for (auto& [id, f] : listeners) f(name);
}

int World::addSceneLoadedListener(std::function<void(const std::string&)> f) {
    // Scene and pause listeners share one counter, so an id is never used in both lists.
    int id = nextListener_++;
    sceneListeners_.emplace_back(id, std::move(f));
    return id;
}

void World::removeSceneLoadedListener(int id) {
    std::erase_if(sceneListeners_, [id](auto& p) { return p.first == id; });
}

int World::addPauseListener(std::function<void(bool)> f) {
    int id = nextListener_++;
    pauseListeners_.emplace_back(id, std::move(f));
    return id;
}

template <class F>
void World::forEachLive(F f) {
    // Components added during the walk wait for the next one: they have not started yet.
    size_t n = live_.size();
    // The size is checked again each time because a hook may destroy components and shorten live_.
    for (size_t i = 0; i < n && i < live_.size(); ++i) {
        Component* c = live_[i];
        if (c->destroyed_ || !c->enabled_ || !c->started_ || !c->node_->activeInHierarchy_) continue;
        f(*c);
    }
}

// Calls start() once per component, as soon as it is awake, enabled and active. The size is read
// afresh on each turn, so components added by a start() are started in the same pass.
void World::runStarts() {
    for (size_t i = 0; i < live_.size(); ++i) {
        Component* c = live_[i];
        if (c->started_ || c->destroyed_ || !c->awoken_ || !c->enabled_ || !c->node_->activeInHierarchy_) continue;
        c->started_ = true;
        c->start();
    }
}

void World::step(double dt) {
    if (dt < 0) dt = 0;
    ++frameCount_;
    unscaledDelta_ = dt;
    // The cap applies before scaling and only to game time: a 0.5 s frame at scale 1 moves time_
    // by 1/3 s but realTime_ by 0.5 s.
    deltaTime_ = std::min(dt, maxDelta_) * timeScale_;
    time_ += deltaTime_;
    realTime_ += dt;
    if (wall_.isVirtual()) wall_.advance(dt);

    input_.beginFrame();
    pointers_->dispatch(*this);

    runStarts();
    fixedAccumulator_ += deltaTime_;
    int guard = 0;
    // With 0.05 s accumulated this runs two steps of 0.02 and carries 0.01 to the next frame. The
    // 1e-9 absorbs rounding just below a full step. At most 20 steps run per frame; any excess
    // stays in the accumulator.
    while (fixedAccumulator_ + 1e-9 >= fixedDelta_ && guard++ < 20) {
        fixedAccumulator_ -= fixedDelta_;
        forEachLive([](Component& c) { c.fixedUpdate(); });
        contacts_->step(*this);
        scheduler_.runFixedStep();
    }

    // Again, so that components created during the fixed steps have started before update().
    runStarts();
    forEachLive([](Component& c) { c.update(); });
    scheduler_.runFramePhase();
    forEachLive([](Component& c) { c.animate(); });
    forEachLive([](Component& c) { c.lateUpdate(); });
    if (renderHook_) renderHook_();
    scheduler_.runEndOfFrame();
    // After rendering, so nodes queued for destruction this frame are still there for the render
    // hook, and before the scene change.
    flushDestroyed();
    applyPendingScene();
}

double World::secondsToNextFrame() const {
    if (!pendingScene_.empty() || !pendingNodeDestroy_.empty() || !pendingComponentDestroy_.empty()) return 0;
    const Input& in = input_;
    if (in.pointerHeld() || in.pointerPressedThisFrame() || in.pointerReleasedThisFrame() || in.backPressed())
        return 0;
    if (contacts_->contactCount() > 0) return 0;  // stays are reported every fixed step
    for (const Component* c : live_) {
        if (c->destroyed_ || !c->enabled_ || !c->node_->activeInHierarchy_) continue;
        // An awake component still waiting for start() needs a frame, because only step() runs it.
        if (!c->started_ && c->awoken_) return 0;
        if (c->started_ && c->wantsFrames()) return 0;
    }
    return scheduler_.secondsToNextWake(timeScale_);
}

// Reports changes only; a repeated value is ignored. Disabled components are told as well,
// provided they are awake and on an active node.
void World::applicationPause(bool paused) {
    if (paused == paused_) return;
    paused_ = paused;
    size_t n = live_.size();
    for (size_t i = 0; i < n && i < live_.size(); ++i) {
        Component* c = live_[i];
        if (!c->destroyed_ && c->node_->activeInHierarchy_ && c->awoken_) c->onApplicationPause(paused);
    }
    auto listeners = pauseListeners_;
    for (auto& [id, f] : listeners) f(paused);
}

void World::applicationQuit() {
    // Guarded by its own flag, since requestQuit() sets quitRequested_ without running the hooks.
    if (quitDone_) return;
    quitDone_ = true;
    quitRequested_ = true;
    size_t n = live_.size();
    for (size_t i = 0; i < n && i < live_.size(); ++i) {
        Component* c = live_[i];
        if (!c->destroyed_ && c->node_->activeInHierarchy_ && c->awoken_) c->onApplicationQuit();
    }
}

}  // namespace tw
