#pragma once
// One run of the game with everything plugged in: settings, data folder, store, HTTP, assets, audio, the SDL
// backend, the world and the platform. The window's main loop and the headless driver both sit on it.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/clock.h"
#include "platform/settings.h"

namespace tw {

class World;
class KeyValueStore;
class HttpClient;
class AssetLibrary;
class AudioDevice;
class SdlBackend;
class DesktopPlatform;
class NullRenderer;
class SceneRenderer;

struct RuntimeOptions {
    bool headless = false;
    std::filesystem::path dataDir;  // "" = SDL's pref path (headless: a fresh temp folder, removed at the end)
    std::filesystem::path assetsRoot;  // "" = AssetLibrary::defaultRoot()
    std::vector<std::filesystem::path> assetLayers;  // further roots over it (the engine's test scenes)
    std::string settingsFile;          // "" = built-in settings
    std::optional<uint32_t> seed;      // none: seeded from the clock (headless: 1)
    std::optional<LocalDateTime> now;  // a virtual wall clock starting there; none: the system clock
    int width = 540, height = 960;
    std::string startScene;  // "" = build position 0
    bool loadStartScene = true;
    // false: the null renderer instead of SDL's; no video, no window, no screenshots (tests without pixels).
    bool pixels = true;
    // Prepare the pictures of the scene after a designed wait while it runs; none: with a window only (a headless
    // run draws only its screenshots).
    std::optional<bool> prepareAhead;
    // The folder of rasters kept between runs; none: RasterCache::defaultFolder(); "": none kept.
    std::optional<std::filesystem::path> rasterCache;
};

class Runtime {
public:
    explicit Runtime(RuntimeOptions options);
    ~Runtime();
    Runtime(const Runtime&) = delete;
    Runtime& operator=(const Runtime&) = delete;

    // Opens the backend and audio and loads the first scene. False (after logging why) when it cannot run.
    bool start();

    // One frame: HTTP callbacks, then the world's frame.
    void frame(double dt);
    // Draws the current frame (the window presents it; headless keeps it for screenshot()).
    void render();
    // The window's render: draws and presents only a frame that would look different. True when it drew.
    bool renderIfChanged();
    // True while the pictures of the scene after a designed wait are still being made: the window keeps its
    // frames coming then rather than sleeping through the wait.
    bool preparingAhead() const;
    bool screenshot(const std::filesystem::path& png);
    // Waits for the screenshots still being written; false when one of them could not be.
    bool finishScreenshots();
    // Writes the store now; false when it could not.
    bool flushStore();
    // Quit hooks, a last store flush; safe to call twice. The destructor calls it.
    void shutdown();

    World& world() { return *world_; }
    KeyValueStore& store() { return *store_; }
    HttpClient& http() { return *http_; }
    AssetLibrary& assets() { return *assets_; }
    AudioDevice* audio() { return audio_.get(); }
    SdlBackend& backend() { return *backend_; }  // runs with pixels only
    const NullRenderer* nullRenderer() const { return nullRenderer_.get(); }  // runs without pixels only
    DesktopPlatform& platform() { return *platform_; }
    const Settings& settings() const { return settings_; }
    const std::filesystem::path& dataDir() const { return dataDir_; }
    const RuntimeOptions& options() const { return options_; }

private:
    // The ad layer lives for the whole run from the first scene on, when the build has one.
    void startPublishingLayer();
    std::filesystem::path chooseDataDir();

    RuntimeOptions options_;
    Settings settings_;
    std::filesystem::path dataDir_;
    std::unique_ptr<KeyValueStore> store_;
    std::unique_ptr<HttpClient> http_;
    std::unique_ptr<AssetLibrary> assets_;
    std::unique_ptr<SdlBackend> backend_;
    std::unique_ptr<NullRenderer> nullRenderer_;
    std::unique_ptr<SceneRenderer> nullScene_;
    std::unique_ptr<AudioDevice> audio_;
    std::unique_ptr<World> world_;
    std::unique_ptr<DesktopPlatform> platform_;
    bool started_ = false, shutDown_ = false, tempDataDir_ = false;
};

// The level name of the settings' "logLevel".
void applyLogLevel(const std::string& level);

}  // namespace tw
