/*
 * Delivers queued pointer events to scene components in the order they were queued. A Down event
 * picks a target and records in pressed_ which components took the press; later Move and Up events
 * go to those components without picking again. Input is updated before the handlers of each event
 * run, so they see the state that belongs to it.
 */
#include "engine/input/pointer_system.h"

#include "engine/core/world.h"

namespace tw {

void PointerSystem::forget(Component& c) {
    std::erase_if(pressed_, [&c](const ComponentRef& r) { return r.get() == &c; });
}

void PointerSystem::dispatch(World& world) {
    Input& in = world.input();
    auto& queue = in.queue();
    if (queue.empty()) {
        return;
    }
    // Indexing and copying the event keep the loop valid if a handler appends to the queue; such
    // events are handled in this same call.
    for (size_t qi = 0; qi < queue.size(); ++qi) {
        Input::Event e = queue[qi];
        switch (e.kind) {
            case Input::EventKind::Back: in.applyBack(); break;
            case Input::EventKind::Down: {
                in.applyDown(e.position);
                // A new press replaces the old one, whose takers get no onPointerUp.
                pressed_.clear();
                pressPosition_ = last_ = e.position;
                walkScene(world, items_);
                Component* hit = pick(world, items_, e.position);
                lastTarget_ = hit ? NodeRef(&hit->node()) : NodeRef();
                PointerEvent ev{e.position, {}, e.position, hit ? &hit->node() : nullptr};
                // Every enabled component on a node is offered the press, so several may take it;
                // the climb ends at the first node with a taker.
                for (Node* n = hit ? &hit->node() : nullptr; n && pressed_.empty(); n = n->parent()) {
                    for (size_t i = 0; i < n->components().size(); ++i) {
                        Component* c = n->components()[i].get();
                        if (c->isActiveAndEnabled() && c->onPointerDown(ev)) pressed_.emplace_back(c);
                    }
                }
                break;
            }
            case Input::EventKind::Move: {
                in.applyMove(e.position);
                // The delta is measured from the previous event: a press at x 10 and moves to 14
                // and 20 give 4, then 6.
                PointerEvent ev{e.position, e.position - last_, pressPosition_, lastTarget_.get()};
                last_ = e.position;
                if (!in.pointerHeld()) break;
                // Iterates over a copy because a handler may lead to forget() or otherwise change
                // pressed_.
                auto targets = pressed_;
                for (auto& r : targets)
                    if (Component* c = r.get(); c && c->isActiveAndEnabled()) c->onDrag(ev);
                break;
            }
            case Input::EventKind::Up: {
                in.applyUp(e.position);
                PointerEvent ev{e.position, e.position - last_, pressPosition_, lastTarget_.get()};
                last_ = e.position;
                // Emptied before the calls, so holding() is already false inside onPointerUp.
                auto targets = std::move(pressed_);
                pressed_.clear();
                for (auto& r : targets)
                    if (Component* c = r.get(); c && c->isActiveAndEnabled()) c->onPointerUp(ev);
                break;
            }
        }
    }
    queue.clear();
}

}  // namespace tw
