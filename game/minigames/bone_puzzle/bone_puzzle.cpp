/*
 * Runs a puzzle in which loose fragments are dragged onto slots with the same boneIndex, then
 * hands the win back to the x-ray tool. Enabling the panel registers the manager in
 * BonePuzzleStatics and, after a short wait, resets the fragments. A fragment that meets its slot
 * looks the manager up there and reports a point; when the points reach maxPoints, the completion
 * runs in stages: announce, mark the target, finish. The stage is kept in stage_, so a panel
 * closed halfway can carry out what is left. One script serves both fragments (part set) and slots
 * (part clear).
 */
#include "game/minigames/bone_puzzle/bone_puzzle.h"

#include <algorithm>

#include "engine/anim/animator.h"
#include "engine/core/log.h"
#include "engine/core/reflect_builder.h"
#include "engine/core/world.h"
#include "engine/physics/box_collider.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "game/level/hold_item_over_item.h"
#include "game/level/item_drag_script.h"
#include "game/level/level_manager.h"
#include "game/minigames/item_game.h"
#include "game/shell/menu_manager.h"
#include "game/shell/name_uses.h"
#include "game/shell/sound_manager.h"
#include "game/variants/per_game.h"

namespace tw::game {

namespace {
// The base row: the other games' rows are copies of it with some switches changed, so a change
// here reaches every game that does not override that switch.
constexpr BonePuzzleTraits kHospital{.progressBar = false,
                                     .closeButtonLock = false,
                                     .winParticle = false,
                                     .toothFixed = false,
                                     .releaseUnscales = false,
                                     .startUnscales = false,
                                     .countsTool = false,
                                     .checkIcon = true,
                                     .doneMark = true,
                                     .phaseCheck = false,
                                     .sendsToolHome = false};
constexpr BonePuzzleTraits barred() {
    BonePuzzleTraits t = kHospital;
    t.progressBar = true;
    t.doneMark = false;
    return t;
}
// Both games built here lock the close button during the win and send the tool home. The ear game
// adds the particle, the tool count, the phase check and the unscaling at the start; the dentist
// game plays the tooth animation instead.
constexpr BonePuzzleTraits closingButton(bool ear) {
    BonePuzzleTraits t = kHospital;
    t.closeButtonLock = true;
    t.winParticle = ear;
    t.toothFixed = !ear;
    t.releaseUnscales = true;
    t.startUnscales = ear;
    t.countsTool = ear;
    t.checkIcon = false;
    t.phaseCheck = ear;
    t.sendsToolHome = true;
    return t;
}
}  // namespace

const BonePuzzleTraits& bonePuzzleTraits(GameId game) {
    static constexpr PerGame<BonePuzzleTraits> table{{GameId::Hospital, kHospital},
                                                     {GameId::Dentist, closingButton(false)},
                                                     {GameId::Ear, closingButton(true)},
                                                     {GameId::Hand, barred()},
                                                     {GameId::Foot, barred()}};
    return table[game];
}

void BonePuzzleManager::describe(TypeBuilder<BonePuzzleManager>& t) {
    using M = BonePuzzleManager;
    t.field("boneParts", &M::boneParts)
        .field("progressBar", &M::progressBar)
        .field("progressBarFillSpeed", &M::progressBarFillSpeed)
        .field("onePointFillAmount", &M::onePointFillAmount)
        .field("bonePartsReturningSpeed", &M::bonePartsReturningSpeed)
        .field("bonePartsDraggingSpeed", &M::bonePartsDraggingSpeed)
        .field("maxPoints", &M::maxPoints)
        .field("rendgenItem", &M::rendgenItem)
        .field("gameStarted", &M::gameStarted)
        .field("closeButtonFinishedAnimationHolder", &M::closeButtonFinishedAnimationHolder)
        .field("closeButton", &M::closeButton)
        .field("brokenToothAnimator", &M::brokenToothAnimator)
        .field("winParticle", &M::winParticle)
        .op("StartGame", &M::StartGame)
        .op("UpdateProgressBar", &M::UpdateProgressBar)
        .op("GameCompleted", &M::GameCompleted)
        .op("CloseBonesGame", &M::CloseBonesGame);
    t.uses([](const M& m, std::vector<NameRef>& out) {
        usesSounds(out, {"BigParticle", "BoneMatchedSound"});
        // Declared under the same trait that lets announce() play the state, so the two conditions
        // have to change together.
        if (m.traits().toothFixed) usesStates(out, m.brokenToothAnimator.get(), {"ToothFixed"});
    });
}
TW_REGISTER_GAME_CLASS(BonePuzzleManager, "BonePuzzleManager")

BonePuzzleManager* BonePuzzleManager::running(World& world, GameId game) {
    return world.state<BonePuzzleStatics>(std::string(contextName(game))).bonePuzzleManager.get();
}

// The score lives in the world's state under the game's context name, not in the manager, so each
// call looks it up again.
int& BonePuzzleManager::pointsRef() { return world().state<BonePuzzleStatics>(std::string(contextName(game()))).points; }
int BonePuzzleManager::points() const {
    // The cast only reaches the non-const accessor; the score is read here, not changed.
    return const_cast<BonePuzzleManager*>(this)->pointsRef();
}

// ---- life ------------------------------------------------------------------------------------------------

void BonePuzzleManager::onEnable() {
    // Registered before the round starts, because the fragments find their manager through this
    // entry. The panel enabled last is the one they report to.
    world().state<BonePuzzleStatics>(std::string(contextName(game()))).bonePuzzleManager = Ref<BonePuzzleManager>(this);
    // Every opening starts the puzzle afresh: a second target of the x-ray tool would otherwise reopen a won
    // puzzle with nothing left to place, and the child could never finish it.
    StartGame();
}

void BonePuzzleManager::onDisable() {
    // A panel destroyed with its scene (still active) is left be.
    if (node().activeInHierarchy()) return;
    // Closed while the win was still being handed back: the rest is done at once, or the target would stay
    // open and the other tools locked.
    if (completing()) {
        // The checks fall through on purpose, since each step moves stage_ on. From Waiting,
        // announce() sets Announced, so markTarget() runs too and then finish(); from Marked only
        // finish() is left.
        if (stage_ == Stage::Waiting) announce();
        if (stage_ == Stage::Announced) markTarget();
        finish();
        return;
    }
    // Closed before the win: the tools are given back, so the child can bring the x-ray again.
    if (stage_ == Stage::Idle) CompleteToolTarget(rendgenItem.get(), openedTargetIndex(rendgenItem.get())).releaseAllTools();
}

// The old coroutines are stopped before the state is cleared; a count or completion left over from
// the last round would otherwise act on the new one.
void BonePuzzleManager::StartGame() {
    stopCoroutine("StartSequence");
    stopCoroutine("Completion");
    stopCoroutine("CountPoint");
    stage_ = Stage::Idle;
    pointsRef() = 0;
    if (closeButtonFinishedAnimationHolder) closeButtonFinishedAnimationHolder->setActive(false);
    startCoroutine(startSequence(), "StartSequence");
}

Task BonePuzzleManager::startSequence() {
    co_await wait(kStartWait);
    gameStarted = true;
    // Cleared a second time because a fragment placed during the wait is put back by the loop
    // below, and its point has to go with it.
    pointsRef() = 0;
    const BonePuzzleTraits& tr = traits();
    for (const NodeRef& n : boneParts) {
        BonePartScript* p = n ? n->get<BonePartScript>() : nullptr;
        // The dragging speed has to be handed over each round, since a match sets the fragment's
        // speed to 0.
        if (p) p->resetPart(bonePartsDraggingSpeed, tr.startUnscales);
    }
    // Undoes announce(), which hides both the bar and the image of its parent node.
    if (tr.progressBar && progressBar) {
        progressBar->fillAmount = 0;
        progressBar->setEnabled(true);
        if (Node* frame = progressBar->node().parent())
            if (Image* img = frame->get<Image>()) img->setEnabled(true);
    }
    // Replaces the scene's value. With maxPoints 4 each point is worth 0.25 of the bar; with 0 the
    // share is 1, which avoids a division by zero.
    onePointFillAmount = maxPoints > 0 ? 1.0f / float(maxPoints) : 1.0f;
}

// ---- points ----------------------------------------------------------------------------------------------

void BonePuzzleManager::UpdateProgressBar() {
    // The point counts at once; the coroutine only lets the bar catch up and then tests for the
    // win.
    ++pointsRef();
    startCoroutine(countPoint(), "CountPoint");
}

Task BonePuzzleManager::countPoint() {
    if (traits().progressBar && progressBar) {
        Image& bar = *progressBar;
        bar.fillAmount = std::min(1.0f, bar.fillAmount + progressBarFillSpeed);
        for (bool first = true;; first = false) {
            // Worked out again on each pass, so a point scored while the bar is filling moves the
            // goal on. With maxPoints 4 and two points it is 0.25 * 2 - 0.01 = 0.49.
            float goal = onePointFillAmount * float(pointsRef()) - 0.01f;
            // The fill is capped at 1, so a goal above that could never be reached: 5 points of 4
            // give 1.24. The second test ends the loop on a full bar.
            if (!(bar.fillAmount < goal) || (!first && bar.fillAmount >= 1)) break;
            bar.fillAmount = std::min(1.0f, bar.fillAmount + progressBarFillSpeed);
            co_await wait(kFillStepSeconds);
        }
    } else {
        // There is no bar to wait for, yet the test for the win still comes only at the end of the
        // frame.
        co_await endOfFrame();
    }
    // Tested after the filling, so the win starts once the bar has caught up with the last point.
    if (pointsRef() == maxPoints) {
        log::info("Game finished points!");
        GameCompleted();
    }
}

// ---- the win ---------------------------------------------------------------------------------------------

void BonePuzzleManager::GameCompleted() {
    if (completing()) return;  // one hand-back per win
    startCoroutine(completion(), "Completion");
}

// The target's index is taken once, before the first wait, so markTarget() and finish() act on the
// same target. The panel can be disabled during either wait; stage_ then tells onDisable() where
// to go on. Marked lasts beyond a moment only in the games that send the tool home, as the others
// go straight on to finish().
Task BonePuzzleManager::completion() {
    stage_ = Stage::Waiting;
    index_ = openedTargetIndex(rendgenItem.get());
    // Stays locked until finish(), which unlocks the button in every game.
    if (traits().closeButtonLock && closeButton) closeButton->interactable = false;
    co_await wait(kFinishWait);
    announce();
    markTarget();
    if (traits().sendsToolHome) co_await wait(kHomeWait);
    finish();
}

void BonePuzzleManager::announce() {
    stage_ = Stage::Announced;
    const BonePuzzleTraits& tr = traits();
    if (tr.progressBar && progressBar) {
        progressBar->setEnabled(false);
        if (Node* frame = progressBar->node().parent())
            if (Image* img = frame->get<Image>()) img->setEnabled(false);
    }
    if (tr.winParticle && winParticle) winParticle->setActive(true);
    if (tr.toothFixed && brokenToothAnimator) brokenToothAnimator->play("ToothFixed");
    if (ItemGame* marker = get<ItemGame>()) marker->GameFinished();
    // Only a warning: the later stages still run, so the close button is unlocked even then.
    if (!rendgenItem) log::warn("BonePuzzleManager '", node().path(), "' was won without an x-ray tool to hand the target to");
}

void BonePuzzleManager::markTarget() {
    stage_ = Stage::Marked;
    const BonePuzzleTraits& tr = traits();
    CompleteToolTarget steps(rendgenItem.get(), index_);
    steps.markTarget();
    // Shown before the allDone() test, so it appears for each target won and not just the last.
    // StartGame() hides it again.
    if (!tr.progressBar && closeButtonFinishedAnimationHolder) closeButtonFinishedAnimationHolder->setActive(true);
    // Asked after markTarget(), so that the target just won is taken into account. When it is
    // false the remaining marks are skipped, but finish() still follows.
    allDone_ = steps.allDone();
    if (!allDone_) return;
    if (tr.countsTool) steps.countTool();
    if (tr.checkIcon) steps.playCheckIcon();
    if (tr.doneMark) steps.playDoneMark();
    if (tr.phaseCheck) steps.phaseCheck(false);
}

void BonePuzzleManager::finish() {
    // Set first, so that a later disable neither repeats the hand-back nor releases the tools
    // again.
    stage_ = Stage::Done;
    CompleteToolTarget steps(rendgenItem.get(), index_);
    // The games that send the x-ray home do so; the others free every tool here, which the panel's close
    // would otherwise never do.
    if (traits().sendsToolHome) steps.sendToolHome();
    steps.releaseAllTools();
    if (closeButton) closeButton->interactable = true;
    log::info("Game finished!");
}

void BonePuzzleManager::CloseBonesGame() {
    Node* canvas = world().findQuiet("Canvas");
    MenuManager* menus = canvas ? canvas->get<MenuManager>() : nullptr;
    // A missing 'Canvas' and a 'Canvas' without a menu manager end here alike, and the panel stays
    // open.
    if (!menus) {
        log::warn("BonePuzzleManager '", node().path(), "': no menu manager on 'Canvas' to close the panel");
        return;
    }
    menus->ClosePopUpMenu(&node());
}

// ---- BonePartScript --------------------------------------------------------------------------------------

void BonePartScript::describe(TypeBuilder<BonePartScript>& t) {
    using B = BonePartScript;
    t.field("boneIndex", &B::boneIndex)
        .field("boneMatched", &B::boneMatched)
        .field("startPosition", &B::startPosition)
        .field("holdingThisPart", &B::holdingThisPart)
        .field("smallImageObject", &B::smallImageObject)
        .field("part", &B::part)
        .op("ReturnToStartPosition", &B::ReturnToStartPosition);
    t.uses([](const B& b, std::vector<NameRef>& out) {
        // Only slots declare the state: a match plays it on the slot's animator, not on the
        // fragment's.
        if (!b.part) usesStates(out, b.get<Animator>(), {"BonesSuccess"});
    });
}
TW_REGISTER_GAME_CLASS(BonePartScript, "BonePartScript")

BoxCollider* BonePartScript::collider() const { return get<BoxCollider>(); }
ItemDragScript* BonePartScript::drag() const { return get<ItemDragScript>(); }

void BonePartScript::start() {
    // resetPart() may have called this already. A second run would take a moved fragment's place
    // as its start and forget a match.
    if (started_) return;
    started_ = true;
    boneMatched = false;
    startPosition = node().localPosition();
}

void BonePartScript::resetPart(float draggingSpeed, bool unscale) {
    start();  // the start sequence can come before the fragment's first frame
    // Both glides end before the fragment is moved, or their next step would carry it away from
    // its start again.
    stopCoroutine("Return");
    stopCoroutine("Place");
    returning_ = placing_ = false;
    boneMatched = false;
    holdingThisPart = false;
    node().setLocalPosition(startPosition);
    // Live only while held: a fragment lying loose never places itself.
    if (BoxCollider* c = collider()) c->setEnabled(false);
    if (ItemDragScript* d = drag()) {
        d->setEnabled(true);
        d->isHoldingItem = false;
        // The fragment's own glide takes it back, not the tool's glide to a shelf.
        d->returnToStartPosition = false;
        d->returningToStartPosition = false;
        d->draggingSpeed = draggingSpeed;
        if (unscale) d->originalScale = {1, 1, 1};
    }
    if (smallImageObject) smallImageObject->setActive(true);
}

// Slots and placed fragments refuse the press. Grabbing a fragment on its way back stops the
// glide, which would otherwise pull against the drag.
bool BonePartScript::onPointerDown(const PointerEvent&) {
    if (!part || boneMatched) return false;
    stopCoroutine("Return");
    returning_ = false;
    holdingThisPart = true;
    if (BoxCollider* c = collider()) c->setEnabled(true);
    return true;
}

void BonePartScript::onPointerUp(const PointerEvent&) {
    // A match can happen with the finger still down, so this release may belong to a placed
    // fragment. Gliding back now would pull it out of its slot.
    if (!part || boneMatched) {
        if (bonePuzzleTraits(game()).releaseUnscales)
            if (ItemDragScript* d = drag()) d->scaleWhenGrabbed = false;
        return;
    }
    letGo();
}

void BonePartScript::onApplicationPause(bool paused) {
    // No release reaches a fragment across a pause; it is let go as if the finger had lifted.
    if (paused && holdingThisPart && !boneMatched) letGo();
}

void BonePartScript::letGo() {
    // onTriggerEnter() tests this flag too, so a fragment that has been let go can no longer
    // match.
    holdingThisPart = false;
    if (BoxCollider* c = collider()) c->setEnabled(false);
    ReturnToStartPosition();
}

void BonePartScript::ReturnToStartPosition() {
    // A glide already under way is stopped first, so that two never move the same fragment.
    stopCoroutine("Return");
    startCoroutine(returnGlide(), "Return");
}

Task BonePartScript::returnGlide() {
    // Comes before the early exit below, so the scale is restored even when the fragment stays
    // where it is.
    if (bonePuzzleTraits(game()).releaseUnscales) node().setLocalScale({1, 1, 1});
    // Distances on the panel's plane: the drag gives a held fragment a depth of its own.
    auto apart = [&] {
        Vec3 at = node().localPosition();
        return Vec2{startPosition.x - at.x, startPosition.y - at.y}.length();
    };
    if (apart() < kSnapDistance) co_return;  // let go near its start: it stays where it is
    BonePuzzleManager* m = BonePuzzleManager::running(world(), game());
    // The scene's units are reference pixels of the fitted canvas, so the step already follows the screen.
    float step = m ? m->bonePartsReturningSpeed : 40.0f;
    returning_ = true;
    for (;;) {
        Vec3 at = node().localPosition();
        float d = apart();
        // Constant steps, the last one landing exactly: with a step of 40 and 100 to go, the
        // distance runs 60, 20, 0. The division is reached only when d is greater than the step,
        // so d is not zero there.
        Vec3 to = d <= step ? startPosition : at + (startPosition - at) * (step / d);
        // The depth goes back to the start's at the first step, while x and y are still on their
        // way.
        node().setLocalPosition({to.x, to.y, startPosition.z});
        co_await wait(kReturnStepSeconds);
        // Measured again after the wait; a fragment that is close enough is put exactly on its
        // start, depth included.
        if (apart() <= kSnapDistance) node().setLocalPosition(startPosition);
        if (apart() < kSnapDistance) break;
    }
    returning_ = false;
}

void BonePartScript::onTriggerEnter(BoxCollider& other) {
    if (!part || boneMatched || !holdingThisPart) return;
    const BonePartScript* slot = other.node().get<BonePartScript>();
    // Other fragments and slots with another index are ignored, and the fragment stays held: index
    // 2 over slot 3 does nothing, over slot 2 it matches.
    if (!slot || slot->part || slot->boneIndex != boneIndex) return;
    stopCoroutine("Return");
    returning_ = false;
    holdingThisPart = false;
    // From here on presses, releases and further triggers are turned away at their first test, so
    // a fragment scores once per round.
    boneMatched = true;
    stopCoroutine("Place");
    // The slot's local position is used as the fragment's own, so both need parents that share the
    // same local space.
    startCoroutine(placeGlide(other.node().localPosition()), "Place");
    if (ItemDragScript* d = drag()) {
        // The finger may still be down, so the drag is told to stop following it.
        d->draggingSpeed = 0;
        d->isHoldingItem = false;
    }
    if (BoxCollider* c = collider()) c->setEnabled(false);
    SoundManager::playSound(world(), game(), "BoneMatchedSound");
    if (auto* a = other.node().get<Animator>()) a->play("BonesSuccess");
    if (smallImageObject) smallImageObject->setActive(false);
    if (BonePuzzleManager* m = BonePuzzleManager::running(world(), game())) {
        // The point is reported at the match, while the fragment may still be gliding into its
        // slot.
        m->UpdateProgressBar();
    } else {
        log::warn("BonePartScript '", node().path(), "' was placed with no bone puzzle running to count it");
    }
}

Task BonePartScript::placeGlide(Vec3 target) {
    placing_ = true;
    // The drag is switched off so that it cannot move the fragment during the glide; resetPart()
    // switches it on again.
    if (ItemDragScript* d = drag()) d->setEnabled(false);
    for (;;) {
        Vec3 at = node().localPosition();
        // Each step covers only a share of what is left, so the glide nears the target without
        // having to reach it; this distance ends it.
        if (Vec2{target.x - at.x, target.y - at.y}.length() <= kPlacedDistance) break;
        // With t at 0.5, a distance of 100 shrinks to 50, then 25. The clamp makes a long frame
        // land on the target instead of shooting past it.
        float t = std::clamp(kPlaceRate * float(world().deltaTime()), 0.0f, 1.0f);
        node().setLocalPosition({at.x + (target.x - at.x) * t, at.y + (target.y - at.y) * t, 0});
        co_await wait(kPlaceStepSeconds);
    }
    // Closes the remaining gap and takes on the slot's depth, which the steps above hold at 0.
    node().setLocalPosition(target);
    placing_ = false;
}

}  // namespace tw::game
