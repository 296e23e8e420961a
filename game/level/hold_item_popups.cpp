// The drag-to-place tool on its target: placing, its picker (opened directly or after flying to the target),
// re-opening a finished target's picker, the picture put on the target, and the lock of the other tools for
// as long as the picker is up. The lock is given back on every way out: an entry chosen, the picker closed by
// its button or the back key, a pause, the tool switched off with its scene.
#include <algorithm>

#include "engine/anim/animator.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/fx/particle_system.h"
#include "engine/ui/image.h"
#include "game/level/hold_item_over_item.h"
#include "game/level/item_drag_script.h"
#include "game/level/level_manager.h"
#include "game/level/placing_gate.h"
#include "game/level/popup_traits.h"
#include "game/level/target_item.h"
#include "game/level/tool_flight.h"
#include "game/shell/menu.h"
#include "game/shell/menu_manager.h"
#include "game/shell/sound_manager.h"

namespace tw::game {
namespace {

// Up and not on its way out: a popup whose close has started counts as closed, so the lock goes with it.
bool shown(const Node* popup) {
    if (!popup || !popup->activeInHierarchy()) return false;
    if (const auto* m = popup->get<Menu>(); m && m->animator()) return m->isOpen();
    if (const auto* a = popup->get<Animator>()) return a->getBool(Menu::kOpenParameter);
    return true;
}

}  // namespace

void HoldItemOverItem::restoreButtons() {
    if (hints.buttonsHolder) hints.buttonsHolder->setActive(true);
    if (traits().hintPanel && hints.tutorialObjectHolder) hints.tutorialObjectHolder->setActive(false);
}

bool HoldItemOverItem::CheckIfAppropriatePanelIsOpened() const {
    return std::any_of(popups.popupItems.begin(), popups.popupItems.end(),
                       [](const NodeRef& p) { return p && p->activeInHierarchy(); });
}

Node* HoldItemOverItem::pickerFor(int i) const {
    if (!panels.opensAppropriatePanel) return popups.itemPopup.get();
    if (i >= 0 && size_t(i) < popups.popupItems.size()) return popups.popupItems[size_t(i)].get();
    log::error("HoldItemOverItem '", node().path(), "': no popupItems entry for target ", i);
    return nullptr;
}

void HoldItemOverItem::dropTool() {
    ItemDragScript* d = drag();
    if (!d) return;
    d->isHoldingItem = false;
    const char* kept = popupTraits(game()).keptOffHomeTool;
    d->returningToStartPosition = !(kept && node().name() == kept && popups.opensPopup);
}

bool HoldItemOverItem::placeOnContact(int i) {
    size_t k = size_t(i);
    if (!targets.itemsDone[k]) {
        if (popupTraits(game()).placingAsksGate)
            for (const PlacingGate* gate : node().getAll<PlacingGate>())
                if (!gate->allowsPlacing()) return false;
        place(i);
        return true;
    }
    if (!popups.justOpensPopup || panels.thisItemOpensMiniGame) return false;
    // A finished target: its picker again, so the child can pick another entry.
    dropTool();
    pickerTarget_ = i;
    pickerMarkedTarget_ = false;
    openPicker(pickerFor(i), kPanelLockDelay, true);
    return true;
}

void HoldItemOverItem::place(int i) {
    size_t k = size_t(i);
    const bool popup = popups.opensPopup;
    const bool waits = timer.needsWaitTime;
    const bool flies = placement.goesToAppropriatePositionAndAnimate;
    const bool gated = !node().getAll<PlacingGate>().empty();
    pickerTarget_ = i;
    pickerMarkedTarget_ = !popups.justOpensPopup && !waits;
    if (pickerMarkedTarget_) targets.itemsDone[k] = true;
    for (PlacingGate* gate : node().getAll<PlacingGate>()) gate->onPlaced(*targets.targetItems[k]);
    for (NodeRef& hint : hints.indicatorImagesObjects)
        if (hint) hint->setActive(false);
    showSpotsOnHintBar();

    if (popup) {
        bool prerequisite = prerequisites.itemNeedsToBeDoneBeforeThisOne;
        if (flies && !prerequisite) {
            GoToPositionAndAnimate(targets.targetItems[k]->position(), 0);
        } else {
            dropTool();
            openPicker(pickerFor(i), prerequisite ? kPanelLockDelay : kPopupLockDelay, popups.justOpensPopup);
        }
    }
    if (panels.opensPanel) openPanel();
    if (visuals.itemAnimatedWhenOverItem && !flies) playOnAnim(visuals.animationName);
    if (visuals.needSpriteSetAndAnimationPlay && !popup) SetSpriteForImageHolderAndPlayAnimation();
    if (!waits) {
        if (effects.playFinishedItemUsingParticle && !popup) {
            SoundManager::playSound(world(), game(), "SmallParticle");
            if (ParticleSystem* p = particlesOf(targets.targetItems[k].get())) p->play();
        }
    } else {
        startPlacedWait();
    }
    if (placedToolFinishes()) finishPlacedTool();
    if (gated) dropTool();
    playOnTargetSound();
}

bool HoldItemOverItem::placedToolFinishes() const {
    if (!CheckIfAllItemsAreFinished() || counted_) return false;
    // Its picker (whichever it is) or its panel finishes it later.
    if (popupRunning()) return false;
    if (popups.itemPopup && shown(popups.itemPopup.get())) return false;
    if (!popups.itemPopup && panels.itemPanel && panels.itemPanel->activeInHierarchy()) return false;
    return true;
}

void HoldItemOverItem::finishPlacedTool() {
    if (counted_) return;
    switch (popupTraits(game()).placedFinish) {
        case PopupTraits::PlacedFinish::Tool:
            finishTool();
            return;
        case PopupTraits::PlacedFinish::CountOnly: {
            counted_ = true;
            if (Animator* icon = checkIcon()) icon->play("CheckIconFinished");
            LevelManager* lm = levelManager();
            int phase = lm ? lm->currentPhase : -1;
            if (lm && phase >= 0 && size_t(phase) < lm->phaseQuestsCompleted.size())
                ++lm->phaseQuestsCompleted[size_t(phase)];
            else
                log::warn("HoldItemOverItem '", node().path(), "': finished with no phase to count for");
            return;
        }
        case PopupTraits::PlacedFinish::CountAndMark:
            finishTool();  // the foot copy lets go, plays its done mark and tests the phase
            return;
    }
}

// ---- the picker ------------------------------------------------------------------------------------------

void HoldItemOverItem::openPicker(Node* picker, float lockDelay, bool buttonsBack) {
    if (!picker) {
        log::error("HoldItemOverItem '", node().path(), "' opens a picker but has none");
        restoreButtons();
        return;
    }
    showThroughMenus(*picker);
    if (!shown(picker)) {
        // Another popup is still up or closing: nothing opened, so nothing may stay locked.
        log::info("HoldItemOverItem '", node().path(), "': picker '", picker->name(), "' did not open");
        endPopupSession(true);
        return;
    }
    popupSession_ = PopupSession::Open;
    openPicker_ = NodeRef(picker);
    DisableMovementForAllItemsAfterTime(lockDelay);
    if (buttonsBack) restoreButtons();
}

void HoldItemOverItem::update() {
    if (popupSession_ == PopupSession::Open && !shown(openPicker_.get())) endPopupSession(true);
}

void HoldItemOverItem::endPopupSession(bool unlock) {
    popupSession_ = PopupSession::None;
    openPicker_ = NodeRef();
    // A placing the child walked away from is undone, so the spot can be plastered again; otherwise it would
    // stay done with the tool never counted, and the phase could not end.
    if (pickerMarkedTarget_ && pickerTarget_ >= 0 &&
        size_t(pickerTarget_) < targets.itemsDone.size() && !counted_) {
        targets.itemsDone[size_t(pickerTarget_)] = false;
        showSpotsOnHintBar();
    }
    pickerTarget_ = -1;
    pickerMarkedTarget_ = false;
    if (!unlock) return;
    if (ItemDragScript* d = drag()) {
        d->isHoldingItem = false;
        d->returnToStartPosition = true;
    }
    EnableMovementForAllItems();
    if (LevelManager* lm = levelManager()) lm->ActivateInnerItemsMovement();
    restoreButtons();
}

bool HoldItemOverItem::popupEntryChosen(bool finish) {
    popupSession_ = PopupSession::None;
    openPicker_ = NodeRef();
    pickerTarget_ = -1;
    pickerMarkedTarget_ = false;
    if (!finish) return false;
    bool finishes = !counted_ && CheckIfAllItemsAreFinished();
    if (finishes) finishPlacedTool();
    restoreButtons();
    return finishes;
}

void HoldItemOverItem::leavePopupOnPause() {
    if (!popupRunning()) return;
    // The child left the game with the picker up or the tool in flight: the picker goes and the tools come
    // back, so nothing is found locked on return.
    stopCoroutine("FlyTo");
    if (Node* picker = popupSession_ == PopupSession::Open ? openPicker_.get() : nullptr) {
        LevelManager* lm = levelManager();
        if (MenuManager* menus = lm ? lm->menuManager.get() : nullptr) menus->ClosePopUpMenu(picker);
        else picker->setActive(false);
    }
    endPopupSession(true);
}

void HoldItemOverItem::leavePopupWhenSwitchedOff() {
    // Switched off with its scene, or by another behaviour: a flight or a watched picker ends here. The other
    // tools are not touched, since they may be going too.
    if (popupRunning()) endPopupSession(false);
}

bool HoldItemOverItem::buttonsBackOnLetGo() const {
    const bool popup = popups.opensPopup;
    const bool flies = placement.goesToAppropriatePositionAndAnimate;
    if (!timer.needsWaitTime && !popup) return true;
    Node* itemPopup = popups.itemPopup.get();
    if (CheckIfAllItemsAreFinished() && itemPopup && !shown(itemPopup)) return true;
    if (popup && !panels.opensAppropriatePanel && !shown(itemPopup) && !flies) return true;
    if (timer.needsWaitTime && !timer.alreadyWaiting) return true;
    const ItemDragScript* d = drag();
    if (flies && d && d->returnToStartPosition) return true;
    return popup && panels.opensAppropriatePanel && !CheckIfAppropriatePanelIsOpened() && !flies;
}

// ---- the picture on the target ---------------------------------------------------------------------------

void HoldItemOverItem::SetSpriteForImageHolderAndPlayAnimation() {
    Node* target = targets.activeGameobject.get();
    if (!target) {
        log::warn("HoldItemOverItem '", node().path(), "': no target to put a picture on");
        return;
    }
    auto* slots = target->get<TargetItem>();
    if (!visuals.spriteThatNeedsToBeSet.name.empty()) {
        if (Image* img = slots ? slots->imageHolderForAnimatedSprite.get() : nullptr)
            img->sprite = visuals.spriteThatNeedsToBeSet;
        else
            log::warn("HoldItemOverItem '", node().path(), "': target '", target->name(), "' has no picture slot");
    }
    if (popupTraits(game()).secondSpriteSlot && !visuals.spriteThatNeedsToBeSet2.name.empty())
        if (Image* img2 = slots ? slots->imageHolderForAnimatedSprite2.get() : nullptr)
            img2->sprite = visuals.spriteThatNeedsToBeSet2;
    Node* pic = target->childNamed("AnimationHolder");
    if (auto* a = pic ? pic->get<Animator>() : nullptr) a->play(target->name() + "Active");
}

// ---- flying to the target --------------------------------------------------------------------------------

void HoldItemOverItem::GoToPositionAndAnimate(Vec3 targetPosition, float) {
    stopCoroutine("FlyTo");
    startCoroutine(flyTo(targetPosition), "FlyTo");
}

Task HoldItemOverItem::flyTo(Vec3 goal) {
    const PopupTraits& pt = popupTraits(game());
    popupSession_ = PopupSession::Flying;
    int target = targetIndexOf(targets.activeGameobject.get());
    if (!pt.flyGoalFromParent && target >= 0) {
        // These games take the target's own local place as the tool's, whatever lies between them.
        Node* t = targets.targetItems[size_t(target)].get();
        Node* row = node().parent();
        if (t && row) {
            Vec2 w = row->transformPoint({t->localPosition().x, t->localPosition().y});
            goal = {w.x, w.y, goal.z};
        }
    }
    goal.z = node().position().z;
    takeForFlight(hints, drag(), traits().hintPanel);
    DisableMovementForAllItemsAfterTime(0);
    co_await flyNodeTo(node(), goal, kFlightStep, kFlightStepSeconds, kLandingDistance);
    LevelManager* lm = levelManager();
    if (lm) lm->DeactivateInnerItemsMovement();
    if (visuals.itemAnimatedWhenOverItem) playOnAnim(visuals.animationName);
    co_await wait(kStaySeconds);

    playOnAnim(node().name() + "Idle");
    if (ItemDragScript* d = drag()) {
        d->isHoldingItem = false;
        d->returnToStartPosition = true;
    }
    for (size_t i = 0; i < hints.indicatorImagesObjects.size() && i < targets.itemsDone.size(); ++i)
        if (!targets.itemsDone[i] && hints.indicatorImagesObjects[i]) hints.indicatorImagesObjects[i]->setActive(false);
    // Unlock first and lock again from the next frame: the tools stay held while the picker is up.
    popupSession_ = PopupSession::None;
    EnableMovementForAllItems();
    if (lm && pt.flyReactivatesInner) lm->ActivateInnerItemsMovement();
    if (popups.opensPopup) {
        pickerTarget_ = target;
        openPicker(pickerFor(target), 0, popups.justOpensPopup);
    } else if (placedToolFinishes()) {
        finishPlacedTool();
    }
}

}  // namespace tw::game
