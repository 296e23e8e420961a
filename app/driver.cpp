/*
 * Plays the game headless by queueing finger and back events in the world's input and running
 * frames of a fixed length. Steps that name a node look up its screen point, steps with reference
 * coordinates convert them, and both go through fingerDown() or fingerMove(), which queue the
 * event and then call step(). After each frame step() also notices whether the game asked to quit.
 * The held finger, the quit flag and the last error are shared between calls: a press must come
 * before a move or release, and after a quit no more frames run.
 */
#include "app/driver.h"

#include <cmath>
#include <cstdlib>
#include <system_error>

#include "app/coords.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/store/kv_store.h"
#include "platform/desktop_platform.h"

namespace tw {

Driver::Driver(DriverOptions options) : options_(std::move(options)) {
    // Added before the runtime exists, so lines logged while it starts are kept too. Lines written
    // while ownLine_ is set are left out.
    sink_ = log::addSink([this](log::Level, std::string_view m) {
        if (!ownLine_) lines_.emplace_back(m);
    });
    RuntimeOptions r;
    r.headless = true;
    r.dataDir = options_.dataDir;
    r.assetsRoot = options_.assetsRoot;
    r.assetLayers = options_.assetLayers;
    r.settingsFile = options_.settingsFile;
    r.seed = options_.seed;
    r.now = options_.now;
    r.width = options_.width;
    r.height = options_.height;
    r.startScene = options_.startScene;
    r.loadStartScene = options_.loadStartScene;
    r.pixels = options_.pixels;
    r.rasterCache = options_.rasterCache;
    // The negated test also catches NaN, which then becomes 1/60 like zero, negative values and
    // anything over one second. wait() and fingerMove() divide by this value, so it has to be
    // positive.
    if (!(options_.frameTime > 0 && options_.frameTime <= 1)) options_.frameTime = 1.0 / 60;
    runtime_ = std::make_unique<Runtime>(std::move(r));
    started_ = runtime_->start();
    if (!started_) error_ = "the game could not start (see the log)";
    // As after a `scene` command: the first scene's first-frame hooks have run.
    else if (options_.loadStartScene)
        step(1);
    // Asked of the runtime and not of the options, because an empty dataDir option means a folder
    // that only the runtime knows.
    screenshotDir_ = options_.screenshotDir.empty() ? runtime_->dataDir() / "screenshots" : options_.screenshotDir;
}

Driver::~Driver() {
    runtime_.reset();  // quit hooks and the last store flush still reach the log sink
    // The sink's lambda holds this driver's address, so it must be gone before the members it
    // writes to are.
    log::removeSink(sink_);
}

World& Driver::world() { return runtime_->world(); }
KeyValueStore& Driver::store() { return runtime_->store(); }
DesktopPlatform& Driver::platform() { return runtime_->platform(); }

bool Driver::fail(std::string message) {
    error_ = std::move(message);
    return false;
}

bool Driver::running() { return started_ && !quit_ && !world().paused(); }

// The given words complete the message: ready("press") after a quit sets "cannot press: the
// application has quit".
bool Driver::ready(const char* what) {
    if (!started_) return fail(std::string("cannot ") + what + ": the game did not start");
    if (quit_) return fail(std::string("cannot ") + what + ": the application has quit");
    if (world().paused()) return fail(std::string("cannot ") + what + ": the application is paused (resume first)");
    return true;
}

void Driver::settleQuit() {
    // The game asked to quit (Platform::quit): the run ends as a window's would.
    if (!quit_ && world().quitRequested()) {
        // quit_ keeps this from running twice. The flush comes after the quit call so that values
        // stored during it are written as well.
        world().applicationQuit();
        runtime_->flushStore();
        quit_ = true;
    }
}

// A quit part way ends the loop early and still returns true, so callers that care must look at
// quit_ themselves.
bool Driver::step(int frames) {
    if (!ready("advance frames")) return false;
    for (int i = 0; i < frames && !quit_; ++i) {
        runtime_->frame(options_.frameTime);
        settleQuit();
    }
    return true;
}

bool Driver::wait(double seconds) {
    // The negated comparison refuses NaN along with negative values, and isfinite() refuses
    // infinity.
    if (!(seconds >= 0) || !std::isfinite(seconds)) return fail("wait needs seconds from 0");
    // Whole frames; a hair of tolerance so that 1 s at 1/60 s is 60 frames, not 61.
    double frames = std::ceil(seconds / options_.frameTime - 1e-6);
    // Keeps the cast to int below within range.
    if (frames > 1e8) return fail("wait is too long");
    return step(int(frames));
}

bool Driver::loadScene(const std::string& name) {
    if (!ready("load a scene")) return false;
    if (!world().loadScene(name)) return fail("scene '" + name + "' is not in the build list");
    // Loads complete at the end of a frame; a few more frames allow for a loader that takes its time.
    for (int i = 0; i < 600; ++i) {
        if (!step(1)) return false;
        // step() returns true even when the game quit during that frame, so the quit needs its own
        // test.
        if (quit_) return fail("the application quit while loading scene '" + name + "'");
        // One frame more: the new scene's first-frame hooks have run when the step ends.
        if (!world().sceneLoadPending() && world().activeSceneName() == name) return step(1);
    }
    return fail("scene '" + name + "' did not finish loading within 600 frames (now in '" + world().activeSceneName() +
                "')");
}

bool Driver::screenPointOf(const std::string& path, Vec2& out) {
    Node* n = world().findQuiet(path);
    if (!n) return fail("no node at '" + path + "'");
    if (!n->activeInHierarchy()) return fail("node '" + path + "' is inactive");
    out = nodeScreenPoint(*n);
    return true;
}

bool Driver::fingerDown(Vec2 screen) {
    if (!ready("press")) return false;
    if (held_) return fail("the finger is already down (release first)");
    world().input().pushDown(screen);
    held_ = true;
    finger_ = screen;
    return step(1);
}

bool Driver::fingerMove(Vec2 screen, double seconds) {
    if (!ready("move")) return false;
    if (!held_) return fail("no finger is down (press first)");
    // At least one frame, so that a move of 0 seconds still arrives. For 0.1 s at 1/60 s this is
    // ceil(6 - 0.000001) = 6 moves, each a sixth of the way.
    int frames = std::max(1, int(std::ceil(seconds / options_.frameTime - 1e-6)));
    Vec2 from = finger_;
    for (int i = 1; i <= frames; ++i) {
        float t = float(i) / float(frames);
        // Worked out from the fixed start and not from the previous point, so rounding does not
        // add up and t = 1 ends at the target. finger_ follows along, so a release or nudge starts
        // from where the finger really is.
        finger_ = from + (screen - from) * t;
        world().input().pushMove(finger_);
        if (!step(1)) return false;
        if (quit_) break;
    }
    return true;
}

bool Driver::press(const std::string& path) {
    Vec2 p;
    if (!ready("press") || !screenPointOf(path, p)) return false;
    return fingerDown(p);
}

bool Driver::pressAt(Vec2 reference) {
    if (!ready("press")) return false;
    // Screen y runs upwards. On a 540 x 960 screen the scale is 0.5, so reference (270, 480)
    // becomes (135, 720).
    return fingerDown(referenceToScreen(reference, world().camera().screenWidth(), world().camera().screenHeight()));
}

bool Driver::moveTo(const std::string& path, double seconds) {
    Vec2 p;
    if (!ready("move") || !screenPointOf(path, p)) return false;
    // The target is fixed before the move begins: a node that moves meanwhile is not followed.
    return fingerMove(p, seconds);
}

bool Driver::moveToAt(Vec2 reference, double seconds) {
    if (!ready("move")) return false;
    return fingerMove(referenceToScreen(reference, world().camera().screenWidth(), world().camera().screenHeight()),
                      seconds);
}

bool Driver::nudge(Vec2 referenceOffset, double seconds) {
    if (!ready("move")) return false;
    if (!held_) return fail("no finger is down (press first)");
    int w = world().camera().screenWidth(), h = world().camera().screenHeight();
    // finger_ is in screen pixels and the offset in reference pixels, so they are added in
    // reference space and converted back. At scale 0.5 an offset of (100, 50) moves the finger 50
    // px right and lowers its screen y by 25.
    Vec2 at = screenToReference(finger_, w, h) + referenceOffset;
    return fingerMove(referenceToScreen(at, w, h), seconds);
}

bool Driver::release() {
    if (!ready("release")) return false;
    if (!held_) return fail("no finger is down (press first)");
    world().input().pushUp(finger_);
    held_ = false;
    return step(1);
}

bool Driver::tap(const std::string& path) {
    Vec2 p;
    if (!ready("tap") || !screenPointOf(path, p)) return false;
    // Each half runs a frame of its own, so down and up never share one.
    return fingerDown(p) && release();
}

bool Driver::tapAt(Vec2 reference) { return pressAt(reference) && release(); }

bool Driver::back() {
    if (!ready("press back")) return false;
    world().input().pushBack();
    return step(1);
}

// Cannot use ready(), which refuses a paused application. No frame runs here, and further steps
// fail until resume().
bool Driver::pause() {
    if (!started_ || quit_) return fail("cannot pause: the application is not running");
    if (world().paused()) return fail("the application is already paused");
    world().applicationPause(true);
    return true;
}

bool Driver::resume() {
    if (!started_ || quit_) return fail("cannot resume: the application is not running");
    if (!world().paused()) return fail("the application is not paused");
    world().applicationPause(false);
    return true;
}

bool Driver::quit() {
    if (!started_ || quit_) return fail("the application is not running");
    world().applicationQuit();
    runtime_->flushStore();
    quit_ = true;
    return true;
}

bool Driver::screenshot(const std::string& name) {
    if (!started_) return fail("cannot take a screenshot: the game did not start");
    std::error_code ec;
    std::filesystem::create_directories(screenshotDir_, ec);
    std::filesystem::path file = screenshotDir_ / (name + ".png");
    // Draws the current state without advancing a frame, so a picture can be taken while paused or
    // after a quit.
    runtime_->render();
    if (!runtime_->screenshot(file)) return fail("could not write screenshot '" + file.string() + "'");
    log::info("Screenshot written: ", file.string());
    return true;
}

}  // namespace tw
