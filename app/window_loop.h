#pragma once
// The window's main loop on a started runtime: real clock, frames paced to the display, and a frame drawn
// and presented only when it would look different; between frames the loop sleeps on SDL's event queue until
// an event or the world's next due time.
#include <functional>

namespace tw {

class Runtime;

// One pass of the loop: its work from the frame's start to after its present (a present with vsync waits for
// the display), before the sleep; drew tells whether it drew and presented.
struct WindowFrame {
    double seconds = 0;
    bool drew = false;
};

struct WindowLoopOptions {
    double runSeconds = 0;        // > 0: return after this long (benchmarks); else until the player quits
    // The loop without skipping: every pass draws and presents, paced only by a present with vsync (to compare).
    bool drawEveryFrame = false;
    std::function<void(const WindowFrame&)> onFrame;
};

void runWindowLoop(Runtime& runtime, const WindowLoopOptions& options = {});

}  // namespace tw
