/*
 * Draws a tool's targets, then reacts to the tool being grabbed and released by switching hints,
 * the hint panel, particles and the patient's animation. Set-up comes first, from awake or from
 * SetItemAwake depending on the game's traits, and builds parallel lists in which one index means
 * the same target throughout. The contact handlers then spend the progress and set the done flags
 * kept in those lists, while grab and letGo read the flags to decide what to show. Game
 * differences come from traits, not from subclasses.
 */
#include "game/level/hold_item_over_item.h"

#include <algorithm>

#include "engine/anim/animator.h"
#include "engine/core/log.h"
#include "engine/core/reflect_builder.h"
#include "engine/core/world.h"
#include "engine/fx/particle_system.h"
#include "engine/ui/image.h"
#include "game/level/hint_bar.h"
#include "game/level/item_drag_script.h"
#include "game/level/level_manager.h"
#include "game/level/target_draw.h"
#include "game/shell/name_uses.h"
#include "game/shell/sound_manager.h"

namespace tw::game {

void HoldItemOverItem::describe(TypeBuilder<HoldItemOverItem>& t) {
    using H = HoldItemOverItem;
    // Scene names are flat although the values live in grouped option structs: progressTime lands
    // in targets, fadeout in visuals. A field can move between groups without touching scenes as
    // long as its name here stays the same.
    t.field("allTargetItems", &H::targets, &HoldTargets::allTargetItems)
        .field("targetItemsCountMin", &H::targets, &HoldTargets::targetItemsCountMin)
        .field("targetItemsCountMax", &H::targets, &HoldTargets::targetItemsCountMax)
        .field("progressTime", &H::targets, &HoldTargets::progressTime)
        .field("itemAnimatedWhenOverItem", &H::visuals, &HoldVisuals::itemAnimatedWhenOverItem)
        .field("anim", &H::visuals, &HoldVisuals::anim)
        .field("animationName", &H::visuals, &HoldVisuals::animationName)
        .field("itemParticlePlayWhenOverItem", &H::effects, &HoldEffects::itemParticlePlayWhenOverItem)
        .field("itemParticlePlayWhenGrabed", &H::effects, &HoldEffects::itemParticlePlayWhenGrabed)
        .field("playAnimationWhenGrabbed", &H::visuals, &HoldVisuals::playAnimationWhenGrabbed)
        .field("grabbedAnimationName", &H::visuals, &HoldVisuals::grabbedAnimationName)
        .field("itemsProgressSpeed", &H::targets, &HoldTargets::itemsProgressSpeed)
        .field("fadeout", &H::visuals, &HoldVisuals::fadeout)
        .field("scale", &H::visuals, &HoldVisuals::scale)
        .field("allFadeoutImages", &H::visuals, &HoldVisuals::allFadeoutImages)
        .field("allIndicatorImagesObjectHolders", &H::hints, &HoldHints::allIndicatorImagesObjectHolders)
        .field("justDragToAppropriatePlace", &H::placement, &HoldPlacement::justDragToAppropriatePlace)
        .field("animateWhenJustDragIsTrue", &H::placement, &HoldPlacement::animateWhenJustDragIsTrue)
        .field("rub", &H::targets, &HoldTargets::rub)
        .field("opensPopup", &H::popups, &HoldPopups::opensPopup)
        .field("itemPopup", &H::popups, &HoldPopups::itemPopup)
        .field("justOpensPopup", &H::popups, &HoldPopups::justOpensPopup)
        .field("tutorialObjectHolder", &H::hints, &HoldHints::tutorialObjectHolder)
        .field("buttonsHolder", &H::hints, &HoldHints::buttonsHolder)
        .field("tutorialImageHolder", &H::hints, &HoldHints::tutorialImageHolder)
        .field("thisItemTutorialImage", &H::hints, &HoldHints::thisItemTutorialImage)
        .field("tutorialCheckImageObjectHolder", &H::hints, &HoldHints::tutorialCheckImageObjectHolder)
        .field("needsWaitTime", &H::timer, &HoldTimer::needsWaitTime)
        .field("waitTime", &H::timer, &HoldTimer::waitTime)
        .field("subItem", &H::subItems, &HoldSubItem::subItem)
        .field("parentItem", &H::subItems, &HoldSubItem::parentItem)
        .field("opensPanel", &H::panels, &HoldPanels::opensPanel)
        .field("itemPanel", &H::panels, &HoldPanels::itemPanel)
        .field("playFinishedItemUsingParticle", &H::effects, &HoldEffects::playFinishedItemUsingParticle)
        .field("needSpriteSetAndAnimationPlay", &H::visuals, &HoldVisuals::needSpriteSetAndAnimationPlay)
        .field("spriteThatNeedsToBeSet", &H::visuals, &HoldVisuals::spriteThatNeedsToBeSet)
        .field("spriteThatNeedsToBeSet2", &H::visuals, &HoldVisuals::spriteThatNeedsToBeSet2)
        .field("hideTargetGraphics", &H::visuals, &HoldVisuals::hideTargetGraphics)
        .field("itemDependsOnThisItem", &H::prerequisites, &HoldPrerequisites::itemDependsOnThisItem)
        .field("itemThatDependsOnThisItem", &H::prerequisites, &HoldPrerequisites::itemThatDependsOnThisItem)
        .field("itemNeedsToBeDoneBeforeThisOne", &H::prerequisites, &HoldPrerequisites::itemNeedsToBeDoneBeforeThisOne)
        .field("itemThatNeedToBeDone", &H::prerequisites, &HoldPrerequisites::itemThatNeedToBeDone)
        .field("thisItemMakesCharacterSad", &H::visuals, &HoldVisuals::thisItemMakesCharacterSad)
        .field("thisItemOpensMiniGame", &H::panels, &HoldPanels::thisItemOpensMiniGame)
        .field("opensAppropriatePanel", &H::panels, &HoldPanels::opensAppropriatePanel)
        .field("popupItems", &H::popups, &HoldPopups::popupItems)
        .field("soundNeedsToPlayWhenOnTarget", &H::effects, &HoldEffects::soundNeedsToPlayWhenOnTarget)
        .field("soundName", &H::effects, &HoldEffects::soundName)
        .field("needsToShowClockAnimation", &H::timer, &HoldTimer::needsToShowClockAnimation)
        .field("goesToAppropriatePositionAndAnimate", &H::placement,
               &HoldPlacement::goesToAppropriatePositionAndAnimate)
        .field("showAdditionalItem", &H::visuals, &HoldVisuals::showAdditionalItem)
        .field("additionalObjectHolder", &H::visuals, &HoldVisuals::additionalObjectHolder)
        .field("graphicsDissappearWhenTargetReached", &H::visuals, &HoldVisuals::graphicsDissappearWhenTargetReached)
        .field("swapItemGraphics", &H::visuals, &HoldVisuals::swapItemGraphics)
        .field("activeItemGraphicsHolder", &H::visuals, &HoldVisuals::activeItemGraphicsHolder)
        .field("inactiveItemGraphicsHoler", &H::visuals, &HoldVisuals::inactiveItemGraphicsHoler)
        .field("finishedUsingItemMarkHolder", &H::finishing, &HoldFinishing::finishedUsingItemMarkHolder)
        .field("itemDoneMark", &H::finishing, &HoldFinishing::itemDoneMark)
        .op("StopHoldingItem", &H::StopHoldingItem)
        .op("EnableMovementForAllItems", &H::EnableMovementForAllItems)
        .op("SetItemAwake", &H::SetItemAwake)
        .op("WaitForItemToFinishWorking", &H::WaitForItemToFinishWorking);
    // Lists sounds and animation states that code plays by name, mostly under the same options
    // that lead to playing them. A new play call with a literal or composed name belongs here too.
    t.uses([](const H& h, std::vector<NameRef>& out) {
        const HoldVisuals& v = h.visuals;
        usesSounds(out, {"SmallParticle", "BigParticle", h.effects.soundName});
        usesStates(out, h.checkIcon(), {"CheckIconFinished", "CheckIconVisible", "CheckIconInvis"});
        usesStates(out, h.doneMark(), {"ItemDoneAnimation"});
        if (h.placement.animateWhenJustDragIsTrue) usesStates(out, v.anim.get(), {"JustDragIsTrueAnimation"});
        if (h.timer.needsToShowClockAnimation) usesSounds(out, {"SmallClockSound"});
        // The idle state is composed from the node's name: a node called "Cream" needs a state
        // "CreamIdle". Renaming a tool's node therefore means renaming that state.
        std::string idle = h.node().name() + "Idle";
        if (v.itemAnimatedWhenOverItem) usesStates(out, v.anim.get(), {idle, v.animationName});
        if (v.playAnimationWhenGrabbed) usesStates(out, v.anim.get(), {idle, v.grabbedAnimationName});
        if (v.showAdditionalItem && v.additionalObjectHolder) {
            std::string companion = v.additionalObjectHolder->name();
            usesStates(out, h.companion(), {companion + "Show", companion + "Hide"});
        }
        const HoldPrerequisites& p = h.prerequisites;
        if (p.itemNeedsToBeDoneBeforeThisOne && p.itemThatNeedToBeDone) {
            const HoldItemOverItem& before = *p.itemThatNeedToBeDone;
            usesStates(out, before.visuals.anim.get(), {before.node().name() + "Idle", "ItemBlinking"});
        }
    });
}
TW_REGISTER_GAME_CLASS(HoldItemOverItem, "HoldItemOverItem")

// ---- small helpers ---------------------------------------------------------------------------------------

ItemDragScript* HoldItemOverItem::drag() const { return get<ItemDragScript>(); }

// Can be null, for instance when level creation failed before registering, so callers test the
// result before using it.
LevelManager* HoldItemOverItem::levelManager() const { return levelStatics(world(), game()).levelManager.get(); }

bool HoldItemOverItem::allItemsDone() const { return levelStatics(world(), game()).allItemsDone; }

// Accepts a null node, so finishTarget can pass on a target that has been destroyed without
// testing it first.
ParticleSystem* HoldItemOverItem::particlesOf(Node* n) {
    Node* holder = n ? n->childNamed("ParticleHolder") : nullptr;
    return holder ? holder->get<ParticleSystem>() : nullptr;
}

// Null in games without a hint panel as well as when the icon is missing, so callers need one test
// for both cases.
Animator* HoldItemOverItem::checkIcon() const {
    if (!traits().hintPanel || !hints.tutorialCheckImageObjectHolder) return nullptr;
    Node* icon = hints.tutorialCheckImageObjectHolder->child(0);
    return icon ? icon->get<Animator>() : nullptr;
}

HintBar* HoldItemOverItem::hintBar() const {
    if (!traits().hintPanel || !hints.tutorialObjectHolder) return nullptr;
    return hints.tutorialObjectHolder->get<HintBar>();
}

// Passes the number of treated spots, not which ones they are. If just the second of three spots
// is treated, done is 1 and the first well gets the star.
void HoldItemOverItem::showSpotsOnHintBar() {
    HintBar* bar = hintBar();
    if (!bar) return;
    std::vector<SpriteName> pictures;
    size_t done = 0;
    for (size_t i = 0; i < targets.targetItems.size(); ++i) {
        const Node* spot = targets.targetItems[i].get();
        if (!spot) continue;  // a spot destroyed since the draw is not offered
        pictures.push_back(HintBar::pictureOf(spot));
        // The bound covers targets whose done flags have not been handed over yet; they show as
        // untreated.
        if (i < targets.itemsDone.size() && targets.itemsDone[i]) ++done;
    }
    bar->show(pictures, done);
}

// The animator sits on the holder's first child, but its Show and Hide states are named after the
// holder itself.
Animator* HoldItemOverItem::companion() const {
    Node* first = visuals.additionalObjectHolder ? visuals.additionalObjectHolder->child(0) : nullptr;
    return first ? first->get<Animator>() : nullptr;
}

void HoldItemOverItem::playOnAnim(const std::string& state) {
    if (Animator* a = visuals.anim.get()) a->play(state);
}

void HoldItemOverItem::playToolIdle() {
    // The ear game's grabbed state carries its own idle look; an "Idle" on top would cut it short.
    if (traits().idleKeptWhileGrabbed && visuals.playAnimationWhenGrabbed) return;
    playOnAnim(node().name() + "Idle");
}

void HoldItemOverItem::playPatient(std::string_view state) {
    LevelManager* lm = levelManager();
    if (Animator* a = lm ? lm->characterAnimator.get() : nullptr) a->play(state);
}

// The returned index is shared by itemsDone, progressTimeByItem, indicatorImagesObjects and
// fadeoutImages, so these lists must stay in the same order as targetItems. Destroyed targets keep
// their slot and simply stop matching.
int HoldItemOverItem::targetIndexOf(const Node* n) const {
    if (!n) return -1;
    for (size_t i = 0; i < targets.targetItems.size(); ++i)
        if (targets.targetItems[i].get() == n) return int(i);
    return -1;
}

// An empty list counts as finished. A tool that has not drawn or received its targets therefore
// reads as done, which matters wherever this gates a grab or a sub-item row.
bool HoldItemOverItem::CheckIfAllItemsAreFinished() const {
    return std::all_of(targets.itemsDone.begin(), targets.itemsDone.end(), [](bool d) { return d; });
}

// Returns the address of the field, so a caller can also replace the mark and not just read it.
// Null means this game does not use a mark holder.
NodeRef* HoldItemOverItem::finishedMark() {
    return traits().doneMark == HoldTraits::DoneMark::MarkHolder ? &finishing.finishedUsingItemMarkHolder : nullptr;
}

// ---- set-up ------------------------------------------------------------------------------------------------

void HoldItemOverItem::awake() {
    // A panel's sub-items are not laid out by the level manager: they set themselves up.
    if (traits().setupOnCreation || subItems.subItem) setUp();
    // Comes after setUp, so the targets are drawn before dragging is readied. On the foot game's
    // shelf, dealRow makes this call instead.
    if (subItems.subItem)
        if (ItemDragScript* d = drag()) d->ItemDragAwake();
}

void HoldItemOverItem::start() {
    // Set-up may run before or after this point. The flag lets a later setUp hand its draw over
    // itself, while an earlier one is handed over by the call below.
    started_ = true;
    handOverDraw();
    // A tool starts on the shelf, so it shows its resting graphics.
    if (swapsGraphics()) {
        if (visuals.activeItemGraphicsHolder) visuals.activeItemGraphicsHolder->setActive(false);
        if (visuals.inactiveItemGraphicsHoler) visuals.inactiveItemGraphicsHoler->setActive(true);
    }
}

// Switching the tool off in the middle of a wait or with a picker open must wind both up, since
// neither should stay pending on an inactive tool.
void HoldItemOverItem::onDisable() {
    finishWaitWhenSwitchedOff();
    leavePopupWhenSwitchedOff();
}

// The entry point for tools that are set up from outside. Games that set up on creation have
// already drawn in awake, so the request is refused with a warning.
void HoldItemOverItem::SetItemAwake() {
    if (traits().setupOnCreation) {
        log::warn("HoldItemOverItem '", node().path(), "': this game's tools draw their targets on creation");
        return;
    }
    setUp();
}

// A tool that does not draw gets its targets from another tool. Some games name that one tool in
// their traits, and then the name alone decides; elsewhere, a tool that has a prerequisite is the
// one that waits.
bool HoldItemOverItem::drawsOwnTargets() const {
    if (const char* other = traits().targetsDrawnForTool) return node().name() != other;
    return !prerequisites.itemNeedsToBeDoneBeforeThisOne;
}

void HoldItemOverItem::setUp() {
    if (setUpDone_) {
        log::warn("HoldItemOverItem '", node().path(), "': targets already drawn, set-up ignored");
        return;
    }
    // Set even for a tool that draws nothing itself, so a second call warns in either case and
    // cannot draw again from lists that have already been emptied.
    setUpDone_ = true;
    if (!drawsOwnTargets()) return;

    // Hints are hidden and old bookings cleared before the draw, because bookTargets appends.
    // Leftover entries would push the new ones away from their target's index.
    targets.targetIndices.clear();
    for (NodeRef& hint : hints.allIndicatorImagesObjectHolders)
        if (hint) hint->setActive(false);
    targets.progressTimeByItem.clear();
    targets.itemsDone.clear();

    prepareDependent();
    std::string who = "HoldItemOverItem '" + node().path() + "'";
    // How the spots are picked is passed in as a function, here a draw bounded by the minimum and
    // maximum counts. The booking of each picked spot stays in bookTargets, whichever way it was
    // picked.
    bookTargets([&](TargetDraw draw, const std::function<void(int)>& each, bool* shortLists) {
        drawTargets(world(), draw, targets.targetItemsCountMin, targets.targetItemsCountMax, who, each, shortLists);
    });

    // What is still listed after the draw was not chosen, so those spots and their pictures leave
    // the scene. This has to follow the booking, which takes the chosen pictures off the list.
    for (NodeRef& left : targets.allTargetItems)
        if (left) world().destroy(left.get());
    for (Ref<Image>& img : visuals.allFadeoutImages)
        if (img) world().destroy(&img->node());
    // The entries now refer to destroyed nodes, so the lists are emptied as well.
    targets.allTargetItems.clear();
    visuals.allFadeoutImages.clear();
    // Laid out after the first frame: the dependent takes the spots now.
    if (started_) handOverDraw();
}

// Gives each picked spot a full time budget and an open flag, in the order of picking. With
// progressTime 3 and two spots, the lists become {3, 3} and {false, false}. Short image lists are
// reported once at the end, not once per spot.
void HoldItemOverItem::bookTargets(const TargetTaker& take) {
    bool shortLists = false;
    TargetDraw draw{targets.allTargetItems, targets.targetItems, targets.targetIndices,
                    &hints.allIndicatorImagesObjectHolders, &hints.indicatorImagesObjects};
    take(
        draw,
        [&](int k) {
            // Called once per spot, with k as its position in the candidate lists. The three
            // additions go together: leaving one out for some spot would shift the entries of
            // those after it.
            takeSpotImage(k, shortLists);
            targets.progressTimeByItem.push_back(targets.progressTime);
            targets.itemsDone.push_back(false);
        },
        &shortLists);
    if (shortLists)
        log::error("HoldItemOverItem '", node().path(), "': hint or spot image lists are shorter than the targets");
}

void HoldItemOverItem::takeSpotImage(int k, bool& shortLists) {
    bool spots = visuals.fadeout || visuals.scale;
    if (size_t(k) < visuals.allFadeoutImages.size()) {
        // Taken off the list even when the tool neither fades nor shrinks: what stays there is destroyed, and a
        // drawn spot must keep its picture.
        if (spots) visuals.fadeoutImages.push_back(visuals.allFadeoutImages[size_t(k)]);
        // Erasing moves later images down, so k must count in the list as it stands at this draw.
        // From {a, b, c}, taking k = 1 twice gives b and then c, and leaves a to be destroyed.
        visuals.allFadeoutImages.erase(visuals.allFadeoutImages.begin() + k);
    } else if (spots) {
        // An empty entry holds the place of the missing image, keeping later images on their own
        // target's index. treat and finishTarget skip the empty one.
        visuals.fadeoutImages.emplace_back();
        shortLists = true;
    }
}

// ---- grab and let go -------------------------------------------------------------------------------------

bool HoldItemOverItem::onPointerDown(const PointerEvent&) {
    // A refused grab returns false before anything changes: no hints, no sound and no change of
    // held_. Dragging has to be present and enabled, and some games also refuse a finished tool
    // that has no further use.
    ItemDragScript* d = drag();
    if (!d || !d->enabled()) return false;
    if (traits().grabRefusesFinished && CheckIfAllItemsAreFinished() && !usableWhenFinished()) return false;
    grab();
    return true;
}

void HoldItemOverItem::grab() {
    const HoldTraits& tr = traits();
    // Remembers that this tool is the one in hand, which onApplicationPause needs to tell it from
    // those on the shelf.
    held_ = true;
    // Hints come up for untreated spots. The loop stops at the shorter list, as a tool still
    // waiting for its targets may have hints without flags.
    for (size_t i = 0; i < hints.indicatorImagesObjects.size() && i < targets.itemsDone.size(); ++i)
        if (!targets.itemsDone[i] && hints.indicatorImagesObjects[i]) hints.indicatorImagesObjects[i]->setActive(true);

    if (hints.buttonsHolder) hints.buttonsHolder->setActive(false);
    if (tr.hintPanel) {
        // Picture and wells are filled before the panel is switched on, so the panel does not
        // appear with the previous tool's contents.
        if (Image* img = hints.tutorialImageHolder.get()) img->sprite = hints.thisItemTutorialImage;
        showSpotsOnHintBar();
        if (hints.tutorialObjectHolder) hints.tutorialObjectHolder->setActive(true);
        // Grabbing a finished tool shows the check at once; CheckIconFinished is kept for the
        // moment of finishing in finishTool.
        if (Animator* icon = checkIcon())
            icon->play(CheckIfAllItemsAreFinished() ? "CheckIconVisible" : "CheckIconInvis");
    }
    if (effects.itemParticlePlayWhenGrabed)
        if (ParticleSystem* p = toolParticles()) p->play();
    if (visuals.playAnimationWhenGrabbed) playOnAnim(visuals.grabbedAnimationName);

    if (tr.patient == HoldTraits::PatientStates::Character) {
        // Games with this trait leave the patient alone once everything is done, so picking up a
        // tool does not replace the animation then playing.
        if (!(tr.patientRespectsAllDone && allItemsDone()))
            playPatient(visuals.thisItemMakesCharacterSad ? "CharacterSad" : "CharacterIdle");
    } else if (visuals.thisItemMakesCharacterSad) {
        playPatient("Sad");
    }

    if (visuals.showAdditionalItem && visuals.additionalObjectHolder)
        if (Animator* a = companion()) a->play(visuals.additionalObjectHolder->name() + "Show");

    // The patient's spots are drawn in front of the shelf while a tool is out.
    if (tr.bringsTargetsForward && !targets.targetItems.empty() && targets.targetItems[0])
        if (Node* holder = targets.targetItems[0]->parent()) holder->setAsLastSibling();

    // The reverse of what start sets: the active graphics are for the hand, the inactive ones for
    // the shelf.
    if (visuals.swapItemGraphics && tr.graphicsSwap) {
        if (visuals.activeItemGraphicsHolder) visuals.activeItemGraphicsHolder->setActive(true);
        if (visuals.inactiveItemGraphicsHoler) visuals.inactiveItemGraphicsHoler->setActive(false);
    }
}

// A pointer release and a forced stop share letGo but have separate traits, since games differ on
// whether the drag script must be told in each case.
void HoldItemOverItem::onPointerUp(const PointerEvent&) { letGo(traits().releaseCallsDrag); }

void HoldItemOverItem::onApplicationPause(bool) {
    leavePopupOnPause();
    // Only the tool in the child's hand: the others on the shelf would replay their idle looks and the
    // patient's on every pause and resume.
    if (traits().pauseLetsGo && held_) StopHoldingItem();
}

void HoldItemOverItem::StopHoldingItem() { letGo(traits().stopCallsDrag); }

// Undoes what grab switched on. Without an enabled drag script it leaves everything as it is,
// including held_.
void HoldItemOverItem::letGo(bool throughDrag) {
    const HoldTraits& tr = traits();
    ItemDragScript* d = drag();
    if (!d || !d->enabled()) return;
    held_ = false;
    // The drag script's own pause handler is used to make it drop the tool. held_ is already false
    // by then, so the tool no longer counts as being in hand.
    if (throughDrag) d->OnApplicationPause(false);

    // Hints go out for treated and untreated spots alike; the next grab brings back those still
    // open.
    for (NodeRef& hint : hints.indicatorImagesObjects)
        if (hint) hint->setActive(false);

    if (buttonsBackOnLetGo()) {  // not while a picker or a wait of this tool is up
        if (tr.hintPanel && hints.tutorialObjectHolder) hints.tutorialObjectHolder->setActive(false);
        if (hints.buttonsHolder) hints.buttonsHolder->setActive(true);
    }
    if (effects.itemParticlePlayWhenGrabed)
        if (ParticleSystem* p = toolParticles()) p->stop();
    // Plays the idle state directly and not through playToolIdle, which returns early for exactly
    // these tools in games that keep the grabbed look. Going through it would leave the grabbed
    // animation running after the release.
    if (visuals.playAnimationWhenGrabbed) playOnAnim(node().name() + "Idle");

    // A tool that did not sadden the patient leaves the patient's animation as it is, so letting
    // go of it restarts nothing.
    if (visuals.thisItemMakesCharacterSad) {
        if (tr.patient == HoldTraits::PatientStates::Short) {
            playPatient("Idle");
        } else if (!allItemsDone()) {
            // Some games have a second resting state, CharacterDNormalIdle. A patient already in
            // it is left there and not switched to CharacterIdle. Without a level manager patient
            // is null, and playPatient then does nothing.
            LevelManager* lm = levelManager();
            Animator* patient = lm ? lm->characterAnimator.get() : nullptr;
            if (!(tr.idleKeptInNormalIdle && patient && patient->isInState("CharacterDNormalIdle")))
                playPatient("CharacterIdle");
        }
    }

    // In games with companionHideWaits, the companion stays visible while this tool's wait is
    // running, even though the tool has been let go. Elsewhere it hides on every release.
    if (visuals.showAdditionalItem && visuals.additionalObjectHolder &&
        !(tr.companionHideWaits && timer.needsWaitTime && timer.alreadyWaiting))
        if (Animator* a = companion()) a->play(visuals.additionalObjectHolder->name() + "Hide");
}

}  // namespace tw::game
