// The hold-over tool on the patient: contacts with its targets, progress, finishing a target and the tool.
#include <algorithm>

#include "engine/anim/animator.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/fx/particle_system.h"
#include "engine/physics/box_collider.h"
#include "engine/ui/image.h"
#include "game/level/hold_item_over_item.h"
#include "game/level/item_drag_script.h"
#include "game/level/level_manager.h"
#include "game/level/popup_traits.h"
#include "game/shell/sound_manager.h"

namespace tw::game {

// Gives the index of a target that has both a done flag and a progress entry, or -1. Callers may
// then index itemsDone and progressTimeByItem without further checks.
int HoldItemOverItem::bookedIndexOf(const Node* n) const {
    int i = targetIndexOf(n);
    // A target whose progress entries are missing (a hand-over not made yet) is left alone.
    if (i < 0 || size_t(i) >= targets.itemsDone.size() || size_t(i) >= targets.progressTimeByItem.size()) return -1;
    return i;
}

// Handles the first touch of a held tool on a target. Depending on the tool's options it opens a
// panel, starts a timed wait, places the tool, or just starts the particles and the working
// animation; gradual treatment happens in onTriggerStay.
void HoldItemOverItem::onTriggerEnter(BoxCollider& other) {
    ItemDragScript* d = drag();
    if (!d || !d->isHoldingItem || flying()) return;
    Node& target = other.node();
    int i = bookedIndexOf(&target);
    if (i < 0) return;
    bool placing = placement.justDragToAppropriatePlace;
    if (!placing || popupTraits(game()).placingBringsTargetFront) target.setAsLastSibling();
    // Asked before the target becomes the active one, so a refused target is not recorded as the
    // tool's current target.
    if (prerequisiteRefuses(target)) return;
    targets.activeGameobject = NodeRef(&target);

    bool open = !targets.itemsDone[size_t(i)];
    // A panel tool stops here: the panel takes over, and none of the placing, particle or
    // animation steps below run.
    if (open && placing && panels.opensPanel && !popups.opensPopup) {
        openPanel();
        return;
    }
    // A timed tool's placing is the wait's; every other placing, and re-opening a picker, is below.
    bool timed = open && placing && timer.needsWaitTime;
    // A further contact during the wait starts nothing new. It still counts as timed, so
    // placeOnContact is skipped as well and the running wait keeps control of the placing.
    if (timed && !waitRunning()) {
        for (NodeRef& hint : hints.indicatorImagesObjects)
            if (hint) hint->setActive(false);
        startPlacedWait();
        playOnTargetSound();
    }
    if (effects.itemParticlePlayWhenOverItem && open)
        if (ParticleSystem* p = toolParticles()) p->play();
    if (placing && !timed) placeOnContact(i);
    // The done flag is read again instead of reusing open, because the placing just above may have
    // finished this target.
    if (!targets.itemsDone[size_t(i)] && visuals.itemAnimatedWhenOverItem &&
        !placement.goesToAppropriatePositionAndAnimate)
        playOnAnim(visuals.animationName);
}

// Runs on each physics step while the held tool overlaps a target, spending that target's time.
// Tools that are just dragged into place are handled on entry and leave here at once.
void HoldItemOverItem::onTriggerStay(BoxCollider& other) {
    ItemDragScript* d = drag();
    if (!d || !d->isHoldingItem || placement.justDragToAppropriatePlace) return;
    if (targets.rub) {
        const Input& in = world().input();
        if (!(in.axis("Mouse X") > kRubThreshold || in.axis("Mouse Y") > kRubThreshold)) return;
    }
    int i = bookedIndexOf(&other.node());
    if (i < 0) return;
    if (prerequisiteRefuses(other.node())) return;
    if (targets.itemsDone[size_t(i)]) return;

    bool finishedNow = false;
    treat(i, finishedNow);
    // A rub that just finished its spot leaves the fading sound alone.
    if (finishedNow && targets.rub && !prerequisites.itemNeedsToBeDoneBeforeThisOne) return;
    // Asked for on every treated step, including the finishing one unless the rub case above
    // returned. playOnTargetSound ignores the request while the sound is already playing.
    playOnTargetSound();
}

// Spends one physics step of the target's budget and fades or shrinks its picture by the same
// share. With progressTime 2, speed 1 and a step of 0.02, each step takes 0.02 from the budget and
// 0.01 from the alpha, so the spot is done after about 100 steps.
void HoldItemOverItem::treat(int i, bool& finishedNow) {
    size_t k = size_t(i);
    float dt = world().fixedDeltaTime();
    float used = targets.itemsProgressSpeed * dt;
    targets.progressTimeByItem[k] -= used;
    // A zero budget finishes at the first step; the spot then vanishes anyway.
    float share = targets.progressTime > 0 ? used / targets.progressTime : 1.0f;

    Image* spot = k < visuals.fadeoutImages.size() ? visuals.fadeoutImages[k].get() : nullptr;
    // The fade stops below kFadeFloor, which limits how far alpha can drop; finishTarget sets the
    // exact zero.
    if (visuals.fadeout && spot && spot->color.a >= kFadeFloor) spot->color.a -= share;
    if (visuals.scale && traits().canShrink && spot) {
        Vec3 s = spot->node().localScale();
        if (s.x >= kShrinkFloor) spot->node().setLocalScale({s.x - share, s.y - share, s.z});
    }
    if (targets.progressTimeByItem[k] > 0) return;
    finishedNow = true;
    finishTarget(i);
}

// Closes one target: flag first, then its hint, picture, particles and sound, and last the tool
// itself. The flag must be set before the hint bar is redrawn and before the all-finished test, as
// both read it.
void HoldItemOverItem::finishTarget(int i) {
    size_t k = size_t(i);
    targets.itemsDone[k] = true;
    if (k < hints.indicatorImagesObjects.size() && hints.indicatorImagesObjects[k])
        hints.indicatorImagesObjects[k]->setActive(false);
    if (visuals.itemAnimatedWhenOverItem) playToolIdle();

    bool shrinks = visuals.scale && traits().canShrink;
    if (Image* spot = k < visuals.fadeoutImages.size() ? visuals.fadeoutImages[k].get() : nullptr) {
        // A shrunk spot gets its full scale back but turns transparent, so it is hidden by alpha
        // and is not left at a tiny size.
        if (shrinks) spot->node().setLocalScale({1, 1, 1});
        if (visuals.fadeout || shrinks) spot->color.a = 0;
    }
    Node* target = targets.targetItems[k].get();
    if (effects.playFinishedItemUsingParticle) {
        SoundManager::playSound(world(), game(), "SmallParticle");
        if (ParticleSystem* p = particlesOf(target)) p->play();
    }
    if (effects.soundNeedsToPlayWhenOnTarget) SoundManager::stopSound(world(), game(), effects.soundName);
    if (visuals.hideTargetGraphics && target)
        if (Node* pic = target->childNamed("AnimationHolder")) pic->setActive(false);
    if (effects.itemParticlePlayWhenOverItem)
        if (ParticleSystem* p = toolParticles()) p->stop();
    // Redrawn before finishTool, which may let go of the tool and hide the panel holding the bar.
    showSpotsOnHintBar();
    if (CheckIfAllItemsAreFinished()) finishTool();
}

// Starts the sound just when it is not already playing, so the repeated calls from onTriggerStay
// do not restart it on every step.
void HoldItemOverItem::playOnTargetSound() {
    if (!effects.soundNeedsToPlayWhenOnTarget || !SoundManager::soundOn(world(), game())) return;
    if (!SoundManager::isSoundPlaying(world(), game(), effects.soundName))
        SoundManager::playSound(world(), game(), effects.soundName);
}

// Uses the plain target lookup and does not ask whether the tool is held, so looks, sound and
// particles are also reset when the contact ends after a release.
void HoldItemOverItem::onTriggerExit(BoxCollider& other) {
    if (targetIndexOf(&other.node()) < 0) return;
    if (visuals.itemAnimatedWhenOverItem && !placement.goesToAppropriatePositionAndAnimate) {
        playToolIdle();
        targets.activeGameobject = NodeRef();
    }
    // Puts the tool that has to come first back to its idle look, ending whatever it was playing,
    // such as the blinking shown when this tool was tried too early.
    if (prerequisites.itemNeedsToBeDoneBeforeThisOne && prerequisites.itemThatNeedToBeDone)
        if (Animator* a = prerequisites.itemThatNeedToBeDone->visuals.anim.get())
            a->play(prerequisites.itemThatNeedToBeDone->node().name() + "Idle");
    if (effects.soundNeedsToPlayWhenOnTarget && SoundManager::isSoundPlaying(world(), game(), effects.soundName))
        SoundManager::stopSound(world(), game(), effects.soundName);
    if (effects.itemParticlePlayWhenOverItem)
        if (ParticleSystem* p = toolParticles()) p->stop();
}

// ---- the finished tool -----------------------------------------------------------------------------------

Animator* HoldItemOverItem::doneMark() const {
    // Games keep the mark in different fields, so the trait picks which one to read. Null means
    // there is no mark to play, and callers test for it.
    switch (traits().doneMark) {
        case HoldTraits::DoneMark::MarkHolder:
            return finishing.finishedUsingItemMarkHolder ? finishing.finishedUsingItemMarkHolder->get<Animator>()
                                                         : nullptr;
        case HoldTraits::DoneMark::ItemDoneMark:
            return finishing.itemDoneMark.get();
        case HoldTraits::DoneMark::None:
            break;
    }
    return nullptr;
}

void HoldItemOverItem::finishTool() {
    if (counted_) return;  // a placed tool can be finished by its placing and again by its picker
    // Set before the steps below, so a call that came back here through letting go or counting
    // would return at once and the task could not be counted twice.
    counted_ = true;
    const HoldTraits& tr = traits();
    if (Animator* icon = checkIcon()) icon->play("CheckIconFinished");
    if (tr.finishLetsGo) StopHoldingItem();
    if (Animator* mark = doneMark()) mark->play("ItemDoneAnimation");
    countTool();
}

// An ordinary tool reports straight to the level manager. A sub-item first waits for its whole
// row, then ticks one entry of its parent, and goes further only when that parent is finished and
// the game counts finished parents.
void HoldItemOverItem::countTool() {
    const HoldTraits& tr = traits();
    LevelManager* lm = levelManager();
    if (subItems.subItem) {
        // Must run before subItemIndex is read, because this call also refreshes that index from
        // the parent's active target.
        if (!CheckIfAllSubitemsAreDone()) return;
        auto* parent = subItems.parentItem ? subItems.parentItem->get<HoldItemOverItem>() : nullptr;
        if (!parent || subItems.subItemIndex < 0 || size_t(subItems.subItemIndex) >= parent->targets.itemsDone.size()) {
            log::error("HoldItemOverItem '", node().path(), "': no parent entry ", subItems.subItemIndex, " to finish");
            return;
        }
        // If the parent has three targets and its active one is the second, entry 1 is ticked
        // here; the parent's mark waits until entries 0 and 2 are ticked too.
        parent->targets.itemsDone[size_t(subItems.subItemIndex)] = true;
        if (!parent->CheckIfAllItemsAreFinished()) return;
        if (Animator* mark = parent->doneMark()) mark->play("ItemDoneAnimation");
        if (!tr.finishedParentCounts) return;
    }
    if (!lm) {
        log::error("HoldItemOverItem '", node().path(), "': finished without a level manager to count it");
        return;
    }
    // The level manager adds the task and, on a finished phase, plays the success and offers the next phase.
    lm->completeToolTask();
    if (tr.waterInMouthOnCount && !subItems.subItem) lm->ActivateWaterInMouth();
}

// More than a test: it updates subItemIndex even when the answer is false, and on success plays
// the sound, the particles and the check mark. Calling it again on a finished row repeats those
// effects.
bool HoldItemOverItem::CheckIfAllSubitemsAreDone() {
    auto* parent = subItems.parentItem ? subItems.parentItem->get<HoldItemOverItem>() : nullptr;
    // A parent without an active target gives -1, which countTool reports as a missing parent
    // entry.
    if (parent) subItems.subItemIndex = parent->targetIndexOf(parent->targets.activeGameobject.get());
    Node* row = node().parent();
    if (!row) return CheckIfAllItemsAreFinished();
    // The row includes this tool itself. Children without a HoldItemOverItem are passed over, and
    // one with no targets counts as finished.
    for (auto& child : row->children())
        if (auto* h = child->get<HoldItemOverItem>(); h && !h->CheckIfAllItemsAreFinished()) return false;
    SoundManager::playSound(world(), game(), "BigParticle");
    if (LevelManager* lm = levelManager())
        if (ParticleSystem* p = lm->successParticleHolder ? lm->successParticleHolder->get<ParticleSystem>() : nullptr)
            p->play();
    if (traits().subItemCheckMark) {
        Node* grand = row->parent();
        Node* button = grand ? grand->childNamed("Button") : nullptr;
        if (Node* check = button ? button->child(1) : nullptr) check->setActive(true);
    }
    return true;
}

}  // namespace tw::game
