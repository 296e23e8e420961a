// Timed tools: a tool put on its spot works there on its own for a while (a thermometer, an ice pack), with an
// optional clock after it, while every other tool is locked. The sequence runs in stages so that a tool
// switched off half-way (its phase or panel hidden) still finishes its spot, counts once and unlocks the tools.
#include <algorithm>

#include "engine/anim/animator.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/fx/particle_system.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "game/level/hold_item_over_item.h"
#include "game/level/item_drag_script.h"
#include "game/level/level_manager.h"
#include "game/shell/sound_manager.h"
#include "game/variants/per_game.h"

namespace tw::game {

namespace {

// How the games' timed sequences differ beyond the tool's core traits.
struct TimedTraits {
    bool happyAtThirdPhase;  // finishing the third phase of a longer level cheers the patient for good
    bool spotSwitchOff;      // the waited spot's picture is switched off after the wait
    bool graphicsOnChild;    // the tool fades its child "AnimationHolder" rather than itself
    bool companionHide;      // the companion hides at the end of the wait
    bool waterAfterCount;    // a counted tool starts the water in the patient's mouth
    const char* zoomTool;    // the tool of this name zooms onto the ear instead of waiting plainly
};

constexpr TimedTraits kHospital{.happyAtThirdPhase = true,
                                .spotSwitchOff = true,
                                .graphicsOnChild = false,
                                .companionHide = true,
                                .waterAfterCount = false,
                                .zoomTool = nullptr};
constexpr TimedTraits kDentist{.happyAtThirdPhase = false,
                               .spotSwitchOff = true,
                               .graphicsOnChild = false,
                               .companionHide = true,
                               .waterAfterCount = true,
                               .zoomTool = nullptr};
constexpr TimedTraits kEar = [] {
    TimedTraits t = kDentist;
    t.waterAfterCount = false;
    t.zoomTool = "Item2";
    return t;
}();
constexpr TimedTraits kHandFoot{.happyAtThirdPhase = false,
                                .spotSwitchOff = false,
                                .graphicsOnChild = true,
                                .companionHide = false,
                                .waterAfterCount = false,
                                .zoomTool = nullptr};

constexpr double kZoomInSeconds = 0.2;
constexpr double kZoomOutEarly = 0.7;  // the zoom back starts this long before the wait's end
constexpr double kZoomOutSeconds = 0.5;

Animator* animatorOf(Node* n) { return n ? n->get<Animator>() : nullptr; }

const TimedTraits& timedTraits(GameId game) {
    static constexpr PerGame<TimedTraits> table{{GameId::Hospital, kHospital},
                                                {GameId::Dentist, kDentist},
                                                {GameId::Ear, kEar},
                                                {GameId::Hand, kHandFoot},
                                                {GameId::Foot, kHandFoot}};
    return table[game];
}

}  // namespace

CanvasGroup* HoldItemOverItem::waitGraphics() const {
    Node* n = timedTraits(game()).graphicsOnChild ? node().childNamed("AnimationHolder") : &node();
    return n ? n->get<CanvasGroup>() : nullptr;
}

void HoldItemOverItem::startPlacedWait() {
    if (waitRunning()) return;  // a second spot touched before the lock: one wait at a time
    ItemDragScript* d = drag();
    if (placement.animateWhenJustDragIsTrue) {
        playOnAnim("JustDragIsTrueAnimation");  // the child keeps holding the working tool
    } else {
        if (d) {
            d->isHoldingItem = false;
            d->returningToStartPosition = true;
        }
        if (visuals.graphicsDissappearWhenTargetReached) {
            // The tool stays, unseen, where it was put until its work is done.
            if (CanvasGroup* g = waitGraphics()) g->alpha = 0;
            if (d) d->returnToStartPosition = false;
        }
    }
    timer.alreadyWaiting = true;
    DisableMovementForAllItemsAfterTime(kWaitLockDelay);
    WaitForItemToFinishWorking(timer.waitTime);
}

void HoldItemOverItem::WaitForItemToFinishWorking(float time) {
    if (waitRunning()) {
        log::warn("HoldItemOverItem '", node().path(), "': a wait is already running; another is not started");
        return;
    }
    // The spot is taken now: a contact ending during the wait clears activeGameobject.
    waitedIndex_ = targetIndexOf(targets.activeGameobject.get());
    waitStage_ = WaitStage::Waiting;
    startCoroutine(WaitForItemToFinish(time), "WaitForItemToFinish");
}

Task HoldItemOverItem::WaitForItemToFinish(float time) {
    if (hints.buttonsHolder) hints.buttonsHolder->setActive(false);
    if (traits().hintPanel && hints.tutorialObjectHolder) hints.tutorialObjectHolder->setActive(true);
    const char* zoom = timedTraits(game()).zoomTool;
    LevelManager* lm = levelManager();
    if (zoom && node().name() == zoom && lm) {
        // The ear tool's wait is a look into the ear and back out.
        if (Animator* a = animatorOf(lm->characterHolder.get())) a->play("CharacterZoomAnimation");
        co_await wait(kZoomInSeconds);
        if ((lm = levelManager())) lm->PlayEarZoomAnimation();
        co_await wait(std::max(0.0, double(time) - kZoomOutEarly));
        Node* injuries = (lm = levelManager()) ? lm->injuriesHolderNode() : nullptr;
        if (Animator* a = animatorOf(injuries ? injuries->parent() : nullptr)) a->play("InjuriesZoomAnimation");
        co_await wait(kZoomOutSeconds);
    } else if (time > 0) {
        co_await wait(time);
    } else {
        co_await nextFrame();
    }
    markWaitedTarget();

    if (timer.needsToShowClockAnimation) {
        if (LevelManager* lm = levelManager()) lm->PlayClockAnimation();
        co_await wait(LevelManager::kClockSeconds);
    }
    bool last = finishWaitedWork();
    if (last && !visuals.graphicsDissappearWhenTargetReached) co_await wait(kLastSpotPause);
    releaseAfterWait();
}

void HoldItemOverItem::markWaitedTarget() {
    if (waitStage_ != WaitStage::Waiting) return;
    waitStage_ = WaitStage::Clock;
    // A picker's entry times a tool that is not timed itself: its wait finishes the spot all the same, or the
    // tool could never be counted.
    if (!timer.needsWaitTime && !popups.opensPopup) return;
    if (waitedIndex_ >= 0 && size_t(waitedIndex_) < targets.itemsDone.size())
        targets.itemsDone[size_t(waitedIndex_)] = true;
    else
        log::warn("HoldItemOverItem '", node().path(), "': the wait ended without a spot to finish");
    timer.alreadyWaiting = false;
    showSpotsOnHintBar();
}

bool HoldItemOverItem::finishWaitedWork() {
    if (waitStage_ != WaitStage::Clock) return false;
    waitStage_ = WaitStage::Lingering;
    const HoldTraits& tr = traits();
    const TimedTraits& tt = timedTraits(game());
    ItemDragScript* d = drag();
    if (visuals.graphicsDissappearWhenTargetReached) {
        if (CanvasGroup* g = waitGraphics()) g->alpha = 1;
        if (d) d->returnToStartPosition = true;
    }
    size_t k = size_t(waitedIndex_);
    bool known = waitedIndex_ >= 0 && k < targets.targetItems.size();
    if (tt.spotSwitchOff && (visuals.fadeout || visuals.scale) && k < visuals.fadeoutImages.size())
        if (Image* spot = visuals.fadeoutImages[k].get()) spot->setEnabled(false);

    bool finished = CheckIfAllItemsAreFinished() && !counted_;
    if (finished) {
        counted_ = true;
        if (Animator* icon = checkIcon()) icon->play("CheckIconFinished");
        if (tr.finishLetsGo) StopHoldingItem();
        if (Animator* mark = doneMark()) mark->play("ItemDoneAnimation");
        if (LevelManager* lm = levelManager()) {
            bool phaseDone = lm->completeToolTask();
            if (tt.waterAfterCount) lm->ActivateWaterInMouth();
            int phase = lm->currentPhase;
            if (phaseDone && tt.happyAtThirdPhase && phase == 2 && phase < int(lm->phaseQuests.size()) - 1) {
                playPatient(LevelManager::kPatientHappy);
                levelStatics(world(), game()).allItemsDone = true;
            }
        } else {
            log::error("HoldItemOverItem '", node().path(), "': finished without a level manager to count it");
        }
    }
    if (tt.companionHide && visuals.showAdditionalItem && visuals.additionalObjectHolder)
        if (Animator* a = companion()) a->play(visuals.additionalObjectHolder->name() + "Hide");
    Node* target = known ? targets.targetItems[k].get() : nullptr;
    if (effects.playFinishedItemUsingParticle && target) {
        SoundManager::playSound(world(), game(), "SmallParticle");
        if (ParticleSystem* p = particlesOf(target)) p->play();
    }
    if (visuals.hideTargetGraphics && target)
        if (Node* pic = target->childNamed("AnimationHolder")) pic->setActive(false);
    return finished;
}

void HoldItemOverItem::releaseAfterWait() {
    if (waitStage_ == WaitStage::None) return;
    waitStage_ = WaitStage::None;
    const HoldTraits& tr = traits();
    if (visuals.thisItemMakesCharacterSad) {
        if (tr.patient == HoldTraits::PatientStates::Short) playPatient("Idle");
        else if (!allItemsDone()) playPatient("CharacterIdle");
    }
    if (hints.buttonsHolder) hints.buttonsHolder->setActive(true);
    if (tr.hintPanel && hints.tutorialObjectHolder) hints.tutorialObjectHolder->setActive(false);
    // A release made while the tools were locked never reached the drag: the tool would follow the finger.
    if (ItemDragScript* d = drag()) d->isHoldingItem = false;
    held_ = false;
    EnableMovementForAllItems();
}

void HoldItemOverItem::finishWaitWhenSwitchedOff() {
    // Switched off mid-wait (its phase or panel hidden): the rest is done at once, or the spot would stay open
    // and the tools locked. A tool destroyed with its scene (still active) is left be.
    if (!waitRunning() || node().activeInHierarchy()) return;
    markWaitedTarget();
    finishWaitedWork();
    releaseAfterWait();
}

}  // namespace tw::game
