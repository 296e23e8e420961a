#pragma once
// The headless driver: runs the game without a window, with virtual clocks and a fixed frame time, and drives it
// like a child's finger. Scripts (docs/automation.md) and C++ end-to-end tests use the same calls:
//   tw::Driver d({.dataDir = dir});
//   d.loadScene("EngineTest");
//   ASSERT_TRUE(d.tap("Canvas/Button"));
//   EXPECT_EQ(d.world().activeSceneName(), "EngineSecond");
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/runtime.h"
#include "app/script.h"
#include "engine/core/math.h"

namespace tw {

class World;
class KeyValueStore;
class DesktopPlatform;
class Node;

struct DriverOptions {
    std::filesystem::path dataDir;        // "" = a fresh temp folder, removed at the end unless it holds screenshots
    std::filesystem::path screenshotDir;  // "" = <data dir>/screenshots
    std::filesystem::path assetsRoot;     // "" = the game's assets
    std::vector<std::filesystem::path> assetLayers;  // further roots over them (the engine's test scenes)
    std::string settingsFile;
    uint32_t seed = 1;
    LocalDateTime now{2026, 1, 1, 10, 0, 0};
    int width = 540, height = 960;
    double frameTime = 1.0 / 60;
    std::string startScene;  // "" = build position 0
    bool loadStartScene = true;
    bool pixels = true;  // false: the null renderer, no SDL video; `screenshot` then fails
    std::optional<std::filesystem::path> rasterCache;  // as RuntimeOptions::rasterCache
};

class Driver {
public:
    explicit Driver(DriverOptions options = {});
    ~Driver();
    Driver(const Driver&) = delete;
    Driver& operator=(const Driver&) = delete;

    // False when the backend could not start; error() says why.
    bool started() const { return started_; }
    // Frames can be run: started, not quit, not paused.
    bool running();

    // Parses the whole script first (every bad line is reported and nothing runs), then runs it and stops at
    // the first failed step. failure() then reads "FILE:LINE: <what failed>" (one line per bad line).
    bool runScript(const std::string& text, const std::string& fileName);
    const std::string& failure() const { return failure_; }
    // Runs one parsed command; false with error() set when it fails.
    bool run(const ScriptCommand& command);
    const std::string& error() const { return error_; }

    // Steps; each returns false (error() set) when it cannot be done.
    bool step(int frames = 1);
    bool wait(double seconds);                // whole frames, rounded up
    bool loadScene(const std::string& name);  // waits until it is loaded
    bool tap(const std::string& path);
    bool tapAt(Vec2 reference);
    bool press(const std::string& path);
    bool pressAt(Vec2 reference);
    bool moveTo(const std::string& path, double seconds = kDefaultMoveSeconds);
    bool moveToAt(Vec2 reference, double seconds = kDefaultMoveSeconds);
    // Moves the held finger by an offset in reference pixels (x right, y down), as `move` does.
    bool nudge(Vec2 referenceOffset, double seconds = kDefaultMoveSeconds);
    bool release();
    bool back();
    bool pause();
    bool resume();
    bool quit();
    bool screenshot(const std::string& name);

    World& world();
    KeyValueStore& store();
    DesktopPlatform& platform();
    Runtime& runtime() { return *runtime_; }
    double frameTime() const { return options_.frameTime; }
    const std::filesystem::path& screenshotDir() const { return screenshotDir_; }
    // Every log line of the run, oldest first.
    const std::vector<std::string>& logLines() const { return lines_; }

private:
    bool fail(std::string message);
    bool ready(const char* what);  // not quit, not paused
    bool screenPointOf(const std::string& path, Vec2& out);
    bool fingerDown(Vec2 screen);
    bool fingerMove(Vec2 screen, double seconds);
    bool expect(const ScriptCommand& c);
    bool condition(const ScriptCommand& c);  // the test of an `if` line
    void settleQuit();

    DriverOptions options_;
    std::unique_ptr<Runtime> runtime_;
    std::filesystem::path screenshotDir_;
    bool started_ = false;
    bool quit_ = false;
    bool held_ = false;
    Vec2 finger_{};
    std::string error_, failure_;
    std::vector<std::string> lines_;
    size_t logMark_ = 0;
    int sink_ = 0;
    bool ownLine_ = false;
};

}  // namespace tw
