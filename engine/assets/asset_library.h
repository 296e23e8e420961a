#pragma once
// Everything that ships with the game, found by name under one assets folder:
//   scenes/<Context>/<Name>.scene.json        prefabs/<Context>/<Name>.prefab.json
//   animators/<Context>/<Name>.controller.json  animations/<Context>/<Name>.clip.json
//   sprites/<game>/<name>.svg|.png            sounds/<name>.wav|.ogg
//   fonts/<name>.ttf (else the default face)       text/<name>.xml|.txt|.json (packaged texts)
//   build.json                                the build list: scene name -> build position
//   missing_scenes.json                       scenes that code or files name but that are not made yet
// Names are paths below the kind's folder without the suffix ("Hospital/HospitalLevel", "hospital/sponge").
// Further roots may be layered after the first (the engine's test scenes over the game's assets): a name is
// found in the first root that has it, and each root's build list is appended to the ones before.
// A scene or prefab file is built in two phases: every node and component first (no hooks), then node paths
// are resolved, then created/enabled hooks run in tree order. Component overrides of a prefab instance name
// the component as "Type" (the first of that type on the node) or "Type#n" (counting from 0, so "Image#1" is
// the second Image).
#include <any>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/reflect.h"
#include "engine/core/world.h"

namespace tw {

enum class AssetKind { Scene, Prefab, Controller, Clip, Sprite, Sound, Font, Text };
const char* assetKindName(AssetKind k);

struct SpriteInfo {
    std::string name;
    std::filesystem::path file;
    float width = 0, height = 0;  // native size in pixels (SVG: its width/height or viewBox)
    bool svg = false;
};

class AssetLibrary : public SceneSource {
public:
    explicit AssetLibrary(std::filesystem::path root, std::vector<std::filesystem::path> layers = {});
    ~AssetLibrary() override;
    const std::filesystem::path& root() const { return roots_.front(); }
    const std::vector<std::filesystem::path>& roots() const { return roots_; }
    // TW_ASSETS env, next to the executable, where an install puts them (../share/tumbleward/assets from
    // the executable), or the source tree.
    static std::filesystem::path defaultRoot();

    // Files by kind and name; nullopt when absent. Names that would leave the kind's folder are refused.
    std::optional<std::filesystem::path> find(AssetKind kind, std::string_view name) const;
    bool exists(AssetKind kind, std::string_view name) const { return find(kind, name).has_value(); }
    std::vector<std::string> list(AssetKind kind) const;  // every name of a kind, sorted
    // Parsed JSON files, cached; nullptr (after one log line) when missing or malformed.
    const nlohmann::json* json(AssetKind kind, std::string_view name);
    std::optional<std::string> text(std::string_view name) const;  // packaged text resource

    // Sprites are interned: ids are stable for the run, 0 means none.
    uint32_t spriteId(std::string_view name);
    const SpriteInfo* sprite(uint32_t id) const;
    // A picture made at run time (a downloaded ad, written out by the game) under a name of its own; a second
    // call with the same name points it at the new file. 0 when the name is empty.
    uint32_t addRuntimeSprite(std::string_view name, const std::filesystem::path& file, float width, float height);
    // Fonts likewise; id 0 is the default font (fonts::defaultFace()).
    uint32_t fontId(std::string_view name);
    std::filesystem::path fontFile(uint32_t id) const;

    // Any derived object cached by key, e.g. parsed animator controllers.
    template <class T>
    std::shared_ptr<const T> cached(const std::string& key, const std::function<std::shared_ptr<const T>()>& make) {
        auto it = cache_.find(key);
        if (it != cache_.end()) return std::any_cast<std::shared_ptr<const T>>(it->second);
        auto v = make();
        cache_[key] = v;
        return v;
    }

    // SceneSource.
    int sceneCount() const override;
    std::string sceneName(int buildIndex) const override;
    int buildIndex(const std::string& name) const override;
    bool buildScene(World& world, const std::string& name) override;
    void prepareScene(const std::string& name) override;  // parses the scene's file into the cache
    // Builds the scene's nodes into world without waking them (no hooks run) and without logging: a preview
    // of what its first frame draws. False when the scene cannot be built.
    bool buildScenePreview(World& world, const std::string& name);

