/*
 * Holds a tool back until its mini-game is won by switching two behaviours on the same node, the
 * drag and the hold-over tool. start() turns the hold-over tool off, a press turns off both and
 * opens the panel, and miniGamePanelClosed() gives back only the drag for another try.
 * SwapGraphicsWhenMiniGameIsCompleted() turns both on and retires this component. Once
 * miniGameCompleted is set, the other steps return early.
 */
#include "game/level/click_item.h"

#include "engine/anim/animator.h"
#include "engine/core/log.h"
#include "engine/core/reflect_builder.h"
#include "engine/core/world.h"
#include "game/level/hold_item_over_item.h"
#include "game/level/item_drag_script.h"
#include "game/level/level_manager.h"
#include "game/shell/menu_manager.h"
#include "game/variants/per_game.h"

namespace tw::game {

const ClickTraits& clickTraits(GameId game) {
    static constexpr ClickTraits kHospital{.pressHonoursLock = true};
    static constexpr ClickTraits kAnyPress{.pressHonoursLock = false};
    // The hand and foot games have no copy: their rows are the reference row, never read.
    static constexpr PerGame<ClickTraits> table{{GameId::Hospital, kHospital},
                                                {GameId::Dentist, kAnyPress},
                                                {GameId::Ear, kAnyPress},
                                                {GameId::Hand, kHospital},
                                                {GameId::Foot, kHospital}};
    return table[game];
}

void ClickItem::describe(TypeBuilder<ClickItem>& t) {
    t.field("actualItemGraphics", &ClickItem::actualItemGraphics)
        .field("miniGameNotPlayedGraphics", &ClickItem::miniGameNotPlayedGraphics)
        .field("miniGameCompleted", &ClickItem::miniGameCompleted)
        .field("miniGamePanel", &ClickItem::miniGamePanel)
        .op("SwapGraphicsWhenMiniGameIsCompleted", &ClickItem::SwapGraphicsWhenMiniGameIsCompleted);
}
TW_REGISTER_GAME_CLASS_IN(ClickItem, "ClickItem", GameId::Hospital, GameId::Dentist, GameId::Ear)

ItemDragScript* ClickItem::drag() const { return node().get<ItemDragScript>(); }
HoldItemOverItem* ClickItem::tool() const { return node().get<HoldItemOverItem>(); }

void ClickItem::start() {
    if (miniGameCompleted) return;  // authored as earned already
    // The drag behaviour stays on: the tool lock switches it off, and that is how a tap knows the tools are
    // locked. The press below keeps it from picking the tool up.
    if (HoldItemOverItem* t = tool()) t->setEnabled(false);
    if (Node* real = actualItemGraphics.get()) real->setActive(false);
    if (Node* locked = miniGameNotPlayedGraphics.get()) locked->setActive(true);
}

bool ClickItem::opensPanelNow() const {
    if (miniGameCompleted) return false;
    ItemDragScript* d = drag();
    // Where the lock counts, a tool without a drag behaviour can't open the panel either. In the
    // other games the drag isn't consulted, so a tap works even while the tools are locked.
    return !traits().pressHonoursLock || (d && d->enabled());
}

bool ClickItem::onPointerDown(const PointerEvent&) {
    if (!opensPanelNow()) return false;
    if (ItemDragScript* d = drag()) {
        d->setEnabled(false);
        // Ends a pick-up that the same press may have begun and sends the tool back to its place.
        d->isHoldingItem = false;
        d->returningToStartPosition = true;
    }
    if (HoldItemOverItem* t = tool()) t->setEnabled(false);
    Node* panel = miniGamePanel.get();
    if (!panel) {
        log::error("ClickItem '", node().path(), "' has no miniGamePanel to open");
        // Gives the drag back, since no panel will open whose closing could do it.
        miniGamePanelClosed();
        return true;
    }
    LevelManager* lm = levelStatics(world(), game()).levelManager.get();
    // The level manager's own menu manager comes first; the world's is asked only when there is no
    // level manager.
    MenuManager* menus = lm ? lm->menuManager.get() : MenuManager::of(world());
    if (menus) {
        menus->ShowPopUpMenu(panel);
    } else {
        log::warn("ClickItem '", node().path(), "': no menu manager; panel '", panel->name(), "' is shown directly");
        panel->setActive(true);
    }
    // Another popup held the screen and the panel stayed shut: the tool must not stay switched off.
    if (!panel->activeInHierarchy()) miniGamePanelClosed();
    return true;
}

void ClickItem::miniGamePanelClosed() {
    // After the win the tool may already be in the child's hand, and a late close would take it
    // away.
    if (miniGameCompleted) return;
    if (ItemDragScript* d = drag()) {
        d->setEnabled(true);
        d->isHoldingItem = false;
        d->returningToStartPosition = true;
    }
}

void ClickItem::SwapGraphicsWhenMiniGameIsCompleted() {
    // Set first, so that a panel closing from here on leaves the won tool alone.
    miniGameCompleted = true;
    Node* real = actualItemGraphics.get();
    if (real) real->setActive(true);
    if (Node* locked = miniGameNotPlayedGraphics.get()) locked->setActive(false);
    if (ItemDragScript* d = drag()) d->setEnabled(true);
    if (HoldItemOverItem* t = tool()) {
        t->setEnabled(true);
        // The tool must animate the graphics now on show; if these have no animator, it keeps the
        // one it had.
        if (Animator* a = real ? real->get<Animator>() : nullptr) t->visuals.anim = Ref<Animator>(a);
    }
    setEnabled(false);
}

}  // namespace tw::game
