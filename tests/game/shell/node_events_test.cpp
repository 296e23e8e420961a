// The animation-event hooks: what the destroy hooks remove, and that the sound marks are harmless.
#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/core/reflect.h"
#include "engine/core/world.h"
#include "game/shell/node_events.h"
#include "support/type_names.h"

namespace tw::game {
namespace {

// holderGone and nodeGone tell which nodes should be gone after the step.
struct HookCase {
    const char* op;
    bool holderGone;
    bool nodeGone;
};

class NodeEventHooks : public ::testing::TestWithParam<HookCase> {};

TEST_P(NodeEventHooks, RemoveWhatTheyNameAtTheEndOfTheFrame) {
    const HookCase& c = GetParam();
    World world;
    Node& root = world.createNode("Root");
    Node& holder = world.createNode("Holder", &root);
    Node& clip = world.createNode("Clip", &holder);
    // The events sit on Clip, the lowest of three nodes, so DestroyParentNode takes Holder with
    // Clip below it, while DestroyNode takes Clip alone.
    Component* events =
        clip.addComponent(*TypeRegistry::instance().find(twtest::registeredName(GameId::Hospital, "NodeEvents")));
    // A NodeRef turns false once its node is gone, so it can still be asked after the step, when
    // the plain references may no longer be used.
    NodeRef holderRef(&holder), clipRef(&clip);
    ASSERT_TRUE(callOperation(*events, c.op, OpArg{}));
    EXPECT_TRUE(holderRef && clipRef) << "not in the middle of the clip's frame";
    world.step(0.02);
    EXPECT_EQ(!holderRef, c.holderGone);
    EXPECT_EQ(!clipRef, c.nodeGone);
    // Holder is Root's single child, so the count is 0 or 1, and Root itself must survive.
    EXPECT_EQ(root.childCount(), c.holderGone ? 0u : 1u);
}

// The operation doubles as the test's name, so it must be unique in the list and use characters
// that GoogleTest allows in names.
INSTANTIATE_TEST_SUITE_P(
    NodeEvents, NodeEventHooks,
    ::testing::Values(HookCase{"DestroyParentNode", true, true}, HookCase{"DestroyNode", false, true},
                      HookCase{"PlayMouthBacteriaJumpSound", false, false}, HookCase{"PlayBacteriaSquashedSound", false, false},
                      HookCase{"PlayLoadingSwooshSound", false, false}, HookCase{"PlayLoadingTextComeSound", false, false},
                      HookCase{"PLayLoadingTextJumpSound", false, false}),
    [](const auto& info) { return std::string(info.param.op); });

TEST(NodeEvents, DestroyParentNodeOnATopNodeRefusesWithALogLine) {
    World world;
    Node& top = world.createNode("Top");
    Component* events =
        top.addComponent(*TypeRegistry::instance().find(twtest::registeredName(GameId::Hospital, "NodeEvents")));
    log::Capture logs;
    callOperation(*events, "DestroyParentNode", OpArg{});
    // Gives a deferred destroy the chance to happen before the node is looked up.
    world.step(0.02);
    EXPECT_TRUE(logs.contains("without a parent"));
    EXPECT_EQ(world.findQuiet("Top"), &top);
}

}  // namespace
}  // namespace tw::game
