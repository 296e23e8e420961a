/*
 * Takes a taping tool from the shelf to a spot, through its taps and home again. SetItemAwake has
 * to come first: it draws the spots and sizes itemsDone, and until then the tool counts as
 * finished and cannot be picked up. A press calls grab, touching an unfinished spot starts flyTo,
 * and landing sets readyForTapping, after which presses run tap instead. The last tap goes through
 * finishSpot, and on to finishTool once no spot is left. flying_ and readyForTapping tell the
 * pointer, pause and trigger handlers which stage the tool is in, while canTap spaces the taps.
 */
#include "game/level/taping_item.h"

#include <algorithm>

#include "engine/anim/animator.h"
#include "engine/core/log.h"
#include "engine/core/reflect_builder.h"
#include "engine/core/world.h"
#include "engine/fx/particle_system.h"
#include "engine/physics/box_collider.h"
#include "engine/ui/image.h"
#include "game/level/hint_bar.h"
#include "game/level/item_drag_script.h"
#include "game/level/level_manager.h"
#include "game/level/target_draw.h"
#include "game/level/tool_flight.h"
#include "game/level/tool_lock.h"
#include "game/shell/name_uses.h"
#include "game/shell/sound_manager.h"
#include "game/variants/per_game.h"

namespace tw::game {

namespace {
// With doneMark off, finishedMark() also returns null, so the mark holder is neither offered to
// callers nor animated.
constexpr TapingTraits kHospital{.doneMark = true, .flightLocksInnerTools = true, .lastPhaseMovesCamera = false};
constexpr TapingTraits kDentist{.doneMark = false, .flightLocksInnerTools = false, .lastPhaseMovesCamera = false};
constexpr TapingTraits kEar{.doneMark = false, .flightLocksInnerTools = false, .lastPhaseMovesCamera = true};
}  // namespace

const TapingTraits& tapingTraits(GameId game) {
    // The hand and foot games register no taping tool; their rows are the hospital's and never read.
    static constexpr PerGame<TapingTraits> table{{GameId::Hospital, kHospital},
                                                 {GameId::Dentist, kDentist},
                                                 {GameId::Ear, kEar},
                                                 {GameId::Hand, kHospital},
                                                 {GameId::Foot, kHospital}};
    return table[game];
}

void TapingItem::describe(TypeBuilder<TapingItem>& t) {
    using T = TapingItem;
    t.field("allTargetItems", &T::allTargetItems)
        .field("targetItemsCountMin", &T::targetItemsCountMin)
        .field("targetItemsCountMax", &T::targetItemsCountMax)
        .field("targetItems", &T::targetItems)
        .field("targetIndices", &T::targetIndices)
        .field("allIndicatorImagesObjectHolders", &T::hints, &HoldHints::allIndicatorImagesObjectHolders)
        .field("indicatorImagesObjects", &T::hints, &HoldHints::indicatorImagesObjects)
        .field("tapsNeeded", &T::tapsNeeded)
        .field("tapsOnItem", &T::tapsOnItem)
        .field("readyForTapping", &T::readyForTapping)
        .field("canTap", &T::canTap)
        .field("tutorialObjectHolder", &T::hints, &HoldHints::tutorialObjectHolder)
        .field("buttonsHolder", &T::hints, &HoldHints::buttonsHolder)
        .field("tutorialImageHolder", &T::hints, &HoldHints::tutorialImageHolder)
        .field("thisItemTutorialImage", &T::hints, &HoldHints::thisItemTutorialImage)
        .field("tutorialCheckImageObjectHolder", &T::hints, &HoldHints::tutorialCheckImageObjectHolder)
        .field("thisItemMakesCharacterSad", &T::thisItemMakesCharacterSad)
        .field("itemAnimatedWhenOverItem", &T::itemAnimatedWhenOverItem)
        .field("anim", &T::anim)
        .field("animationName", &T::animationName)
        .field("playFinishedItemUsingParticle", &T::playFinishedItemUsingParticle)
        .field("ObjectAnimateWhenTargetReached", &T::ObjectAnimateWhenTargetReached)
        .field("activeGameobject", &T::activeGameobject)
        .field("finishedUsingItemMarkHolder", &T::finishedUsingItemMarkHolder)
        .field("hideTargetGraphics", &T::hideTargetGraphics)
        .field("swapItemGraphics", &T::swapItemGraphics)
        .field("activeItemGraphicsHolder", &T::activeItemGraphicsHolder)
        .field("inactiveItemGraphicsHoler", &T::inactiveItemGraphicsHoler)
        .field("setItemScaleWhenTargetReached", &T::setItemScaleWhenTargetReached)
        .field("itemReachedScale", &T::itemReachedScale)
        .field("targetsStayOnPatient", &T::targetsStayOnPatient)
        .field("itemSound", &T::itemSound)
        .field("tappingAnimationHolder", &T::tappingAnimationHolder)
        .op("SetItemAwake", &T::SetItemAwake)
        .op("DisableMovementForAllItemsAfterTime", &T::DisableMovementForAllItemsAfterTime)
        .op("EnableMovementForAllItems", &T::EnableMovementForAllItems);
    // State names are built from node names: a tool called Strip needs StripIdle and
    // StripTapingFinal, so renaming the node changes what its animator must hold. The spots are
    // read from allTargetItems, which set-up empties, so their states are listed only before the
    // draw.
    t.uses([](const T& h, std::vector<NameRef>& out) {
        usesSounds(out, {"SmallParticle", "BigParticle", h.itemSound});
        usesStates(out, h.checkIcon(), {"CheckIconFinished", "CheckIconVisible", "CheckIconInvis"});
        if (h.traits().doneMark && h.finishedUsingItemMarkHolder)
            usesStates(out, h.finishedUsingItemMarkHolder->get<Animator>(), {"ItemDoneAnimation"});
        const std::string name = h.node().name();
        usesStates(out, h.anim.get(), {name + "Idle", name + kFinalSuffix});
        if (!h.animationName.empty()) usesStates(out, h.anim.get(), {h.animationName});
        if (h.ObjectAnimateWhenTargetReached)
            for (const NodeRef& spot : h.allTargetItems)
                if (Node* pic = spot ? spot->childNamed("AnimationHolder") : nullptr)
                    usesStates(out, pic->get<Animator>(), {spot->name() + "Active"});
    });
}
TW_REGISTER_GAME_CLASS_IN(TapingItem, "TapingItem", GameId::Hospital, GameId::Dentist, GameId::Ear)

// ---- small helpers ---------------------------------------------------------------------------------------

ItemDragScript* TapingItem::drag() const { return get<ItemDragScript>(); }

LevelManager* TapingItem::levelManager() const { return levelStatics(world(), game()).levelManager.get(); }

bool TapingItem::allItemsDone() const { return levelStatics(world(), game()).allItemsDone; }

Animator* TapingItem::checkIcon() const {
    Node* icon = hints.tutorialCheckImageObjectHolder ? hints.tutorialCheckImageObjectHolder->child(0) : nullptr;
    return icon ? icon->get<Animator>() : nullptr;
}

void TapingItem::playOnAnim(const std::string& state) {
    if (Animator* a = anim.get()) a->play(state);
}

// Does nothing once the level's allItemsDone is set, so a late sad or idle state cannot replace
// the patient's closing look.
void TapingItem::playPatient(const char* state) {
    if (!thisItemMakesCharacterSad || allItemsDone()) return;
    LevelManager* lm = levelManager();
    if (Animator* a = lm ? lm->characterAnimator.get() : nullptr) a->play(state);
}

// Hint i belongs to spot i, so itemsDone is read with the same index. Spots without a hint have an
// empty entry or none and are skipped. With unfinishedOnly set, the hints of finished spots are
// left as they are.
void TapingItem::showHints(bool unfinishedOnly, bool on) {
    for (size_t i = 0; i < hints.indicatorImagesObjects.size(); ++i) {
        Node* hint = hints.indicatorImagesObjects[i].get();
        if (!hint) continue;
        bool done = i < itemsDone.size() && itemsDone[i];
        if (!unfinishedOnly || !done) hint->setActive(on);
    }
}

void TapingItem::showSpotsOnHintBar() {
    HintBar* bar = hints.tutorialObjectHolder ? hints.tutorialObjectHolder->get<HintBar>() : nullptr;
    if (!bar) return;
    std::vector<SpriteName> pictures;
    // The bar gets a count, not which spots are done: with spots A, B, C and only B finished it
    // receives three pictures and 1. Empty spots add neither a picture nor to the count.
    size_t done = 0;
    for (size_t i = 0; i < targetItems.size(); ++i) {
        if (!targetItems[i]) continue;
        pictures.push_back(HintBar::pictureOf(targetItems[i].get()));
        if (i < itemsDone.size() && itemsDone[i]) ++done;
    }
    bar->show(pictures, done);
}

// Returns -1 for null or for a node that is not a drawn spot; callers test for it before using the
// result as an index.
int TapingItem::targetIndexOf(const Node* n) const {
    if (!n) return -1;
    for (size_t i = 0; i < targetItems.size(); ++i)
        if (targetItems[i].get() == n) return int(i);
    return -1;
}

// True for an empty list as well, which is why a tool with no spots drawn refuses to be grabbed.
bool TapingItem::CheckIfAllItemsAreFinished() const {
    return std::all_of(itemsDone.begin(), itemsDone.end(), [](bool d) { return d; });
}

// ---- set-up ------------------------------------------------------------------------------------------------

void TapingItem::start() {
    // Done here as well as in set-up, so a tool whose spots are not drawn yet already shows its
    // inactive look.
    if (swapItemGraphics) {
        if (activeItemGraphicsHolder) activeItemGraphicsHolder->setActive(false);
        if (inactiveItemGraphicsHoler) inactiveItemGraphicsHoler->setActive(true);
    }
}

void TapingItem::SetItemAwake() {
    // A second run would find allTargetItems empty, draw nothing and leave itemsDone empty, so the
    // tool would count as finished with its spots untreated.
    if (setUpDone_) {
        log::warn("TapingItem '", node().path(), "': spots already drawn, set-up ignored");
        return;
    }
    setUpDone_ = true;
    // Faults that would leave the child with a tool pressed onto its spot and every other tool locked.
    if (!itemAnimatedWhenOverItem)
        log::warn("TapingItem '", node().path(), "': itemAnimatedWhenOverItem is off; its taps play no animation");
    if (!tappingAnimationHolder)
        log::warn("TapingItem '", node().path(), "': no tappingAnimationHolder; it shows no tap hint");

    // Hides the marks while they are still in one list; the draw then moves the chosen ones to
    // indicatorImagesObjects.
    for (NodeRef& hint : hints.allIndicatorImagesObjectHolders)
        if (hint) hint->setActive(false);
    tapsOnItem = 0;
    canTap = true;
    itemsDone.clear();
    targetIndices.clear();
    TargetDraw draw{allTargetItems, targetItems, targetIndices, &hints.allIndicatorImagesObjectHolders,
                    &hints.indicatorImagesObjects};
    bool shortHints = false;
    int n = drawTargets(world(), draw, targetItemsCountMin, targetItemsCountMax, "TapingItem '" + node().path() + "'",
                        {}, &shortHints);
    if (shortHints) log::error("TapingItem '", node().path(), "': the hint list is shorter than the spots");
    // Sized by the number really drawn, which can be lower than the number asked for, so that
    // entry i stands for targetItems[i].
    itemsDone.assign(size_t(n), false);
    if (n > 1) log::info("TapingItem '", node().path(), "': ", n, " spots drawn; each takes its own taps");
    // The draw has taken the chosen spots out of this list, so what remains was not picked and is
    // removed from the scene. Clearing the list afterwards drops the handles to the destroyed
    // nodes.
    for (NodeRef& left : allTargetItems)
        if (left) world().destroy(left.get());
    allTargetItems.clear();
    if (swapItemGraphics) {
        if (activeItemGraphicsHolder) activeItemGraphicsHolder->setActive(false);
        if (inactiveItemGraphicsHoler) inactiveItemGraphicsHoler->setActive(true);
    }
}

// ---- grab and let go -------------------------------------------------------------------------------------

bool TapingItem::onPointerDown(const PointerEvent&) {
    // Tested before the drag checks, because a tool on its spot must take taps whatever state its
    // drag behaviour is in. A press during a running tap is swallowed too, so it cannot turn into
    // a grab.
    if (readyForTapping) {
        if (canTap) startCoroutine(tap(), "Tap");
        return true;  // a press on the tool on its spot is a tap, never a grab
    }
    ItemDragScript* d = drag();
    if (flying_ || !d || !d->enabled() || CheckIfAllItemsAreFinished()) return false;
    grab();
    return true;
}

void TapingItem::grab() {
    held_ = true;
    showHints(true, true);
    if (hints.buttonsHolder) hints.buttonsHolder->setActive(false);
    if (Image* img = hints.tutorialImageHolder.get()) img->sprite = hints.thisItemTutorialImage;
    showSpotsOnHintBar();
    if (hints.tutorialObjectHolder) hints.tutorialObjectHolder->setActive(true);
    if (Animator* icon = checkIcon()) icon->play(CheckIfAllItemsAreFinished() ? "CheckIconVisible" : "CheckIconInvis");
    playPatient("CharacterSad");
    // The patient's spots are drawn in front of the shelf while the tool is out.
    if (!targetItems.empty() && targetItems[0])
        if (Node* holder = targetItems[0]->parent()) holder->setAsLastSibling();
    if (swapItemGraphics) {
        if (activeItemGraphicsHolder) activeItemGraphicsHolder->setActive(true);
        if (inactiveItemGraphicsHoler) inactiveItemGraphicsHoler->setActive(false);
    }
}

void TapingItem::onPointerUp(const PointerEvent&) {
    ItemDragScript* d = drag();
    // A release in flight or on the spot is not a put-down: letGo would bring the button bar back
    // while the tool is still at work. finishSpot restores the bar in that case.
    if (readyForTapping || flying_ || !d || !d->enabled()) return;
    letGo();
}

void TapingItem::onApplicationPause(bool paused) {
    // The drag behaviour drops a tool in the hand on a pause; the level gets its buttons back as on a release.
    // A tool on its spot stays there: its taps go on after the pause.
    if (paused && held_ && !flying_ && !readyForTapping) letGo();
    // Does not look at paused, so the landed scale is set again both on going into the pause and
    // on coming back.
    if (readyForTapping && setItemScaleWhenTargetReached) node().setLocalScale(itemReachedScale);
}

// Undoes what grab showed. Hints go off for finished and unfinished spots alike, and the button
// bar takes the panel's place again.
void TapingItem::letGo() {
    held_ = false;
    showHints(false, false);
    if (hints.tutorialObjectHolder) hints.tutorialObjectHolder->setActive(false);
    if (hints.buttonsHolder) hints.buttonsHolder->setActive(true);
    playPatient("CharacterIdle");
}

// ---- onto the spot ---------------------------------------------------------------------------------------

void TapingItem::onTriggerEnter(BoxCollider& other) {
    ItemDragScript* d = drag();
    // Requiring isHoldingItem keeps a tool on its way home from sticking to a spot it passes,
    // since finishSpot clears that flag before the return.
    if (!d || !d->isHoldingItem || flying_ || readyForTapping) return;
    int i = targetIndexOf(&other.node());
    if (i < 0) return;
    activeGameobject = NodeRef(&other.node());
    if (size_t(i) < itemsDone.size() && itemsDone[size_t(i)]) return;
    showHints(false, false);
    if (tappingAnimationHolder) tappingAnimationHolder->setActive(true);
    GoToPositionAndAnimate(other.node().position(), 0);
}

void TapingItem::GoToPositionAndAnimate(Vec3 targetPosition, float) {
    // Restarting by name keeps a single flight going, so two coroutines never pull the tool toward
    // different points.
    stopCoroutine("FlyTo");
    startCoroutine(flyTo(targetPosition), "FlyTo");
}

// Steps of 0.2 units every 0.02 seconds make about 10 units a second, so a spot 2 units away is
// reached in roughly 0.2 seconds. flying_ ends and readyForTapping begins with no wait between
// them, so no frame finds the tool on its spot but open to a grab.
Task TapingItem::flyTo(Vec3 goal) {
    flying_ = true;
    held_ = false;
    takeForFlight(hints, drag(), true);
    DisableMovementForAllItemsAfterTime(0);
    co_await flyNodeTo(node(), goal, kFlightStep, kFlightStepSeconds, kLandingDistance);
    Node* spot = activeGameobject.get();
    if (ObjectAnimateWhenTargetReached && spot)
        if (Node* pic = spot->childNamed("AnimationHolder"))
            if (auto* a = pic->get<Animator>()) a->play(spot->name() + "Active");
    flying_ = false;
    readyForTapping = true;
    // Each spot takes its own taps (a tool with one spot, as designed, starts from set-up's count).
    tapsOnItem = 0;
    // The last tap on an earlier spot leaves canTap false, so without this a second spot would
    // never accept a tap.
    canTap = true;
    // The flight may stop up to kLandingDistance short; this closes the gap so the tool sits
    // exactly on the spot.
    node().setPosition(goal);
    if (setItemScaleWhenTargetReached) node().setLocalScale(itemReachedScale);
    // Found by its place among the children, so reordering the tool's children changes what
    // appears on landing.
    if (Node* pressed = node().child(1)) pressed->setActive(true);
    if (traits().flightLocksInnerTools)
        if (LevelManager* lm = levelManager()) lm->DeactivateInnerItemsMovement();
}

void TapingItem::DisableMovementForAllItemsAfterTime(float seconds) { startCoroutine(lockAfter(seconds), "LockTools"); }

// Zero or less still waits one frame, so the lock is never immediate and EnableMovementForAllItems
// can cancel it before it lands.
Task TapingItem::lockAfter(double seconds) {
    if (seconds > 0)
        co_await wait(seconds);
    else
        co_await nextFrame();
    lockTools(node(), levelManager());
}

void TapingItem::EnableMovementForAllItems() {
    // A lock still waiting for its frame would otherwise land after this unlock.
    stopCoroutine("LockTools");
    unlockTools(node(), levelManager());
}

// ---- taps ------------------------------------------------------------------------------------------------

Task TapingItem::tap() {
    canTap = false;
    // Watchers run before the count goes up, so on the first tap they read tapsOnItem as 0.
    for (TapWatcher* w : node().getAll<TapWatcher>()) w->tapTaken(*this);
    if (!itemSound.empty()) SoundManager::playSound(world(), game(), itemSound);
    // With tapsNeeded at 3, the taps that start at counts 0 and 1 play animationName and the one
    // at 2 plays the final state. With tapsNeeded at 1 the first tap is already the final one.
    if (itemAnimatedWhenOverItem)
        playOnAnim(tapsOnItem < tapsNeeded - 1 ? animationName : node().name() + kFinalSuffix);
    if (tappingAnimationHolder) tappingAnimationHolder->setActive(false);
    co_await wait(kTapSeconds);
    // Counted only after the animation has run, so the spot is not finished until the final state
    // has had its 0.7 seconds; three taps take at least 2.1 seconds.
    ++tapsOnItem;
    if (tapsOnItem < tapsNeeded) {
        canTap = true;
        if (tappingAnimationHolder) tappingAnimationHolder->setActive(true);
        co_return;
    }
    finishSpot();
    // A copy, because the picture is hidden a second later, when the tool may already be on
    // another spot and activeGameobject may have changed.
    NodeRef spot = activeGameobject;
    if (hideTargetGraphics) startCoroutine(hideSpotPicture(spot), "HideSpot");
    if (playFinishedItemUsingParticle) {
        SoundManager::playSound(world(), game(), "SmallParticle");
        Node* holder = spot ? spot->childNamed("ParticleHolder") : nullptr;
        if (auto* p = holder ? holder->get<ParticleSystem>() : nullptr) p->play();
    }
    EnableMovementForAllItems();
    // Not tied to flightLocksInnerTools: the call is made in games whose flight leaves the inner
    // tools alone too.
    if (LevelManager* lm = levelManager()) lm->ActivateInnerItemsMovement();
}

void TapingItem::finishSpot() {
    int i = targetIndexOf(activeGameobject.get());
    // Has to be marked before the check below, or the last spot would never lead to finishTool.
    if (i >= 0 && size_t(i) < itemsDone.size()) itemsDone[size_t(i)] = true;
    playOnAnim(node().name() + "Idle");
    // Lets the drag behaviour take the tool home; it is no longer held, so onTriggerEnter ignores
    // spots on the way.
    if (ItemDragScript* d = drag()) {
        d->isHoldingItem = false;
        d->returnToStartPosition = true;
    }
    // Hints of finished spots were already switched off when the tool touched its spot.
    showHints(true, false);
    if (CheckIfAllItemsAreFinished()) {
        finishTool();
    } else {
        // Another spot is left: the tool goes home and can be picked up for it.
        readyForTapping = false;
        if (hints.tutorialObjectHolder) hints.tutorialObjectHolder->setActive(false);
        if (hints.buttonsHolder) hints.buttonsHolder->setActive(true);
    }
}

void TapingItem::finishTool() {
    if (Animator* icon = checkIcon()) icon->play("CheckIconFinished");
    if (traits().doneMark && finishedUsingItemMarkHolder)
        if (auto* mark = finishedUsingItemMarkHolder->get<Animator>()) mark->play("ItemDoneAnimation");
    if (hints.tutorialObjectHolder) hints.tutorialObjectHolder->setActive(false);
    if (hints.buttonsHolder) hints.buttonsHolder->setActive(true);
    readyForTapping = false;
    // The patient's own look first: the count that ends the treatment makes the patient happy, and stays.
    playPatient("CharacterIdle");
    LevelManager* lm = levelManager();
    if (!lm) {
        log::error("TapingItem '", node().path(), "': finished without a level manager to count it");
        return;
    }
    // completeToolTask stays first in the condition because it does the counting, which must
    // happen whatever the traits say. With three phaseQuests the last phase is 2; the cast to int
    // makes an empty list give -1 instead of a huge unsigned number.
    if (lm->completeToolTask() && traits().lastPhaseMovesCamera && lm->currentPhase == int(lm->phaseQuests.size()) - 1)
        lm->CameraButtonPhaseClicked();
}

Task TapingItem::hideSpotPicture(NodeRef spot) {
    co_await wait(kHideTargetDelay);
    // Hides only the picture child. The spot itself stays active, and so does the particle holder
    // looked up under it.
    if (Node* pic = spot ? spot->childNamed("AnimationHolder") : nullptr) pic->setActive(false);
}

}  // namespace tw::game
