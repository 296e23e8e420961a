#include "game/level/hold_item_over_item.h"

#include <algorithm>

#include "engine/anim/animator.h"
#include "engine/core/log.h"
#include "engine/core/reflect_builder.h"
#include "engine/core/world.h"
#include "engine/fx/particle_system.h"
#include "engine/ui/image.h"
#include "game/level/item_drag_script.h"
#include "game/level/level_manager.h"
#include "game/shell/sound_manager.h"

namespace tw::game {

void HoldItemOverItemBase::describe(TypeBuilder<HoldItemOverItemBase>& t) {
    using H = HoldItemOverItemBase;
    t.field("allTargetItems", &H::allTargetItems)
        .field("targetItemsCountMin", &H::targetItemsCountMin)
        .field("targetItemsCountMax", &H::targetItemsCountMax)
        .field("progressTime", &H::progressTime)
        .field("itemAnimatedWhenOverItem", &H::itemAnimatedWhenOverItem)
        .field("anim", &H::anim)
        .field("animationName", &H::animationName)
        .field("itemParticlePlayWhenOverItem", &H::itemParticlePlayWhenOverItem)
        .field("itemParticlePlayWhenGrabed", &H::itemParticlePlayWhenGrabed)
        .field("playAnimationWhenGrabbed", &H::playAnimationWhenGrabbed)
        .field("grabbedAnimationName", &H::grabbedAnimationName)
        .field("itemsProgressSpeed", &H::itemsProgressSpeed)
        .field("fadeout", &H::fadeout)
        .field("scale", &H::scale)
        .field("allFadeoutImages", &H::allFadeoutImages)
        .field("allIndicatorImagesObjectHolders", &H::allIndicatorImagesObjectHolders)
        .field("justDragToAppropriatePlace", &H::justDragToAppropriatePlace)
        .field("animateWhenJustDragIsTrue", &H::animateWhenJustDragIsTrue)
        .field("rub", &H::rub)
        .field("opensPopup", &H::opensPopup)
        .field("itemPopup", &H::itemPopup)
        .field("justOpensPopup", &H::justOpensPopup)
        .field("tutorialObjectHolder", &H::tutorialObjectHolder)
        .field("buttonsHolder", &H::buttonsHolder)
        .field("tutorialImageHolder", &H::tutorialImageHolder)
        .field("thisItemTutorialImage", &H::thisItemTutorialImage)
        .field("tutorialCheckImageObjectHolder", &H::tutorialCheckImageObjectHolder)
        .field("needsWaitTime", &H::needsWaitTime)
        .field("waitTime", &H::waitTime)
        .field("subItem", &H::subItem)
        .field("parentItem", &H::parentItem)
        .field("opensPanel", &H::opensPanel)
        .field("itemPanel", &H::itemPanel)
        .field("playFinishedItemUsingParticle", &H::playFinishedItemUsingParticle)
        .field("needSpriteSetAndAnimationPlay", &H::needSpriteSetAndAnimationPlay)
        .field("spriteThatNeedsToBeSet", &H::spriteThatNeedsToBeSet)
        .field("spriteThatNeedsToBeSet2", &H::spriteThatNeedsToBeSet2)
        .field("hideTargetGraphics", &H::hideTargetGraphics)
        .field("itemDependsOnThisItem", &H::itemDependsOnThisItem)
        .field("itemThatDependsOnThisItem", &H::itemThatDependsOnThisItem)
        .field("itemNeedsToBeDoneBeforeThisOne", &H::itemNeedsToBeDoneBeforeThisOne)
        .field("itemThatNeedToBeDone", &H::itemThatNeedToBeDone)
        .field("thisItemMakesCharacterSad", &H::thisItemMakesCharacterSad)
        .field("thisItemOpensMiniGame", &H::thisItemOpensMiniGame)
        .field("opensAppropriatePanel", &H::opensAppropriatePanel)
        .field("popupItems", &H::popupItems)
        .field("soundNeedsToPlayWhenOnTarget", &H::soundNeedsToPlayWhenOnTarget)
        .field("soundName", &H::soundName)
        .field("needsToShowClockAnimation", &H::needsToShowClockAnimation)
        .field("goesToAppropriatePositionAndAnimate", &H::goesToAppropriatePositionAndAnimate)
        .field("showAdditionalItem", &H::showAdditionalItem)
        .field("additionalObjectHolder", &H::additionalObjectHolder)
        .field("graphicsDissappearWhenTargetReached", &H::graphicsDissappearWhenTargetReached)
        .field("swapItemGraphics", &H::swapItemGraphics)
        .field("activeItemGraphicsHolder", &H::activeItemGraphicsHolder)
        .field("inactiveItemGraphicsHoler", &H::inactiveItemGraphicsHoler)
        .field("finishedUsingItemMarkHolder", &H::finishedUsingItemMarkHolder)
        .field("itemDoneMark", &H::itemDoneMark)
        .op("StopHoldingItem", &H::StopHoldingItem)
        .op("SetItemAwake", &H::SetItemAwake);
}
TW_REGISTER(HoldItemOverItemBase)
TW_REGISTER_GAME_COPIES(HoldItemOverItem, HoldItemOverItemBase)

// ---- small helpers ---------------------------------------------------------------------------------------

ItemDragScriptBase* HoldItemOverItemBase::drag() const { return get<ItemDragScriptBase>(); }

LevelManagerBase* HoldItemOverItemBase::levelManager() const {
    return levelStatics(world(), game()).levelManager.get();
}

bool HoldItemOverItemBase::allItemsDone() const { return levelStatics(world(), game()).allItemsDone; }

ParticleSystem* HoldItemOverItemBase::particlesOf(Node* n) {
    Node* holder = n ? n->childNamed("ParticleHolder") : nullptr;
    return holder ? holder->get<ParticleSystem>() : nullptr;
}

Animator* HoldItemOverItemBase::checkIcon() const {
    if (!traits().hintPanel || !tutorialCheckImageObjectHolder) return nullptr;
    Node* icon = tutorialCheckImageObjectHolder->child(0);
    return icon ? icon->get<Animator>() : nullptr;
}

Animator* HoldItemOverItemBase::companion() const {
    Node* first = additionalObjectHolder ? additionalObjectHolder->child(0) : nullptr;
    return first ? first->get<Animator>() : nullptr;
}

void HoldItemOverItemBase::playOnAnim(const std::string& state) {
    if (Animator* a = anim.get()) a->play(state);
}

void HoldItemOverItemBase::playToolIdle() {
    // The ear game's grabbed state carries its own idle look; an "Idle" on top would cut it short.
    if (traits().idleKeptWhileGrabbed && playAnimationWhenGrabbed) return;
    playOnAnim(node().name() + "Idle");
}

void HoldItemOverItemBase::playPatient(std::string_view state) {
    LevelManagerBase* lm = levelManager();
    if (Animator* a = lm ? lm->characterAnimator.get() : nullptr) a->play(state);
}

int HoldItemOverItemBase::targetIndexOf(const Node* n) const {
    if (!n) return -1;
    for (size_t i = 0; i < targetItems.size(); ++i)
        if (targetItems[i].get() == n) return int(i);
    return -1;
}

bool HoldItemOverItemBase::CheckIfAllItemsAreFinished() const {
    return std::all_of(itemsDone.begin(), itemsDone.end(), [](bool d) { return d; });
}

NodeRef* HoldItemOverItemBase::finishedMark() {
    return traits().doneMark == HoldTraits::DoneMark::MarkHolder ? &finishedUsingItemMarkHolder : nullptr;
}

// ---- set-up ------------------------------------------------------------------------------------------------

void HoldItemOverItemBase::awake() {
    if (traits().setupOnCreation) setUp();
}

void HoldItemOverItemBase::start() {
    if (itemDependsOnThisItem) handOverTargetsToDependent();
    // A tool starts on the shelf, so it shows its resting graphics.
    if (swapsGraphics()) {
        if (activeItemGraphicsHolder) activeItemGraphicsHolder->setActive(false);
        if (inactiveItemGraphicsHoler) inactiveItemGraphicsHoler->setActive(true);
    }
}

void HoldItemOverItemBase::SetItemAwake() {
    if (traits().setupOnCreation) {
        log::warn("HoldItemOverItem '", node().path(), "': this game's tools draw their targets on creation");
        return;
    }
    setUp();
}

bool HoldItemOverItemBase::drawsOwnTargets() const {
    if (game() == GameId::Ear) return node().name() != "Item11";
    return !itemNeedsToBeDoneBeforeThisOne;
}

void HoldItemOverItemBase::setUp() {
    if (setUpDone_) {
        log::warn("HoldItemOverItem '", node().path(), "': targets already drawn, set-up ignored");
        return;
    }
    setUpDone_ = true;
    if (!drawsOwnTargets()) return;

    targetIndices.clear();
    int n = targetItemsCountMin == targetItemsCountMax
                ? targetItemsCountMin
                : world().random().range(targetItemsCountMin, targetItemsCountMax);
    int available = int(allTargetItems.size());
    if (n > available || n < 0) {
        log::error("HoldItemOverItem '", node().path(), "': ", n, " targets asked for but ", available,
                   " candidates given; drawing ", std::clamp(n, 0, available));
        n = std::clamp(n, 0, available);
    }

    for (NodeRef& hint : allIndicatorImagesObjectHolders)
        if (hint) hint->setActive(false);
    progressTimeByItem.clear();
    itemsDone.clear();

    if (itemDependsOnThisItem) prepareDependentTool();

    bool spots = fadeout || scale;
    bool hints = !allIndicatorImagesObjectHolders.empty();
    bool shortLists = false;
    for (int d = 0; d < n; ++d) {
        int k = world().random().range(0, int(allTargetItems.size()));
        targetItems.push_back(allTargetItems[size_t(k)]);
        allTargetItems.erase(allTargetItems.begin() + k);
        targetIndices.push_back(k);
        // The candidate lists run parallel; a shorter one is an authoring slip that must not take the game down.
        if (hints) {
            if (size_t(k) < allIndicatorImagesObjectHolders.size()) {
                indicatorImagesObjects.push_back(allIndicatorImagesObjectHolders[size_t(k)]);
                allIndicatorImagesObjectHolders.erase(allIndicatorImagesObjectHolders.begin() + k);
            } else {
                indicatorImagesObjects.emplace_back();
                shortLists = true;
            }
        }
        if (size_t(k) < allFadeoutImages.size()) {
            // Taken off the list even when the tool neither fades nor shrinks: what stays there is destroyed,
            // and a drawn spot must keep its picture.
            if (spots) fadeoutImages.push_back(allFadeoutImages[size_t(k)]);
            allFadeoutImages.erase(allFadeoutImages.begin() + k);
        } else if (spots) {
            fadeoutImages.emplace_back();
            shortLists = true;
        }
        progressTimeByItem.push_back(progressTime);
        itemsDone.push_back(false);
    }
    if (shortLists)
        log::error("HoldItemOverItem '", node().path(), "': hint or spot image lists are shorter than the targets");

    for (NodeRef& left : allTargetItems)
        if (left) world().destroy(left.get());
    for (Ref<Image>& img : allFadeoutImages)
        if (img) world().destroy(&img->node());
    allTargetItems.clear();
    allFadeoutImages.clear();
}

// ---- grab and let go -------------------------------------------------------------------------------------

bool HoldItemOverItemBase::onPointerDown(const PointerEvent&) {
    ItemDragScriptBase* d = drag();
    if (!d || !d->enabled()) return false;
    if (traits().grabRefusesFinished && CheckIfAllItemsAreFinished()) return false;
    grab();
    return true;
}

void HoldItemOverItemBase::grab() {
    const HoldTraits& tr = traits();
    held_ = true;
    for (size_t i = 0; i < indicatorImagesObjects.size() && i < itemsDone.size(); ++i)
        if (!itemsDone[i] && indicatorImagesObjects[i]) indicatorImagesObjects[i]->setActive(true);

    if (buttonsHolder) buttonsHolder->setActive(false);
    if (tr.hintPanel) {
        if (Image* img = tutorialImageHolder.get()) img->sprite = thisItemTutorialImage;
        if (tutorialObjectHolder) tutorialObjectHolder->setActive(true);
        if (Animator* icon = checkIcon())
            icon->play(CheckIfAllItemsAreFinished() ? "CheckIconVisible" : "CheckIconInvis");
    }
    if (itemParticlePlayWhenGrabed)
        if (ParticleSystem* p = toolParticles()) p->play();
    if (playAnimationWhenGrabbed) playOnAnim(grabbedAnimationName);

    if (tr.patient == HoldTraits::PatientStates::Character) {
        if (!(tr.patientRespectsAllDone && allItemsDone()))
            playPatient(thisItemMakesCharacterSad ? "CharacterSad" : "CharacterIdle");
    } else if (thisItemMakesCharacterSad) {
        playPatient("Sad");
    }

    if (showAdditionalItem && additionalObjectHolder)
        if (Animator* a = companion()) a->play(additionalObjectHolder->name() + "Show");

    // The patient's spots are drawn in front of the shelf while a tool is out.
    if (tr.bringsTargetsForward && !targetItems.empty() && targetItems[0])
        if (Node* holder = targetItems[0]->parent()) holder->setAsLastSibling();

    if (swapItemGraphics && tr.graphicsSwap) {
        if (activeItemGraphicsHolder) activeItemGraphicsHolder->setActive(true);
        if (inactiveItemGraphicsHoler) inactiveItemGraphicsHoler->setActive(false);
    }
}

void HoldItemOverItemBase::onPointerUp(const PointerEvent&) { letGo(traits().releaseCallsDrag); }

void HoldItemOverItemBase::onApplicationPause(bool) {
    // Only the tool in the child's hand: the others on the shelf would replay their idle looks and the
    // patient's on every pause and resume.
    if (traits().pauseLetsGo && held_) StopHoldingItem();
}

void HoldItemOverItemBase::StopHoldingItem() { letGo(traits().stopCallsDrag); }

void HoldItemOverItemBase::letGo(bool throughDrag) {
    const HoldTraits& tr = traits();
    ItemDragScriptBase* d = drag();
    if (!d || !d->enabled()) return;
    held_ = false;
    if (throughDrag) d->OnApplicationPause(false);

    for (NodeRef& hint : indicatorImagesObjects)
        if (hint) hint->setActive(false);

    if (buttonsMayComeBack()) {
        if (tr.hintPanel && tutorialObjectHolder) tutorialObjectHolder->setActive(false);
        if (buttonsHolder) buttonsHolder->setActive(true);
    }
    if (itemParticlePlayWhenGrabed)
        if (ParticleSystem* p = toolParticles()) p->stop();
    if (playAnimationWhenGrabbed) playOnAnim(node().name() + "Idle");

    if (thisItemMakesCharacterSad) {
        if (tr.patient == HoldTraits::PatientStates::Short) {
            playPatient("Idle");
        } else if (!allItemsDone()) {
            LevelManagerBase* lm = levelManager();
            Animator* patient = lm ? lm->characterAnimator.get() : nullptr;
            if (!(tr.idleKeptInNormalIdle && patient && patient->isInState("CharacterDNormalIdle")))
                playPatient("CharacterIdle");
        }
    }

    if (showAdditionalItem && additionalObjectHolder && !(tr.companionHideWaits && needsWaitTime && alreadyWaiting))
        if (Animator* a = companion()) a->play(additionalObjectHolder->name() + "Hide");
}

}  // namespace tw::game
