/*
 * Looks scenes up by their position in a list of names and fills a world with them from JSON text,
 * a callback or nothing. SceneSet picks the source, and buildSceneText() turns the library's
 * errors into test failures.
 */
#include "support/scene_set.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "engine/assets/asset_library.h"

namespace twtest {

void SceneSet::drop(const std::string& name) { std::erase(names, name); }

// An index outside 0..sceneCount()-1 gives an empty name.
std::string SceneSet::sceneName(int i) const { return i >= 0 && i < sceneCount() ? names[size_t(i)] : ""; }

int SceneSet::buildIndex(const std::string& name) const {
    auto it = std::find(names.begin(), names.end(), name);
    return it == names.end() ? -1 : int(it - names.begin());
}

// A text wins over the callback, even when both could supply the scene.
bool SceneSet::buildScene(tw::World& world, const std::string& name) {
    if (auto it = texts.find(name); it != texts.end()) {
        if (!library) {
            ADD_FAILURE() << "scene '" << name << "' has a text but the set has no asset library";
            return false;
        }
        return buildSceneText(*library, world, it->second, name);
    }
    return build ? build(world, name) : true;
}

bool buildNamedRoot(tw::World& world, const std::string& name) {
    world.createNode(name + "Root");
    return true;
}

bool buildSceneText(tw::AssetLibrary& library, tw::World& world, std::string_view text, const std::string& label) {
    std::vector<std::string> errors;
    bool ok = library.buildSceneFromText(world, text, label, &errors);
    // Errors are reported even when the build returns true.
    for (auto& e : errors) ADD_FAILURE() << e;
    return ok;
}

}  // namespace twtest
