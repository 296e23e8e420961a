#pragma once
// Builds scene and prefab files into a World (internal to the asset library).
#include <deque>
#include <functional>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <vector>

#include "engine/assets/asset_library.h"
#include "engine/core/reflect.h"

namespace tw {

const std::vector<AssetLibrary::Check>& registeredAssetChecks();
inline constexpr const char* kMissingScenesFile = "missing_scenes.json";  // the known-missing list
// Parses a data file's text (comments allowed); null with "<shown>:<line>:<column>: malformed JSON: ..." in error.
std::unique_ptr<nlohmann::json> parseJsonText(const std::string& text, const std::string& shown, std::string& error);

// One load: phase one builds nodes and components with hooks held back, finish() resolves node paths and
// operation bindings, then wakes the new roots. Errors read "<file>: <node path>: <component>.<field>: <problem>".
class SceneLoader final : public LoadContext {
public:
    // checking: collect errors without logging them.
    SceneLoader(AssetLibrary& lib, World& world, bool checking);
    ~SceneLoader() override;

    // False (with an error) when doc is not a scene document; nothing is built then.
    bool buildScene(const nlohmann::json& doc, const std::string& file, const std::string& defaultContext);
    // The prefab's root, built under parent; nullptr after an error. Checked on its own (no parent), paths that
    // start at the scene ("/...") or leave the prefab ("..") are left to the scenes that use it.
    Node* buildPrefab(std::string_view name, Node* parent);
    // Resolves paths and bindings; with activate the created/enabled hooks of the new roots run.
    void finish(bool activate);
    const std::vector<std::string>& errors() const { return errors_; }

    // LoadContext.
    void error(const std::string& message) override;
    void deferNode(const std::string& path, std::function<void(Node*)> assign) override;
    void checkAsset(const std::string& kind, const std::string& name) override;
    void checkOperation(const std::string& targetPath, const std::string& component, const std::string& op) override;
    void checkName(const std::string& kind, const std::string& name, const Component* on) override;

private:
    // A file being built: paths in it resolve from the scene roots (root == nullptr, scene) or from its root.
    struct Frame {
        std::string file;
        bool scene = false;
        Node* root = nullptr;
    };
    struct Where {
        Frame* frame = nullptr;
        std::string node, component, field;
    };
    struct Deferred {
        std::string path;
        Where where;
        std::function<void(Node*)> assign;
        Component* owner = nullptr;  // the field being loaded, so that an override replaces an earlier load
        std::string field;
    };
    struct OpCheck {
        std::string path, component, op;
        Where where;
        Component* owner = nullptr;
        std::string field;
    };
    struct NameCheck {
        NameRef ref;
        Where where;
    };
    // Plain: a node of a file. Instance: keys of a prefab instance, applied to its root. Override: an entry of
    // "overrides". The last two also take component selectors ("Image", "Image#1").
    enum class Mode { Plain, Instance, Override };

    Node* buildNode(const nlohmann::json& j, Node* parent, bool parentUi, const std::string& parentPath, int depth);
    Node* buildInstance(const nlohmann::json& j, Node* parent, bool parentUi, const std::string& parentPath, int depth);
    Node* buildPrefabRoot(const std::string& name, Node* parent, bool parentUi, int depth);
    void applyKeys(Node& n, const nlohmann::json& j, Mode mode, int depth);
    void applyOverrides(Node& root, const nlohmann::json& overrides, const std::string& rootPath, int depth);
    void addComponent(Node& n, const nlohmann::json& c);
    void loadFields(Component& c, const nlohmann::json& j, bool skipType);
    Component* selectComponent(Node& n, const std::string& selector);
    Node* resolve(const Frame* frame, const std::string& path) const;
    bool leftToScenes(const std::string& path) const;
    bool takeNodeBudget();
    void rawError(const std::string& line);
    std::string errorPrefix() const;  // "<file>: <node path>: <component>.<field>" of where_
    void checkNames();
    void checkCodeNames(const Node& n, Frame* frame);

    AssetLibrary& lib_;
    World& world_;
    bool checking_;
    std::deque<Frame> frames_;
    std::vector<Frame*> stack_;
    std::vector<std::string> prefabStack_;
    Where where_;
    Component* loading_ = nullptr;
    std::vector<Deferred> deferred_;
    std::vector<OpCheck> opChecks_;
    std::vector<NameCheck> nameChecks_;
    std::vector<NodeRef> newRoots_;
    std::vector<std::string> errors_;
    std::set<std::string> seen_;
    size_t nodesBuilt_ = 0;
    bool budgetReported_ = false;
    bool alone_ = false;  // checking one prefab without a scene around it
};

}  // namespace tw
