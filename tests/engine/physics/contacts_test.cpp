/*
 * Checks how box colliders report touching: when contacts begin, continue and end, in which order,
 * and between which pairs. The fixtures move nodes, step the world by 0.02 seconds and read what
 * probes wrote to a shared log. Most tests compare exact log lines, while the last one builds
 * random worlds and compares the engine's contact count with a direct test of every pair.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/core/world.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/contacts.h"
#include "support/probe.h"

using namespace tw;
using twtest::Probe;
using Log = std::vector<std::string>;

namespace {
// The contact lines of a probe log (enter, stay, exit), in order.
Log contactLines(const Log& log) {
    // Matches the words anywhere in a line, so labels and node names must not contain them: a node
    // called "Center" would match "enter".
    Log out;
    for (auto& l : log)
        if (l.find("enter") != std::string::npos || l.find("stay") != std::string::npos ||
            l.find("exit") != std::string::npos)
            out.push_back(l);
    return out;
}

struct ToolOverSpot {
    World w;
    Log log;
    Node& tool = w.createNode("Tool");
    Node& spot = w.createNode("Spot");
    BoxCollider& toolBox = tool.add<BoxCollider>();
    BoxCollider& spotBox = spot.add<BoxCollider>();
    Probe& toolProbe = tool.add<Probe>();
    ToolOverSpot() {
        toolBox.size = {1, 1};
        spotBox.size = {1, 1};
        toolProbe.label = "tool";
        toolProbe.log = &log;
        // Starts well apart, so no contact exists until a test moves the spot. Only the tool has a
        // probe, so each event appears once.
        spot.setPosition({5, 0, 0});
    }
    void fixedSteps(int n) {
        for (int i = 0; i < n; ++i) w.step(0.02);
    }
    Log contacts() const { return contactLines(log); }
};
}  // namespace

TEST(Contacts, BeginStayEveryFixedStepEnd) {
    ToolOverSpot f;
    f.fixedSteps(1);
    // The unit boxes now overlap by half a unit each way. Three steps give one enter and two
    // stays; after the move away, the first step gives the exit and the second adds nothing.
    f.spot.setPosition({0.5f, 0.5f, 0});
    f.fixedSteps(3);
    f.spot.setPosition({5, 0, 0});
    f.fixedSteps(2);
    EXPECT_EQ(f.contacts(), (Log{"tool:enter Spot", "tool:stay Spot", "tool:stay Spot", "tool:exit Spot"}));
}

TEST(Contacts, DisabledBehaviourStillGetsContacts) {
    ToolOverSpot f;
    // Switching off the behaviour leaves its node's collider working, so the contact is still
    // found and delivered.
    f.toolProbe.setEnabled(false);
    f.spot.setPosition({0, 0, 0});
    f.fixedSteps(1);
    EXPECT_EQ(f.contacts(), (Log{"tool:enter Spot"}));
}

struct EndCase {
    const char* name;
    // A plain function pointer, so the lambdas in the list below cannot capture anything and reach
    // the world through the fixture.
    void (*act)(ToolOverSpot&);
};

class ContactEnds : public ::testing::TestWithParam<EndCase> {};

TEST_P(ContactEnds, EndIsReported) {
    ToolOverSpot f;
    f.spot.setPosition({0, 0, 0});
    // Lets the contact become established before it is ended, so the exit follows a real enter and
    // stay.
    f.fixedSteps(2);
    GetParam().act(f);
    f.fixedSteps(2);
    auto c = f.contacts();
    ASSERT_FALSE(c.empty());
    // The line must still name Spot even in the case where that node has been destroyed.
    EXPECT_EQ(c.back(), "tool:exit Spot");
    EXPECT_EQ(f.w.contacts().contactCount(), 0u);
}

INSTANTIATE_TEST_SUITE_P(All, ContactEnds,
                         ::testing::Values(EndCase{"ColliderDisabled",
                                                   [](ToolOverSpot& f) { f.spotBox.setEnabled(false); }},
                                           EndCase{"NodeDeactivated", [](ToolOverSpot& f) { f.spot.setActive(false); }},
                                           EndCase{"NodeDestroyed", [](ToolOverSpot& f) { f.w.destroy(&f.spot); }}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Contacts, RotatedAndScaledBoxesUseTheirRealShape) {
    ToolOverSpot f;
    // A thin bar rotated 45 degrees: its bounding box would touch the spot, the bar itself does not.
    f.tool.setLocalScale({4, 0.2f, 1});
    f.tool.setLocalRotation(45);
    f.spot.setPosition({1.2f, -1.2f, 0});
    f.spot.setLocalScale({0.5f, 0.5f, 1});
    f.fixedSteps(1);
    EXPECT_TRUE(f.contacts().empty());
    // Now the axis runs straight through the spot, about 1.7 along a half-length of 2, so they
    // touch.
    f.tool.setLocalRotation(-45);
    f.fixedSteps(1);
    EXPECT_EQ(f.contacts(), (Log{"tool:enter Spot"}));
}

namespace {
// Boxes in one world, each with a probe writing to a shared log.
struct Boxes {
    World w;
    Log log;
    std::vector<Node*> nodes;
    // Nodes are stored in creation order, which is also the order of their colliders. The probe's
    // label is the node's name, so a line reads "A:enter B".
    Node& add(const std::string& name, Vec3 at, Node* parent = nullptr) {
        Node& n = w.createNode(name, parent);
        n.add<BoxCollider>().size = {1, 1};
        auto& p = n.add<Probe>();
        p.label = name;
        p.log = &log;
        n.setPosition(at);
        nodes.push_back(&n);
        return n;
    }
    Log step() {
        // Cleared first, so the result holds the lines of this step alone.
        log.clear();
        w.step(0.02);
        return contactLines(log);
    }
};
}  // namespace

TEST(Contacts, ReportsGoInColliderOrderEndsFirst) {
    Boxes f;
    // C sits far to the left, so a sweep along x meets it first; reports still follow the colliders' order.
    f.add("A", {0, 0, 0});
    f.add("B", {0.5f, 0, 0});
    Node& c = f.add("C", {-9, 0, 0});
    Node& d = f.add("D", {-9.5f, 0.2f, 0});
    EXPECT_EQ(f.step(), (Log{"A:enter B", "B:enter A", "C:enter D", "D:enter C"}));
    // C leaves D and lands on A and B. The exits come first, then the touching pairs in the order
    // AB, AC, BC, with stays and enters mixed. Within a pair, the earlier collider is told first.
    c.setPosition({0.2f, 0.3f, 0});
    EXPECT_EQ(f.step(), (Log{"C:exit D", "D:exit C", "A:stay B", "B:stay A", "A:enter C", "C:enter A", "B:enter C",
                             "C:enter B"}));
    // All four boxes now overlap one another: six pairs, two lines each.
    d.setPosition({0.3f, -0.2f, 0});
    EXPECT_EQ(f.step(), (Log{"A:stay B", "B:stay A", "A:stay C", "C:stay A", "A:enter D", "D:enter A", "B:stay C",
                             "C:stay B", "B:enter D", "D:enter B", "C:enter D", "D:enter C"}));
}

TEST(Contacts, ParentAndChildNeverTouchEachOther) {
    Boxes f;
    Node& parent = f.add("Parent", {0, 0, 0});
    // Overlaps its parent as well as Other, but just the two pairs with Other are reported.
    f.add("Child", {0.2f, 0, 0}, &parent);
    f.add("Other", {0.4f, 0, 0});
    EXPECT_EQ(f.step(), (Log{"Parent:enter Other", "Other:enter Parent", "Child:enter Other", "Other:enter Child"}));
}

// The pairs that touch in a step are exactly those a pairwise overlap test finds, whatever the boxes' turns,
// sizes, nesting and degenerate shapes (zero scale, zero width, lines): nothing is lost to the bounds test.
TEST(Contacts, TouchingPairsMatchThePairwiseTest) {
    // Fixed seeds let a failing world be built again, and the trace names the seed.
    for (unsigned seed = 1; seed <= 100; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        Boxes f;
        std::srand(seed);
        auto rnd = [](float lo, float hi) { return lo + (hi - lo) * float(std::rand()) / float(RAND_MAX); };
        for (int i = 0; i < 40; ++i) {
            // Once a few nodes exist, about a third of the rest hang under a random earlier one.
            // This gives chains several levels deep, with inherited turns and scales, and cannot
            // form a loop.
            Node* parent = i > 4 && std::rand() % 3 == 0 ? f.nodes[size_t(std::rand()) % f.nodes.size()] : nullptr;
            Node& n = f.add("N" + std::to_string(i), {rnd(-6, 6), rnd(-6, 6), 0}, parent);
            n.setLocalRotation(rnd(-180, 180));
            float sx = rnd(0.2f, 3), sy = rnd(0.2f, 3);
            switch (std::rand() % 8) {
                case 0: sx = sy = 0; break;  // a point
                case 1: sy = 0; break;       // a line
                default: break;
            }
            n.setLocalScale({sx, sy, 1});
            auto* box = n.get<BoxCollider>();
            box->size = {rnd(0.1f, 2), rnd(0.1f, 2)};
            // Sometimes makes the box almost flat, which is a different edge case from a zero
            // scale.
            if (std::rand() % 10 == 0) box->size = {rnd(0.1f, 2), 0.0001f};
            box->offset = {rnd(-1, 1), rnd(-1, 1)};
            // About a quarter are not triggers, so some overlapping pairs have no trigger at all
            // and must not be counted.
            box->isTrigger = std::rand() % 4 != 0;
        }
        for (int move = 0; move < 3; ++move) {
            f.step();
            size_t expected = 0;
            for (size_t i = 0; i < f.nodes.size(); ++i)
                for (size_t j = i + 1; j < f.nodes.size(); ++j) {
                    auto* a = f.nodes[i]->get<BoxCollider>();
                    auto* b = f.nodes[j]->get<BoxCollider>();
                    // The rule for a contact: at least one box is a trigger, neither node is an
                    // ancestor of the other at any depth, and the real shapes overlap. Each pair
                    // is counted once, as contactCount() does.
                    if ((a->isTrigger || b->isTrigger) && !f.nodes[i]->isAncestorOf(f.nodes[j]) &&
                        !f.nodes[j]->isAncestorOf(f.nodes[i]) && a->overlaps(*b))
                        ++expected;
                }
            EXPECT_EQ(f.w.contacts().contactCount(), expected);
            // Turns every box between steps, so contacts begin and end and the count is checked
            // against existing state as well as a fresh world. Nested boxes also turn with their
            // parents.
            for (Node* n : f.nodes) n->setLocalRotation(n->localRotation() + 17);
        }
    }
}
