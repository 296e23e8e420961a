#pragma once
#include <functional>
#include <map>
#include <memory>
#include <typeindex>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/clock.h"
#include "engine/core/component.h"
#include "engine/core/input.h"
#include "engine/core/node.h"
#include "engine/core/scheduler.h"

namespace tw {

class KeyValueStore;
class HttpClient;
class AudioDevice;
class AssetLibrary;
class ContactSystem;
class PointerSystem;
// The device interface of the platform layer (platform/platform.h). The engine only carries the pointer and
// never calls it, so a forward declaration is all it needs.
class Platform;
class PictureSource;

// Where scenes come from (the asset library implements it; tests may supply their own).
class SceneSource {
public:
    virtual ~SceneSource() = default;
    virtual int sceneCount() const = 0;
    virtual std::string sceneName(int buildIndex) const = 0;  // "" when out of range
    virtual int buildIndex(const std::string& name) const = 0;  // -1 when not in the build list
    // Builds the scene's nodes as roots of the world; returns false (after logging) when it cannot.
    virtual bool buildScene(World& world, const std::string& name) = 0;
    // Readies what building `name` will need (documents, pictures) ahead of the build; the default has nothing
    // to ready. Called in the frame before the build of a scene that was loaded without blocking.
    virtual void prepareScene(const std::string& /*name*/) {}
};

// Engine services the application plugs in; any may be null in a test.
struct Services {
    KeyValueStore* store = nullptr;
    HttpClient* http = nullptr;
    AudioDevice* audio = nullptr;
    AssetLibrary* assets = nullptr;
    Platform* platform = nullptr;
    PictureSource* pictures = nullptr;  // runs that draw pixels
};

// One run of the game: the node tree, the clocks, input, the scheduler and the frame loop.
// Everything that would be process-wide state lives here, so a test can make a fresh one.
class World {
public:
    World();
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    // Nodes.
    Node& createNode(std::string name, Node* parent = nullptr);
    Node& createUiNode(std::string name, Node* parent = nullptr);
    // Deep copy of a subtree with its components; references inside the copy point into the copy.
    Node& instantiate(const Node& original, Node* parent = nullptr);
    void destroy(Node* node);                 // at the end of the frame
    void destroy(Component* component);       // at the end of the frame
    void destroyImmediate(Node* node);
    void dontDestroyOnLoad(Node* node);       // the node's root survives scene loads
    const std::vector<std::unique_ptr<Node>>& roots() const { return roots_; }
    // "Canvas/PopUps/PopUpRate": first segment names a root (scene or surviving). Logs when not found.
    Node* find(std::string_view path) const;
    Node* findQuiet(std::string_view path) const;
    Node* nodeAt(uint32_t slot, uint32_t gen) const;
    // Context given to nodes made from now on (which game's scene is being built).
    void setBuildContext(std::string c) { buildContext_ = std::move(c); }
    const std::string& buildContext() const { return buildContext_; }
    // Runs created/enabled hooks for a subtree that was built without them (the loaders' second phase).
    void activateBuilt(Node& root);
    void beginBuild() { ++building_; }
    void endBuild() { --building_; }

    // Scenes.
    void setSceneSource(SceneSource* source) { sceneSource_ = source; }
    SceneSource* sceneSource() const { return sceneSource_; }
    // Replaces the current scene at the end of this frame; logs and keeps the current one if unknown.
    bool loadScene(const std::string& name);
    bool loadScene(int buildIndex);
    void loadSceneNow(const std::string& name);  // for start-up and tests: no frame needed
    // Without blocking: at the end of this frame the source prepares the scene while the current one stays on
    // screen; the scene replaces it at the end of the next frame. A later loadScene wins over it.
    bool loadSceneAsync(const std::string& name);
    bool loadSceneAsync(int buildIndex);
    const std::string& activeSceneName() const { return activeScene_; }
    int activeSceneBuildIndex() const;
    bool sceneLoadPending() const { return !pendingScene_.empty(); }
    int addSceneLoadedListener(std::function<void(const std::string&)> f);
    void removeSceneLoadedListener(int id);
    uint64_t scenesLoaded() const { return scenesLoaded_; }  // counts builds, reloads of the same scene included
    // The scene that comes after a designed wait (a splash names its menu): the renderer may prepare its
    // pictures while the wait runs. Only a hint; nothing is loaded. "" when there is none.
    void prepareSceneAhead(std::string name) { sceneAhead_ = std::move(name); }
    const std::string& sceneAhead() const { return sceneAhead_; }

    // Time. Game time is scaled and capped per frame; the fixed step is 0.02 s.
    double time() const { return time_; }
    float deltaTime() const { return float(deltaTime_); }
    float unscaledDeltaTime() const { return float(unscaledDelta_); }
    float fixedDeltaTime() const { return float(fixedDelta_); }
    double timeSinceLevelLoad() const { return time_ - levelLoadTime_; }
    double realtimeSinceStartup() const { return realTime_; }
    float timeScale() const { return float(timeScale_); }
    void setTimeScale(float s) { timeScale_ = s < 0 ? 0 : s; }
    uint64_t frameCount() const { return frameCount_; }
    WallClock& wallClock() { return wall_; }
    const WallClock& wallClock() const { return wall_; }
    Random& random() { return random_; }

