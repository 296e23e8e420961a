#pragma once
// A treatment scene reached headless at 720 x 1280 the way a child reaches it (a script from a start scene), with
// one hold-over tool that can be held over its first target for good: the target's budget is made endless, so
// every frame does the contact, fading and sound work.
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "app/driver.h"
#include "engine/core/node.h"
#include "engine/core/world.h"
#include "game/level/hold_item_over_item.h"

struct TreatmentRig {
    std::unique_ptr<tw::Driver> driver;
    std::string name;  // for error lines
    std::string tool;  // path of the held tool
    bool held = false;

    // startScene empty: build position 0, as the game starts.
    TreatmentRig(std::string benchName, const char* startScene, const char* wayIn, std::string toolPath)
        : name(std::move(benchName)), tool(std::move(toolPath)) {
        tw::DriverOptions o;
        o.width = 720;
        o.height = 1280;
        if (startScene) o.startScene = startScene;
        driver = std::make_unique<tw::Driver>(o);
        if (!driver->started() || !driver->runScript(wayIn, name)) fail(driver->error());
    }
    [[noreturn]] void fail(const std::string& why) const {
        std::fprintf(stderr, "%s: %s\n", name.c_str(), why.c_str());
        std::exit(1);
    }
    tw::World& world() { return driver->world(); }

    void hold() {
        if (held) return;
        tw::Node* node = world().findQuiet(tool);
        auto* h = node ? node->get<tw::game::HoldItemOverItem>() : nullptr;
        if (!h || h->targets.targetItems.empty() || !h->targets.targetItems[0]) fail("the tool or its target is missing");
        for (float& p : h->targets.progressTimeByItem) p = 1e9f;
        std::string target = h->targets.targetItems[0]->path();
        if (!driver->press(tool) || !driver->moveTo(target, 0.5) || !driver->wait(0.5)) fail(driver->error());
        held = true;
    }
    void release() {
        if (!held) return;
        driver->release();
        driver->wait(2);  // the tool glides home
        held = false;
    }
    void frame() { driver->runtime().frame(driver->frameTime()); }
};
