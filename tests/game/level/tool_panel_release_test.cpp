// A panel whose own tools finish its shelf tool: however it closes, the shelf tools are free and the button bar
// is back; a panel torn down with its scene touches nothing.
#include <gtest/gtest.h>

#include "game/level/item_drag_script.h"
#include "game/level/tool_panel_release.h"
#include "tests/game/level/hold_item_fixture.h"

namespace tw::game {
namespace {

using holdtest::HoldScene;
using holdtest::panelToolSetup;

struct PanelScene : HoldScene {
    PanelScene() : HoldScene(panelToolSetup(GameId::Hospital, 1, {1, 1})) {
        panel = &world.createNode("KitPanel", shelf->parent());
        panel->setContext(std::string(contextName(GameId::Hospital)));
        panel->setActive(false);
        release = dynamic_cast<ToolPanelRelease*>(addGameClass(*panel, "ToolPanelRelease"));
        release->item = &tool();
        tool().panels.itemPanel = panel;
        // The child took the tool (the button bar went, the hint came) and dropped it on the cut.
        buttons->setActive(false);
        tutorial->setActive(true);
        dropOn(0);
        step(40);  // past the lock's delay
    }
    Node* panel = nullptr;
    ToolPanelRelease* release = nullptr;
};

TEST(ToolPanelRelease, ClosingThePanelFreesTheToolsAndBringsTheButtonsBack) {
    PanelScene s;
    ASSERT_TRUE(s.panel->activeSelf());
    ASSERT_FALSE(s.drag().enabled()) << "the panel locks the shelf";
    s.panel->setActive(false);  // the back key, or any close that calls nothing on the tool
    EXPECT_TRUE(s.drag().enabled());
    EXPECT_TRUE(s.buttons->activeSelf());
    EXPECT_FALSE(s.tutorial->activeSelf());
}

TEST(ToolPanelRelease, APanelGoingWithItsSceneTouchesNothing) {
    PanelScene s;
    s.world.destroy(s.panel);
    s.step();
    EXPECT_FALSE(s.drag().enabled());
    EXPECT_FALSE(s.buttons->activeSelf());
}

}  // namespace
}  // namespace tw::game
