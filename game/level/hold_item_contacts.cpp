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
#include "game/shell/sound_manager.h"

namespace tw::game {

int HoldItemOverItemBase::bookedIndexOf(const Node* n) const {
    int i = targetIndexOf(n);
    // A target whose progress entries are missing (a hand-over not made yet) is left alone.
    if (i < 0 || size_t(i) >= itemsDone.size() || size_t(i) >= progressTimeByItem.size()) return -1;
    return i;
}

void HoldItemOverItemBase::onTriggerEnter(BoxCollider& other) {
    ItemDragScriptBase* d = drag();
    if (!d || !d->isHoldingItem) return;
    Node& target = other.node();
    int i = bookedIndexOf(&target);
    if (i < 0) return;
    target.setAsLastSibling();
    if (itemNeedsToBeDoneBeforeThisOne && !prerequisiteGate(target)) return;
    activeGameobject = NodeRef(&target);

    bool open = !itemsDone[size_t(i)];
    if (itemParticlePlayWhenOverItem && open)
        if (ParticleSystem* p = toolParticles()) p->play();
    onTargetContactOptions(i);
    if (!itemsDone[size_t(i)] && itemAnimatedWhenOverItem && !goesToAppropriatePositionAndAnimate)
        playOnAnim(animationName);
}

void HoldItemOverItemBase::onTriggerStay(BoxCollider& other) {
    ItemDragScriptBase* d = drag();
    if (!d || !d->isHoldingItem || justDragToAppropriatePlace) return;
    if (rub) {
        const Input& in = world().input();
        if (!(in.axis("Mouse X") > kRubThreshold || in.axis("Mouse Y") > kRubThreshold)) return;
    }
    int i = bookedIndexOf(&other.node());
    if (i < 0) return;
    if (itemNeedsToBeDoneBeforeThisOne && !prerequisiteGate(other.node())) return;
    if (itemsDone[size_t(i)]) return;

    bool finishedNow = false;
    treat(i, finishedNow);
    // A rub that just finished its spot leaves the fading sound alone.
    if (finishedNow && rub && !itemNeedsToBeDoneBeforeThisOne) return;
    playOnTargetSound();
}

void HoldItemOverItemBase::treat(int i, bool& finishedNow) {
    size_t k = size_t(i);
    float dt = world().fixedDeltaTime();
    float used = itemsProgressSpeed * dt;
    progressTimeByItem[k] -= used;
    // A zero budget finishes at the first step; the spot then vanishes anyway.
    float share = progressTime > 0 ? used / progressTime : 1.0f;

    Image* spot = k < fadeoutImages.size() ? fadeoutImages[k].get() : nullptr;
    if (fadeout && spot && spot->color.a >= kFadeFloor) spot->color.a -= share;
    if (scale && traits().canShrink && spot) {
        Vec3 s = spot->node().localScale();
        if (s.x >= kShrinkFloor) spot->node().setLocalScale({s.x - share, s.y - share, s.z});
    }
    if (progressTimeByItem[k] > 0) return;
    finishedNow = true;
    finishTarget(i);
}

void HoldItemOverItemBase::finishTarget(int i) {
    size_t k = size_t(i);
    itemsDone[k] = true;
    if (k < indicatorImagesObjects.size() && indicatorImagesObjects[k]) indicatorImagesObjects[k]->setActive(false);
    if (itemAnimatedWhenOverItem) playToolIdle();

    bool shrinks = scale && traits().canShrink;
    if (Image* spot = k < fadeoutImages.size() ? fadeoutImages[k].get() : nullptr) {
        if (shrinks) spot->node().setLocalScale({1, 1, 1});
        if (fadeout || shrinks) spot->color.a = 0;
    }
    Node* target = targetItems[k].get();
    if (playFinishedItemUsingParticle) {
        SoundManagerBase::playSound(world(), game(), "SmallParticle");
        if (ParticleSystem* p = particlesOf(target)) p->play();
    }
    if (soundNeedsToPlayWhenOnTarget) SoundManagerBase::stopSound(world(), game(), soundName);
    if (hideTargetGraphics && target)
        if (Node* pic = target->childNamed("AnimationHolder")) pic->setActive(false);
    if (itemParticlePlayWhenOverItem)
        if (ParticleSystem* p = toolParticles()) p->stop();
    if (CheckIfAllItemsAreFinished()) finishTool();
}

void HoldItemOverItemBase::playOnTargetSound() {
    if (!soundNeedsToPlayWhenOnTarget || !SoundManagerBase::soundOn(world(), game())) return;
    if (!SoundManagerBase::isSoundPlaying(world(), game(), soundName))
        SoundManagerBase::playSound(world(), game(), soundName);
}

void HoldItemOverItemBase::onTriggerExit(BoxCollider& other) {
    if (targetIndexOf(&other.node()) < 0) return;
    if (itemAnimatedWhenOverItem && !goesToAppropriatePositionAndAnimate) {
        playToolIdle();
        activeGameobject = NodeRef();
    }
    if (itemNeedsToBeDoneBeforeThisOne && itemThatNeedToBeDone)
        if (Animator* a = itemThatNeedToBeDone->anim.get()) a->play(itemThatNeedToBeDone->node().name() + "Idle");
    if (soundNeedsToPlayWhenOnTarget && SoundManagerBase::isSoundPlaying(world(), game(), soundName))
        SoundManagerBase::stopSound(world(), game(), soundName);
    if (itemParticlePlayWhenOverItem)
        if (ParticleSystem* p = toolParticles()) p->stop();
}

// ---- the finished tool -----------------------------------------------------------------------------------

Animator* HoldItemOverItemBase::doneMark() const {
    switch (traits().doneMark) {
        case HoldTraits::DoneMark::MarkHolder:
            return finishedUsingItemMarkHolder ? finishedUsingItemMarkHolder->get<Animator>() : nullptr;
        case HoldTraits::DoneMark::ItemDoneMark:
            return itemDoneMark.get();
        case HoldTraits::DoneMark::None:
            break;
    }
    return nullptr;
}

void HoldItemOverItemBase::finishTool() {
    const HoldTraits& tr = traits();
    if (Animator* icon = checkIcon()) icon->play("CheckIconFinished");
    if (tr.finishLetsGo) StopHoldingItem();
    if (Animator* mark = doneMark()) mark->play("ItemDoneAnimation");
    countTool();
}

void HoldItemOverItemBase::countTool() {
    const HoldTraits& tr = traits();
    LevelManagerBase* lm = levelManager();
    if (subItem) {
        if (!CheckIfAllSubitemsAreDone()) return;
        auto* parent = parentItem ? parentItem->get<HoldItemOverItemBase>() : nullptr;
        if (!parent || subItemIndex < 0 || size_t(subItemIndex) >= parent->itemsDone.size()) {
            log::error("HoldItemOverItem '", node().path(), "': no parent entry ", subItemIndex, " to finish");
            return;
        }
        parent->itemsDone[size_t(subItemIndex)] = true;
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
    if (!subItem && tr.waterInMouthOnCount) activateWaterInMouth();
}

bool HoldItemOverItemBase::CheckIfAllSubitemsAreDone() {
    auto* parent = parentItem ? parentItem->get<HoldItemOverItemBase>() : nullptr;
    if (parent) subItemIndex = parent->targetIndexOf(parent->activeGameobject.get());
    Node* row = node().parent();
    if (!row) return CheckIfAllItemsAreFinished();
    for (auto& child : row->children())
        if (auto* h = child->get<HoldItemOverItemBase>(); h && !h->CheckIfAllItemsAreFinished()) return false;
    SoundManagerBase::playSound(world(), game(), "BigParticle");
    if (LevelManagerBase* lm = levelManager())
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
