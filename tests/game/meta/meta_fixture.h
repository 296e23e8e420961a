#pragma once
// A world with a store, a headless desktop platform and the real assets, in which a test builds a small scene
// around one of the shell's popups, as a game's scene would.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "engine/assets/asset_library.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/store/kv_store.h"
#include "platform/desktop_platform.h"

namespace tw::game::test {

class MetaWorld {
public:
    static constexpr double kFrame = 1.0 / 60;

    explicit MetaWorld(LocalDateTime now = {2026, 3, 4, 10, 0, 0}, std::unique_ptr<KeyValueStore> s = nullptr,
                       std::string applicationId = "com.tumbleward.kids")
        : store(s ? std::move(s) : KeyValueStore::inMemory()), assets(AssetLibrary::defaultRoot()) {
        DesktopPlatformOptions o;
        o.headless = true;
        o.settings.applicationId = std::move(applicationId);
        platform = std::make_unique<DesktopPlatform>(world, o);
        world.services().store = store.get();
        world.services().assets = &assets;
        world.services().platform = platform.get();
        world.wallClock().useVirtualTime(now);
    }

    // A "Canvas" root holding `child` (one node's JSON), built as a scene of `context` would be; `canvasExtra`
    // adds components to the canvas, e.g. R"(, { "type": "MenuManager" })".
    ::testing::AssertionResult build(const std::string& context, const std::string& child,
                                     const std::string& canvasExtra = "") {
        std::string text = R"({ "context": ")" + context + R"(", "nodes": [ { "name": "Canvas", "ui": true,
            "components": [ { "type": "Canvas" } )" +
                           canvasExtra + R"( ], "children": [ )" + child + " ] } ] }";
        std::vector<std::string> errors;
        world.setBuildContext(context);
        bool ok = assets.buildSceneFromText(world, text, "test scene", &errors);
        if (!ok || !errors.empty()) {
            std::string all;
            for (auto& e : errors) all += e + "\n";
            return ::testing::AssertionFailure() << "scene did not build:\n" << all;
        }
        return ::testing::AssertionSuccess();
    }

    // Drops every root, as loading another scene does.
    void clear() {
        while (!world.roots().empty()) world.destroyImmediate(world.roots().front().get());
    }

    void run(double seconds) {
        for (int i = 0, n = int(std::ceil(seconds / kFrame)); i < n; ++i) world.step(kFrame);
    }

    Node* at(const std::string& path) {
        Node* n = world.findQuiet(path);
        if (!n) ADD_FAILURE() << "no node " << path;
        return n;
    }

    World world;
    std::unique_ptr<KeyValueStore> store;
    AssetLibrary assets;
    std::unique_ptr<DesktopPlatform> platform;
};

}  // namespace tw::game::test
