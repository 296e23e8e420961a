// Scenes and prefabs from files, and the asset check.
#include <algorithm>
#include <filesystem>
#include <map>
#include <set>

#include "engine/assets/asset_library.h"
#include "engine/assets/scene_loader.h"
#include "engine/core/log.h"

namespace tw {
namespace {

// "Hospital/HospitalLevel" -> "Hospital": the game a file belongs to by its folder.
std::string folderOf(const std::string& name) {
    // Cuts at the first slash, so "Hospital/Ward/Bed" also gives "Hospital". A name without a
    // slash gives "", which callers take as no context.
    size_t slash = name.find('/');
    return slash == std::string::npos ? std::string() : name.substr(0, slash);
}

// A function-local static, built on first use, so static initialisers in other source files can
// register checks whatever order they run in.
std::map<std::string, std::vector<AssetLibrary::NameCheck>>& nameChecks() {
    static std::map<std::string, std::vector<AssetLibrary::NameCheck>> c;
    return c;
}

}  // namespace

void AssetLibrary::addNameCheck(const std::string& kind, NameCheck check) {
    nameChecks()[kind].push_back(std::move(check));
}

// Scene names are settled here against the files, the build list and the known-missing list; any
// other kind goes to the checks registered for it. An empty name, a kind nobody registered or a
// null at gives "".
std::string AssetLibrary::nameProblem(const NameRef& ref, const Node* at, const std::string& who) {
    if (ref.name.empty()) return {};
    if (ref.kind == "scene") {
        bool file = sceneFullName(ref.name).has_value();
        bool built = buildIndex(ref.name) >= 0;
        if (file && built) return {};
        // Only a scene without a file can be excused, and the listed name must match exactly as
        // written. The excuse comes before the build-list error, so such a scene isn't reported
        // for lacking a build position either. The set keeps each who once, however often it names
        // the scene.
        if (!file && std::find(missingScenes_.begin(), missingScenes_.end(), ref.name) != missingScenes_.end()) {
            namedMissing_[ref.name].insert(who);
            return {};
        }
        if (!file) return "scene '" + ref.name + "' has no file scenes/<Context>/" + ref.name + ".scene.json";
        return "scene '" + ref.name + "' is not in the build list";
    }
    auto it = nameChecks().find(ref.kind);
    if (!at || it == nameChecks().end()) return {};
    // Checks run in the order they were registered, and the first problem found hides the later
    // ones.
    for (auto& check : it->second)
        if (std::string problem = check(*this, *at, ref); !problem.empty()) return problem;
    return {};
}

// Reads what nameProblem gathered in namedMissing_, so it must run after everything that checks
// names; run earlier, it would call scenes in use "named by nothing".
void AssetLibrary::reportMissingScenes(std::vector<std::string>& errors, std::vector<std::string>* warnings) {
    // The list only shrinks: a scene that has been made, or that nothing names any more, must leave it.
    for (auto& name : missingScenes_) {
        std::string at = std::string(kMissingScenesFile) + ": scene '" + name + "'";
        if (auto full = sceneFullName(name)) {
            errors.push_back(at + " exists (scenes/" + *full + ".scene.json); take it off the list");
            continue;
        }
        auto named = namedMissing_.find(name);
        if (named == namedMissing_.end()) {
            errors.push_back(at + " is named by nothing; take it off the list");
            continue;
        }
        // Without warnings only the listing of who names the scene is dropped; the stale-list
        // errors above are still reported.
        if (!warnings) continue;
        std::string line = at + " is not made yet; named by ";
        bool first = true;
        for (auto& who : named->second) {
            line += (first ? "" : ", ") + who;
            first = false;
        }
        warnings->push_back(line);
    }
}

bool AssetLibrary::buildScene(World& world, const std::string& name) {
    auto full = sceneFullName(name);
    if (!full) {
        log::error("Scene '", name, "' has no file under ", displayPath(root() / "scenes"));
        return false;
    }
    const nlohmann::json* doc = json(AssetKind::Scene, *full);
    if (!doc) return false;
    SceneLoader loader(*this, world, false);
    // A scene that fails to build returns before finish, so no hooks run on it.
    if (!loader.buildScene(*doc, displayPath(*find(AssetKind::Scene, *full)), folderOf(*full))) return false;
    loader.finish(true);
    return true;
}

void AssetLibrary::prepareScene(const std::string& name) {
    // A missing or broken file is left for buildScene to report, so it is logged once, where it fails.
    if (auto full = sceneFullName(name); full && find(AssetKind::Scene, *full)) json(AssetKind::Scene, *full);
}

// Goes to parsedJson with a null error instead of json, because json logs a failure and a preview
// must stay silent.
bool AssetLibrary::buildScenePreview(World& world, const std::string& name) {
    auto full = sceneFullName(name);
    if (!full || !find(AssetKind::Scene, *full)) return false;
    // A file that does not parse is forgotten again, so that its load names it in the log as ever.
    const std::string key = std::string(assetKindName(AssetKind::Scene)) + ":" + *full;
    // Must be read before parsedJson, which adds a cache entry even for a broken file. Only an
    // entry this call made is erased; one left by an earlier load stays, so that failure isn't
    // logged a second time.
    const bool fresh = !jsonCache_.contains(key);
    const nlohmann::json* doc = parsedJson(AssetKind::Scene, *full, nullptr);
    if (!doc) {
        if (fresh) jsonCache_.erase(key);
        return false;
    }
    SceneLoader loader(*this, world, true);
    if (!loader.buildScene(*doc, displayPath(*find(AssetKind::Scene, *full)), folderOf(*full))) return false;
    loader.finish(false);
    return true;
}

// Skips the file lookup and the JSON cache, and passes an empty context because the label has no
// folder to take one from.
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
    // Copied after finish so that problems found there are included. A true result can therefore
    // still come with errors.
    if (errors) errors->insert(errors->end(), loader.errors().begin(), loader.errors().end());
    return ok;
}

