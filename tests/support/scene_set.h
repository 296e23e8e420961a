#pragma once
// Build lists made in a test: scenes known by name, built from inline JSON, from code, or left empty.
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/world.h"

namespace tw {
class AssetLibrary;
}

namespace twtest {

// `names` are the build positions 0, 1, ... A scene with a text in `texts` is built from that JSON through
// `library` (each error fails the test); otherwise `build` makes it; without `build` it is an empty scene.
class SceneSet : public tw::SceneSource {
public:
    SceneSet() = default;
    SceneSet(std::initializer_list<std::string> sceneNames) : names(sceneNames) {}

    std::vector<std::string> names;
    std::map<std::string, std::string> texts;
    std::function<bool(tw::World&, const std::string&)> build;
    tw::AssetLibrary* library = nullptr;

    void drop(const std::string& name);

    int sceneCount() const override { return int(names.size()); }
    std::string sceneName(int i) const override;
    int buildIndex(const std::string& name) const override;
    bool buildScene(tw::World& world, const std::string& name) override;
    void prepareScene(const std::string& name) override { prepared.push_back(name); }
    std::vector<std::string> prepared;  // every prepareScene call, in order
};

// A `build` for scenes that only need telling apart: each is one empty root called NAME + "Root".
bool buildNamedRoot(tw::World& world, const std::string& name);

// Builds scene JSON into the world; every error the library reports fails the test.
bool buildSceneText(tw::AssetLibrary& library, tw::World& world, std::string_view text, const std::string& label);

}  // namespace twtest
