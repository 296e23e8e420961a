/*
 * Brings SDL video up and down, with or without a window, and feeds the world from SDL events.
 * After open(), setDrawableSize() supplies the pixel and point sizes that turn mouse and touch
 * positions into y-up screen pixels. A press in handleEvent() claims pointer_ for the mouse or one
 * finger, later events are matched against that claim, and pointerUp() frees it. Whatever concerns
 * textures or output size is returned as a RenderRequest for the caller to carry out.
 */
#include "engine/backend/sdl/sdl_window.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/core/world.h"

namespace tw {

SdlWindow::~SdlWindow() { close(); }

bool SdlWindow::open(const BackendOptions& o) {
    // SDL counts subsystem starts, so a second open() has to give back the first one's window and
    // video before it starts its own.
    close();
    headless_ = o.headless;
    if (headless_) {
        // The driver is chosen while video starts, so this must precede SDL_InitSubSystem().
        // Override priority also beats a driver named in the environment, which a plain
        // SDL_SetHint() would not.
        SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "offscreen", SDL_HINT_OVERRIDE);
        // Otherwise Mesa gets involved with the offscreen driver and costs milliseconds a frame.
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    } else {
        // Back to the environment's choice after a headless run in this process.
        SDL_ResetHint(SDL_HINT_VIDEODRIVER);
        SDL_ResetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION);
        // A software renderer's frame goes to the window as it is: through a GL texture (SDL's default) it
        // cost a software GL 20 ms a frame at 1080x1920, six times the drawing. The environment still decides.
        SDL_SetHintWithPriority(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0", SDL_HINT_DEFAULT);
    }
    // Android's back button then arrives as SDLK_AC_BACK, which handleEvent() turns into a back
    // press, instead of leaving the app.
    SDL_SetHint(SDL_HINT_ANDROID_TRAP_BACK_BUTTON, "1");
    SDL_SetHint(SDL_HINT_ORIENTATIONS, "Portrait PortraitUpsideDown");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        log::error("Cannot start SDL video: ", SDL_GetError());
        return false;
    }
    // Set once the start has succeeded, so that close() quits the subsystem just for a start that
    // counted.
    videoInit_ = true;
    if (headless_) return true;
    int w = std::max(1, o.width), h = std::max(1, o.height);
    Uint32 flags = SDL_WINDOW_RESIZABLE | (o.highDpi ? SDL_WINDOW_ALLOW_HIGHDPI : 0);
    window_ = SDL_CreateWindow(o.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h, flags);
    if (!window_) {
        log::error("Cannot open a window: ", SDL_GetError());
        // Video is already running here, so a failed window has to undo it. The error is logged
        // first because SDL calls made while closing may replace it.
        close();
        return false;
    }
    return true;
}

// The window goes before the subsystem it belongs to. Everything is reset, so a repeated call, as
// from open() and then the destructor, does nothing more.
void SdlWindow::close() {
    if (window_) SDL_DestroyWindow(window_);
    window_ = nullptr;
    if (videoInit_) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    videoInit_ = false;
    pointer_ = Pointer::None;
    outW_ = outH_ = winW_ = winH_ = 0;
}

void SdlWindow::setDrawableSize(int width, int height) {
    outW_ = width;
    outH_ = height;
    winW_ = winH_ = 0;
    if (window_) SDL_GetWindowSize(window_, &winW_, &winH_);
    // Headless, or when SDL reports no size, points equal pixels and windowToScreen() scales by 1.
    if (winW_ <= 0 || winH_ <= 0) winW_ = outW_, winH_ = outH_;
}

// With a 540x960 window on 1080x1920 pixels, the point (100, 200) scales by 2 to (200, 400), and
// the flip makes it (200, 1520).
Vec2 SdlWindow::windowToScreen(float x, float y) const {
    float sx = winW_ > 0 ? float(outW_) / float(winW_) : 1, sy = winH_ > 0 ? float(outH_) / float(winH_) : 1;
    return {x * sx, float(outH_) - y * sy};
}

// The caller has already set pointer_. The position is kept so that pause() can lift the finger
// where it was last seen.
void SdlWindow::pointerDown(World& world, Vec2 p) {
    lastPointer_ = p;
    world.input().pushDown(p);
}
void SdlWindow::pointerMove(World& world, Vec2 p) {
    lastPointer_ = p;
    world.input().pushMove(p);
}
void SdlWindow::pointerUp(World& world, Vec2 p) {
    lastPointer_ = p;
    pointer_ = Pointer::None;
    world.input().pushUp(p);
}

