/*
 * Builds nodes and components from JSON in one recursive walk, and leaves to finish() whatever may
 * depend on nodes that are not built yet. buildScene() and buildPrefab() start the walk;
 * buildNode(), buildInstance() and buildPrefabRoot() then call one another, and applyKeys() fills
 * in each node. where_ is shared by all of them: it holds the file, node, component and field at
 * hand for error(), and the recursive build functions put it back before they return. Deferred
 * work keeps a copy of it, so a message from finish() still names the place that asked. A fault in
 * the data is recorded and the walk goes on with the rest.
 */
#include "engine/assets/scene_loader.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

#include "engine/core/log.h"
#include "engine/core/world.h"

namespace tw {
namespace {

// Bounds the recursion. A prefab instance costs a level of its own: one at depth 1 builds the
// prefab's root at depth 2.
constexpr int kMaxDepth = 64;
// Prefabs that include each other many times over could otherwise build without end.
constexpr size_t kMaxNodes = 200000;

// Keeps quoted values in messages to 60 bytes: a dump of 61 is cut to 57 plus the three dots, one
// of 60 stays whole.
std::string brief(const nlohmann::json& j) {
    std::string s = j.dump();
    if (s.size() > 60) s = s.substr(0, 57) + "...";
    return s;
}

// A number that fits a float.
bool readFloat(const nlohmann::json& j, float& out) {
    if (!j.is_number()) return false;
    double d = j.get<double>();
    // The range is tested while the value is still a double, because converting one that a float
    // cannot hold is undefined. 1e39 is refused here.
    if (!std::isfinite(d) || std::fabs(d) > double(std::numeric_limits<float>::max())) return false;
    out = float(d);
    return true;
}

// [x, y] or [x, y, z] of numbers; count says how many were given.
bool readFloats(const nlohmann::json& j, size_t minCount, size_t maxCount, float out[3], size_t& count) {
    // out has three slots, so maxCount must not be above 3. On failure count is untouched but out
    // may be half written: [1, "a"] leaves 1 in out[0]. Use out after a true result only.
    if (!j.is_array() || j.size() < minCount || j.size() > maxCount) return false;
    for (size_t i = 0; i < j.size(); ++i)
        if (!readFloat(j[i], out[i])) return false;
    count = j.size();
    return true;
}

// The match is exact, case included, and out keeps its old value when there is none.
bool assetKindFromName(const std::string& kind, AssetKind& out) {
    static const std::pair<const char*, AssetKind> kinds[] = {
        {"sprite", AssetKind::Sprite}, {"sound", AssetKind::Sound}, {"controller", AssetKind::Controller},
        {"prefab", AssetKind::Prefab}, {"clip", AssetKind::Clip},   {"font", AssetKind::Font},
        {"text", AssetKind::Text},     {"scene", AssetKind::Scene},
    };
    for (auto& [name, k] : kinds)
        if (kind == name) {
            out = k;
            return true;
        }
    return false;
}

}  // namespace

SceneLoader::SceneLoader(AssetLibrary& lib, World& world, bool checking)
    : lib_(lib), world_(world), checking_(checking) {}

SceneLoader::~SceneLoader() = default;

// Builds the prefix from the outside in and leaves out empty parts, for example "a.json:
// Canvas/Button: Image.color". A field is shown only together with its component. "?" stands in
// when where_ has no frame.
std::string SceneLoader::errorPrefix() const {
    std::string s = where_.frame ? where_.frame->file : std::string("?");
    if (!where_.node.empty()) s += ": " + where_.node;
    if (!where_.component.empty()) {
        s += ": " + where_.component;
        if (!where_.field.empty()) s += "." + where_.field;
    }
    return s;
}

void SceneLoader::error(const std::string& message) { rawError(errorPrefix() + ": " + message); }

// Takes a line that already names its place. The whole line is the key for duplicates, so the same
// problem at two different nodes is still reported twice.
void SceneLoader::rawError(const std::string& line) {
    if (!seen_.insert(line).second) return;  // a prefab used twice reports its faults once
    errors_.push_back(line);
    if (!checking_) log::error(line);
}

// The target may stand later in the file, so only the request is stored. loading_ and the field
// name mark whose request it is, which lets loadFields() drop it when an override loads that field
// again. Outside a field load loading_ is null, and no later load replaces the entry.
void SceneLoader::deferNode(const std::string& path, std::function<void(Node*)> assign) {
    deferred_.push_back({path, where_, std::move(assign), loading_, where_.field});
}

// Answered at once, unlike node paths, since it asks the library and not the nodes being built.
void SceneLoader::checkAsset(const std::string& kind, const std::string& name) {
    AssetKind k;
    if (!assetKindFromName(kind, k)) return error("unknown asset kind '" + kind + "'");
    if (!lib_.exists(k, name)) error("missing " + kind + " '" + name + "'");
}

// Stored for finish(), as the target node or its components may not exist yet. An empty component
// means that any component of the target may offer the operation.
void SceneLoader::checkOperation(const std::string& targetPath, const std::string& component, const std::string& op) {
    opChecks_.push_back({targetPath, component, op, where_, loading_, where_.field});
}

// The component is kept as a plain pointer and used in checkNames(), so it must live until
// finish() has run.
void SceneLoader::checkName(const std::string& kind, const std::string& name, const Component* on) {
    if (checking_ && on) nameChecks_.push_back({{kind, name, on}, where_});
}

// The names the built components' code uses, and those that their fields and bindings gave (checking only:
// a running game meets a bad name when it uses it).
void SceneLoader::checkNames() {
    for (auto& c : nameChecks_) {
        // Set before the call below, because both errorPrefix() and error() read it.
        where_ = c.where;
        std::string problem = lib_.nameProblem(c.ref, &c.ref.on->node(), errorPrefix());
        if (!problem.empty()) error(problem);
    }
    nameChecks_.clear();
    // Code names often follow the node's name, which an instance replaces: a prefab's are checked in the
    // scenes that use it.
    Frame* top = frames_.empty() ? nullptr : &frames_.front();
    // The first frame is the file the load began with; it has the scene flag only when that was
    // buildScene().
    if (!top || !top->scene) return;
    for (auto& ref : newRoots_)
        if (Node* r = ref.get()) checkCodeNames(*r, top);
}

void SceneLoader::checkCodeNames(const Node& n, Frame* frame) {
    for (auto& c : n.components()) {
        if (c->destroyed()) continue;
        // The position from build time is gone by now, so it is made again from the finished tree.
        // n.path() gives the names after instances and overrides have renamed nodes.
        where_ = {frame, n.path(), c->typeName(), {}};
        for (const NameRef& ref : c->typeInfo().namesUsed(*c)) {
            std::string problem = lib_.nameProblem(ref, &n, errorPrefix());
            if (!problem.empty()) error(problem);
        }
    }
    for (auto& ch : n.children()) checkCodeNames(*ch, frame);
}

// Counts over the loader's whole life, not per file: the 200000th node is built and the next one
// refused.
bool SceneLoader::takeNodeBudget() {
    if (nodesBuilt_ < kMaxNodes) {
        ++nodesBuilt_;
        return true;
    }
    // The flag is needed besides seen_, because each refused node could give a line with a
    // different prefix.
    if (!budgetReported_) error("more than " + std::to_string(kMaxNodes) + " nodes; the rest is left out");
    budgetReported_ = true;
    return false;
}

bool SceneLoader::buildScene(const nlohmann::json& doc, const std::string& file, const std::string& defaultContext) {
    // frames_ is a deque because where_, stack_ and the deferred entries point into it: adding a
    // frame at the end leaves the earlier ones in place, where a vector could move them.
    Frame& frame = frames_.emplace_back();
    frame.file = file;
    frame.scene = true;
    stack_.push_back(&frame);
    where_ = {&frame, {}, {}, {}};
    auto done = [this](bool ok) {
        stack_.pop_back();
        where_ = {};
        return ok;
    };
    if (!doc.is_object()) {
        error("expected a scene object { \"context\": ..., \"nodes\": [...] }, got " + brief(doc));
        return done(false);
    }
    auto nodes = doc.find("nodes");
    if (nodes == doc.end() || !nodes->is_array()) {
        error("expected \"nodes\": [ ... ]");
        return done(false);
    }
    // The other keys are read before any node is built, so the context is in force from the first
    // node on. A context that is not a text is reported and the default stays.
    std::string context = defaultContext;
    for (auto& [key, value] : doc.items()) {
        if (key == "nodes") continue;
        if (key == "context") {
            if (value.is_string())
                context = value.get<std::string>();
            else
                error("'context' must be a text, got " + brief(value));
        } else {
            error("unknown key '" + key + "'");
        }
    }
    world_.setBuildContext(context);
    world_.beginBuild();
    // Roots start at depth 1, outside UI and with an empty parent path. One that fails does not
    // stop those after it.
    for (auto& n : *nodes) buildNode(n, nullptr, false, "", 1);
    world_.endBuild();
    return done(true);
}

Node* SceneLoader::buildPrefab(std::string_view name, Node* parent) {
    // Set before the build; leftToScenes() reads it in finish() to keep quiet about paths that
    // only a surrounding scene can resolve.
    alone_ = checking_ && !parent;
    world_.beginBuild();
    Node* root = buildPrefabRoot(std::string(name), parent, parent && parent->hasRect(), 1);
    world_.endBuild();
    // buildNode() lists only nodes without a parent as new roots. A prefab built under an existing
    // node is added here, or finish() would neither search nor wake it.
    if (root && parent) newRoots_.emplace_back(root);
    return root;
}

Node* SceneLoader::buildPrefabRoot(const std::string& name, Node* parent, bool parentUi, int depth) {
    // The stack holds the prefabs being built at this moment, not all those used so far. Two
    // instances side by side are fine, while A holding B holding A is stopped at the second A.
    if (std::find(prefabStack_.begin(), prefabStack_.end(), name) != prefabStack_.end()) {
        error("prefab '" + name + "' includes itself");
        return nullptr;
    }
    std::string why;
    // The document stays the library's. It is still being read while nested prefabs are fetched
    // through this same call, so those calls must leave it in place.
    const nlohmann::json* doc = lib_.parsedJson(AssetKind::Prefab, name, &why);
    if (!doc) {
        // A broken file names itself and the position; a missing one is the including file's fault.
        if (stack_.empty() || lib_.exists(AssetKind::Prefab, name))
            rawError(why);
        else
            error("missing prefab '" + name + "'");
        return nullptr;
    }
    Frame& frame = frames_.emplace_back();
    frame.file = lib_.displayPath(*lib_.find(AssetKind::Prefab, name));
    stack_.push_back(&frame);
    prefabStack_.push_back(name);
    Where saved = where_;
    where_ = {&frame, {}, {}, {}};
    Node* root = nullptr;
    auto node = doc->is_object() ? doc->find("node") : doc->end();
    if (!doc->is_object() || node == doc->end()) {
        error("expected a prefab object { \"node\": { ... } }");
    } else {
        for (auto& [key, value] : doc->items())
            if (key != "node") error("unknown key '" + key + "'");
        // The empty parent path makes error paths start again at the prefab's root, to match the
        // file name in the new frame.
        root = buildNode(*node, parent, parentUi, "", depth);
    }
    // Known only after the whole subtree is built. Requests deferred inside it hold the frame's
    // address, so they see the root in finish(); after a failed build it stays null and their
    // relative paths do not resolve.
    frame.root = root;
    where_ = saved;
    prefabStack_.pop_back();
    stack_.pop_back();
    return root;
}

Node* SceneLoader::buildNode(const nlohmann::json& j, Node* parent, bool parentUi, const std::string& parentPath,
                             int depth) {
    if (depth > kMaxDepth) {
        error("nodes nested more than " + std::to_string(kMaxDepth) + " deep");
        return nullptr;
    }
    if (!j.is_object()) {
        error("expected a node object, got " + brief(j));
        return nullptr;
    }
    // Comes before the budget is taken: the prefab's root passes through buildNode() itself and
    // would otherwise be counted twice.
    if (j.contains("prefab")) return buildInstance(j, parent, parentUi, parentPath, depth);
    if (!takeNodeBudget()) return nullptr;

    // A node without a usable name is still built, as "?", so that faults further down are found
    // in the same run.
    std::string name = "?";
    auto nameIt = j.find("name");
    bool named = nameIt != j.end() && nameIt->is_string();
    if (named) name = nameIt->get<std::string>();
    bool ui = parentUi;
    // UI is inherited from the parent unless the node says otherwise. A value that is not a
    // boolean is passed over here and reported by applyKeys().
    if (auto u = j.find("ui"); u != j.end() && u->is_boolean()) ui = u->get<bool>();

    Node& n = ui ? world_.createUiNode(name, parent) : world_.createNode(name, parent);
    // Listed at once, so that resolve() can find it by name and finish() can wake it.
    if (!parent) newRoots_.emplace_back(&n);
    Where saved = where_;
    where_.node = parentPath.empty() ? name : parentPath + "/" + name;
    where_.component.clear();
    where_.field.clear();
    // Reported after where_ has moved, so the message points at this node and not at its parent.
    if (!named) error("node without a \"name\"");
    applyKeys(n, j, Mode::Plain, depth);
    where_ = saved;
    return &n;
}

Node* SceneLoader::buildInstance(const nlohmann::json& j, Node* parent, bool parentUi, const std::string& parentPath,
                                 int depth) {
    const auto& p = j["prefab"];
    if (!p.is_string()) {
        error("'prefab' must name a prefab, got " + brief(p));
        return nullptr;
    }
    std::string prefab = p.get<std::string>();
    Where saved = where_;
    auto nameIt = j.find("name");
    // The name shown while the prefab loads, before its root exists. Without a "name" it is the
    // last part of the prefab's name: "ui/button" gives "button", and "button" stays whole because
    // npos + 1 is 0.
    std::string shownName =
        nameIt != j.end() && nameIt->is_string() ? nameIt->get<std::string>() : prefab.substr(prefab.rfind('/') + 1);
    where_.node = parentPath.empty() ? shownName : parentPath + "/" + shownName;
    Node* root = buildPrefabRoot(prefab, parent, parentUi, depth + 1);
    where_ = saved;
    if (!root) return nullptr;
    if (nameIt != j.end()) {
        if (nameIt->is_string())
            root->setName(nameIt->get<std::string>());
        else
            error("'name' must be a text, got " + brief(*nameIt));
    }
    // The path is built again from the root's real name, which is the prefab's own when the
    // instance gives none.
    where_.node = parentPath.empty() ? root->name() : parentPath + "/" + root->name();
    where_.component.clear();
    where_.field.clear();
    applyKeys(*root, j, Mode::Instance, depth);
    // Overrides come after the instance's own keys, so they win where both set the same thing, and
    // they can reach children that the instance added.
    if (auto ov = j.find("overrides"); ov != j.end()) applyOverrides(*root, *ov, where_.node, depth);
    where_ = saved;
    return root;
}

void SceneLoader::applyOverrides(Node& root, const nlohmann::json& overrides, const std::string& rootPath, int depth) {
    if (!overrides.is_object()) return error("'overrides' must map node paths to node keys, got " + brief(overrides));
    // nlohmann::json keeps object keys sorted, so "" is applied first and "A" before "A/B". A
    // rename made under "A" is already in force when the next path is looked up.
    for (auto& [path, keys] : overrides.items()) {
        Node* target = path.empty() ? &root : root.find(path);
        if (!target) {
            error("override of '" + path + "': no such node in the prefab");
            continue;
        }
        Where saved = where_;
        where_.node = path.empty() ? rootPath : rootPath + "/" + path;
        if (keys.is_object())
            applyKeys(*target, keys, Mode::Override, depth);
        else
            error("an override must be an object of node keys, got " + brief(keys));
        where_ = saved;
    }
}

void SceneLoader::applyKeys(Node& n, const nlohmann::json& j, Mode mode, int depth) {
    float v[3] = {0, 0, 0};
    size_t count = 0;
    auto bad = [this](const std::string& key, const char* expected, const nlohmann::json& value) {
        error("'" + key + "': expected " + expected + ", got " + brief(value));
    };
    // These three are put aside and handled after the loop, in a fixed order whatever the order of
    // the keys. Components are added first, so that a selector can reach one just added; children
    // come last, when the node's own rect is settled.
    const nlohmann::json* components = nullptr;
    const nlohmann::json* children = nullptr;
    std::vector<std::pair<std::string, const nlohmann::json*>> selectors;

    for (auto& [key, value] : j.items()) {
        if (key == "name") {
            if (mode == Mode::Override) {
                if (value.is_string())
                    n.setName(value.get<std::string>());
                else
                    bad(key, "a text", value);
            }
        } else if (key == "prefab" || key == "overrides") {
            if (mode == Mode::Override) error("'" + key + "' cannot be set in an override");
        } else if (key == "ui") {
            // In Plain mode the value is only checked, since buildNode() has already chosen the
            // kind of node by it. An instance or override changes a node that exists.
            if (!value.is_boolean())
                bad(key, "true or false", value);
            else if (mode != Mode::Plain)
                n.enableRect(value.get<bool>());
        } else if (key == "active") {
            if (value.is_boolean())
                n.setActive(value.get<bool>());
            else
                bad(key, "true or false", value);
        } else if (key == "tags") {
            bool ok = value.is_array();
            // The whole list is checked before the first tag is added, so a bad entry leaves the
            // tags as they were.
            if (ok)
                for (auto& t : value) ok = ok && t.is_string();
            if (!ok)
                bad(key, "a list of texts", value);
            else
                for (auto& t : value) n.addTag(t.get<std::string>());
        } else if (key == "position") {
            if (!readFloats(value, 2, 3, v, count)) {
                bad(key, "[x, y] or [x, y, z]", value);
            } else if (n.hasRect()) {
                // On a UI node x and y are an anchored position and only z is local: [10, 20, 5]
                // gives anchored (10, 20) and local z 5. Two numbers set z to 0, even in an
                // override.
                n.setLocalPosition({0, 0, count == 3 ? v[2] : 0.0f});
                n.setAnchoredPosition({v[0], v[1]});
            } else {
                n.setLocalPosition({v[0], v[1], count == 3 ? v[2] : 0.0f});
            }
        } else if (key == "rotation") {
            if (readFloat(value, v[0]))
                n.setLocalRotation(v[0]);
            else
                bad(key, "degrees", value);
        } else if (key == "scale") {
            // A single number scales x and y alike and leaves z at 1, so 2 gives (2, 2, 1).
            if (readFloat(value, v[0]))
                n.setLocalScale({v[0], v[0], 1});
            else if (readFloats(value, 2, 3, v, count))
                n.setLocalScale({v[0], v[1], count == 3 ? v[2] : 1.0f});
            else
                bad(key, "[x, y] or [x, y, z]", value);
        } else if (key == "anchorMin" || key == "anchorMax" || key == "pivot" || key == "size") {
            if (!readFloats(value, 2, 2, v, count)) {
                bad(key, "[x, y]", value);
                continue;
            }
            RectLayout& r = n.rect();
            Vec2 p{v[0], v[1]};
            if (key == "anchorMin")
                r.anchorMin = p;
            else if (key == "anchorMax")
                r.anchorMax = p;
            else if (key == "pivot")
                r.pivot = p;
            else
                r.sizeDelta = p;
        } else if (key == "survive") {
            // False is accepted and does nothing, so an instance cannot take back what its prefab
            // has set.
            if (!value.is_boolean())
                bad(key, "true or false", value);
            else if (value.get<bool>() && n.parent())
                error("'survive' applies to root nodes only");
            else if (value.get<bool>())
                world_.dontDestroyOnLoad(&n);
        } else if (key == "components") {
            if (value.is_array())
                components = &value;
            else
                bad(key, "a list of components", value);
        } else if (key == "children") {
            if (value.is_array())
                children = &value;
            else
                bad(key, "a list of nodes", value);
        } else if (mode != Mode::Plain) {
            // Outside Plain mode an unfamiliar key is taken for a component selector; a misspelt
            // one is reported by selectComponent().
            selectors.emplace_back(key, &value);
        } else {
            error("unknown key '" + key + "'");
        }
    }

    if (components)
        for (auto& c : *components) addComponent(n, c);
    for (auto& [selector, value] : selectors) {
        Component* c = selectComponent(n, selector);
        if (!c) continue;
        Where saved = where_;
        where_.component = selector;
        if (value->is_object())
            loadFields(*c, *value, false);
        else
            error("expected an object of fields, got " + brief(*value));
        where_ = saved;
    }
    if (children) {
        // A copy, because buildNode() takes the path by reference and assigns where_.node while it
        // runs.
        std::string path = where_.node;
        for (auto& ch : *children) buildNode(ch, &n, n.hasRect(), path, depth + 1);
    }
}

// "Image" is the same as "Image#0", and "Image#1" picks the second match. Returns null after an
// error.
Component* SceneLoader::selectComponent(Node& n, const std::string& selector) {
    std::string type = selector;
    size_t index = 0;
    if (size_t hash = selector.find('#'); hash != std::string::npos) {
        type = selector.substr(0, hash);
        const char* first = selector.data() + hash + 1;
        const char* last = selector.data() + selector.size();
        auto [p, ec] = std::from_chars(first, last, index);
        // The digits must fill the rest of the text: "Image#", "Image#1x" and "Image#-1" are all
        // refused.
        if (ec != std::errc() || p != last || first == last) {
            error("'" + selector + "': expected a node key or a component as \"Type\" or \"Type#n\"");
            return nullptr;
        }
    }
    const TypeInfo* info = TypeRegistry::instance().find(type);
    if (!info) {
        error("'" + selector + "': not a node key nor a component type");
        return nullptr;
    }
    size_t k = 0;
    for (auto& c : n.components()) {
        // Destroyed components are not counted. Any component that isBase() accepts is, so a
        // selector may name a base type.
        if (c->destroyed() || !c->typeInfo().isBase(*info)) continue;
        if (k++ == index) return c.get();
    }
    error("'" + selector + "': the node has no such component to override");
    return nullptr;
}

void SceneLoader::addComponent(Node& n, const nlohmann::json& c) {
    if (!c.is_object()) return error("expected a component object with a \"type\", got " + brief(c));
    auto t = c.find("type");
    if (t == c.end() || !t->is_string()) return error("component without a \"type\"");
    std::string type = t->get<std::string>();
    const TypeInfo* info = TypeRegistry::instance().find(type);
    if (!info) return error("unknown component type '" + type + "'");
    if (!info->create) return error("component type '" + type + "' cannot be created on its own");
    // Counted before the new component is added, so the first Image is shown as "Image" and the
    // third as "Image#2".
    size_t same = 0;
    for (auto& existing : n.components())
        if (&existing->typeInfo() == info) ++same;
    Component* comp = n.addComponent(*info);
    if (!comp) return;
    Where saved = where_;
    where_.component = same ? type + "#" + std::to_string(same) : type;
    // A bad placement does not end the load; the fields are still read, so their faults show in
    // the same run.
    if (std::string why = TypeRegistry::instance().checkPlacement(*info, type, n); !why.empty()) error(why);
    loadFields(*comp, c, true);
    where_ = saved;
}

void SceneLoader::loadFields(Component& c, const nlohmann::json& j, bool skipType) {
    for (auto& [key, value] : j.items()) {
        if (key == "type") {
            if (!skipType) error("the type of a component cannot be overridden");
            continue;
        }
        if (key == "enabled") {
            if (value.is_boolean())
                c.setEnabled(value.get<bool>());
            else
                error("'enabled': expected true or false, got " + brief(value));
            continue;
        }
        where_.field = key;
        const FieldInfo* f = offeredField(c, key);
        if (!f) {
            error("unknown field");
        } else {
            // A later load of the same field (an override) replaces the earlier one, pending paths included.
            const std::string& name = where_.field;
            // If a prefab sets a field to path "A" and an override sets it to "B", the request for
            // "A" goes here. Otherwise finish() would carry out both and could complain about a
            // path no longer in use.
            std::erase_if(deferred_, [&](const Deferred& d) { return d.owner == &c && d.field == name; });
            std::erase_if(opChecks_, [&](const OpCheck& o) { return o.owner == &c && o.field == name; });
            // Lets deferNode() and checkOperation(), called from inside load(), note which
            // component they serve.
            loading_ = &c;
            try {
                f->load(c, value, *this);
            } catch (const std::exception& e) {
                // A codec that reads past what it checked; the file is still at fault, not the game.
                error(std::string("bad value: ") + e.what());
            }
            loading_ = nullptr;
        }
        where_.field.clear();
    }
}

// A relative path in a prefab starts at that prefab's root; in a scene, or with a leading slash,
// its first part names a root: "/Canvas/X" looks for root "Canvas" and then "X" below it.
Node* SceneLoader::resolve(const Frame* frame, const std::string& given) const {
    if (!frame) return nullptr;
    // "/Canvas/X" starts at the scene's roots wherever it is written, so a prefab can name the scene it joins.
    bool fromScene = !given.empty() && given[0] == '/';
    if (!frame->scene && !fromScene) return frame->root ? frame->root->find(given) : nullptr;
    std::string_view path = fromScene ? std::string_view(given).substr(1) : std::string_view(given);
    if (path.empty()) return nullptr;
    size_t slash = path.find('/');
    std::string_view first = path.substr(0, slash);
    // Roots of this load come before older nodes of the same name. Roots may share a name, so when
    // one lacks the rest of the path the next is tried.
    for (auto& ref : newRoots_) {
        Node* r = ref.get();
        if (!r || r->name() != first) continue;
        if (slash == std::string::npos) return r;
        if (Node* n = r->find(path.substr(slash + 1))) return n;
    }
    // Roots that survived from an earlier scene.
    return world_.findQuiet(path);
}

// This only silences the error; the path still stays unresolved.
bool SceneLoader::leftToScenes(const std::string& path) const {
    return alone_ && (path.starts_with('/') || path.starts_with(".."));
}

void SceneLoader::finish(bool activate) {
    // Index loop: an assignment may ask for more paths.
    for (size_t i = 0; i < deferred_.size(); ++i) {
        // Moved out of the list first: assign may defer another path, which can grow the vector
        // and leave a reference into it dangling.
        Deferred d = std::move(deferred_[i]);
        where_ = d.where;
        Node* n = resolve(d.where.frame, d.path);
        if (!n && !leftToScenes(d.path)) error("unresolved node path '" + d.path + "'");
        // Called even when nothing was found, so the callback must accept null.
        if (d.assign) d.assign(n);
    }
    deferred_.clear();
    for (auto& c : opChecks_) {
        where_ = c.where;
        Node* n = resolve(c.where.frame, c.path);
        if (!n) {
            if (!leftToScenes(c.path)) error("unresolved node path '" + c.path + "'");
            continue;
        }
        if (!c.component.empty()) {
            const TypeInfo* type = TypeRegistry::instance().find(c.component);
            if (!type) {
                error("unknown component type '" + c.component + "'");
                continue;
            }
            Component* target = nullptr;
            for (auto& comp : n->components())
                if (!comp->destroyed() && comp->typeInfo().isBase(*type)) {
                    // The first live match decides; a later component of the same type is not
                    // asked for the operation.
                    target = comp.get();
                    break;
                }
            if (!target)
                error("node '" + c.path + "' has no " + c.component);
            else if (!offeredOp(*target, c.op))
                error(c.component + " has no operation '" + c.op + "'");
        } else {
            bool found = false;
            for (auto& comp : n->components()) found = found || (!comp->destroyed() && offeredOp(*comp, c.op));
            if (!found) error("no component of node '" + c.path + "' has an operation '" + c.op + "'");
        }
    }
    opChecks_.clear();
    if (checking_) checkNames();
    where_ = {};
    // Waking comes last, so that hooks run with the node references already assigned. Each root is
    // tested again, as it may be gone by now.
    if (activate)
        for (auto& ref : newRoots_)
            if (Node* r = ref.get()) world_.activateBuilt(*r);
}

}  // namespace tw
