/*
 * Exercises the asset library end to end: a test writes small JSON, sprite, sound or font files
 * into a temporary folder, opens an AssetLibrary on it and compares the nodes, ids, log lines or
 * findings that come out. Scene tests pass the library a World, which it fills from the parsed
 * file, resolving node paths between components once the nodes are there. Run-time faults are
 * observed through log::Capture, while the asset check hands its findings back as strings. The
 * components and the binding type defined here give the loader fields to fill and mistakes to
 * find. LoadRecorder writes to a static sink, which a test must set before building and clear
 * before its local list goes away.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <map>

#include "engine/assets/asset_library.h"
#include "engine/assets/image_size.h"
#include "engine/assets/system_fonts.h"
#include "engine/core/log.h"
#include "engine/core/reflect_builder.h"
#include "engine/core/world.h"
#include "support/probe.h"
#include "support/temp_dir.h"
#include "support/tree_dump.h"

using namespace tw;
using ::testing::HasSubstr;
using twtest::Probe;
namespace fs = std::filesystem;

namespace {

// A small assets folder in a fresh temporary directory.
struct AssetTree : twtest::TempDir {
    // The argument goes to TempDir, whose path() then supplies the root below.
    AssetTree() : TempDir("tw-assets") {}
    // Default member initialisers run after the base constructor, so path() already refers to the
    // finished TempDir here.
    fs::path root = path();
};

// Records its hooks into one list shared by every instance, with what it could see when it woke.
class LoadRecorder : public Behaviour {
    TW_COMPONENT(LoadRecorder)
public:
    std::string label;
    // Filled from a node path in the JSON. It stays empty if the component names no target, and
    // awake() then prints "-".
    NodeRef target;
    // Borrowed pointer to the running test's list. While it is null the hooks record nothing, so
    // tests that don't care about hooks need no setup. A test that sets it has to reset it, since
    // the list is a local variable.
    static inline std::vector<std::string>* sink = nullptr;
    // Ties the JSON keys to the members. A key that isn't described for a component is reported as
    // an unknown field, as the tests further down show for Probe.
    static void describe(TypeBuilder<LoadRecorder>& t) {
        t.field("label", &LoadRecorder::label).field("target", &LoadRecorder::target);
    }
    // Counts the nodes of the world, roots and descendants alike, whether active or not. awake()
    // uses it to show how much of the tree existed at that moment.
    static size_t countNodes(const World& w) {
        size_t n = 0;
        // A lambda can't refer to itself by name, so it is passed to itself as the first argument.
        // The explicit void return type is needed because the recursive call comes before any
        // return type could be deduced.
        auto walk = [&n](auto& self, const Node& node) -> void {
            ++n;
            for (auto& c : node.children()) self(self, *c);
        };
        for (auto& r : w.roots()) walk(walk, *r);
        return n;
    }
    // Puts the node count and the resolved target into the line, so one string shows both that the
    // tree was complete and that references were already connected when the hook ran.
    void awake() override {
        if (sink)
            sink->push_back(label + ":awake nodes=" + std::to_string(countNodes(world())) +
                            " target=" + (target ? target->name() : "-"));
    }
    void onEnable() override {
        if (sink) sink->push_back(label + ":enable");
    }
};

// What a button's click binding looks like to the loader: a node path and an operation on it.
struct TestBinding {
    NodeRef target;
    // component may stay empty, which leaves the operation to be looked for on any component of
    // the target. op is required.
    std::string component, op;
};

}  // namespace

namespace tw {
// The specialization has to live in the library's namespace and be visible before
// Checked::describe() uses a TestBinding field. That is why the unnamed namespace is closed above
// and opened again afterwards.
template <>
struct FieldCodec<TestBinding> {
    static constexpr const char* kind = "binding";
    // Reads the operation's names at once but leaves the node for later, since the target may sit
    // further down the file and not exist yet. Both the later lookup and the operation check are
    // handed to the context, which reports what fails under the field's name.
    static void load(TestBinding& v, const nlohmann::json& j, LoadContext& ctx) {
        // "target" and "op" are mandatory, and "component" is not. Without this test the
        // subscripts below would be applied to a const object lacking the key, which the JSON
        // library doesn't allow.
        if (!j.is_object() || !j.contains("target") || !j.contains("op")) return ctx.error("expected a binding");
        std::string path = j["target"].get<std::string>();
        v.component = j.value("component", "");
        v.op = j["op"].get<std::string>();
        // The callback keeps a reference to v and may run after load() has returned, so the
        // binding must not move or be destroyed before the paths are resolved.
        ctx.deferNode(path, [&v](Node* n) { v.target = NodeRef(n); });
        // Takes the path and not a node, because no node is known yet. With an empty component the
        // failure reads "no component of node 'Root' has an operation 'Poke'"; with a named one it
        // reads "Probe has no operation 'Poek'".
        ctx.checkOperation(path, v.component, v.op);
    }
    // Copies a binding for a cloned tree. The plain assignment brings over the strings but also
    // the source's target, so the target is then replaced by what the map gives for that node.
    static void copy(const TestBinding& s, TestBinding& d, const CloneMap& map) {
        d = s;
        d.target = NodeRef(map(s.target.get()));
    }
};
}  // namespace tw

namespace {
// Has one field for each kind of reference that can go wrong: sprite, sound, controller, a
// binding, and a list of nodes. The asset check is run against it with good and bad values.
class Checked : public Behaviour {
    TW_COMPONENT(Checked)
public:
    SpriteName sprite;
    SoundName sound;
    ControllerName controller;
    TestBinding click;
    // A list of node paths. The order and duplicates of the JSON array are kept, which the
    // override test relies on.
    std::vector<NodeRef> list;
    // The keys given here are also the ones that appear in findings, as in "Checked.sprite:
    // missing sprite 't/nope'".
    static void describe(TypeBuilder<Checked>& t) {
        t.field("list", &Checked::list)
            .field("sprite", &Checked::sprite)
            .field("sound", &Checked::sound)
            .field("controller", &Checked::controller)
            .field("click", &Checked::click);
    }
};
}  // namespace

// Makes both types available to the loader under the names used as "type" in the JSON. Without it
// they would be unknown component types.
TW_REGISTER(LoadRecorder)
TW_REGISTER(Checked)

namespace {

// Passes null through, so lookups can be nested as in child(child(a, "B"), "C") and a missing step
// gives null in place of a crash.
Node* child(Node* n, std::string_view path) { return n ? n->find(path) : nullptr; }

// Gives the Probes in the order they were added to the node, so index 1 matches the "Probe#1" of
// an override. A null node gives an empty list.
std::vector<Probe*> probes(Node* n) { return n ? n->getAll<Probe>() : std::vector<Probe*>{}; }

}  // namespace

// Builds one scene that uses nearly all node keys, then checks the results from the outside in:
// roots, the rect node, the plain nodes below it, tags and components.
TEST(AssetScene, BuildsHierarchyUiRectsNodeKeysAndFields) {
    AssetTree t;
    // Plain switches "ui" off below a ui parent and Deep says nothing, so the two show that the
    // setting is taken from the nearest parent and not from the root. Probe b refers to a node
    // under another root.
    t.write("scenes/Engine/Layout.scene.json", R"({
      "context": "Engine",
      "nodes": [
        { "name": "Canvas", "ui": true, "survive": true,
          "children": [
            { "name": "Panel", "position": [10, 20, 3], "anchorMin": [0, 0], "anchorMax": [1, 1], "pivot": [0, 1],
              "size": [-20, 40],
              "children": [ { "name": "Plain", "ui": false, "position": [1, 2, 3], "rotation": 45, "scale": [2, 3],
                              "children": [ { "name": "Deep" } ] } ] } ] },
        // comments are allowed in data files
        { "name": "Props", "tags": ["Tool", "Big"], "active": false,
          "components": [ { "type": "Probe", "label": "a", "number": 7, "enabled": false },
                          { "type": "Probe", "label": "b", "target": "Canvas/Panel/Plain" } ] }
      ] })");
    AssetLibrary lib(t.root);
    World w;
    // The bare name is enough although the file lies in the Engine folder.
    ASSERT_TRUE(lib.buildScene(w, "Layout"));
    // An assertion, not an expectation, because the two subscripts below need both roots to exist.
    ASSERT_EQ(w.roots().size(), 2u);
    Node* canvas = w.roots()[0].get();
    Node* props = w.roots()[1].get();
    EXPECT_EQ(canvas->name(), "Canvas");
    EXPECT_TRUE(canvas->hasRect());
    EXPECT_TRUE(canvas->surviveLoads());
    EXPECT_FALSE(props->surviveLoads());

    Node* panel = child(canvas, "Panel");
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(panel->hasRect()) << "a node under a ui node is ui";
    // The position [10, 20, 3] of a ui node is split: x and y become the anchored position and z
    // goes to the local position.
    EXPECT_EQ(panel->anchoredPosition(), (Vec2{10, 20}));
    EXPECT_FLOAT_EQ(panel->localPosition().z, 3);
    EXPECT_EQ(panel->rect().anchorMin, (Vec2{0, 0}));
    EXPECT_EQ(panel->rect().anchorMax, (Vec2{1, 1}));
    EXPECT_EQ(panel->rect().pivot, (Vec2{0, 1}));
    EXPECT_EQ(panel->sizeDelta(), (Vec2{-20, 40}));

    Node* plain = child(canvas, "Panel/Plain");
    ASSERT_NE(plain, nullptr);
    EXPECT_FALSE(plain->hasRect());
    EXPECT_EQ(plain->localPosition(), (Vec3{1, 2, 3}));
    EXPECT_FLOAT_EQ(plain->localRotation(), 45);
    // The file gives only two scale numbers, [2, 3], and z is then 1.
    EXPECT_EQ(plain->localScale(), (Vec3{2, 3, 1}));
    Node* deep = child(plain, "Deep");
    ASSERT_NE(deep, nullptr);
    EXPECT_FALSE(deep->hasRect()) << "under a non-ui node";
    // The context is set once for the scene and reaches nodes at every depth, here three levels
    // below the root.
    EXPECT_EQ(deep->context(), "Engine");
    EXPECT_EQ(canvas->context(), "Engine");

    EXPECT_TRUE(props->hasTag("Tool"));
    EXPECT_TRUE(props->hasTag("Big"));
    EXPECT_FALSE(props->activeSelf());
    auto ps = probes(props);
    ASSERT_EQ(ps.size(), 2u);
    EXPECT_EQ(ps[0]->label, "a");
    EXPECT_EQ(ps[0]->number, 7);
    EXPECT_FALSE(ps[0]->enabled());
    EXPECT_TRUE(ps[1]->enabled());
    // The path crosses from the root Props to a node under Canvas, and the pointer comparison
    // proves that it is that very node and not one of the same name.
    EXPECT_EQ(ps[1]->target.get(), plain);
}

TEST(AssetScene, ContextDefaultsToTheSceneFolder) {
    AssetTree t;
    // There is no "context" key in this file, so the folder part of the scene's name, Hospital,
    // has to supply it.
    t.write("scenes/Hospital/Ward.scene.json", R"({ "nodes": [ { "name": "A" } ] })");
    AssetLibrary lib(t.root);
    World w;
    // Asks by folder and name, the form that tells scenes in different folders apart.
    ASSERT_TRUE(lib.buildScene(w, "Hospital/Ward"));
    EXPECT_EQ(w.roots()[0]->context(), "Hospital");
}

// Scene paths start at a scene root; paths in a prefab start at its root, or at the scene's roots after a
// leading "/"; a scene's overrides use scene paths.
TEST(AssetScene, ReferencePathsResolveFromSceneRootsAndPrefabRoots) {
    AssetTree t;
    // Covers three kinds of prefab path: a child path, the empty path, and a path on a node deeper
    // down. "Panel" on Close still starts at Popup, not at Close.
    t.write("prefabs/Engine/Popup.prefab.json", R"({ "node": {
      "name": "Popup", "ui": true, "components": [ { "type": "Probe", "label": "popup", "target": "Panel/Close" } ],
      "children": [ { "name": "Panel", "components": [ { "type": "Probe", "label": "panel", "target": "" } ],
        "children": [ { "name": "Close",
                        "components": [ { "type": "Probe", "label": "close" },
                                        { "type": "Probe", "label": "close2", "target": "Panel" } ] } ]
      } ] } })");
    // A prefab holding another: its own paths and its overrides of the inner one start at its root.
    t.write("prefabs/Engine/Frame.prefab.json", R"({ "node": { "name": "Frame", "children": [
        { "prefab": "Engine/Popup", "name": "Inner",
          "overrides": { "Panel": { "Probe": { "target": "Inner/Panel/Close" } } } },
        { "name": "Side", "components": [ { "type": "Probe", "label": "side", "target": "Inner" } ] },
        { "name": "Up", "components": [ { "type": "Probe", "label": "up", "target": "/Canvas/Menu" } ] } ] } })");
    // Camera comes before Canvas in the file, so its target can't be connected while nodes are
    // still being read in order. "Probe#1" counts from zero and means the second Probe on Close,
    // the one the prefab labels "close2".
    t.write("scenes/Engine/Refs.scene.json", R"({ "nodes": [
      { "name": "Camera", "components": [ { "type": "Probe", "label": "cam", "target": "Canvas/Menu" } ] },
      { "name": "Canvas", "ui": true, "children": [
          { "prefab": "Engine/Popup", "name": "PopUpRate", "position": [5, 6],
            "overrides": { "Panel/Close": { "Probe#1": { "label": "closeB", "target": "Canvas/Menu" } },
                           "Panel": { "active": false } } },
          { "name": "Menu",
            "components": [ { "type": "Probe", "label": "menu", "target": "Canvas/PopUpRate/Panel/Close" } ] },
          { "prefab": "Engine/Frame" } ] } ] })");
    AssetLibrary lib(t.root);
    World w;
    // Has to exist before the scene is built, since it is used to show that the build logged
    // nothing.
    log::Capture cap;
    ASSERT_TRUE(lib.buildScene(w, "Refs"));
    // The message after << is evaluated only if the expectation fails, so front() is not called on
    // an empty list.
    EXPECT_TRUE(cap.lines().empty()) << cap.lines().front();

    Node* popup = w.findQuiet("Canvas/PopUpRate");
    Node* menu = w.findQuiet("Canvas/Menu");
    Node* close = w.findQuiet("Canvas/PopUpRate/Panel/Close");
    // Stops the test before the pointers are dereferenced below.
    ASSERT_TRUE(popup && menu && close);
    EXPECT_TRUE(popup->hasRect());
    EXPECT_EQ(popup->anchoredPosition(), (Vec2{5, 6}));
    EXPECT_FALSE(child(popup, "Panel")->activeSelf());

    EXPECT_EQ(probes(w.findQuiet("Camera"))[0]->target.get(), menu) << "a root later in the file";
    EXPECT_EQ(probes(menu)[0]->target.get(), close) << "into a renamed prefab instance";
    // The prefab says "Panel/Close". Had it been resolved from the scene's roots it would have
    // found nothing, since Panel is not a root.
    EXPECT_EQ(probes(popup)[0]->target.get(), close) << "prefab-relative path";
    EXPECT_EQ(probes(child(popup, "Panel"))[0]->target.get(), popup) << "\"\" is the prefab root";
    auto closeProbes = probes(close);
    ASSERT_EQ(closeProbes.size(), 2u);
    EXPECT_EQ(closeProbes[0]->label, "close");
    // The override touched only the second Probe. The first keeps its label, as the line above
    // shows.
    EXPECT_EQ(closeProbes[1]->label, "closeB");
    EXPECT_EQ(closeProbes[1]->target.get(), menu) << "the scene's override replaces the prefab's path";

    Node* frame = w.findQuiet("Canvas/Frame");
    ASSERT_NE(frame, nullptr);
    // Frame's override says "Inner/Panel/Close", which starts at Frame although it is applied to a
    // node that came from Popup. A path belongs to the file that wrote it.
    EXPECT_EQ(probes(child(frame, "Inner/Panel"))[0]->target.get(), child(frame, "Inner/Panel/Close"));
    EXPECT_EQ(probes(child(frame, "Side"))[0]->target.get(), child(frame, "Inner"));
    // The counterpart of the check two lines up: this path was written in Popup as "Panel/Close",
    // so it starts at Inner, and both end at the same node.
    EXPECT_EQ(probes(child(frame, "Inner"))[0]->target.get(), child(frame, "Inner/Panel/Close"));
    EXPECT_EQ(probes(child(frame, "Up"))[0]->target.get(), menu) << "a leading / starts at the scene's roots";
}

// Compares the whole list of hook lines, so a missing, extra or misplaced call fails the test.
TEST(AssetScene, HooksRunAfterEverythingIsBuiltInTreeOrderAndInactiveNodesSleep) {
    AssetTree t;
    // A targets C, which is built after it, and C targets back into A's tree. X is inactive below
    // an active parent.
    t.write("scenes/Engine/Hooks.scene.json", R"({ "nodes": [
      { "name": "A", "components": [ { "type": "LoadRecorder", "label": "a", "target": "C" } ],
        "children": [ { "name": "B", "components": [ { "type": "LoadRecorder", "label": "b" } ],
                        "children": [ { "name": "X", "active": false,
                                        "components": [ { "type": "LoadRecorder", "label": "x" } ] } ] } ] },
      { "name": "C", "components": [ { "type": "LoadRecorder", "label": "c", "target": "A/B" } ] } ] })");
    AssetLibrary lib(t.root);
    World w;
    std::vector<std::string> log;
    // Must be set before the build, because the hooks run inside buildScene().
    LoadRecorder::sink = &log;
    ASSERT_TRUE(lib.buildScene(w, "Hooks"));
    // Each line reports 4 nodes: A, B, X and C. Even the first hook, on A, sees the complete tree,
    // with the inactive X included, and its target C already connected. A component is awakened
    // and enabled before the next one is awakened, and x doesn't appear at all.
    std::vector<std::string> expected{"a:awake nodes=4 target=C", "a:enable", "b:awake nodes=4 target=-", "b:enable",
                                      "c:awake nodes=4 target=B", "c:enable"};
    EXPECT_EQ(log, expected);
    Node* x = w.findQuiet("A/B/X");
    ASSERT_NE(x, nullptr);
    EXPECT_FALSE(x->activeSelf());
    EXPECT_FALSE(x->activeInHierarchy());
    // Drops the lines of the build, so what follows shows only the effect of the activation.
    log.clear();
    x->setActive(true);
    // Activating the node for the first time delivers the postponed awake as well as enable. The
    // count is still 4, as no node was added.
    EXPECT_EQ(log, (std::vector<std::string>{"x:awake nodes=4 target=-", "x:enable"}));
    // The list is about to go out of scope, and the static pointer would otherwise outlive it.
    LoadRecorder::sink = nullptr;
}

// Places the same prefab twice under one parent to show that each copy gets its own nodes and
// references.
TEST(AssetPrefab, InstantiateUnderParentAppliesFileAndRunsHooks) {
    AssetTree t;
    t.write("prefabs/Engine/Box.prefab.json", R"({ "node": { "name": "Box",
      "components": [ { "type": "LoadRecorder", "label": "box", "target": "Lid" } ],
      "children": [ { "name": "Lid", "active": false,
                      "components": [ { "type": "LoadRecorder", "label": "lid" } ] } ] } })");
    AssetLibrary lib(t.root);
    World w;
    // The world starts with this single ui node, which the node counts below include.
    Node& holder = w.createUiNode("Holder");
    // The prefab states no context, so the instance has to take this one from its parent.
    holder.setContext("Hospital");
    std::vector<std::string> log;
    LoadRecorder::sink = &log;
    Node* a = lib.instantiatePrefab(w, "Engine/Box", &holder);
    Node* b = lib.instantiatePrefab(w, "Engine/Box", &holder);
    // Cleared before the first assertion, because a failed ASSERT returns from the test and would
    // leave the pointer aimed at a dead list.
    LoadRecorder::sink = nullptr;
    ASSERT_TRUE(a && b);
    EXPECT_NE(a, b);
    EXPECT_EQ(a->parent(), &holder);
    EXPECT_TRUE(a->hasRect()) << "takes the ui-ness of where it is put";
    EXPECT_EQ(a->context(), "Hospital");
    // The path "Lid" is the same in both copies, but each finds the Lid in its own subtree.
    EXPECT_EQ(a->getAll<LoadRecorder>()[0]->target.get(), child(a, "Lid"));
    EXPECT_EQ(b->getAll<LoadRecorder>()[0]->target.get(), child(b, "Lid"));
    // Each instance adds two nodes, Box and Lid. Holder plus one instance makes 3, and with the
    // second 1 + 4 = 5. Lid is inactive, so its recorder is silent.
    EXPECT_EQ(log, (std::vector<std::string>{"box:awake nodes=3 target=Lid", "box:enable",
                                             "box:awake nodes=5 target=Lid", "box:enable"}));

    log::Capture cap;
    // A missing prefab gives null and a log line with both the file expected and the name asked
    // for.
    EXPECT_EQ(lib.instantiatePrefab(w, "Engine/Nope", &holder), nullptr);
    EXPECT_TRUE(cap.contains("prefabs/Engine/Nope.prefab.json: missing prefab 'Engine/Nope'"));
}

// Changes one instance in several ways at once and leaves a second one alone for comparison.
TEST(AssetPrefab, InstanceKeysAndOverridesChangeNodesAndNumberedComponents) {
    AssetTree t;
    // The root has two Probes, so that a numbered key is needed to reach the second. Cell has a
    // tag and a list entry pointing at it, to show what survives a rename.
    t.write("prefabs/Engine/Row.prefab.json", R"({ "node": { "name": "Row", "position": [1, 1, 0],
      "components": [ { "type": "Probe", "label": "first", "number": 1 },
                      { "type": "Probe", "label": "second", "number": 2 },
                      { "type": "Checked", "list": ["Cell"] } ],
      "children": [ { "name": "Cell", "tags": ["Old"] } ] } })");
    // Component keys can stand directly on the instance, as "Probe#1" does, or under "overrides"
    // with "" as the path of the prefab's root. Cell is addressed by its prefab name, while the
    // scene's own list uses the new name, "Top/Renamed".
    t.write("scenes/Engine/Rows.scene.json", R"({ "nodes": [
      { "prefab": "Engine/Row", "name": "Top", "position": [4, 5, 6], "active": false,
        "Probe#1": { "number": 20 },
        "Checked": { "list": ["Top", "Other", "Top/Renamed", "Other", "Top/Renamed/Extra"] },
        "components": [ { "type": "Probe", "label": "third" } ],
        "overrides": { "": { "Probe": { "label": "FIRST" } },
                       "Cell": { "name": "Renamed", "tags": ["New"], "children": [ { "name": "Extra" } ] } } },
      { "prefab": "Engine/Row", "name": "Other" } ] })");
    AssetLibrary lib(t.root);
    World w;
    log::Capture cap;
    ASSERT_TRUE(lib.buildScene(w, "Rows"));
    EXPECT_TRUE(cap.lines().empty()) << cap.lines().front();
    ASSERT_EQ(w.roots().size(), 2u);
    Node* top = w.roots()[0].get();
    EXPECT_EQ(top->name(), "Top");
    EXPECT_EQ(top->localPosition(), (Vec3{4, 5, 6}));
    EXPECT_FALSE(top->activeSelf());
    auto ps = probes(top);
    // Two Probes come from the prefab. The instance's "components" are appended after them and do
    // not replace them.
    ASSERT_EQ(ps.size(), 3u);
    EXPECT_EQ(ps[0]->label, "FIRST");
    // The override named only the label, so the number from the prefab remains.
    EXPECT_EQ(ps[0]->number, 1);
    EXPECT_EQ(ps[1]->label, "second");
    EXPECT_EQ(ps[1]->number, 20) << "Probe#1 is the second Probe";
    EXPECT_EQ(ps[2]->label, "third");
    Node* cell = child(top, "Renamed");
    ASSERT_NE(cell, nullptr);
    // Tags in an override are added to those of the prefab, unlike the list field, which is
    // replaced.
    EXPECT_TRUE(cell->hasTag("Old"));
    EXPECT_TRUE(cell->hasTag("New"));
    EXPECT_NE(child(cell, "Extra"), nullptr);

    Node* plain = w.roots()[1].get();
    // The override's longer list replaces the prefab's, paths and all.
    std::vector<Node*> listed;
    // Turns the references into plain pointers, so that the whole list can be compared at once.
    for (auto& r : top->get<Checked>()->list) listed.push_back(r.get());
    // Five entries take the place of the prefab's single "Cell". "Other" occurs twice and stays
    // twice, and "Top/Renamed/Extra" reaches a child that only the override adds.
    EXPECT_EQ(listed, (std::vector<Node*>{top, plain, cell, plain, child(cell, "Extra")}));

    EXPECT_EQ(plain->name(), "Other") << "the other instance is untouched";
    // Its list was not overridden, so the prefab's path "Cell" is resolved inside this instance.
    EXPECT_EQ(plain->get<Checked>()->list.at(0).get(), child(plain, "Cell"));
    EXPECT_EQ(probes(plain)[1]->number, 2);
    EXPECT_NE(child(plain, "Cell"), nullptr);
}

// At run time a faulty file is logged and built as far as it goes.
// What a scene author relies on when turning repeated nodes into instances: the instance builds exactly the
// tree (names, keys, components, field values, resolved paths) of the nodes written out in full.
TEST(AssetPrefab, InstanceWithOverridesBuildsTheSameTreeAsTheNodesWrittenOut) {
    AssetTree t;
    // The paths are chosen to leave the prefab: "/Canvas/Board" starts at the scene's roots, and
    // ".." is the parent of wherever a Cell is placed.
    t.write("prefabs/Engine/Cell.prefab.json", R"({ "node": { "name": "Cell", "size": [10, 10],
      "components": [ { "type": "Probe", "label": "cell", "target": "/Canvas/Board" },
                      { "type": "Button", "onClick": [ { "target": "..", "component": "Probe", "op": "Poke" } ] } ],
      "children": [ { "name": "Mark", "active": false, "components": [ { "type": "Probe", "number": 1 } ] } ] } })");
    // Holds two Cells, so overrides from the scene have to pass through one prefab into another.
    t.write("prefabs/Engine/Pair.prefab.json", R"({ "node": { "name": "Pair", "ui": true,
      "components": [ { "type": "Probe", "label": "pair" } ],
      "children": [ { "prefab": "Engine/Cell", "name": "Left" }, { "prefab": "Engine/Cell", "name": "Right" } ] } })");
    // Writes out one Cell in full, with its paths as a scene has to spell them. The prefab's ".."
    // becomes "Canvas/Board/P", since P is the parent of both cells.
    auto cell = [](const std::string& name, const std::string& label, int markNumber, bool markActive) {
        return R"({ "name": ")" + name + R"(", "size": [10, 10],
          "components": [ { "type": "Probe", "label": ")" + label + R"(", "target": "Canvas/Board" },
                          { "type": "Button",
                            "onClick": [ { "target": "Canvas/Board/P", "component": "Probe", "op": "Poke" } ] } ],
          "children": [ { "name": "Mark", "active": )" + (markActive ? "true" : "false") + R"(,
            "components": [ { "type": "Probe", "number": )" + std::to_string(markNumber) + " } ] } ] }";
    };
    // The Right cell carries the changed values directly: label R, number 7 and an active Mark.
    // Extra follows the two cells.
    t.write("scenes/Engine/Written.scene.json", R"({ "nodes": [ { "name": "Canvas", "ui": true, "children": [
      { "name": "Board", "components": [ { "type": "Probe" } ], "children": [
        { "name": "P", "position": [3, 4], "components": [ { "type": "Probe", "label": "pair" } ], "children": [ )" +
                                                     cell("Left", "cell", 1, false) + ", " +
                                                     cell("Right", "R", 7, true) +
                                                     R"(, { "name": "Extra" } ] } ] } ] } ] })");
    // States only the differences. "Right/Mark" reaches into the inner Cell from the outer
    // instance, and Extra is added after the prefab's own children.
    t.write("scenes/Engine/Instanced.scene.json", R"({ "nodes": [ { "name": "Canvas", "ui": true, "children": [
      { "name": "Board", "components": [ { "type": "Probe" } ], "children": [
        { "prefab": "Engine/Pair", "name": "P", "position": [3, 4], "children": [ { "name": "Extra" } ],
          "overrides": { "Right": { "Probe": { "label": "R" } },
                         "Right/Mark": { "active": true, "Probe": { "number": 7 } } } } ] } ] } ] })");
    AssetLibrary lib(t.root);
    log::Capture cap;
    // Two separate worlds, so that each scene's "Canvas/..." paths can only find nodes of its own
    // tree.
    World written, instanced;
    ASSERT_TRUE(lib.buildScene(written, "Written"));
    ASSERT_TRUE(lib.buildScene(instanced, "Instanced"));
    EXPECT_TRUE(cap.lines().empty()) << cap.lines().front();
    ASSERT_EQ(written.roots().size(), 1u);
    ASSERT_EQ(instanced.roots().size(), 1u);
    // The indented dump puts values on separate lines, so a failure shows which of them differ and
    // not two long strings.
    EXPECT_EQ(twtest::dumpTree(*instanced.roots()[0]).dump(1), twtest::dumpTree(*written.roots()[0]).dump(1));
}

TEST(AssetScene, RuntimeFaultsAreLoggedAndTheRestIsBuilt) {
    AssetTree t;
    // Has three faults on one node: a misspelled field, a path to nowhere and an unknown component
    // type. A good field and a child stand beside them.
    t.write("scenes/Engine/Faulty.scene.json", R"({ "nodes": [
      { "name": "A", "components": [ { "type": "Probe", "label": "kept", "nubmer": 3, "target": "Gone" },
                                     { "type": "NoSuchThing" } ],
        "children": [ { "name": "B" } ] } ] })");
    AssetLibrary lib(t.root);
    World w;
    log::Capture cap;
    // Such faults do not fail the build. The return value is false only for a scene that can't be
    // built at all, as in the next test.
    EXPECT_TRUE(lib.buildScene(w, "Faulty"));
    EXPECT_TRUE(cap.contains("scenes/Engine/Faulty.scene.json: A: Probe.nubmer: unknown field"));
    EXPECT_TRUE(cap.contains("scenes/Engine/Faulty.scene.json: A: Probe.target: unresolved node path 'Gone'"));
    EXPECT_TRUE(cap.contains("scenes/Engine/Faulty.scene.json: A: unknown component type 'NoSuchThing'"));
    Node* a = w.findQuiet("A");
    ASSERT_NE(a, nullptr);
    // The label is kept although other fields of the same component were rejected.
    EXPECT_EQ(probes(a)[0]->label, "kept");
    EXPECT_NE(w.findQuiet("A/B"), nullptr);
}

TEST(AssetScene, SceneThatCannotLoadLogsAndFails) {
    AssetTree t;
    t.write("scenes/Engine/Bad.scene.json", "{\n  \"nodes\": [\n    { \"name\": \"A\" \n  ]\n}\n");
    t.write("scenes/Engine/NotScene.scene.json", R"([1, 2])");
    AssetLibrary lib(t.root);
    World w;
    log::Capture cap;
    EXPECT_EQ(lib.json(AssetKind::Scene, "Engine/Bad"), nullptr);
    EXPECT_TRUE(cap.contains("scenes/Engine/Bad.scene.json:4:3: malformed JSON")) << cap.lines().front();
    cap.clear();
    // The failed parse is remembered: asking again gives null without repeating the message.
    EXPECT_EQ(lib.json(AssetKind::Scene, "Engine/Bad"), nullptr);
    EXPECT_TRUE(cap.lines().empty()) << "one log line per broken file";
    // This file is valid JSON but an array, so it passes the parser and is refused by the check on
    // its shape.
    EXPECT_FALSE(lib.buildScene(w, "NotScene"));
    EXPECT_TRUE(cap.contains("scenes/Engine/NotScene.scene.json: expected a scene object"));
    EXPECT_FALSE(lib.buildScene(w, "Nowhere"));
    EXPECT_TRUE(cap.contains("Scene 'Nowhere' has no file"));
    // None of the failed builds left a node behind.
    EXPECT_TRUE(w.roots().empty());
}

// Lets the World ask for scenes by itself, by name and by position in the build list.
TEST(AssetScene, WorldLoadsScenesFromTheLibraryAndKeepsSurvivors) {
    AssetTree t;
    t.write("build.json", R"({ "scenes": ["First", "Second"] })");
    t.write("scenes/Engine/First.scene.json",
            R"({ "nodes": [ { "name": "Keeper", "survive": true }, { "name": "Temp" } ] })");
    t.write("scenes/Other/Second.scene.json",
            R"({ "nodes": [ { "name": "Fresh", "components": [ { "type": "Probe", "target": "Keeper" } ] } ] })");
    AssetLibrary lib(t.root);
    EXPECT_EQ(lib.sceneCount(), 2);
    EXPECT_EQ(lib.sceneName(1), "Second");
    // A position past the end gives an empty name, and an unknown name gives -1, so callers can
    // probe without a separate check.
    EXPECT_EQ(lib.sceneName(2), "");
    EXPECT_EQ(lib.buildIndex("First"), 0);
    EXPECT_EQ(lib.buildIndex("Third"), -1);
    World w;
    // The World is given a pointer to the library. lib is declared first and so is destroyed after
    // w.
    w.setSceneSource(&lib);
    w.loadSceneNow("First");
    Node* keeper = w.findQuiet("Keeper");
    ASSERT_NE(keeper, nullptr);
    // The argument is a position in the build list, where 1 is Second.
    ASSERT_TRUE(w.loadScene(1));
    // One step is enough for the requested load to have taken place.
    w.step(0.02);
    EXPECT_EQ(w.activeSceneName(), "Second");
    EXPECT_EQ(w.activeSceneBuildIndex(), 1);
    // Comparing with the earlier pointer shows that the survivor is the same node and was not
    // rebuilt.
    EXPECT_EQ(w.findQuiet("Keeper"), keeper);
    // A root without "survive" goes away with its scene.
    EXPECT_EQ(w.findQuiet("Temp"), nullptr);
    Node* fresh = w.findQuiet("Fresh");
    ASSERT_NE(fresh, nullptr);
    // Taken from the folder of the new scene's file, which here is not the Engine folder.
    EXPECT_EQ(fresh->context(), "Other");
    EXPECT_EQ(probes(fresh)[0]->target.get(), keeper) << "a survivor is reachable by path";
}

// Without blocking, the file is read in the frame before the build: the build uses what was read then.
TEST(AssetScene, ALoadWithoutBlockingReadsTheFileAFrameAhead) {
    AssetTree t;
    // Lists the broken scene too, so that it can be requested like the others.
    t.write("build.json", R"({ "scenes": ["First", "Second", "Broken"] })");
    t.write("scenes/Engine/First.scene.json", R"({ "nodes": [ { "name": "Old" } ] })");
    t.write("scenes/Engine/Second.scene.json", R"({ "nodes": [ { "name": "Read" } ] })");
    t.write("scenes/Engine/Broken.scene.json", "{ nodes");
    AssetLibrary lib(t.root);
    World w;
    w.setSceneSource(&lib);
    w.loadSceneNow("First");
    ASSERT_TRUE(w.loadSceneAsync("Second"));
    w.step(0.02);
    // After the first step the old scene is still in place; only the reading has been done.
    EXPECT_NE(w.findQuiet("Old"), nullptr);
    // Rewrites the file between reading and building. If the build read it again, the node would
    // be called Late.
    t.write("scenes/Engine/Second.scene.json", R"({ "nodes": [ { "name": "Late" } ] })");
    w.step(0.02);
    EXPECT_EQ(w.activeSceneName(), "Second");
    EXPECT_NE(w.findQuiet("Read"), nullptr);
    EXPECT_EQ(w.findQuiet("Late"), nullptr);

    // Starts only now, so the lines counted below belong to the broken scene alone.
    log::Capture cap;
    ASSERT_TRUE(w.loadSceneAsync("Broken"));
    // Two steps again: one for the reading, one for the build that fails.
    w.step(0.02);
    w.step(0.02);
    EXPECT_EQ(cap.lines().size(), 2u) << "the broken file once, then the failed build";
    EXPECT_TRUE(cap.contains("malformed JSON"));
}

TEST(AssetNames, NamesThatLeaveTheKindFolderAreRefused) {
    AssetTree t;
    // Lies beside the text folder, so "../x" would find a real file if names could climb out. A
    // refusal can then be told from a file that merely doesn't exist.
    t.write("x.txt", "outside");
    t.write("text/sub/ok.txt", "inside");
    AssetLibrary lib(t.root);
    ASSERT_TRUE(lib.find(AssetKind::Text, "sub/ok"));
    EXPECT_EQ(*lib.text("sub/ok"), "inside");
    // Holds names that climb out, an absolute path, a backslash, an embedded NUL, an empty name
    // and paths with empty or dot segments. The explicit length 8 keeps the NUL and the x after
    // it; without it the string would end up as the valid name "sub/ok".
    const std::string refused[] = {"../x", "/etc/passwd", "sub/../../x", "sub\\ok", std::string("sub/ok\0x", 8),
                                   "",     "sub//ok",     "./sub/ok",    "sub/ok/", ".."};
    log::Capture cap;
    for (auto& name : refused) {
        EXPECT_FALSE(lib.find(AssetKind::Text, name)) << name;
        EXPECT_FALSE(lib.text(name)) << name;
        // The same names are refused for JSON files, which are fetched through another call.
        EXPECT_FALSE(lib.json(AssetKind::Scene, name)) << name;
    }
    EXPECT_TRUE(cap.contains("Refused text name '../x'"));
}

TEST(AssetNames, ListsNamesOfAKind) {
    AssetTree t;
    // The two files called one.svg lie in different folders, so the folder has to be part of the
    // name.
    t.write("sprites/a/one.svg", "<svg width='1' height='1'/>");
    t.write("sprites/a/two.png", "x");
    t.write("sprites/a/notes.md", "not a sprite");
    t.write("sprites/b/one.svg", "<svg/>");
    t.write("sounds/pop.wav", "");
    AssetLibrary lib(t.root);
    // Names come without their extension and in sorted order. The .md file is left out because its
    // extension is not one of a sprite.
    EXPECT_EQ(lib.list(AssetKind::Sprite), (std::vector<std::string>{"a/one", "a/two", "b/one"}));
    EXPECT_EQ(lib.list(AssetKind::Sound), (std::vector<std::string>{"pop"}));
    // A kind whose folder doesn't exist gives an empty list and not an error.
    EXPECT_TRUE(lib.list(AssetKind::Scene).empty());
}

// Puts a second root on top of a first and checks lookup, listing, build positions and the asset
// check across both.
TEST(AssetLayers, LaterRootsAddFilesAndAppendTheirBuildList) {
    AssetTree game, extra;
    game.write("build.json", R"({ "scenes": ["Main", "Other"] })");
    game.write("scenes/G/Main.scene.json", R"({ "nodes": [ { "name": "FromGame" } ] })");
    game.write("scenes/G/Other.scene.json", R"({ "nodes": [] })");
    game.write("sprites/shell/plaster.svg", "<svg width='1' height='1'/>");
    extra.write("build.json", R"({ "scenes": ["Extra"] })");
    // The scene lives in the second root but names a sprite that only the first one has.
    extra.write("scenes/T/Extra.scene.json", R"({ "nodes": [ { "name": "Root", "components": [
        { "type": "Image", "sprite": "shell/plaster" } ] } ] })");
    // The same name in both: the first root wins.
    extra.write("scenes/G/Main.scene.json", R"({ "nodes": [ { "name": "FromExtra" } ] })");
    extra.write("sprites/test/star.svg", "<svg width='1' height='1'/>");

    AssetLibrary lib(game.root, {extra.root});
    EXPECT_EQ(lib.root(), game.root);
    EXPECT_EQ(lib.sceneCount(), 3);
    EXPECT_EQ(lib.buildIndex("Other"), 1);  // the game's positions do not move
    // The second list is appended after the game's two entries, so its first scene gets position
    // 2.
    EXPECT_EQ(lib.buildIndex("Extra"), 2);
    EXPECT_EQ(lib.list(AssetKind::Sprite), (std::vector<std::string>{"shell/plaster", "test/star"}));
    EXPECT_EQ(lib.find(AssetKind::Scene, "G/Main"), game.root / "scenes/G/Main.scene.json");
    EXPECT_EQ(lib.find(AssetKind::Sprite, "test/star"), extra.root / "sprites/test/star.svg");
    // The root is cut off whichever layer the file belongs to, which keeps messages short.
    EXPECT_EQ(lib.displayPath(extra.root / "scenes/T/Extra.scene.json"), "scenes/T/Extra.scene.json");

    World w;
    w.services().assets = &lib;
    w.setSceneSource(&lib);
    w.loadSceneNow("Extra");  // a layer's scene uses the game's sprite
    EXPECT_NE(w.findQuiet("Root"), nullptr);
    // G/Main exists in both roots under the same full name. That counts as the first root hiding
    // the second, not as a clash.
    EXPECT_EQ(lib.checkAll(), std::vector<std::string>{});
}

TEST(AssetLayers, ALayersBuildListFaultsNameItsFileAndClashesAcrossRootsAreFound) {
    AssetTree game, extra;
    game.write("build.json", R"({ "scenes": ["Main"] })");
    game.write("scenes/G/Main.scene.json", R"({ "nodes": [] })");
    // Here the folders differ, G and T, but the scene name is the same. Scenes can be requested by
    // bare name, so this is a clash.
    extra.write("scenes/T/Main.scene.json", R"({ "nodes": [] })");
    AssetLibrary noList(game.root, {extra.root});
    auto errors = noList.checkAll();
    // The full path is needed in this message, because "build.json" alone would not say which root
    // is meant.
    EXPECT_THAT(errors, ::testing::Contains((extra.root / "build.json").generic_string() + ": missing"));
    EXPECT_THAT(errors, ::testing::Contains(HasSubstr("scene name 'Main' is also used by")));

    // Repeats a name already listed by the game, so the duplicate arises only when the two lists
    // are joined.
    extra.write("build.json", R"({ "scenes": ["Main"] })");
    // A new library is opened, so the result doesn't depend on what the first one had already
    // read.
    AssetLibrary twice(game.root, {extra.root});
    EXPECT_THAT(twice.checkAll(),
                ::testing::Contains((extra.root / "build.json").generic_string() + ": scene 'Main' is listed twice"));
}

TEST(AssetSprites, SvgSizeFromWidthHeightOrViewBox) {
    struct Case {
        const char* svg;
        // Empty where svgSize() has to refuse the text.
        std::optional<std::pair<float, float>> size;
    };
    // Units are converted at 96 pixels per inch and 72 points per inch, so 72pt gives 96. A
    // missing side follows from the viewBox: 96 * 20 / 10 = 192. Percentages say nothing about the
    // native size, so 100% falls back to the viewBox. In the last rows 3e38 * 96 and 3e38 / 1e-30
    // exceed a float, and 1e-30 / 1e30 vanishes to zero.
    const Case cases[] = {
        {R"(<svg width="120" height="80">)", {{120, 80}}},
        {"\xEF\xBB\xBF<?xml version=\"1.0\"?>\n<!-- drawn by hand -->\n<!DOCTYPE svg PUBLIC \"-//W3C//DTD SVG "
         "1.1//EN\" "
         "\"x.dtd\">\n<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 64 32\"><rect/></svg>",
         {{64, 32}}},
        {R"(<svg:svg width="10px" height='20px'/>)", {{10, 20}}},
        {R"(<svg width="100%" height="100%" viewBox="0,0,30,40">)", {{30, 40}}},
        {R"(<svg width="72pt" viewBox="0 0 10 20">)", {{96, 192}}},
        {R"(<!DOCTYPE svg [ <!ENTITY a "b"> ]><svg height="5" width="1in">)", {{96, 5}}},
        {R"(<html width="10" height="10">)", std::nullopt},
        {R"(<svg width="10" height="10")", std::nullopt},
        {R"(<svg>)", std::nullopt},
        {R"(<svg width="-5" height="5">)", std::nullopt},
        {R"(<svg width=10 height=10>)", std::nullopt},
        {R"(<!-- never closed <svg width="1" height="1">)", std::nullopt},
        {"", std::nullopt},
        // Sizes that overflow a float in the unit or aspect arithmetic, or vanish in it.
        {R"(<svg width="3e38in" height="5">)", std::nullopt},
        {R"(<svg width="3e38" viewBox="0 0 1e-30 1">)", std::nullopt},
        {R"(<svg width="1e-30" viewBox="0 0 1e30 1">)", std::nullopt},
    };
    for (auto& c : cases) {
        auto got = svgSize(c.svg);
        // Once both sides agree on whether there is a size, c.size can be read safely inside the
        // if below.
        ASSERT_EQ(got.has_value(), c.size.has_value()) << c.svg;
        if (got) {
            EXPECT_FLOAT_EQ(got->width, c.size->first) << c.svg;
            EXPECT_FLOAT_EQ(got->height, c.size->second) << c.svg;
        }
    }
}

namespace {
// Builds just the start of a PNG file: the signature, the length and type of the first chunk, and
// its 13 data bytes, of which 8 are the width and height. That makes 8 + 8 + 13 = 29 bytes; there
// is no checksum or picture, as the size is found without them.
std::string pngHead(uint32_t w, uint32_t h) {
    std::string s = "\x89PNG\r\n\x1a\n";
    // The length argument is needed because the text begins with NUL bytes, where a plain C string
    // would end.
    s += std::string("\0\0\0\x0dIHDR", 8);
    // PNG stores numbers with the highest byte first. 300 is written as 0, 0, 1, 44.
    for (uint32_t v : {w, h})
        for (int shift = 24; shift >= 0; shift -= 8) s += char((v >> shift) & 0xff);
    s += std::string("\x08\x06\0\0\0", 5);
    return s;
}
}  // namespace

TEST(AssetSprites, PngSizeFromHeader) {
    // 300 needs two bytes and 7 only one, so a wrong byte order or swapped sides would show.
    auto ok = pngSize(pngHead(300, 7));
    ASSERT_TRUE(ok);
    EXPECT_EQ(ok->width, 300);
    EXPECT_EQ(ok->height, 7);
    EXPECT_FALSE(pngSize(pngHead(0, 7)));
    // PNG limits a side to 2^31 - 1, and this value is one more.
    EXPECT_FALSE(pngSize(pngHead(5, 0x80000000u)));
    // 20 bytes reach to the end of the width: 8 for the signature, 8 for the chunk head and 4 for
    // the width. The height is missing.
    EXPECT_FALSE(pngSize(pngHead(5, 5).substr(0, 20)));
    std::string wrongChunk = pngHead(5, 5);
    // Position 12 is the "I" of IHDR, after 8 bytes of signature and 4 of length.
    wrongChunk[12] = 'X';
    EXPECT_FALSE(pngSize(wrongChunk));
    EXPECT_FALSE(pngSize("GIF89a........................"));
}

TEST(AssetSprites, InternedIdsAreStableAndCarryNativeSizes) {
    AssetTree t;
    t.write("sprites/engine/star.svg", R"(<svg xmlns="http://www.w3.org/2000/svg" width="96" height="48"></svg>)");
    // The header alone is enough for the library to learn the picture's size.
    t.write("sprites/engine/photo.png", pngHead(640, 480));
    t.write("sprites/engine/odd.svg", "<svg>");
    AssetLibrary lib(t.root);
    uint32_t star = lib.spriteId("engine/star");
    uint32_t photo = lib.spriteId("engine/photo");
    ASSERT_NE(star, 0u);
    ASSERT_NE(photo, 0u);
    EXPECT_NE(star, photo);
    const SpriteInfo* s = lib.sprite(star);
    ASSERT_NE(s, nullptr);
    // These names have no files. The lookups must leave both the id and the info pointer of star
    // as they were.
    for (int i = 0; i < 50; ++i) lib.spriteId("engine/missing" + std::to_string(i));
    EXPECT_EQ(lib.spriteId("engine/star"), star);
    // Compares addresses, not contents, because callers may hold on to the pointer.
    EXPECT_EQ(lib.sprite(star), s) << "info stays put while more sprites are interned";
    EXPECT_EQ(s->name, "engine/star");
    EXPECT_TRUE(s->svg);
    EXPECT_EQ(s->width, 96);
    EXPECT_EQ(s->height, 48);
    EXPECT_FALSE(lib.sprite(photo)->svg);
    EXPECT_EQ(lib.sprite(photo)->width, 640);
    EXPECT_EQ(lib.sprite(photo)->height, 480);

    // Set up before odd.svg is first asked for, so that the warning about its size is caught.
    log::Capture cap;
    uint32_t odd = lib.spriteId("engine/odd");
    EXPECT_NE(odd, 0u) << "a file without a size is still a sprite";
    // Zero stands for an unknown size, and the id is valid all the same.
    EXPECT_EQ(lib.sprite(odd)->width, 0);
    EXPECT_TRUE(cap.contains("sprites/engine/odd.svg: no size found"));
    // Id 0 means no sprite. It is returned for a missing file and for an empty name, and sprite()
    // answers it, like an id never given out, with null.
    EXPECT_EQ(lib.spriteId("engine/none"), 0u);
    EXPECT_EQ(lib.spriteId(""), 0u);
    EXPECT_EQ(lib.sprite(0), nullptr);
    EXPECT_EQ(lib.sprite(9999), nullptr);
}

TEST(AssetFonts, NamedFontsAndTheDefault) {
    AssetTree t;
    // The content is no real font. Names and paths are handled here without opening the face.
    t.write("fonts/Round.ttf", "fake font");
    AssetLibrary lib(t.root);
    // Unlike a sprite id, font id 0 is usable: it stands for the default face.
    EXPECT_EQ(lib.fontId(""), 0u);
    EXPECT_EQ(lib.fontFile(0), fonts::defaultFace());
    uint32_t round = lib.fontId("Round");
    EXPECT_NE(round, 0u);
    EXPECT_EQ(lib.fontId("Round"), round);
    EXPECT_EQ(lib.fontFile(round), t.root / "fonts/Round.ttf");
    // An unknown name falls back to the default, and so does an unknown id in the next line, so
    // text always has a file to be drawn with.
    EXPECT_EQ(lib.fontId("Missing"), 0u);
    EXPECT_EQ(lib.fontFile(77), lib.fontFile(0));
}

TEST(AssetFonts, SystemFacesComeFromTheInstalledPackages) {
    // A wrong path would quietly turn every text back into DejaVu Sans, and Persian into empty boxes.
    EXPECT_TRUE(fs::is_regular_file(fonts::defaultFace())) << fonts::defaultFace();
    EXPECT_NE(fonts::defaultFace(), fonts::lastResortFace()) << "no rounded reader face: run scripts/install-deps.sh";
    // Asserted because the next line takes the first element. The order matters too: the
    // Arabic-script face comes first and the last resort closes the list.
    ASSERT_EQ(fonts::fallbackFaces().size(), 2u) << "no Arabic-script face: run scripts/install-deps.sh";
    EXPECT_TRUE(fs::is_regular_file(fonts::fallbackFaces()[0])) << fonts::fallbackFaces()[0];
    EXPECT_EQ(fonts::fallbackFaces().back(), fonts::lastResortFace());
}

TEST(AssetLibraryRoot, DefaultRootFollowsTheEnvironment) {
    const char* old = std::getenv("TW_ASSETS");
    // Copied at once, since setenv() may invalidate the text that getenv() returned.
    std::string saved = old ? old : "";
    setenv("TW_ASSETS", "/some/where/assets", 1);
    EXPECT_EQ(AssetLibrary::defaultRoot(), fs::path("/some/where/assets"));
    // Without the variable the root is chosen some other way. Only its last part is checked,
    // because the rest depends on the machine.
    unsetenv("TW_ASSETS");
    EXPECT_EQ(AssetLibrary::defaultRoot().filename(), "assets");
    // Puts the caller's value back for later tests in the same process. If there was none, the
    // variable is already unset.
    if (old) setenv("TW_ASSETS", saved.c_str(), 1);
}

// The asset check: each authoring fault is reported naming its file and item.
namespace {

// Maps a path to its content for a tree in which every reference resolves. The Box prefab depends
// on where it is placed: its ".." and "/Root" both lead to the scene's Root, which has the Probe
// that the binding names. Test cases replace or add single files, so an entry changed here has to
// keep fitting the others.
const std::map<std::string, std::string> kCleanTree = {
    {"build.json", R"({ "scenes": ["Main"] })"},
    {"sprites/t/ok.svg", R"(<svg width="4" height="4"/>)"},
    {"sounds/ok.wav", "RIFF"},
    {"animators/T/Ok.controller.json", R"({ "default": "Idle", "states": { "Idle": { "clip": { "length": 1 } } } })"},
    {"prefabs/T/Box.prefab.json",
     R"({ "node": { "name": "Box", "components": [ { "type": "Probe", "target": "Lid" },
                    { "type": "Checked", "click": { "target": "..", "component": "Probe", "op": "PokeWith" } } ],
                    "children": [ { "name": "Lid", "components": [ { "type": "Probe", "target": "/Root" } ] } ] } })"},
    {"scenes/T/Main.scene.json", R"({ "nodes": [ { "name": "Root",
       "components": [ { "type": "Probe", "target": "Root/Box/Lid" },
                       { "type": "Checked", "sprite": "t/ok", "sound": "ok", "controller": "T/Ok",
                         "click": { "target": "Root", "component": "Probe", "op": "PokeWith" } } ],
       "children": [ { "prefab": "T/Box", "overrides": { "Lid": { "Probe": {} } } } ] } ] })"},
};

// Gives a Main scene whose only root is Root with the given keys after its name. The keys follow a
// comma, so rootKeys must hold at least one.
std::string mainScene(const std::string& rootKeys) {
    return R"({ "nodes": [ { "name": "Root", )" + rootKeys + R"( } ] })";
}

}  // namespace

TEST(AssetCheck, CleanTreeHasNoErrors) {
    AssetTree t;
    for (auto& [path, content] : kCleanTree) t.write(path, content);
    AssetLibrary lib(t.root);
    // Comparing with an empty list, and not just testing empty(), makes a failure print the
    // findings.
    EXPECT_EQ(lib.checkAll(), std::vector<std::string>{});
}

// Runs a table of trees with one mistake each and looks for the finding that names it.
TEST(AssetCheck, EveryKindOfAuthoringErrorIsReported) {
    struct Case {
        const char* what;
        std::map<std::string, std::string> files;  // on top of the clean tree
        // Part of one finding. The usual form is the file, the node's path, the component and
        // field, then the fault. A malformed file has line and column in place of the node.
        std::string expected;
    };
    // Most cases replace this one file, and their findings begin with its path.
    const std::string scene = "scenes/T/Main.scene.json";
    const std::vector<Case> cases = {
        {"unresolved path",
         {{scene, mainScene(R"("components": [ { "type": "Probe", "target": "Nope/X" } ])")}},
         "scenes/T/Main.scene.json: Root: Probe.target: unresolved node path 'Nope/X'"},
        {"unknown component type",
         {{scene, mainScene(R"("components": [ { "type": "Probee" } ])")}},
         "scenes/T/Main.scene.json: Root: unknown component type 'Probee'"},
        {"unknown field",
         {{scene, mainScene(R"("components": [ { "type": "Probe", "lable": "x" } ])")}},
         "scenes/T/Main.scene.json: Root: Probe.lable: unknown field"},
        {"bad field value",
         {{scene, mainScene(R"("components": [ { "type": "Probe", "number": "7" } ])")}},
         "scenes/T/Main.scene.json: Root: Probe.number: expected a number, got \"7\""},
        {"second component of a type",
         {{scene, mainScene(R"("components": [ { "type": "Probe" }, { "type": "Probe", "number": 1.5 } ])")}},
         "scenes/T/Main.scene.json: Root: Probe#1.number: expected a whole number"},
        {"missing sprite",
         {{scene, mainScene(R"("components": [ { "type": "Checked", "sprite": "t/nope" } ])")}},
         "scenes/T/Main.scene.json: Root: Checked.sprite: missing sprite 't/nope'"},
        {"missing sound",
         {{scene, mainScene(R"("components": [ { "type": "Checked", "sound": "nope" } ])")}},
         "scenes/T/Main.scene.json: Root: Checked.sound: missing sound 'nope'"},
        {"missing controller",
         {{scene, mainScene(R"("components": [ { "type": "Checked", "controller": "T/Nope" } ])")}},
         "scenes/T/Main.scene.json: Root: Checked.controller: missing controller 'T/Nope'"},
        {"operation missing on the named component",
         {{scene, mainScene(R"("components": [ { "type": "Probe" }, { "type": "Checked",
             "click": { "target": "Root", "component": "Probe", "op": "Poek" } } ])")}},
         "scenes/T/Main.scene.json: Root: Checked.click: Probe has no operation 'Poek'"},
        {"operation on no component",
         {{scene,
           mainScene(R"("components": [ { "type": "Checked", "click": { "target": "Root", "op": "Poke" } } ])")}},
         "scenes/T/Main.scene.json: Root: Checked.click: no component of node 'Root' has an operation 'Poke'"},
        {"binding to a component the node lacks",
         {{scene, mainScene(R"("components": [ { "type": "Checked",
             "click": { "target": "Root", "component": "LoadRecorder", "op": "Poke" } } ])")}},
         "scenes/T/Main.scene.json: Root: Checked.click: node 'Root' has no LoadRecorder"},
        {"binding to a missing node",
         {{scene,
           mainScene(R"("components": [ { "type": "Checked", "click": { "target": "Gone", "op": "Poke" } } ])")}},
         "scenes/T/Main.scene.json: Root: Checked.click: unresolved node path 'Gone'"},
        {"node argument naming a missing node",
         {{scene, mainScene(R"("components": [ { "type": "Probe" }, { "type": "Button",
             "onClick": [ { "target": "Root", "op": "Show", "arg": "Root/Popup" } ] } ])")}},
         "scenes/T/Main.scene.json: Root: Button.onClick: unresolved node path 'Root/Popup'"},
        {"scene path from a prefab that the scene lacks",
         {{"prefabs/T/Up.prefab.json",
           R"({ "node": { "name": "Up", "components": [ { "type": "Probe", "target": "/Root/Nope" } ] } })"},
          {scene, mainScene(R"("children": [ { "prefab": "T/Up" } ])")}},
         "prefabs/T/Up.prefab.json: Up: Probe.target: unresolved node path '/Root/Nope'"},
        {"scene in the build list without a file",
         {{"build.json", R"({ "scenes": ["Main", "Ghost"] })"}},
         "build.json: scene 'Ghost' has no file"},
        {"scene listed twice",
         {{"build.json", R"({ "scenes": ["Main", "Main"] })"}},
         "build.json: scene 'Main' is listed twice"},
        {"build list entry not a name",
         {{"build.json", R"({ "scenes": ["Main", 3] })"}},
         "build.json: scenes[1]: expected a scene name, got 3"},
        {"missing build list", {{"build.json", "[]"}}, "build.json: expected { \"scenes\": [names] }"},
        {"duplicate scene name",
         {{"scenes/U/Main.scene.json", R"({ "nodes": [] })"}},
         "scenes/U/Main.scene.json: scene name 'Main' is also used by scenes/T/Main.scene.json"},
        {"unknown node key",
         {{scene, mainScene(R"("childern": [])")}},
         "scenes/T/Main.scene.json: Root: unknown key 'childern'"},
        {"bad node key value",
         {{scene, mainScene(R"("position": [1, "2"])")}},
         "scenes/T/Main.scene.json: Root: 'position': expected [x, y] or [x, y, z], got [1,\"2\"]"},
        {"survive below a root",
         {{scene, mainScene(R"("children": [ { "name": "Kid", "survive": true } ])")}},
         "scenes/T/Main.scene.json: Root/Kid: 'survive' applies to root nodes only"},
        {"missing prefab",
         {{scene, mainScene(R"("children": [ { "prefab": "T/Nope" } ])")}},
         "scenes/T/Main.scene.json: Root/Nope: missing prefab 'T/Nope'"},
        {"prefab including itself",
         {{"prefabs/T/Loop.prefab.json", R"({ "node": { "name": "Loop", "children": [ { "prefab": "T/Loop" } ] } })"}},
         "prefabs/T/Loop.prefab.json: Loop/Loop: prefab 'T/Loop' includes itself"},
        {"prefabs including each other",
         {{"prefabs/T/Ping.prefab.json", R"({ "node": { "name": "Ping", "children": [ { "prefab": "T/Pong" } ] } })"},
          {"prefabs/T/Pong.prefab.json", R"({ "node": { "name": "Pong", "children": [ { "prefab": "T/Ping" } ] } })"}},
         "prefabs/T/Pong.prefab.json: Pong/Ping: prefab 'T/Ping' includes itself"},
        {"override of a missing node",
         {{scene, mainScene(R"("children": [ { "prefab": "T/Box", "overrides": { "Lidd": { "active": false } } } ])")}},
         "scenes/T/Main.scene.json: Root/Box: override of 'Lidd': no such node in the prefab"},
        {"override of a missing component",
         {{scene,
           mainScene(R"("children": [ { "prefab": "T/Box", "overrides": { "": { "Probe#1": { "number": 1 } } } } ])")}},
         "scenes/T/Main.scene.json: Root/Box: 'Probe#1': the node has no such component to override"},
        {"override naming no type",
         {{scene, mainScene(R"("children": [ { "prefab": "T/Box", "Prob": { "number": 1 } } ])")}},
         "scenes/T/Main.scene.json: Root/Box: 'Prob': not a node key nor a component type"},
        {"unknown field in an override",
         {{scene,
           mainScene(R"("children": [ { "prefab": "T/Box", "overrides": { "": { "Probe": { "numbr": 1 } } } } ])")}},
         "scenes/T/Main.scene.json: Root/Box: Probe.numbr: unknown field"},
        {"override path from the scene unresolved",
         {{scene, mainScene(R"("children": [ { "prefab": "T/Box", "Probe": { "target": "Lid" } } ])")}},
         "scenes/T/Main.scene.json: Root/Box: Probe.target: unresolved node path 'Lid'"},
        {"fault inside a prefab",
         {{"prefabs/T/Bad.prefab.json", R"({ "node": { "name": "Bad", "children": [ { "name": "In",
             "components": [ { "type": "Probe", "target": "Nowhere", "nope": 1 } ] } ] } })"}},
         "prefabs/T/Bad.prefab.json: Bad/In: Probe.nope: unknown field"},
        {"unresolved prefab-relative path",
         {{"prefabs/T/Bad.prefab.json",
           R"({ "node": { "name": "Bad", "components": [ { "type": "Probe", "target": "Bad/In" } ],
             "children": [ { "name": "In" } ] } })"}},
         "prefabs/T/Bad.prefab.json: Bad: Probe.target: unresolved node path 'Bad/In'"},
        {"prefab without a node",
         {{"prefabs/T/Bad.prefab.json", R"({ "nodes": [] })"}},
         "prefabs/T/Bad.prefab.json: expected a prefab object"},
        {"malformed scene",
         {{scene, "{ \"nodes\": [ { \"name\": \"Root\", } ] }"}},
         "scenes/T/Main.scene.json:1:32: malformed JSON"},
        {"malformed prefab used by a scene",
         {{"prefabs/T/Box.prefab.json", "{ \"node\": \n nope }"}},
         "prefabs/T/Box.prefab.json:2:3: malformed JSON"},
        {"malformed controller",
         {{"animators/T/Ok.controller.json", "{ \"states\": "}},
         "animators/T/Ok.controller.json:1:12: malformed JSON"},
        {"not a scene", {{scene, R"({ "node": [] })"}}, "scenes/T/Main.scene.json: expected \"nodes\": [ ... ]"},
        {"unknown scene key",
         {{scene, R"({ "nodes": [], "contxt": "T" })"}},
         "scenes/T/Main.scene.json: unknown key 'contxt'"},
        {"node without a name",
         {{scene, R"({ "nodes": [ { "active": true } ] })"}},
         "scenes/T/Main.scene.json: ?: node without a \"name\""},
    };
    for (auto& c : cases) {
        // A new folder for each case, so files added by one can't disturb the next.
        AssetTree t;
        for (auto& [path, content] : kCleanTree) t.write(path, content);
        // Written after the clean files, so a case's version of a path replaces the clean one.
        for (auto& [path, content] : c.files) t.write(path, content);
        AssetLibrary lib(t.root);
        auto errors = lib.checkAll();
        // Other findings are allowed beside the expected one, as a single mistake may have several
        // consequences. EXPECT lets the remaining cases run after a failure.
        EXPECT_THAT(errors, ::testing::Contains(HasSubstr(c.expected))) << c.what;
    }
}

TEST(AssetCheck, FindingsAreReturnedNotLogged) {
    AssetTree t;
    for (auto& [path, content] : kCleanTree) t.write(path, content);
    // Overwrites the clean scene with one that has a single bad target.
    t.write("scenes/T/Main.scene.json", mainScene(R"("components": [ { "type": "Probe", "target": "Gone" } ])"));
    AssetLibrary lib(t.root);
    log::Capture cap;
    auto errors = lib.checkAll();
    // Exactly one finding. The new scene no longer places T/Box, and that prefab's ".." and
    // "/Root", which lead outside it, are not reported when there is no scene to try them in.
    EXPECT_EQ(errors.size(), 1u);
    // At run time the same fault is logged. Here the caller gets it as a return value, and nothing
    // is logged besides.
    EXPECT_TRUE(cap.lines().empty()) << cap.lines().front();
}