// The lift is pushed before the world is told of the pause. Minimising can also lose the focus, so
// the same state may be passed on twice; the second time no pointer is left to lift.
void SdlWindow::pause(World& world, bool paused) {
    // A finger that is down when the game goes away will not be reported lifting.
    if (paused && pointer_ != Pointer::None) pointerUp(world, lastPointer_);
    world.applicationPause(paused);
}

RenderRequest SdlWindow::handleEvent(World& world, const SDL_Event& e) {
    switch (e.type) {
        case SDL_QUIT:
        case SDL_APP_TERMINATING:
            world.requestQuit();
            break;
        case SDL_APP_WILLENTERBACKGROUND:
        case SDL_APP_DIDENTERBACKGROUND:
            pause(world, true);
            break;
        case SDL_APP_DIDENTERFOREGROUND:
            pause(world, false);
            break;
        case SDL_APP_LOWMEMORY:
            return RenderRequest::LowMemory;
        case SDL_WINDOWEVENT:
            switch (e.window.event) {
                case SDL_WINDOWEVENT_MINIMIZED:
                case SDL_WINDOWEVENT_FOCUS_LOST:
                    pause(world, true);
                    break;
                case SDL_WINDOWEVENT_RESTORED:
                case SDL_WINDOWEVENT_FOCUS_GAINED:
                    pause(world, false);
                    break;
                // One resize by the user can send both SIZE_CHANGED and RESIZED, so the caller may
                // get Resized twice for it.
                case SDL_WINDOWEVENT_SIZE_CHANGED:
                case SDL_WINDOWEVENT_RESIZED:
                case SDL_WINDOWEVENT_DISPLAY_CHANGED:
                    return RenderRequest::Resized;
                default:
                    break;
            }
            break;
        case SDL_KEYDOWN:
            // Repeats are dropped: holding the key is one back press.
            if (!e.key.repeat && (e.key.keysym.sym == SDLK_ESCAPE || e.key.keysym.sym == SDLK_AC_BACK))
                world.input().pushBack();
            break;
        // The mouse and touch are one finger; SDL's copies of one as the other are ignored.
        case SDL_MOUSEBUTTONDOWN:
            if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT &&
                pointer_ == Pointer::None) {
                pointer_ = Pointer::Mouse;
                pointerDown(world, windowToScreen(float(e.button.x), float(e.button.y)));
            }
            break;
        case SDL_MOUSEBUTTONUP:
            // A release counts only for a press that was claimed. After pause() has lifted the
            // pointer, the real release finds None and pushes no second up.
            if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT && pointer_ == Pointer::Mouse)
                pointerUp(world, windowToScreen(float(e.button.x), float(e.button.y)));
            break;
        case SDL_MOUSEMOTION:
            // Unlike a finger, the mouse also moves with no button down, so only a finger in
            // progress blocks it.
            if (e.motion.which != SDL_TOUCH_MOUSEID && pointer_ != Pointer::Finger)
                pointerMove(world, windowToScreen(float(e.motion.x), float(e.motion.y)));
            break;
        case SDL_FINGERDOWN:
            // While one finger is down, further fingers are ignored, and finger_ tells their moves
            // and lifts apart. Touch positions are fractions of the window, so fingerToScreen()
            // multiplies by the pixel size directly.
            if (e.tfinger.touchId != SDL_MOUSE_TOUCHID && pointer_ == Pointer::None) {
                pointer_ = Pointer::Finger;
                finger_ = e.tfinger.fingerId;
                pointerDown(world, fingerToScreen(e.tfinger.x, e.tfinger.y));
            }
            break;
        case SDL_FINGERMOTION:
            if (pointer_ == Pointer::Finger && e.tfinger.touchId != SDL_MOUSE_TOUCHID && e.tfinger.fingerId == finger_)
                pointerMove(world, fingerToScreen(e.tfinger.x, e.tfinger.y));
            break;
        case SDL_FINGERUP:
            if (pointer_ == Pointer::Finger && e.tfinger.touchId != SDL_MOUSE_TOUCHID && e.tfinger.fingerId == finger_)
                pointerUp(world, fingerToScreen(e.tfinger.x, e.tfinger.y));
            break;
        case SDL_RENDER_DEVICE_RESET:
            return RenderRequest::DeviceReset;
        default:
            break;
    }
    return RenderRequest::None;
}

}  // namespace tw