    Input& input() { return input_; }
    Camera& camera() { return camera_; }
    const Camera& camera() const { return camera_; }
    Scheduler& scheduler() { return scheduler_; }
    Services& services() { return services_; }
    const Services& services() const { return services_; }
    KeyValueStore* store() const { return services_.store; }
    HttpClient* http() const { return services_.http; }
    AudioDevice* audio() const { return services_.audio; }
    AssetLibrary* assets() const { return services_.assets; }
    Platform* platform() const { return services_.platform; }

    // The frame: input, fixed steps with contacts, update, sequences, animation, late update,
    // render (the hook), end-of-frame sequences, deferred destroys, pending scene load.
    void step(double dt);
    void setRenderHook(std::function<void()> f) { renderHook_ = std::move(f); }
    // Real seconds until the world next needs a frame when nothing comes from outside: 0 while anything runs
    // every frame (a component that wants frames, a finger down, contacts touching, a pending load or start,
    // a sequence on a per-frame wait), else until the soonest timed sequence (infinity when none). Between
    // events a window with nothing due may sleep this long without the game noticing.
    double secondsToNextFrame() const;
    void applicationPause(bool paused);
    void applicationQuit();
    bool paused() const { return paused_; }
    int addPauseListener(std::function<void(bool)> f);  // engine-side listeners (the store flush)
    bool quitRequested() const { return quitRequested_; }
    void requestQuit() { quitRequested_ = true; }

    // Run-wide state by type and context (a game's static fields live here, so a fresh World starts clean):
    //   auto& g = world.state<GlobalVariables>("Hospital");
    template <class T>
    T& state(const std::string& context = {}) {
        auto key = std::make_pair(std::type_index(typeid(T)), context);
        auto it = state_.find(key);
        if (it == state_.end()) it = state_.emplace(key, std::make_shared<T>()).first;
        return *static_cast<T*>(it->second.get());
    }
    template <class T>
    void resetState(const std::string& context = {}) {
        state_.erase(std::make_pair(std::type_index(typeid(T)), context));
    }

    // Component bookkeeping (used by Node and the loaders).
    void registerComponent(Component& c);
    const std::vector<Component*>& liveComponents() const { return live_; }
    // Changes whenever a component is registered or a node becomes active: a search of the live components
    // that found nothing need not run again while it stays the same.
    uint64_t componentsSerial() const { return nextComponentId_ + activations_; }
    ContactSystem& contacts() { return *contacts_; }
    PointerSystem& pointers() { return *pointers_; }

private:
    friend class Node;
    friend class Component;
    Node& makeNode(std::string name, Node* parent, bool ui);
    void releaseSlot(Node& n);
    void propagateActive(Node& n, bool parentActive);
    void setComponentEnabledState(Component& c, bool on);
    void wake(Component& c);
    void runStarts();
    void flushDestroyed();
    void destroyNow(Node& n);
    void callDestroyHooks(Node& n);
    void applyPendingScene();
    void cloneInto(const Node& src, Node& dst, std::vector<std::pair<const Node*, Node*>>& pairs);
    template <class F> void forEachLive(F f);

    struct Slot {
        Node* node = nullptr;
        uint32_t gen = 1;
    };
    std::vector<Slot> slots_;
    std::vector<uint32_t> freeSlots_;
    std::vector<std::unique_ptr<Node>> roots_;
    std::vector<Component*> live_;
    std::vector<NodeRef> pendingNodeDestroy_;
    std::vector<ComponentRef> pendingComponentDestroy_;
    uint64_t nextComponentId_ = 1;
    uint64_t activations_ = 0;
    std::string buildContext_;
    int building_ = 0;

    SceneSource* sceneSource_ = nullptr;
    std::string activeScene_;
    std::string pendingScene_;
    bool pendingPrepare_ = false;  // the pending scene was loaded without blocking and is not prepared yet
    uint64_t scenesLoaded_ = 0;
    std::string sceneAhead_;
    std::vector<std::pair<int, std::function<void(const std::string&)>>> sceneListeners_;
    std::vector<std::pair<int, std::function<void(bool)>>> pauseListeners_;
    int nextListener_ = 1;

    double time_ = 0, deltaTime_ = 0, unscaledDelta_ = 0, fixedDelta_ = 0.02, fixedAccumulator_ = 0;
    double levelLoadTime_ = 0, realTime_ = 0, timeScale_ = 1, maxDelta_ = 1.0 / 3.0;
    uint64_t frameCount_ = 0;
    bool paused_ = false, quitRequested_ = false, quitDone_ = false;
    WallClock wall_;
    Random random_;
    Input input_;
    Camera camera_;
    Scheduler scheduler_;
    Services services_;
    std::unique_ptr<ContactSystem> contacts_;
    std::unique_ptr<PointerSystem> pointers_;
    std::function<void()> renderHook_;
    std::map<std::pair<std::type_index, std::string>, std::shared_ptr<void>> state_;
};

}  // namespace tw
