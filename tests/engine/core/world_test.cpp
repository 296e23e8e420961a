/*
 * Exercises a World through its public calls: behaviour hooks, destruction, path lookup, copying,
 * scene changes, application events, named operations and per-world state. Probes append
 * "label:event" lines to a Log owned by the test, so hook order is checked by comparing lists.
 * Destroying a node and loading a scene with loadScene() take effect at the end of a step, which
 * is why those tests look at the world both before and after one.
 */
#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "support/probe.h"
#include "support/scene_set.h"
#include "tests/engine/ui/ui_fixture.h"

using namespace tw;
using twtest::FakeLoad;
using twtest::Probe;
using Log = std::vector<std::string>;

namespace {
// On an active node the add() call already wakes and enables the probe, before the log is
// attached, so those two events are not recorded. On an inactive node they come later and are.
Probe& probe(Node& n, Log& log, const std::string& label) {
    auto& p = n.add<Probe>();
    p.label = label;
    p.log = &log;
    return p;
}
}  // namespace

TEST(WorldHooks, OrderIsCreatedEnabledFirstFrameThenEveryFrame) {
    World w;
    Log log;
    Node& n = w.createNode("A");
    // Adding to an active node wakes at once; the label is set after awake, so look at order only.
    auto& p = n.add<Probe>();
    p.log = &log;
    p.label = "A";
    w.step(1.0 / 60);
    w.step(1.0 / 60);
    // The first frame (1/60 s) holds no fixed step; the second crosses 0.02 s.
    Log expected{"A:start", "A:update", "A:fixed", "A:update"};
    // Start comes once, just before the first update. After two frames 0.033 s have passed, which
    // holds one fixed step, and it runs ahead of that frame's update.
    EXPECT_EQ(log, expected);
}

TEST(WorldHooks, DisabledBehaviourGetsNoFrameWorkAndResumesWhenEnabled) {
    World w;
    Log log;
    Node& n = w.createNode("A");
    Probe& p = probe(n, log, "A");
    p.setEnabled(false);
    w.step(0.1);
    EXPECT_TRUE(twtest::only(log, "update").empty());
    // Still the last entry after a whole step, so the step called nothing, not even start.
    EXPECT_EQ(log.back(), "A:disable");
    p.setEnabled(true);
    w.step(0.1);
    EXPECT_EQ(twtest::only(log, "start").size(), 1u);
    // A step gives one update however long it is.
    EXPECT_EQ(twtest::only(log, "update").size(), 1u);
}

TEST(WorldHooks, InactiveNodeDefersCreationUntilActivated) {
    World w;
    Log log;
    Node& parent = w.createNode("P");
    parent.setActive(false);
    Node& child = w.createNode("C", &parent);
    // The child is active itself but its parent is not, so waking is put off. That leaves time to
    // set log and label, and both first events are recorded.
    auto& p = child.add<Probe>();
    p.log = &log;
    p.label = "C";
    w.step(0.1);
    EXPECT_TRUE(log.empty());
    parent.setActive(true);
    EXPECT_EQ(log, (Log{"C:awake", "C:enable"}));
    parent.setActive(false);
    EXPECT_EQ(log.back(), "C:disable");
}

TEST(WorldDestroy, IsDeferredToTheEndOfTheFrameAndHandlesReadNone) {
    World w;
    Log log;
    Node& a = w.createNode("A");
    Node& b = w.createNode("B", &a);
    probe(b, log, "B");
    NodeRef ra(&a), rb(&b);
    w.destroy(&a);
    EXPECT_TRUE(ra);  // still there until the frame ends
    // A node marked for destruction is no longer found by name, although handles to it still work
    // until the frame ends.
    EXPECT_EQ(w.findQuiet("A"), nullptr);
    w.step(0.01);
    EXPECT_FALSE(ra);
    // The child goes with its parent, though only the parent was named.
    EXPECT_FALSE(rb);
    EXPECT_EQ(log.back(), "B:destroy");
    // A new node reusing the slot is not mistaken for the old one.
    Node& c = w.createNode("C");
    EXPECT_FALSE(ra);
    EXPECT_EQ(NodeRef(&c).get(), &c);
}

TEST(WorldPaths, FindByPathFromRootsAndRelative) {
    World w;
    Node& canvas = w.createUiNode("Canvas");
    Node& popups = w.createUiNode("PopUps", &canvas);
    Node& rate = w.createUiNode("PopUpRate", &popups);
    EXPECT_EQ(w.findQuiet("Canvas/PopUps/PopUpRate"), &rate);
    EXPECT_EQ(canvas.find("PopUps/PopUpRate"), &rate);
    // Goes up to PopUps and back down to the same node.
    EXPECT_EQ(rate.find("../PopUpRate"), &rate);
    EXPECT_EQ(rate.path(), "Canvas/PopUps/PopUpRate");
    // find() logs a path it cannot resolve, and findQuiet() does not, so only the former is
    // checked against the log.
    log::Capture cap;
    EXPECT_EQ(w.find("Canvas/PopUps/Missing"), nullptr);
    EXPECT_TRUE(cap.contains("Canvas/PopUps/Missing"));
}

