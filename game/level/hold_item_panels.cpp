// The hold-over tool that opens a panel (a mini-game) on its target, and the lock of the other tools while
// the panel runs.
#include "engine/anim/animator.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "game/level/hold_item_over_item.h"
#include "game/level/item_drag_script.h"
#include "game/level/level_manager.h"
#include "game/level/tool_lock.h"
#include "game/shell/menu.h"
#include "game/shell/menu_manager.h"

namespace tw::game {

void HoldItemOverItem::openPanel() {
    Node* panel = panels.itemPanel.get();
    if (!panel) {
        log::error("HoldItemOverItem '", node().path(), "' opens a panel but has no itemPanel");
        return;
    }
    // The target is left unfinished: the panel's game marks it when won.
    if (ItemDragScript* d = drag()) {
        d->isHoldingItem = false;
        d->returningToStartPosition = true;
    }
    for (NodeRef& hint : hints.indicatorImagesObjects)
        if (hint) hint->setActive(false);
    showThroughMenus(*panel);
    DisableMovementForAllItemsAfterTime(kPanelLockDelay);
}

void HoldItemOverItem::showThroughMenus(Node& popup) {
    LevelManager* lm = levelManager();
    if (subItems.subItem) {
        // A sub-item's own game opens inside the panel the sub-item sits on, which already holds the one-popup
        // lock: asking the menu manager would be refused and the game never seen.
        popup.setActive(true);
        Menu::setOpenOn(&popup, true);
        return;
    }
    if (MenuManager* menus = lm ? lm->menuManager.get() : nullptr) {
        menus->ShowPopUpMenu(&popup);
        return;
    }
    log::warn("HoldItemOverItem '", node().path(), "': no menu manager; '", popup.name(), "' is shown directly");
    popup.setActive(true);
    Menu::setOpenOn(&popup, true);
}

void HoldItemOverItem::DisableMovementForAllItemsAfterTime(float time) {
    startCoroutine(lockAfter(time), "DisableMovementForAllItemsAfterTime");
}

Task HoldItemOverItem::lockAfter(float time) {
    if (time > 0) co_await wait(time);
    else co_await nextFrame();
    node().setLocalScale({1, 1, 1});
    setMovementForAllItems(false);
}

void HoldItemOverItem::EnableMovementForAllItems() {
    // A lock still on its way would take the tools again right after this.
    stopCoroutine("DisableMovementForAllItemsAfterTime");
    setMovementForAllItems(true);
}

void HoldItemOverItem::setMovementForAllItems(bool on) {
    if (on) unlockTools(node(), levelManager());
    else lockTools(node(), levelManager());
}

}  // namespace tw::game