    // Prefabs: builds a copy under parent (nullptr: a root), applies overrides (same form as in scene
    // files), runs the created/enabled hooks. nullptr (after logging) on failure.
    Node* instantiatePrefab(World& world, std::string_view name, Node* parent = nullptr);

    // Builds a scene from JSON text as if it were the file named label (tools, fuzzing). Errors are logged
    // and, when errors is given, also returned there; false when the text is not a scene at all.
    bool buildSceneFromText(World& world, std::string_view text, const std::string& label,
                            std::vector<std::string>* errors = nullptr);

    // Loads every scene, prefab and controller and reports each authoring error as "file: item: problem".
    // Scenes named although they are on the known-missing list are no error; each such scene, with who names
    // it, goes to warnings.
    std::vector<std::string> checkAll(std::vector<std::string>* warnings = nullptr);
    // Prefabs of a folder that belong to a layer left out of this build (their types are not linked): checkAll
    // passes over them.
    void leaveOutOfChecks(std::string prefabFolder) { uncheckedFolders_.push_back(std::move(prefabFolder)); }
    // Extra checks run by checkAll (e.g. animator controllers checked by the animation code); register once
    // from a static initialiser. Each appends "file: item: problem" lines.
    using Check = std::function<void(AssetLibrary& scratch, std::vector<std::string>& errors)>;
    static void addCheck(Check check);
    // Checks of names by kind ("sound", "state"): "" when the name is fine, else the problem. at: the node whose
    // component uses the name. Scene names are checked by the library itself. Register from a static initialiser.
    using NameCheck = std::function<std::string(AssetLibrary& assets, const Node& at, const NameRef& ref)>;
    static void addNameCheck(const std::string& kind, NameCheck check);
    // The problem with a name that who ("file: node: Type") uses, or "" when there is none. A scene on the
    // known-missing list is fine while the check runs; who is kept for its warning. Without at (a name that
    // code uses apart from any node) only scene names are checked.
    std::string nameProblem(const NameRef& ref, const Node* at, const std::string& who);

    // "scenes/Engine/EngineTest.scene.json": a file below the root as error messages name it.
    std::string displayPath(const std::filesystem::path& file) const;
    // The scene file for a build-list name ("EngineTest") or a full name ("Engine/EngineTest").
    std::optional<std::string> sceneFullName(std::string_view name);
    // Refuses names with "..", absolute paths, backslashes, control characters or empty segments.
    static bool validName(std::string_view name);

private:
    friend class SceneLoader;
    struct Quiet {};
    AssetLibrary(Quiet, std::vector<std::filesystem::path> roots);  // no build list read, nothing logged: checkAll's scratch view
    bool loadBuildList();
    std::vector<std::string> readBuildList(std::vector<std::string>* errors);
    void appendBuildList(const std::filesystem::path& file, const std::string& label, std::vector<std::string>& out,
                         std::vector<std::string>* errors);
    std::vector<std::string> readMissingScenes(std::vector<std::string>& errors);
    void reportMissingScenes(std::vector<std::string>& errors, std::vector<std::string>* warnings);
    const nlohmann::json* parsedJson(AssetKind kind, std::string_view name, std::string* error);
    const std::map<std::string, std::vector<std::string>, std::less<>>& sceneIndex();
    std::vector<std::filesystem::path> roots_;  // never empty
    std::vector<std::string> build_;
    bool buildLoaded_ = false;
    std::vector<std::string> uncheckedFolders_;
    std::vector<std::string> missingScenes_;                     // the known-missing list, read by checkAll
    std::map<std::string, std::set<std::string>> namedMissing_;  // known-missing scene -> who names it
    struct CachedJson {
        std::unique_ptr<nlohmann::json> doc;  // null when missing or malformed
        std::string error;
    };
    std::map<std::string, CachedJson, std::less<>> jsonCache_;
    std::map<std::string, std::vector<std::string>, std::less<>> sceneIndex_;  // bare name -> full names
    bool sceneIndexBuilt_ = false;
    std::deque<SpriteInfo> sprites_;  // a deque so sprite() pointers stay valid while more are interned
    std::map<std::string, uint32_t, std::less<>> spriteIds_;
    std::vector<std::filesystem::path> fonts_;
    std::map<std::string, uint32_t, std::less<>> fontIds_;
    std::map<std::string, std::any> cache_;
};

}  // namespace tw
