#pragma once
// A root canvas in code and stand-ins for the loader and the assets folder, for the UI tests.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/core/world.h"
#include "engine/render/scene_walk.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "support/temp_dir.h"

namespace twtest {

using namespace tw;
using Log = std::vector<std::string>;

// A world with a root canvas filling a screen of the given size.
struct CanvasWorld {
    World w;
    Node* canvas = nullptr;
    explicit CanvasWorld(int width = 1080, int height = 1920) {
        w.camera().setScreenSize(width, height);
        canvas = &w.createUiNode("Canvas");
        canvas->add<Canvas>();
    }
    Node& node(const std::string& name, Node* parent, Vec2 size, Vec2 pos = {}) {
        Node& n = w.createUiNode(name, parent ? parent : canvas);
        n.setSizeDelta(size);
        n.setAnchoredPosition(pos);
        return n;
    }
    Image& image(const std::string& name, Node* parent, Vec2 size, Vec2 pos = {}) {
        return node(name, parent, size, pos).add<Image>();
    }
    DrawList draw() {
        std::vector<WalkItem> items;
        walkScene(w, items);
        DrawList list;
        buildDrawList(w, items, list);
        return list;
    }
    void frame() { w.step(1.0 / 60); }
    void tap(Vec2 p) { press(p), release(p); }
    void press(Vec2 p) { w.input().pushDown(p), frame(); }
    void move(Vec2 p) { w.input().pushMove(p), frame(); }
    void release(Vec2 p) { w.input().pushUp(p), frame(); }
};

// A loader stand-in: records errors and operation checks, resolves paths from the world's roots.
struct FakeLoad : LoadContext {
    World& w;
    Log errors, opChecks;
    std::vector<std::pair<std::string, std::function<void(Node*)>>> deferred;
    explicit FakeLoad(World& world) : w(world) {}
    void error(const std::string& m) override { errors.push_back(m); }
    void deferNode(const std::string& p, std::function<void(Node*)> f) override { deferred.emplace_back(p, f); }
    void checkAsset(const std::string&, const std::string&) override {}
    void checkOperation(const std::string& p, const std::string& c, const std::string& op) override {
        opChecks.push_back(p + "|" + c + "|" + op);
    }
    void load(Component& c, const char* field, const nlohmann::json& j) {
        c.typeInfo().field(field)->load(c, j, *this);
        // Index loop: an assignment may ask for more paths, as in the real loader.
        for (size_t i = 0; i < deferred.size(); ++i) {
            auto [p, f] = deferred[i];
            f(w.findQuiet(p));
        }
        deferred.clear();
    }
};

// A throw-away assets folder with one 200 × 100 SVG sprite, "ui/wide".
struct TempAssets {
    twtest::TempDir dir{"tw-ui"};
    std::filesystem::path root = dir.path();
    TempAssets() {
        dir.write("build.json", R"({"scenes": []})");
        dir.write(
            "sprites/ui/wide.svg",
            R"(<svg xmlns="http://www.w3.org/2000/svg" width="200" height="100"><rect width="200" height="100"/></svg>)");
    }
};

}  // namespace twtest