Node* AssetLibrary::instantiatePrefab(World& world, std::string_view name, Node* parent) {
    // The copy belongs to the game of where it is put, else of the scene being played.
    std::string previous = world.buildContext();
    // With a parent its context decides, otherwise the world's. If that is empty the prefab's own
    // folder is used: "Hospital/Bed" gives "Hospital".
    std::string context = parent ? parent->context() : previous;
    if (context.empty()) context = folderOf(std::string(name));
    world.setBuildContext(context);
    SceneLoader loader(*this, world, false);
    Node* root = loader.buildPrefab(name, parent);
    // The caller's context is put back before finish, so the hooks, and any prefab they create,
    // don't run under this copy's context.
    world.setBuildContext(previous);
    loader.finish(true);
    return root;
}

// Runs in a fixed order: lists first, then scenes, prefabs, controllers and clips, then the
// registered checks, and last the missing-scene report, which depends on the names gathered before
// it.
std::vector<std::string> AssetLibrary::checkAll(std::vector<std::string>* warnings) {
    std::vector<std::string> out;
    // A fresh view of the same files: interned ids and caches of the running game stay as they are.
    AssetLibrary scratch(Quiet{}, roots_);
    // The quiet constructor reads no build list, so it is filled in here with its errors going to
    // out, and marked as loaded. The missing list has to be in place too before anything asks
    // nameProblem about a scene.
    scratch.build_ = scratch.readBuildList(&out);
    scratch.buildLoaded_ = true;
    scratch.missingScenes_ = scratch.readMissingScenes(out);

    const auto& index = scratch.sceneIndex();
    // Starts at 1 because the first full name is the one the others are compared with: {"A/Intro",
    // "B/Intro"} gives one line, against B/Intro.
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
        // A new world for each file keeps nodes of one scene from affecting the next. Its assets
        // service points at scratch, so lookups made while building don't touch the running game's
        // library.
        World world;
        world.services().assets = &scratch;
        SceneLoader loader(scratch, world, true);
        if (loader.buildScene(*doc, "scenes/" + full + ".scene.json", folderOf(full))) loader.finish(false);
        // Taken whether or not the build succeeded, since a scene that builds can still have
        // faulty items.
        out.insert(out.end(), loader.errors().begin(), loader.errors().end());
    }
    for (auto& name : scratch.list(AssetKind::Prefab)) {
        // The folder list is read from this library, since scratch is created without it. The
        // whole top folder must match: "Extra" covers "Extra/Bat" but not "Extras/Bat".
        if (std::find(uncheckedFolders_.begin(), uncheckedFolders_.end(), folderOf(name)) != uncheckedFolders_.end())
            continue;
        World world;
        world.services().assets = &scratch;
        // buildPrefab takes no context argument, unlike buildScene, so the context has to be set
        // on the world first.
        world.setBuildContext(folderOf(name));
        SceneLoader loader(scratch, world, true);
        loader.buildPrefab(name, nullptr);
        loader.finish(false);
        out.insert(out.end(), loader.errors().begin(), loader.errors().end());
    }
    // These files are only parsed here; what they contain is left to the registered checks below.
    for (AssetKind kind : {AssetKind::Controller, AssetKind::Clip})
        for (auto& name : scratch.list(kind)) {
            std::string why;
            if (!scratch.parsedJson(kind, name, &why)) out.push_back(why);
        }
    for (auto& check : registeredAssetChecks()) check(scratch, out);
    scratch.reportMissingScenes(out, warnings);

    // A prefab's fault shows up in every scene that uses it; report it once.
    std::set<std::string> seen;
    // insert reports false for a line already seen, so the first of each is kept and the order
    // stays.
    std::erase_if(out, [&](const std::string& e) { return !seen.insert(e).second; });
    return out;
}

}  // namespace tw
