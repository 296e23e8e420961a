#include <gtest/gtest.h>

#include "engine/core/world.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/contacts.h"
#include "support/probe.h"

using namespace tw;
using twtest::Probe;
using Log = std::vector<std::string>;

namespace {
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
        spot.setPosition({5, 0, 0});
    }
    void fixedSteps(int n) {
        for (int i = 0; i < n; ++i) w.step(0.02);
    }
    Log contacts() const {
        Log out;
        for (auto& l : log)
            if (l.find("enter") != std::string::npos || l.find("stay") != std::string::npos ||
                l.find("exit") != std::string::npos)
                out.push_back(l);
        return out;
    }
};
}  // namespace

TEST(Contacts, BeginStayEveryFixedStepEnd) {
    ToolOverSpot f;
    f.fixedSteps(1);
    f.spot.setPosition({0.5f, 0.5f, 0});
    f.fixedSteps(3);
    f.spot.setPosition({5, 0, 0});
    f.fixedSteps(2);
    EXPECT_EQ(f.contacts(), (Log{"tool:enter Spot", "tool:stay Spot", "tool:stay Spot", "tool:exit Spot"}));
}

TEST(Contacts, DisabledBehaviourStillGetsContacts) {
    ToolOverSpot f;
    f.toolProbe.setEnabled(false);
    f.spot.setPosition({0, 0, 0});
    f.fixedSteps(1);
    EXPECT_EQ(f.contacts(), (Log{"tool:enter Spot"}));
}

struct EndCase {
    const char* name;
    void (*act)(ToolOverSpot&);
};

class ContactEnds : public ::testing::TestWithParam<EndCase> {};

TEST_P(ContactEnds, EndIsReported) {
    ToolOverSpot f;
    f.spot.setPosition({0, 0, 0});
    f.fixedSteps(2);
    GetParam().act(f);
    f.fixedSteps(2);
    auto c = f.contacts();
    ASSERT_FALSE(c.empty());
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
    f.tool.setLocalRotation(-45);
    f.fixedSteps(1);
    EXPECT_EQ(f.contacts(), (Log{"tool:enter Spot"}));
}
