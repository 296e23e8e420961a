/*
 * Decides which popup may open, using two flags and a serial number. show() takes the lock and
 * starts a timer coroutine; close() starts a hide coroutine that waits, then releases the lock or
 * passes it on. Both coroutines run on the host menu manager and carry the serial they started
 * under, so that after the wait they can tell whether a newer popup has taken the lock.
 */
#include "game/shell/popup_lock.h"

#include <algorithm>
#include <initializer_list>

#include "engine/anim/animator.h"
#include "engine/core/log.h"
#include "engine/core/node_search.h"
#include "engine/core/world.h"
#include "engine/ui/button.h"
#include "game/shell/menu.h"
#include "game/shell/menu_manager.h"
#include "game/variants/variant_table.h"

namespace tw::game {
namespace {
const char* flag(bool b) { return b ? "True" : "False"; }
}  // namespace

// With overlaysOnlyInLevel set, the same node is an overlay only while the host is in a level;
// elsewhere it has to find the lock free like other popups.
bool PopupLock::isOverlay(const Node& menu) const {
    const MenuTraits& t = host_.traits();
    bool named = menu.name() == kVideoNotAvailable || (t.watchVideoDialogOverlays && menu.name() == kWatchVideoDialog);
    return named && (!t.overlaysOnlyInLevel || host_.inLevel());
}

void PopupLock::show(Node* menu) {
    if (!menu) {
        log::warn("ShowPopUpMenu: no popup node");
        return;
    }
    const MenuTraits& t = host_.traits();
    if (t.logShowPopUp) {
        log::info(menu->name());
        log::info("popupOpened: ", flag(popupOpened));
        log::info("popupFullyOpened: ", flag(popupFullyOpened));
    }
    // popupOpened is set at once, so a second show() during the 1.2 s before popupFullyOpened is
    // refused too.
    if (!popupOpened && !popupFullyOpened) {
        popupOpened = true;
        uint64_t serial = ++serial_;
        if (t.breathParticle && host_.inLevel()) breathParticleActive(false);
        menu->setActive(true);
        currentPopUpMenu = NodeRef(menu);
        Menu::setOpenOn(menu, true);
        host_.startCoroutine(fullyOpenAfter(serial));
    }
    // Opening over a held lock changes currentPopUpMenu but not the serial, so the holder's
    // pending wait or hide stays valid.
    if (isOverlay(*menu)) {
        menu->setActive(true);
        currentPopUpMenu = NodeRef(menu);
        Menu::setOpenOn(menu, true);
    }
}

Task PopupLock::fullyOpenAfter(uint64_t serial) {
    co_await wait(kFullyOpenDelay);
    // Only the popup that took the lock then may be declared fully open, not one that took it since.
    if (popupOpened && serial == serial_) popupFullyOpened = true;
}

void PopupLock::close(Node* menu) {
    log::info("ClosePopUpMenu");
    if (!menu) return;
    host_.startCoroutine(hideSequence(NodeRef(menu), serial_));
}

void PopupLock::release() {
    // The serial is not bumped here: a pending fullyOpenAfter() finds popupOpened false, and the
    // next popup to take the lock raises the number.
    popupOpened = false;
    popupFullyOpened = false;
}

void PopupLock::closeOnBack() {
    // During the opening 1.2 s the back key does nothing.
    if (!popupFullyOpened) return;
    const std::vector<std::string_view>& keep = host_.traits().backKeepsOpen;
    Node* popup = currentPopUpMenu.get();
    if (popup && std::find(keep.begin(), keep.end(), popup->name()) == keep.end()) close(popup);
}

Task PopupLock::hideSequence(NodeRef menuRef, uint64_t serial) {
    Node* menu = menuRef.get();
    if (!menu) co_return;
    Menu::setOpenOn(menu, false);
    // Both answers are taken from the node before the wait, because it may be destroyed by the
    // time the coroutine resumes.
    bool overlay = isOverlay(*menu);
    bool nailPanel = menu->name().find("NailPanel") != std::string::npos;
    co_await wait(nailPanel ? kNailPanelHideWait : host_.traits().hideWait);

    menu = menuRef.get();
    if (serial != serial_) {
        // The lock was released and taken by a newer popup meanwhile: this hide must not release that one.
        if (menu && menu != currentPopUpMenu.get()) menu->setActive(false);
        co_return;
    }
    if (overlay && host_.inLevel())
        restoreUnderOverlay();
    else
        release();
    const MenuTraits& t = host_.traits();
    if (t.breathParticle && host_.inLevel()) breathParticleActive(true);
    if (t.reenablesBackButton && host_.inScene(variant(host_.game()).scenes.select)) reenableBackButton();
    if (menu) menu->setActive(false);
}

void PopupLock::reenableBackButton() {
    if (Node* back = findNamed(host_.world(), "BackButton", {.activeOnly = true}))
        if (auto* button = back->get<Button>()) {
            button->setEnabled(true);
            button->interactable = true;
        }
}

void PopupLock::restoreUnderOverlay() {
    Node* under = nullptr;
    // Stops at the first active node, so the order of each list below decides which picker gets
    // the lock when several are active.
    auto firstActive = [&under](std::initializer_list<const NodeRef*> candidates) {
        for (const NodeRef* c : candidates)
            if (Node* n = c->get(); n && n->activeInHierarchy()) {
                under = n;
                return;
            }
    };
    const MenuManager& m = host_;
    switch (m.traits().restore) {
        case MenuTraits::Restore::ToolPickers:
            firstActive({&m.plastersPopup, &m.hammersPopup, &m.thermometersPopup, &m.magicPotionPanel});
            break;
        case MenuTraits::Restore::DentistPickers:
            firstActive({&m.hammersPopup, &m.thermometersPopup, &m.colorsPopup, &m.stickersPopup});
            break;
        case MenuTraits::Restore::PlastersByName:
            under = findNamed(m.world(), "PlastersPopup", {.activeOnly = true});
            break;
    }
    if (under) {
        currentPopUpMenu = NodeRef(under);  // the picker underneath keeps the lock
        return;
    }
    // Nothing underneath: the message held the lock itself and must give it back.
    release();
}

void PopupLock::breathParticleActive(bool on) {
    if (Node* n = host_.breathParticle.get()) n->setActive(on);
}

}  // namespace tw::game
