// The window loop on the engine test scene in an offscreen window, with its moving parts switched off: a
// still screen is not drawn again and the loop sleeps between frames, yet a click that arrives while it sleeps
// is answered and drawn. The bounds on counts are loose: they tell sleeping from spinning, not speed.
#include "app/window_loop.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "app/coords.h"
#include "app/runtime.h"
#include "engine/core/world.h"
#include "engine/ui/text.h"
#include "support/engine_scenes.h"
#include "support/temp_dir.h"

namespace {

struct Counts {
    int passes = 0, drawn = 0;
};

Counts run(tw::Runtime& runtime, double seconds) {
    Counts c;
    tw::WindowLoopOptions o;
    o.runSeconds = seconds;
    o.onFrame = [&c](const tw::WindowFrame& f) {
        ++c.passes;
        c.drawn += f.drew;
    };
    tw::runWindowLoop(runtime, o);
    return c;
}

void pushClick(tw::Vec2 window) {
    for (Uint32 type : {SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP}) {
        SDL_Event e{};
        e.type = type;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
        e.button.x = int(window.x);
        e.button.y = int(window.y);
        SDL_PushEvent(&e);
    }
}

}  // namespace

TEST(WindowLoop, AStillScreenIsDrawnOnceAndAClickWakesTheSleepingLoop) {
    twtest::TempDir tmp{"tw-window-loop"};
    tw::RuntimeOptions r;
    r.dataDir = tmp.path();
    r.startScene = "EngineTest";
    r.assetLayers = {twtest::engineTestAssets()};
    tw::Runtime runtime(r);
    ASSERT_TRUE(runtime.start());
    tw::World& world = runtime.world();
    for (const char* moving : {"Canvas/Star", "Canvas/Heart", "Canvas/Sparkles"}) {
        tw::Node* n = world.find(moving);
        ASSERT_NE(n, nullptr) << moving;
        n->setActive(false);
    }
    Counts first = run(runtime, 0.4);
    EXPECT_GE(first.drawn, 1);

    Counts still = run(runtime, 0.6);
    EXPECT_EQ(still.drawn, 0);
    EXPECT_LE(still.passes, 20) << "a still screen sleeps between its frames";
    EXPECT_GE(still.passes, 2) << "game time still moves on while it sleeps";

    tw::Node* button = world.find("Canvas/CounterButton");
    ASSERT_NE(button, nullptr);
    tw::Vec2 p = tw::nodeScreenPoint(*button);
    tw::Vec2 window{p.x, float(world.camera().screenHeight()) - p.y};
    std::thread clicker([window] {
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        pushClick(window);
    });
    Counts clicked = run(runtime, 0.6);
    clicker.join();
    auto* label = world.find("Canvas/CounterButton/Label")->get<tw::Text>();
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->text, "Taps: 1");
    EXPECT_GE(clicked.drawn, 1) << "the new count is shown";
    EXPECT_LE(clicked.passes, 40);
    runtime.shutdown();
}
