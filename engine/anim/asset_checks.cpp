// Adds the animator's authoring checks to the asset check: every controller file on its own, and every
// animator of every scene against the nodes it animates.
#include "engine/anim/animator.h"
#include "engine/anim/controller.h"
#include "engine/assets/asset_library.h"
#include "engine/core/log.h"

namespace tw {
namespace {

void checkAnimatorsUnder(const Node& n, AssetLibrary& assets, const std::string& scene, std::vector<std::string>& out) {
    for (auto& c : n.components()) {
        auto* a = dynamic_cast<const Animator*>(c.get());
        if (!a || a->controller.empty()) continue;
        auto ctrl = loadController(assets, a->controller.name);
        if (!ctrl) continue;  // reported by the controller check
        for (auto& e : validateAgainst(*ctrl, n))
            out.push_back(scene + ": " + n.path() + ": Animator " + a->controller.name + ": " + e);
    }
    for (auto& ch : n.children()) checkAnimatorsUnder(*ch, assets, scene, out);
}

const bool registered = [] {
    AssetLibrary::addCheck([](AssetLibrary& assets, std::vector<std::string>& errors) {
        for (auto& name : assets.list(AssetKind::Controller))
            for (auto& e : validateController(assets, name)) errors.push_back(e);
        for (auto& scene : assets.list(AssetKind::Scene)) {
            log::Mute quiet;  // the scene's own errors are reported by the scene check
            World w;
            w.services().assets = &assets;
            w.beginBuild();  // no hooks: the check looks, it does not play
            std::string sceneName = scene.substr(scene.find('/') + 1);
            if (!assets.buildScene(w, sceneName)) continue;
            for (auto& r : w.roots()) checkAnimatorsUnder(*r, assets, scene, errors);
            w.endBuild();
        }
    });
    return true;
}();

}  // namespace
}  // namespace tw
