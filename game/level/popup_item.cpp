/*
 * Handles a tap on a picker entry. A locked entry asks for a rewarded video or ignores the tap; an
 * open one passes its picture or colour to the tool in itemForThisPopup and closes the picker. The
 * game's PopupTraits choose the path, and outside the Hospital choice the entry node's own name
 * decides further. When a hold-over tool is involved, it is told through popupEntryChosen before
 * its timed work starts or the tools get their movement back.
 */
#include "game/level/popup_item.h"

#include "engine/core/log.h"
#include "engine/core/reflect_builder.h"
#include "engine/core/world.h"
#include "engine/ui/image.h"
#include "game/level/hold_item_over_item.h"
#include "game/level/item_drag_script.h"
#include "game/level/level_manager.h"
#include "game/level/popup_traits.h"
#include "game/level/sticker_tool.h"
#include "game/shell/global_variables.h"
#include "game/shell/menu_manager.h"
#include "game/shell/rewarded_video.h"

namespace tw::game {

void PopupItem::describe(TypeBuilder<PopupItem>& t) {
    using P = PopupItem;
    t.field("itemForThisPopup", &P::itemForThisPopup)
        .field("popupItemSprite", &P::popupItemSprite)
        .field("popupItemSprite2", &P::popupItemSprite2)
        .field("popupItemColor", &P::popupItemColor)
        .field("needsWaitTime", &P::needsWaitTime)
        .field("timeWait", &P::timeWait)
        .field("locked", &P::locked)
        .field("lockIndex", &P::lockIndex)
        .field("popup", &P::popup)
        .op("PopupItemClicked", &P::PopupItemClicked);
}
TW_REGISTER_GAME_CLASS(PopupItem, "PopupItem")

void PopupItem::start() {
    // On the first frame rather than on creation: the progress holder of the scene has loaded the store by then.
    if (locked &&
        (!kVideoLocks || !popupTraits(game()).entriesLockable || toolEntryUnlocked(world(), game(), lockIndex)))
        locked = false;
    // Runs for open entries too, so an overlay left visible in the scene is hidden.
    showOverlay(locked);
}

void PopupItem::showOverlay(bool on) {
    Node* overlay = node().childNamed(kLockOverlay);
    if (Image* img = overlay ? overlay->get<Image>() : nullptr) img->setEnabled(on);
}

// The stored marker is what start finds the next time the scene loads; the other two steps open
// the entry on screen now.
void PopupItem::unlockWatched() {
    unlockToolEntry(world(), game(), lockIndex);
    locked = false;
    showOverlay(false);
}

void PopupItem::PopupItemClicked() {
    const PopupTraits& pt = popupTraits(game());
    if (locked) {
        if (pt.lockedEntryIgnoresClick) return;
        // The overlay draws over the entry but lets the tap through to here; a locked entry is never chosen.
        requestRewardedVideo(world(), [ref = Ref<PopupItem>(this)] {
            // The video ends some time after the tap, when the picker may be gone, so the callback
            // looks the entry up through a Ref.
            if (PopupItem* entry = ref.get()) entry->unlockWatched();
        });
        // The picker stays open, so the entry can be tapped again once the video has unlocked it.
        return;
    }
    // This comes before the hold-over lookup because StickerTool::start destroys a
    // HoldItemOverItem beside it; that lookup would then end in the error below.
    if (pt.entryChoice != PopupTraits::EntryChoice::Hospital && (node().name() == "Color" || node().name() == "Sticker")) {
        chooseForSticker();
        closePopup();
        return;
    }
    auto* tool = itemForThisPopup ? itemForThisPopup->get<HoldItemOverItem>() : nullptr;
    if (!tool) {
        log::error("PopupItem '", node().path(), "': itemForThisPopup has no hold-over tool");
        closePopup();
        return;
    }
    if (pt.entryChoice == PopupTraits::EntryChoice::Hospital)
        chooseForTool(*tool);
    else
        chooseByName(*tool, itemForThisPopup->get<ItemDragScript>());
    closePopup();
}

void PopupItem::chooseForTool(HoldItemOverItem& tool) {
    if (tool.visuals.needSpriteSetAndAnimationPlay) {
        // The call below takes no argument, so the picture has to be on the tool first.
        tool.visuals.spriteThatNeedsToBeSet = popupItemSprite;
        tool.SetSpriteForImageHolderAndPlayAnimation();
    }
    finishOrWait(tool, needsWaitTime);
}

// Without a wait the tools can move at once. With one, their release is left to the tool's own
// timed sequence, so nothing here enables them.
void PopupItem::finishOrWait(HoldItemOverItem& tool, bool wait) {
    if (wait) {
        tool.popupEntryChosen(false);
        tool.WaitForItemToFinishWorking(timeWait);
        return;
    }
    tool.popupEntryChosen(true);
    tool.EnableMovementForAllItems();
}

void PopupItem::chooseForSticker() {
    auto* sticker = itemForThisPopup ? itemForThisPopup->get<StickerTool>() : nullptr;
    if (!sticker) {
        log::warn("PopupItem '", node().path(), "': a ", node().name(), " entry needs the sticker tool; picker closed");
    } else if (node().name() == "Color") {
        sticker->setColor(popupItemColor);
        if (Image* holder = sticker->stickerImageHolder.get()) holder->color = popupItemColor;
    } else {
        sticker->setSticker(popupItemSprite);
    }
    // A picker opened by a hold-over tool holds the other tools until it closes.
    if (auto* tool = itemForThisPopup ? itemForThisPopup->get<HoldItemOverItem>() : nullptr) {
        tool->popupEntryChosen(false);
        tool->EnableMovementForAllItems();
    }
}

void PopupItem::chooseByName(HoldItemOverItem& tool, ItemDragScript* drag) {
    const std::string& kind = node().name();
    // A thermometer entry sets no picture and skips the wait, even when needsWaitTime is set.
    if (kind == "Thermomether") {
        tool.popupEntryChosen(false);
        tool.EnableMovementForAllItems();
        return;
    }
    // On a selector tool only a "Braces" entry plays the animation here; entries of other names
    // just leave their pictures on the tool below. A tool without a drag script counts as no
    // selector.
    bool selector = drag && drag->selectorType;
    if (tool.visuals.needSpriteSetAndAnimationPlay && (!selector || kind == "Braces")) {
        tool.visuals.spriteThatNeedsToBeSet = popupItemSprite;
        // An entry without a second picture leaves the tool's previous one in place.
        if (!popupItemSprite2.name.empty()) tool.visuals.spriteThatNeedsToBeSet2 = popupItemSprite2;
        tool.SetSpriteForImageHolderAndPlayAnimation();
    }
    // A selector finishes at once, so needsWaitTime and timeWait have no effect on it.
    finishOrWait(tool, needsWaitTime && !selector);
    if (selector) {
        tool.visuals.spriteThatNeedsToBeSet = popupItemSprite;
        if (!popupItemSprite2.name.empty()) tool.visuals.spriteThatNeedsToBeSet2 = popupItemSprite2;
        drag->selectedSprite = popupItemSprite;
        if (Image* img = drag->selectorImage.get()) img->sprite = popupItemSprite;
    }
}

void PopupItem::closePopup() {
    Node* p = popup.get();
    if (!p) {
        log::warn("PopupItem '", node().path(), "': no popup to close");
        return;
    }
    // Without a level manager or its menu manager, the picker is simply switched off.
    LevelManager* lm = levelStatics(world(), game()).levelManager.get();
    if (MenuManager* menus = lm ? lm->menuManager.get() : nullptr)
        menus->ClosePopUpMenu(p);
    else
        p->setActive(false);
}

}  // namespace tw::game
