#include "game/level/tool_panel_release.h"

#include "engine/core/reflect_builder.h"
#include "game/level/hold_item_over_item.h"

namespace tw::game {

void ToolPanelRelease::describe(TypeBuilder<ToolPanelRelease>& t) { t.field("item", &ToolPanelRelease::item); }
TW_REGISTER_GAME_CLASS(ToolPanelRelease, "ToolPanelRelease")

void ToolPanelRelease::onDisable() {
    // Still active in the hierarchy: the scene is being torn down around it.
    if (node().activeInHierarchy()) return;
    HoldItemOverItem* tool = item.get();
    if (!tool) return;
    tool->EnableMovementForAllItems();
    if (Node* buttons = tool->hints.buttonsHolder.get()) buttons->setActive(true);
    if (tool->traits().hintPanel)
        if (Node* strip = tool->hints.tutorialObjectHolder.get()) strip->setActive(false);
}

}  // namespace tw::game
