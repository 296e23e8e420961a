/*
 * Turns pointer events into clicks and runs what a click is bound to. A press records whether it
 * may click and scales the node; letting go inside restores the scale and clicks if the button is
 * still interactable. A drag past the threshold under an active ScrollRect drops the press and
 * hands the gesture to that scroll. click() runs the bindings first, then the listeners. The codec
 * loads, copies and saves bindings, and its deferred load step finds the component with the same
 * lookup a click uses.
 */
#include "engine/ui/button.h"

#include "engine/core/reflect_builder.h"
#include "engine/core/world.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/ui_util.h"

namespace tw {

namespace {
// Walks up the base types, so a binding that names a base type also matches a component derived
// from it.
bool typeIsNamed(const Component& c, const std::string& name) {
    for (const TypeInfo* t = &c.typeInfo(); t; t = t->base)
        if (t->hasName(name)) return true;
    return false;
}

// The component a binding calls: the first of the named type, or the first that has the operation.
// nullptr when none; why goes to *why.
Component* bindingTarget(Node& target, const OpBinding& b, std::string* why) {
    for (auto& cp : target.components()) {
        Component& c = *cp;
        if (c.destroyed()) continue;
        if (!b.component.empty()) {
            if (!typeIsNamed(c, b.component)) continue;
            // With a type named, the first live match decides: if it lacks the operation the
            // lookup fails, even when a later component of that type has it.
            if (offeredOp(c, b.op)) return &c;
            if (why) *why = b.component + " on '" + target.path() + "' has no operation '" + b.op + "'";
            return nullptr;
        }
        if (offeredOp(c, b.op)) return &c;
    }
    if (why)
        *why = b.component.empty() ? "no component of node '" + target.path() + "' has an operation '" + b.op + "'"
                                   : "node '" + target.path() + "' has no " + b.component;
    return nullptr;
}

}  // namespace

// The component is looked up anew on each call, so components added or destroyed since loading are
// taken into account. False means nothing was called, or is callOperation()'s own result.
bool invokeBinding(const OpBinding& b, const Node& from) {
    Node* target = b.target.get();
    if (!target) {
        log::error("'", from.path(), "': target '", b.targetPath, "' of '", b.op, "' ",
                   b.target.isNull() ? "is not set" : "no longer exists");
        return false;
    }
    std::string why;
    Component* c = bindingTarget(*target, b, &why);
    if (!c) {
        log::error("'", from.path(), "': ", why);
        return false;
    }
    return callOperation(*c, b.op, b.arg);
}

template <>
struct FieldCodec<OpBinding> {
    static constexpr const char* kind = "binding";
    static void load(OpBinding& v, const nlohmann::json& j, LoadContext& ctx) {
        if (!j.is_object())
            return ctx.error("expected { \"target\": path, \"op\": name, ... }, got " + detail::jsonBrief(j));
        // Starts from defaults, so keys absent from the JSON keep nothing of an earlier value.
        v = OpBinding();
        // Types are checked before anything is read: get<std::string>() below throws on a value
        // that is not a text.
        for (auto& [key, value] : j.items()) {
            if (key == "target" || key == "component" || key == "op") {
                if (!value.is_string()) return ctx.error("'" + key + "' must be a text, got " + detail::jsonBrief(value));
            } else if (key != "arg") {
                return ctx.error("unknown key '" + key + "' in an operation binding");
            }
        }
        if (!j.contains("op") || j["op"].get<std::string>().empty()) return ctx.error("operation binding without 'op'");
        if (!j.contains("target")) return ctx.error("operation binding '" + j["op"].get<std::string>() + "' without 'target'");
        v.op = j["op"].get<std::string>();
        v.targetPath = j["target"].get<std::string>();
        if (j.contains("component")) v.component = j["component"].get<std::string>();
        if (j.contains("arg")) {
            const auto& a = j["arg"];
            // Integers are tested before numbers in general, since is_number() holds for both: 3
            // becomes an int, 3.0 a float.
            if (a.is_boolean()) v.arg = a.get<bool>();
            else if (a.is_number_integer()) v.arg = a.get<int>();
            else if (a.is_number()) v.arg = a.get<float>();
            else if (a.is_string()) v.arg = a.get<std::string>();
            else if (!a.is_null()) return ctx.error("'arg' must be true/false, a number or a text, got " + detail::jsonBrief(a));
        }
        // The loader checks that the target has the operation; the argument's type is checked here.
        ctx.checkOperation(v.targetPath, v.component, v.op);
        // The callback holds v by reference, so the binding must stay at its address until the
        // loader has run it.
        ctx.deferNode(v.targetPath, [&v, &ctx](Node* n) {
            v.target = NodeRef(n);
            Component* c = n ? bindingTarget(*n, v, nullptr) : nullptr;
            if (!c) return;
            const OpInfo* op = offeredOp(*c, v.op);
            if (!argFits(op->argKind, v.arg)) {
                ctx.error("operation '" + v.op + "' of " + c->typeName() + " needs a " + op->argKind + " argument, got " +
                          describeArg(v.arg));
                return;
            }
            // A node argument is a path like the target's, resolved (and checked) with the rest of the file. One
            // that does not resolve stays a path: the click logs it and does nothing.
            auto* path = std::get_if<std::string>(&v.arg);
            if (op->argKind == "node" && path && !path->empty())
                ctx.deferNode(*path, [&v](Node* argNode) {
                    if (argNode) v.arg = NodeRef(argNode);
                });
            else if (path && !op->argNames.empty())
                ctx.checkName(op->argNames, *path, c);
        });
    }
    // Plain assignment leaves the target and a node argument referring to the source's nodes, so
    // both go through the map.
    static void copy(const OpBinding& s, OpBinding& d, const CloneMap& map) {
        d = s;
        d.target = NodeRef(map(s.target.get()));
        if (auto* n = std::get_if<NodeRef>(&d.arg)) *n = NodeRef(map(n->get()));
    }
    static void save(const OpBinding& v, nlohmann::json& j) {
        Node* n = v.target.get();
        // A live target is saved by its current path, which follows renames and moves; the loaded
        // path serves when there is no node.
        j = {{"target", n ? n->path() : v.targetPath}, {"op", v.op}};
        if (!v.component.empty()) j["component"] = v.component;
        std::visit([&j](auto& a) {
            using A = std::decay_t<decltype(a)>;
            if constexpr (std::is_same_v<A, float>) j["arg"] = detail::shortFloat(a);
            else if constexpr (std::is_same_v<A, NodeRef>) j["arg"] = detail::nodePath(a.get());
            else if constexpr (!std::is_same_v<A, std::monostate>) j["arg"] = a;
        }, v.arg);
    }
};

void Button::describe(TypeBuilder<Button>& t) {
    t.field("interactable", &Button::interactable)
        .field("onClick", &Button::onClick)
        .field("pressedScale", &Button::pressedScale)
        .op("Click", &Button::click);
}
TW_REGISTER(Button)

bool Button::isInteractable() const { return interactable && isActiveAndEnabled() && groupsAllowInteraction(node()); }

// Does not check isInteractable() itself; onPointerUp() does so before calling.
void Button::click() {
    auto bindings = onClick;  // a handler may rebind this button
    for (auto& b : bindings) invokeBinding(b, node());
    // Copied after the bindings have run, so a listener added by a binding is called in this
    // click, while one added by a listener waits for the next.
    auto handlers = listeners;
    for (auto& f : handlers)
        if (f) f();
}

bool Button::releasedInside(Vec2 screen) const {
    if (node().hasRect()) return rectContainsScreenPoint(node(), screen);
    // A world button: whatever it is picked by (a collider, a sprite).
    Vec3 w = world().camera().screenToWorld({screen.x, screen.y, 0});
    for (auto& c : node().components())
        if (c->raycastTarget() && c->hitTest({w.x, w.y})) return true;
    return false;
}

// Starts above the button's own node and passes over inactive scrolls, so the nearest active one
// gets the drag.
ScrollRect* Button::parentScroll() const {
    for (Node* n = node().parent(); n; n = n->parent())
        if (auto* s = n->get<ScrollRect>(); s && s->isActiveAndEnabled()) return s;
    return nullptr;
}

// Takes the press even when not interactable, so that what lies beneath does not get it.
bool Button::onPointerDown(const PointerEvent&) {
    pressed_ = true;
    pressAllowed_ = isInteractable();
    forwardTo_ = Ref<ScrollRect>();
    // Without the scaled_ test, a second press before a release would take the pressed scale for
    // the rest scale: at pressedScale 0.9, a node of scale 1 would shrink to 0.81 and come back to
    // 0.9.
    if (pressAllowed_ && pressedScale != 1 && !scaled_) {
        restScale_ = node().localScale();
        node().setLocalScale(restScale_ * pressedScale);
        scaled_ = true;
    }
    return true;
}

void Button::onDrag(const PointerEvent& e) {
    if (ScrollRect* s = forwardTo_.get()) return s->dragTo(e.position);
    // Distance is measured from the press position, so slow drags add up. pressAllowed_ is not
    // asked: a button that may not click still lets its scroll be dragged.
    if (!pressed_ || (e.position - e.pressPosition).length() <= kDragThreshold) return;
    if (ScrollRect* s = parentScroll()) {
        // Clears the press before the scroll takes over, so letting go after a scroll does not
        // click.
        release();
        forwardTo_ = s;
        // From where the finger went down, so the content stays under it.
        s->beginDrag(e.pressPosition);
        s->dragTo(e.position);
    }
}

void Button::onPointerUp(const PointerEvent& e) {
    if (ScrollRect* s = forwardTo_.get()) {
        forwardTo_ = Ref<ScrollRect>();
        s->endDrag();
        return;
    }
    // Read before release() clears both flags. release() in turn comes before the hit test and
    // click(), so the test uses the rest scale and handlers find the button at rest.
    bool wasPressed = pressed_ && pressAllowed_;
    release();
    if (wasPressed && isInteractable() && releasedInside(e.position)) click();
}

// Ends the gesture without a click: a pointer-up that follows finds neither a press nor a scroll
// to end.
void Button::onDisable() {
    release();
    if (ScrollRect* s = forwardTo_.get()) s->endDrag();
    forwardTo_ = Ref<ScrollRect>();
}

// Can be called at any time, pressed or not: scaled_ makes sure restScale_ is put back once, and
// only after a press has stored it.
void Button::release() {
    pressed_ = false;
    pressAllowed_ = false;
    if (scaled_) {
        node().setLocalScale(restScale_);
        scaled_ = false;
    }
}

}  // namespace tw
