// Adds the animator's authoring checks to the asset check: every controller file on its own, every animator
// of every scene against the nodes it animates, and the states that code and files play.
#include <set>

#include "engine/anim/animator.h"
#include "engine/anim/controller.h"
#include "engine/assets/asset_library.h"
#include "engine/core/log.h"

namespace tw {
namespace {

// Names that clip events pass to operations naming a scene, sound or state.
void checkEventNames(const AnimatorController& ctrl, const Node& n, AssetLibrary& assets, const std::string& at,
                     std::vector<std::string>& out) {
    for (const AnimState& s : ctrl.states)
        for (const ClipEvent& e : s.clip->events) {
            auto* name = std::get_if<std::string>(&e.arg);
            if (!name) continue;
            for (auto& c : n.components()) {
                const OpInfo* op = c->typeInfo().op(e.op);
                if (!op) continue;
                if (op->argNames.empty()) break;
                std::string who = at + ": state " + s.name + ": event " + e.op;
                std::string problem = assets.nameProblem({op->argNames, *name, c.get()}, &n, who);
                if (!problem.empty()) out.push_back(who + ": " + problem);
                break;
            }
        }
}

void checkAnimatorsUnder(const Node& n, AssetLibrary& assets, const std::string& scene, std::vector<std::string>& out,
                         std::set<std::string>& used) {
    for (auto& c : n.components()) {
        auto* a = dynamic_cast<const Animator*>(c.get());
        if (!a || a->controller.empty()) continue;
        used.insert(a->controller.name);
        auto ctrl = loadController(assets, a->controller.name);
        if (!ctrl) continue;  // reported by the controller check
        std::string at = scene + ": " + n.path() + ": Animator " + a->controller.name;
        for (auto& e : validateAgainst(*ctrl, n)) out.push_back(at + ": " + e);
        checkEventNames(*ctrl, n, assets, at, out);
    }
    for (auto& ch : n.children()) checkAnimatorsUnder(*ch, assets, scene, out, used);
}

bool anyTypeHasOp(const std::string& op) {
    for (const TypeInfo* t : TypeRegistry::instance().all())
        if (t->op(op)) return true;
    return false;
}

// A state or parameter that code or a file sets must be one of the controller's; an animator without a
// controller file is left to the other checks.
std::string controllerNameProblem(AssetLibrary& assets, const Node&, const NameRef& ref) {
    auto* a = dynamic_cast<const Animator*>(ref.on);
    if (!a || a->controller.empty()) return {};
    auto ctrl = loadController(assets, a->controller.name);
    if (!ctrl) return {};
    if (ref.kind == "state") {
        for (const AnimState& s : ctrl->states)
            if (s.name == ref.name) return {};
    } else {
        for (const AnimParameter& p : ctrl->parameters)
            if (p.name == ref.name) return {};
    }
    return ref.kind + " '" + ref.name + "' is not in controller " + a->controller.name + " of the animator on '" +
           a->node().path() + "'";
}

const bool registered = [] {
    AssetLibrary::addNameCheck("state", controllerNameProblem);
    AssetLibrary::addNameCheck("parameter", controllerNameProblem);
    AssetLibrary::addCheck([](AssetLibrary& assets, std::vector<std::string>& errors) {
        for (auto& name : assets.list(AssetKind::Controller))
            for (auto& e : validateController(assets, name)) errors.push_back(e);
        std::set<std::string> used;
        for (auto& scene : assets.list(AssetKind::Scene)) {
            log::Mute quiet;  // the scene's own errors are reported by the scene check
            World w;
            w.services().assets = &assets;
            w.beginBuild();  // no hooks: the check looks, it does not play
            std::string sceneName = scene.substr(scene.find('/') + 1);
            if (!assets.buildScene(w, sceneName)) continue;
            for (auto& r : w.roots()) checkAnimatorsUnder(*r, assets, scene, errors, used);
            w.endBuild();
        }
        // A controller no scene plays has no node to check its events against; each must at least be an
        // operation of some behaviour.
        for (auto& name : assets.list(AssetKind::Controller)) {
            if (used.count(name)) continue;
            auto ctrl = loadController(assets, name);
            if (!ctrl) continue;
            for (const AnimState& s : ctrl->states)
                for (const ClipEvent& e : s.clip->events)
                    if (!anyTypeHasOp(e.op))
                        errors.push_back("animators/" + name + ".controller.json: state " + s.name + ": event " + e.op +
                                         ": no behaviour has this operation");
        }
    });
    return true;
}();

}  // namespace
}  // namespace tw
