// Scenes and prefabs from files, and the asset check.
#include <algorithm>
#include <set>

#include "engine/assets/asset_library.h"
#include "engine/assets/scene_loader.h"
#include "engine/core/log.h"

namespace tw {
namespace {

// "Hospital/HospitalLevel" -> "Hospital": the game a file belongs to by its folder.
std::string folderOf(const std::string& name) {
    size_t slash = name.find('/');
    return slash == std::string::npos ? std::string() : name.substr(0, slash);
}

}  // namespace

bool AssetLibrary::buildScene(World& world, const std::string& name) {
    auto full = sceneFullName(name);
    if (!full) {
        log::error("Scene '", name, "' has no file under ", displayPath(root() / "scenes"));
        return false;
    }
    const nlohmann::json* doc = json(AssetKind::Scene, *full);
    if (!doc) return false;
    SceneLoader loader(*this, world, false);
    if (!loader.buildScene(*doc, displayPath(*find(AssetKind::Scene, *full)), folderOf(*full))) return false;
    loader.finish(true);
    return true;
}

bool AssetLibrary::buildSceneFromText(World& world, std::string_view text, const std::string& label,
                                      std::vector<std::string>* errors) {
    std::string parseError;
    auto doc = parseJsonText(std::string(text), label, parseError);
    if (!doc) {
        log::error(parseError);
        if (errors) errors->push_back(parseError);
        return false;
    }
    SceneLoader loader(*this, world, false);
    bool ok = loader.buildScene(*doc, label, {});
    if (ok) loader.finish(true);
    if (errors) errors->insert(errors->end(), loader.errors().begin(), loader.errors().end());
    return ok;
}

Node* AssetLibrary::instantiatePrefab(World& world, std::string_view name, Node* parent) {
    // The copy belongs to the game of where it is put, else of the scene being played.
    std::string previous = world.buildContext();
    std::string context = parent ? parent->context() : previous;
    if (context.empty()) context = folderOf(std::string(name));
    world.setBuildContext(context);
    SceneLoader loader(*this, world, false);
    Node* root = loader.buildPrefab(name, parent);
    world.setBuildContext(previous);
    loader.finish(true);
    return root;
}

std::vector<std::string> AssetLibrary::checkAll() {
    std::vector<std::string> out;
    // A fresh view of the same files: interned ids and caches of the running game stay as they are.
    AssetLibrary scratch(Quiet{}, roots_);
    scratch.build_ = scratch.readBuildList(&out);
    scratch.buildLoaded_ = true;

    const auto& index = scratch.sceneIndex();
    for (auto& [bare, fulls] : index)
        for (size_t i = 1; i < fulls.size(); ++i)
            out.push_back("scenes/" + fulls[i] + ".scene.json: scene name '" + bare + "' is also used by scenes/" +
                          fulls[0] + ".scene.json");
    for (auto& name : scratch.build_)
        if (!name.empty() && !scratch.sceneFullName(name))
            out.push_back("build.json: scene '" + name + "' has no file scenes/<Context>/" + name + ".scene.json");

    for (auto& full : scratch.list(AssetKind::Scene)) {
        std::string why;
        const nlohmann::json* doc = scratch.parsedJson(AssetKind::Scene, full, &why);
        if (!doc) {
            out.push_back(why);
            continue;
        }
        World world;
        world.services().assets = &scratch;
        SceneLoader loader(scratch, world, true);
        if (loader.buildScene(*doc, "scenes/" + full + ".scene.json", folderOf(full))) loader.finish(false);
        out.insert(out.end(), loader.errors().begin(), loader.errors().end());
    }
    for (auto& name : scratch.list(AssetKind::Prefab)) {
        World world;
        world.services().assets = &scratch;
        world.setBuildContext(folderOf(name));
        SceneLoader loader(scratch, world, true);
        loader.buildPrefab(name, nullptr);
        loader.finish(false);
        out.insert(out.end(), loader.errors().begin(), loader.errors().end());
    }
    for (AssetKind kind : {AssetKind::Controller, AssetKind::Clip})
        for (auto& name : scratch.list(kind)) {
            std::string why;
            if (!scratch.parsedJson(kind, name, &why)) out.push_back(why);
        }
    for (auto& check : registeredAssetChecks()) check(scratch, out);

    // A prefab's fault shows up in every scene that uses it; report it once.
    std::set<std::string> seen;
    std::erase_if(out, [&](const std::string& e) { return !seen.insert(e).second; });
    return out;
}

}  // namespace tw
