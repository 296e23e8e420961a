/*
 * Owns one run of the game from settings to teardown. The constructor opens the store, HTTP client
 * and asset library, then builds the world and hands it raw pointers to them. start() brings up
 * either the SDL backend or the null renderer, then audio, then the first scene. After that the
 * caller alternates frame(), which advances the world, with render() or renderIfChanged(), which
 * draws it. shutdown() releases things in an order that keeps what the world points at alive until
 * the world is gone.
 */
#include "app/runtime.h"

#include <SDL.h>

#include <chrono>
#include <cstdlib>
#include <random>
#include <system_error>

#include "engine/assets/asset_library.h"
#include "engine/audio/audio_device.h"
#include "engine/backend/sdl/mixer_device.h"
#include "engine/backend/sdl/raster_cache.h"
#include "engine/backend/sdl/sdl_backend.h"
#include "engine/core/log.h"
#include "engine/core/reflect.h"
#include "engine/core/world.h"
#include "engine/net/http_client.h"
#include "engine/render/renderer.h"
#include "engine/store/kv_store.h"
#include "platform/desktop_platform.h"

namespace tw {

// Names are matched exactly and in lower case; an empty or unknown name falls through to Info.
void applyLogLevel(const std::string& level) {
    log::Level l = level == "debug"     ? log::Level::Debug
                   : level == "warning" ? log::Level::Warning
                   : level == "error"   ? log::Level::Error
                                        : log::Level::Info;
    log::setConsoleLevel(l);
}

Runtime::Runtime(RuntimeOptions options) : options_(std::move(options)) {
    if (!options_.settingsFile.empty()) settings_ = Settings::load(options_.settingsFile);
    applyLogLevel(settings_.logLevel);

    // The folder is chosen before the store because the store's file lives in it. An empty path
    // selects the in-memory store instead.
    dataDir_ = chooseDataDir();
    store_ = dataDir_.empty() ? KeyValueStore::inMemory() : KeyValueStore::open(dataDir_ / "store.db");

    HttpLimits limits;
    limits.totalTimeout = settings_.httpTimeout;
    // The connect limit may not exceed the total: with a connect limit of 10 and a setting of 5,
    // both become 5.
    limits.connectTimeout = std::min(limits.connectTimeout, settings_.httpTimeout);
    http_ = std::make_unique<HttpClient>(limits);

    assets_ = std::make_unique<AssetLibrary>(
        options_.assetsRoot.empty() ? AssetLibrary::defaultRoot() : options_.assetsRoot, options_.assetLayers);
    log::info("Assets: ", assets_->root().string());
    world_ = std::make_unique<World>();
    // These are borrowed pointers. The unique_ptr members keep ownership, so they must outlive the
    // world.
    world_->services().store = store_.get();
    world_->services().http = http_.get();
    world_->services().assets = assets_.get();
    world_->setSceneSource(assets_.get());
    world_->camera().setScreenSize(options_.width, options_.height);

    if (options_.now)
        world_->wallClock().useVirtualTime(*options_.now);
    else
        world_->wallClock().useSystemTime();
    // An explicit seed wins. Otherwise a headless run uses 1 so that it draws the same random
    // sequence again, and a windowed run mixes the clock with random_device.
    uint32_t seed =
        options_.seed ? *options_.seed
        : options_.headless
            ? 1u
            : uint32_t(std::chrono::steady_clock::now().time_since_epoch().count() ^ std::random_device{}());
    world_->random().seed(seed);

    DesktopPlatformOptions p;
    p.headless = options_.headless;
    p.dataDir = dataDir_;
    p.settings = settings_;
    platform_ = std::make_unique<DesktopPlatform>(*world_, std::move(p));
    world_->services().platform = platform_.get();

    // A phone may be killed at any time after it goes to the background: what the game changed is written then.
    world_->addPauseListener([this](bool paused) {
        if (paused) flushStore();
    });
}

Runtime::~Runtime() { shutdown(); }

// An explicit folder wins, then a temp folder for a headless run or SDL's pref path for a windowed
// one. An empty result means none was found.
std::filesystem::path Runtime::chooseDataDir() {
    std::error_code ec;
    std::filesystem::path dir = options_.dataDir;
    if (dir.empty() && options_.headless) {
        // A headless run never touches the player's own progress.
        std::string pattern = (std::filesystem::temp_directory_path(ec) / "tumbleward-XXXXXX").string();
        // mkdtemp fills in the X's inside pattern and creates the folder, or returns null and
        // leaves dir empty. Only this branch sets tempDataDir_, so shutdown() does not delete a
        // folder the caller named.
        if (char* made = mkdtemp(pattern.data())) {
            dir = made;
            tempDataDir_ = true;
        }
    } else if (dir.empty()) {
        if (char* pref = SDL_GetPrefPath("Tumbleward", "Tumbleward")) {
            dir = pref;
            // SDL allocated the string; the path above has already copied it.
            SDL_free(pref);
        }
    }
    if (dir.empty()) {
        log::error("No data folder could be found; progress is kept in memory only");
        return {};
    }
    // A failure here is logged but the path is still returned, so the store is opened on it all
    // the same.
    std::filesystem::create_directories(dir, ec);
    if (ec) log::error("Data folder '", dir.string(), "' cannot be created: ", ec.message());
    log::info("Data folder: ", dir.string());
    return dir;
}

bool Runtime::start() {
    if (started_) return true;
    // SDL reads this variable when its audio starts, so it has to be set before the mixer device
    // is made. The final 1 overrides a value already in the environment.
    if (options_.headless) setenv("SDL_AUDIODRIVER", "dummy", 1);
    const std::string first = options_.startScene.empty() ? assets_->sceneName(0) : options_.startScene;
    if (options_.pixels) {
        backend_ = std::make_unique<SdlBackend>();
        std::filesystem::path rasters = options_.rasterCache.value_or(RasterCache::defaultFolder());
        // An unset option means the default folder, while an option set to an empty path means no
        // cache.
        if (!rasters.empty()) backend_->setRasterCache(std::make_shared<RasterCache>(rasters));
        // The first scene's pictures are made while the window opens (about as long as the largest takes).
        if (!options_.headless && options_.prepareAhead.value_or(true) && options_.loadStartScene) {
            if (!first.empty() && assets_->buildIndex(first) >= 0) {
                world_->camera().setScreenSize(options_.width, options_.height);
                backend_->rasteriseEarly(*world_, first);
            }
        }
        BackendOptions b;
        b.headless = options_.headless;
        b.width = options_.width;
        b.height = options_.height;
        if (!backend_->init(b)) return false;
        // The size the backend reports after init replaces the requested one, so the camera
        // matches the real surface.
        world_->camera().setScreenSize(backend_->width(), backend_->height());
        world_->services().pictures = backend_.get();
    } else {
        nullRenderer_ = std::make_unique<NullRenderer>();
        nullScene_ = std::make_unique<SceneRenderer>();
    }
    // The DPI is passed on only when SDL returns success (0) and a positive value; otherwise the
    // platform keeps what it had.
    if (backend_ && SDL_WasInit(SDL_INIT_VIDEO) && !options_.headless) {
        float ddpi = 0;
        SDL_Window* w = backend_->window();
        if (w && SDL_GetDisplayDPI(SDL_GetWindowDisplayIndex(w), &ddpi, nullptr, nullptr) == 0 && ddpi > 0)
            platform_->setDpi(ddpi);
    }
    audio_ = std::make_unique<MixerDevice>(soundsIn(*assets_));
    installAudio(*world_, audio_.get());

    // Set before the scene checks, so shutdown() runs the quit hooks even when no scene could be
    // loaded.
    started_ = true;
    if (!options_.loadStartScene) return true;
    if (first.empty()) {
        log::error("The build list names no scene; nothing to start");
        return false;
    }
    if (assets_->buildIndex(first) < 0) {
        log::error("Scene '", first, "' is not in the build list");
        return false;
    }
    world_->loadSceneNow(first);
    startPublishingLayer();
    return true;
}

void Runtime::startPublishingLayer() {
    // Found by name so that a build without the publishing layer links and runs without it.
    const TypeInfo* plugin = TypeRegistry::instance().find("OrvantoPlugin");
    if (!plugin) return;
    // The prefab carries the house-ads overlays and their masks; without it the layer runs bare.
    constexpr const char* kPrefab = "Publishing/OrvantoPlugin";
    // Both the lookup and the instantiation must succeed; if either fails, a bare node with the
    // component is made below.
    if (assets_->exists(AssetKind::Prefab, kPrefab) && assets_->instantiatePrefab(*world_, kPrefab)) return;
    world_->createNode("OrvantoPlugin").addComponent(*plugin);
}

// HTTP callbacks run before the step, so the world sees their results in the same frame. The
// platform's due items are checked after it, against the clock as it stands then.
void Runtime::frame(double dt) {
    http_->poll();
    world_->step(dt);
    platform_->deliverDue(world_->wallClock().now());
    // A slice small enough to leave the frame its time on a slow device.
    constexpr std::chrono::microseconds kAheadSlice{4000};
    if (backend_ && backend_->initialised() && options_.prepareAhead.value_or(!options_.headless))
        backend_->prepareAhead(*world_, kAheadSlice);
}

// Before start() has made a backend or a null renderer this does nothing.
void Runtime::render() {
    if (backend_ && backend_->initialised())
        backend_->render(*world_);
    else if (nullRenderer_)
        nullScene_->render(*world_, *nullRenderer_);
}

bool Runtime::preparingAhead() const {
    return backend_ && backend_->initialised() && options_.prepareAhead.value_or(!options_.headless) &&
           backend_->sceneAhead().working();
}

bool Runtime::renderIfChanged() {
    if (backend_ && backend_->initialised()) return backend_->renderIfChanged(*world_);
    render();
    return true;
}

bool Runtime::screenshot(const std::filesystem::path& png) {
    if (nullRenderer_) {
        log::error("Screenshot ", png.string(), ": this run draws no pixels");
        return false;
    }
    return backend_ && backend_->initialised() && backend_->screenshot(png);
}

bool Runtime::finishScreenshots() { return !backend_ || !backend_->initialised() || backend_->finishScreenshots(); }

// A store without changes counts as saved and is not written. After shutdown() there is no store,
// and the answer is false.
bool Runtime::flushStore() {
    if (!store_) return false;
    if (!store_->dirty()) return true;
    bool ok = store_->save();
    if (!ok) log::error("The store could not be saved to '", store_->path().string(), "'");
    return ok;
}

void Runtime::shutdown() {
    if (shutDown_) return;
    // Set first, so the destructor's call after an explicit one returns at once.
    shutDown_ = true;
    // Quit hooks run before the flush so that what they change in the store is still written.
    if (started_) world_->applicationQuit();
    flushStore();
    // The world goes first: its sources stop their voices on the device that is still there.
    if (world_) {
        // The world outlives the platform by one line, so the pointers are cleared before their
        // targets go.
        world_->services().platform = nullptr;
        world_->services().pictures = nullptr;
    }
    platform_.reset();
    world_.reset();
    audio_.reset();
    if (backend_) backend_->shutdown();
    backend_.reset();
    nullScene_.reset();
    nullRenderer_.reset();
    http_.reset();
    // Released before the temp folder is removed, because its file lies in that folder.
    store_.reset();
    // A folder made for this run goes with it, unless it holds the run's screenshots.
    std::error_code ec;
    if (tempDataDir_ && !std::filesystem::exists(dataDir_ / "screenshots", ec))
        std::filesystem::remove_all(dataDir_, ec);
}

}  // namespace tw