TEST(WorldInstantiate, CopiesSubtreeAndRetargetsInnerReferences) {
    World w;
    Log log;
    Node& outside = w.createNode("Outside");
    Node& orig = w.createNode("Tool");
    Node& inner = w.createNode("Spot", &orig);
    Probe& p = probe(orig, log, "T");
    p.number = 7;
    // One reference points inside the copied subtree and the other, set below, points out of it,
    // because the copy has to treat the two differently.
    p.target = NodeRef(&inner);
    Probe& q = probe(inner, log, "S");
    q.target = NodeRef(&outside);
    inner.setLocalPosition({3, 4, 0});

    Node& copy = w.instantiate(orig);
    Probe* pc = copy.get<Probe>();
    ASSERT_NE(pc, nullptr);
    EXPECT_EQ(pc->number, 7);
    EXPECT_EQ(pc->label, "T");
    Node* innerCopy = copy.find("Spot");
    ASSERT_NE(innerCopy, nullptr);
    EXPECT_NE(innerCopy, &inner);
    EXPECT_EQ(pc->target.get(), innerCopy);                              // inside: re-targeted
    EXPECT_EQ(innerCopy->get<Probe>()->target.get(), &outside);          // outside: kept
    EXPECT_EQ(innerCopy->localPosition(), (Vec3{3, 4, 0}));
}

TEST(WorldInstantiate, FieldsKeptInAMemberStructLoadByTheirFlatNamesAndCopyLikeTheOthers) {
    World w;
    Node& tool = w.createNode("Tool");
    Node& spot = w.createNode("Spot", &tool);
    Probe& p = tool.add<Probe>();
    const TypeInfo& type = p.typeInfo();
    // The field lives in the member struct `looks`, but is looked up without that prefix.
    ASSERT_NE(type.field("size"), nullptr);
    EXPECT_EQ(type.field("size")->kind, "float");
    EXPECT_EQ(type.field("mark")->kind, "node");
    FakeLoad ctx(w);
    ctx.load(p, "size", nlohmann::json(2.5));
    // A node reference is given as a path and resolved to the node.
    ctx.load(p, "mark", nlohmann::json("Tool/Spot"));
    EXPECT_TRUE(ctx.errors.empty());
    EXPECT_FLOAT_EQ(p.looks.size, 2.5f);
    EXPECT_EQ(p.looks.mark.get(), &spot);
    ctx.load(p, "size", nlohmann::json("big"));
    EXPECT_EQ(ctx.errors.size(), 1u) << "checked like a plain field";
    // The rejected text left the earlier value in place.
    EXPECT_FLOAT_EQ(p.looks.size, 2.5f);

    Node& copy = w.instantiate(tool);
    Probe* pc = copy.get<Probe>();
    EXPECT_FLOAT_EQ(pc->looks.size, 2.5f);
    EXPECT_EQ(pc->looks.mark.get(), copy.find("Spot")) << "a grouped reference inside the copy is re-targeted";
}

TEST(WorldScenes, SurvivorsKeepLivingAcrossLoads) {
    twtest::SceneSet src{"One", "Two"};
    src.build = twtest::buildNamedRoot;
    World w;
    w.setSceneSource(&src);
    w.loadSceneNow("One");
    Node& keep = w.createNode("Keeper");
    // Without this the node would go with scene One, which is current when it is created.
    w.dontDestroyOnLoad(&keep);
    NodeRef k(&keep);
    // True means the request was accepted, not that the scene has changed.
    EXPECT_TRUE(w.loadScene("Two"));
    EXPECT_EQ(w.activeSceneName(), "One");  // applies at the end of the frame
    w.step(0.01);
    EXPECT_EQ(w.activeSceneName(), "Two");
    EXPECT_TRUE(k);
    EXPECT_EQ(w.findQuiet("OneRoot"), nullptr);
    EXPECT_NE(w.findQuiet("TwoRoot"), nullptr);
    log::Capture cap;
    // An unknown scene is refused at the call and leaves nothing pending, so the step after it
    // changes nothing.
    EXPECT_FALSE(w.loadScene("Nowhere"));
    w.step(0.01);
    EXPECT_EQ(w.activeSceneName(), "Two");
    EXPECT_TRUE(cap.contains("Nowhere"));
}

