// Checks of a controller against the node its animator sits on (the asset check runs these).
#include "engine/anim/controller.h"
#include "engine/anim/targets.h"
#include "engine/core/node.h"
#include "engine/core/input.h"  // graphic.h uses Camera
#include "engine/render/graphic.h"
#include "engine/ui/canvas.h"

namespace tw {

// Name and kind must both match, so a field called "sprite" of another kind does not end the
// search. Destroyed components are passed over. info is written only on success; when null is
// returned the caller's pointer is unchanged.
Component* componentWithField(const Node& n, std::string_view field, std::string_view kind, const FieldInfo** info) {
    for (auto& c : n.components()) {
        if (c->destroyed()) continue;
        const FieldInfo* f = offeredField(*c, field);
        if (f && f->kind == kind) {
            if (info) *info = f;
            return c.get();
        }
    }
    return nullptr;
}

namespace {
// Why a target node cannot take a property, or "" when it can.
std::string targetProblem(const Node& target, TrackProperty p) {
    switch (p) {
        // Either component will do for alpha, while interactable below insists on a CanvasGroup.
        case TrackProperty::Alpha:
            if (!target.get<CanvasGroup>() && !target.get<Graphic>()) return "has no CanvasGroup or graphic";
            break;
        case TrackProperty::Interactable:
            if (!target.get<CanvasGroup>()) return "has no CanvasGroup";
            break;
        case TrackProperty::Color:
            if (!target.get<Graphic>()) return "has no graphic";
            break;
        case TrackProperty::Sprite:
            if (!componentWithField(target, "sprite", "sprite")) return "has no component with a sprite";
            break;
        case TrackProperty::Fill:
            if (!componentWithField(target, "fillAmount", "float")) return "has no component with a fillAmount";
            break;
        case TrackProperty::AnchoredPosition:
            if (!target.hasRect()) return "has no UI rect";
            break;
        // The remaining properties ask for no particular component, so they pass on any node.
        default:
            break;
    }
    return {};
}
}  // namespace

// Expects a controller from parseController, whose states have a clip. Track paths are resolved
// from this node, but events are looked up on the node's own components, not on the track targets.
std::vector<std::string> validateAgainst(const AnimatorController& controller, const Node& node) {
    std::vector<std::string> errors;
    for (const AnimState& s : controller.states) {
        std::string at = controller.name + ": state " + s.name + ": ";
        // Inline clips have no name, so the state alone identifies them.
        if (!s.clip->name.empty()) at += "clip " + s.clip->name + ": ";
        for (const Track& t : s.clip->tracks) {
            const Node* target = node.find(t.path);
            if (!target) {
                errors.push_back(at + "track " + t.label() + ": no node '" + t.path + "' under '" + node.path() + "'");
                continue;
            }
            std::string why = targetProblem(*target, t.property);
            if (!why.empty()) errors.push_back(at + "track " + t.label() + ": node '" + target->path() + "' " + why);
        }
        for (const ClipEvent& e : s.clip->events) {
            // The first component offering the operation decides: the argument is checked against
            // that one, even if a later component has the same operation with another argument
            // kind. A search without a hit leaves found null.
            const OpInfo* found = nullptr;
            for (auto& c : node.components())
                if ((found = offeredOp(*c, e.op))) break;
            if (!found)
                errors.push_back(at + "event " + e.op + ": no component on '" + node.path() + "' has this operation");
            else if (!argFits(found->argKind, e.arg))
                errors.push_back(at + "event " + e.op + ": needs a " + found->argKind + " argument, got " +
                                 describeArg(e.arg));
        }
    }
    return errors;
}

}  // namespace tw