// The current scene keeps running through the frame in which the next one is prepared; a plain load asked
// meanwhile replaces the prepared one and builds at the end of its own frame.
TEST(WorldScenes, ALoadWithoutBlockingPreparesFirstAndBuildsAFrameLater) {
    twtest::SceneSet src{"One", "Two", "Three"};
    src.build = twtest::buildNamedRoot;
    World w;
    w.setSceneSource(&src);
    w.loadSceneNow("One");
    Log log;
    probe(w.createNode("Ticker"), log, "T");
    EXPECT_TRUE(w.loadSceneAsync("Two"));
    w.step(0.01);
    EXPECT_EQ(w.activeSceneName(), "One");
    EXPECT_EQ(src.prepared, std::vector<std::string>{"Two"});
    EXPECT_TRUE(w.sceneLoadPending());
    // Cleared here, so that an update found below must come from the frame in which Two was ready
    // but not yet built.
    log.clear();
    w.step(0.01);
    EXPECT_EQ(w.activeSceneName(), "Two");
    EXPECT_NE(std::find(log.begin(), log.end(), "T:update"), log.end()) << "the old scene ran while it waited";
    // The second step builds what the first prepared and does not prepare it again.
    EXPECT_EQ(src.prepared.size(), 1u);

    EXPECT_TRUE(w.loadSceneAsync("One"));
    w.step(0.01);
    // One is prepared by now and would be built in the next step; the plain load takes its place.
    EXPECT_TRUE(w.loadScene("Three"));
    w.step(0.01);
    EXPECT_EQ(w.activeSceneName(), "Three");
    // One more step shows that the replaced load does not turn up late.
    w.step(0.01);
    EXPECT_EQ(w.activeSceneName(), "Three");

    log::Capture cap;
    EXPECT_FALSE(w.loadSceneAsync("Nowhere"));
    // Only three scenes exist, so position 7 is refused like an unknown name.
    EXPECT_FALSE(w.loadSceneAsync(7));
    w.step(0.01);
    w.step(0.01);
    EXPECT_EQ(w.activeSceneName(), "Three");
    // Two and One were prepared. The plain load of Three and the refused requests added nothing.
    EXPECT_EQ(src.prepared.size(), 2u);
    EXPECT_TRUE(cap.contains("Nowhere"));
    // Positions count from zero, so 1 is Two.
    EXPECT_TRUE(w.loadSceneAsync(1));  // by build position, as the first scene does
    w.step(0.01);
    EXPECT_EQ(w.activeSceneName(), "Three");
    w.step(0.01);
    EXPECT_EQ(w.activeSceneName(), "Two");
}

TEST(WorldLifecycle, PauseResumeAndQuitReachActiveBehaviours) {
    World w;
    Log log;
    probe(w.createNode("A"), log, "A");
    Node& off = w.createNode("Off");
    probe(off, log, "Off");
    off.setActive(false);
    // Drops the disable event that switching the node off has just recorded.
    log.clear();
    w.applicationPause(true);
    w.applicationPause(true);  // repeated events are one pause
    w.applicationPause(false);
    w.applicationQuit();
    // The probe on the inactive node hears none of the three events.
    EXPECT_EQ(log, (Log{"A:pause", "A:resume", "A:quit"}));
}

TEST(WorldOps, OperationsAreCalledByName) {
    World w;
    Log log;
    Probe& p = probe(w.createNode("A"), log, "A");
    EXPECT_TRUE(callOperation(p, "Poke", {}));
    EXPECT_TRUE(callOperation(p, "PokeWith", OpArg{3}));
    log::Capture cap;
    EXPECT_FALSE(callOperation(p, "Nope", {}));
    EXPECT_TRUE(cap.contains("Nope"));
    callOperation(p, "PokeWith", OpArg{std::string("x")});  // wrong argument: logged, not called
    // One entry from Poke and one from PokeWith with 3; a third would mean the text argument had
    // got through.
    EXPECT_EQ(twtest::only(log, "poke").size() + twtest::only(log, "poke 3").size(), 2u);
    EXPECT_TRUE(cap.contains("PokeWith"));
}

TEST(WorldState, IsKeptPerTypeAndContextAndStartsFreshPerWorld) {
    // State is found by this type together with a context string, so the two contexts hold
    // separate values.
    struct Globals {
        int selected = 0;
    };
    World a;
    a.state<Globals>("Hospital").selected = 3;
    a.state<Globals>("Dentist").selected = 5;
    EXPECT_EQ(a.state<Globals>("Hospital").selected, 3);
    EXPECT_EQ(a.state<Globals>("Dentist").selected, 5);
    a.resetState<Globals>("Hospital");
    // After a reset the next read gives a newly built value with its default, not the old 3.
    EXPECT_EQ(a.state<Globals>("Hospital").selected, 0);
    // A second world shares nothing with the first, where the same context holds 5.
    World b;
    EXPECT_EQ(b.state<Globals>("Dentist").selected, 0);
}
