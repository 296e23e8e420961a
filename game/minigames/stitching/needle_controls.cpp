/*
 * Runs a stitching panel in which a held needle trails the pointer, and passing it over a thread's
 * first end and then its second end stitches that thread. The script on the needle turns pointer
 * and trigger events into calls on the panel, which it looks up in per-game world state filled in
 * when the panel is enabled. Each stitch advances the wound picture and the count, and the last
 * one starts a coroutine that announces the win, marks the treated target and releases the tools.
 * That coroutine records its progress in a stage field, so closing the panel midway can finish
 * just the steps still owed. A traits table selects the pointer limit, tilt, sounds and completion
 * marks for each game.
 */
#include "game/minigames/stitching/needle_controls.h"

#include <algorithm>
#include <array>
#include <limits>

#include "engine/anim/animator.h"
#include "engine/core/log.h"
#include "engine/core/reflect_builder.h"
#include "engine/core/world.h"
#include "engine/physics/box_collider.h"
#include "engine/ui/image.h"
#include "game/level/hold_item_over_item.h"
#include "game/level/level_manager.h"
#include "game/minigames/item_game.h"
#include "game/shell/name_uses.h"
#include "game/shell/sound_manager.h"
#include "game/variants/per_game.h"

namespace tw::game {

namespace {
using S = StitchTraits;
// The base for the whole table: the two builders below copy it and override some fields, so a
// change here also reaches every game that does not override that field.
constexpr StitchTraits kHospital{.limit = S::PointerLimit::TopLimit,
                                 .tilt = S::Tilt::WoundAndNeedle,
                                 .stitchSound = "WoundStichedSound",
                                 .closeHint = true,
                                 .tutorialStrip = true,
                                 .checkIcon = true,
                                 .doneMark = S::DoneMark::WithCount,
                                 .offersNextPhase = true};
// Hand and Foot keep the hospital's top limit, tutorial strip and check icon. Only Foot tilts, and
// only Foot plays a done mark, after the target is shown treated.
constexpr StitchTraits handLike(bool foot) {
    StitchTraits t = kHospital;
    t.tilt = foot ? S::Tilt::WoundAndNeedle : S::Tilt::None;
    t.stitchSound = "BlueDirtSound";
    t.closeHint = false;
    t.doneMark = foot ? S::DoneMark::AfterTreated : S::DoneMark::None;
    t.offersNextPhase = false;
    return t;
}
// Dentist and Ear keep the hospital's stitch sound and close hint. Ear confines the needle to a
// box and tilts the wound alone; Dentist leaves the pointer unlimited and tilts both.
constexpr StitchTraits dentistLike(bool ear) {
    StitchTraits t = kHospital;
    t.limit = ear ? S::PointerLimit::Box : S::PointerLimit::None;
    t.tilt = ear ? S::Tilt::WoundOnly : S::Tilt::WoundAndNeedle;
    t.tutorialStrip = false;
    t.checkIcon = false;
    t.doneMark = ear ? S::DoneMark::WithCount : S::DoneMark::None;
    t.offersNextPhase = !ear;  // the dentist's last phase starts its photo step from here
    return t;
}

// The wound's picture advances by the number of stitches made, whichever thread was stitched.
constexpr std::array<const char*, 3> kWoundStates{"FirstStich", "SecondStich", "ThirdStich"};
// Collider names by thread: first end, second end.
constexpr std::array<std::array<const char*, 2>, 3> kEnds{{{"Collider11", "Collider12"},
                                                          {"Collider21", "Collider22"},
                                                          {"Collider31", "Collider32"}}};
}  // namespace

// The table is static, so the returned reference stays valid for the whole run and may be held
// inside a coroutine.
const StitchTraits& stitchTraits(GameId game) {
    static constexpr PerGame<StitchTraits> table{{GameId::Hospital, kHospital},
                                                 {GameId::Dentist, dentistLike(false)},
                                                 {GameId::Ear, dentistLike(true)},
                                                 {GameId::Hand, handLike(false)},
                                                 {GameId::Foot, handLike(true)}};
    return table[game];
}

void NeedleControls::describe(TypeBuilder<NeedleControls>& t) {
    using N = NeedleControls;
    t.field("needleMovementSpeed", &N::needleMovementSpeed)
        .field("holdingMouseDown", &N::holdingMouseDown)
        .field("threads", &N::threads)
        .field("threadsPatched", &N::threadsPatched)
        .field("needle", &N::needle)
        .field("needleStartPosition", &N::needleStartPosition)
        .field("woundAnimationHolder", &N::woundAnimationHolder)
        .field("gameStarted", &N::gameStarted)
        .field("woundAngle1", &N::woundAngle1)
        .field("woundAngle2", &N::woundAngle2)
        .field("closeButtonFinishedAnimationHolder", &N::closeButtonFinishedAnimationHolder)
        .field("needleItem", &N::needleItem)
        .field("topLimit", &N::topLimit)
        .op("StartGame", &N::StartGame)
        .op("AddPoint", &N::AddPoint)
        .op("GameCompleted", &N::GameCompleted)
        .op("MouseDown", &N::MouseDown)
        .op("MouseUp", &N::MouseUp);
    // Lists the sounds and animator states this class plays by name. The wound states repeat
    // kWoundStates, so a state added there belongs here too.
    t.uses([](const N& n, std::vector<NameRef>& out) {
        usesSounds(out, {"BigParticle", n.traits().stitchSound});
        usesStates(out, n.woundAnimationHolder.get(), {"Empty", "FirstStich", "SecondStich", "ThirdStich"});
        for (const NodeRef& thread : n.threads)
            if (thread) usesStates(out, thread->get<Animator>(), {"Empty", "Stiched"});
    });
}
TW_REGISTER_GAME_CLASS(NeedleControls, "NeedleControls")

NeedleControls* NeedleControls::running(World& world, GameId game) {
    return world.state<NeedleStatics>(std::string(contextName(game))).needleControls.get();
}

// ---- life ------------------------------------------------------------------------------------------------

void NeedleControls::awake() {
    // Drawn once: the wound keeps its tilt per target for the rest of the level.
    woundAngle1 = world().random().range(kMinTilt, kMaxTilt + 1);
    woundAngle2 = world().random().range(kMinTilt, kMaxTilt + 1);
}

// The limit is kept in screen coordinates, because moveNeedle compares it with the raw pointer
// before converting to world space. The huge default makes that comparison harmless when the limit
// line is not found. It is projected once, so a later camera move does not shift it.
void NeedleControls::start() {
    topLimit = {0, std::numeric_limits<float>::max(), 0};
    if (traits().limit != StitchTraits::PointerLimit::TopLimit) return;
    if (Node* line = world().findQuiet(kTopLimitPath))
        topLimit = world().camera().worldToScreen(line->position());
    else
        log::warn("No '", kTopLimitPath, "' in scene '", world().activeSceneName(), "'; the needle has no top limit");
}

void NeedleControls::onEnable() {
    holdingMouseDown = false;
    world().state<NeedleStatics>(std::string(contextName(game()))).needleControls = Ref<NeedleControls>(this);
    StartGame();
}

void NeedleControls::onDisable() {
    holdingMouseDown = false;
    // Closed while the win was still being handed back: the rest is done at once, or the target would stay
    // open and the other tools locked. A panel that is destroyed with its scene (still active) is left be.
    if (node().activeInHierarchy()) return;
    if (completing()) {
        // The checks are deliberately not exclusive: markTarget moves the stage to TargetMarked,
        // so a panel closed while Announced falls through and releases the tools as well. Closed
        // at TargetMarked, it only releases them.
        if (stage_ == Stage::Announced) markTarget();
        if (stage_ == Stage::TargetMarked) releaseTools();
        stage_ = Stage::Done;
        log::info("Game finished!");
        return;
    }
    // Closed before the win: the tools are given back, so the child can bring the needle again.
    if (stage_ == Stage::Idle) CompleteToolTarget(needleItem.get(), index_).releaseAllTools();
}

void NeedleControls::onApplicationPause(bool) {
    // No release reaches the needle across a pause; it would chase a finger that has gone.
    holdingMouseDown = false;
}

// Stopping the earlier run first keeps a quick reopening from having two sequences reset the same
// count and pictures.
void NeedleControls::StartGame() {
    stopCoroutine("StartSequence");
    startCoroutine(startSequence(), "StartSequence");
}

Task NeedleControls::startSequence() {
    Node* n = needle.get();
    if (n) n->setLocalPosition(needleStartPosition);
    // Remembered because closing the panel before a win releases the tools for this same target.
    index_ = openedTargetIndex(needleItem.get());
    const StitchTraits& tr = traits();
    // Only the first two targets have a drawn tilt; for any other index the rotations stay as they
    // were.
    if ((index_ == 0 || index_ == 1) && tr.tilt != StitchTraits::Tilt::None) {
        int tilt = index_ == 0 ? woundAngle1 : woundAngle2;
        Node* wound = woundAnimationHolder ? woundAnimationHolder->node().parent() : nullptr;
        // The tilt goes on the parent of the animated node, not on the node that carries the
        // animator.
        if (wound) wound->setLocalRotation(float(tilt));
        // The needle points half a turn away from the wound: a tilt of 10 gives it 190.
        if (n && tr.tilt == StitchTraits::Tilt::WoundAndNeedle) n->setLocalRotation(float(tilt + 180));
    }
    if (closeButtonFinishedAnimationHolder) closeButtonFinishedAnimationHolder->setActive(false);
    // Set before the wait, so a panel closed during the short start delay already counts as closed
    // before the win and gives the tools back.
    stage_ = Stage::Idle;
    co_await wait(kStartWait);
    gameStarted = true;
    threadsPatched = 0;
    for (const NodeRef& thread : threads) {
        if (!thread) continue;
        if (Animator* a = thread->get<Animator>()) a->play("Empty");
        // The stitch picture is what tells a stitched thread; the next target starts with none.
        if (Image* done = thread->child(1) ? thread->child(1)->get<Image>() : nullptr) done->setEnabled(false);
    }
    if (Animator* a = woundAnimationHolder.get()) a->play("Empty");
}

// ---- the needle --------------------------------------------------------------------------------------------

BoxCollider* NeedleControls::needleCollider() const { return needle ? needle->get<BoxCollider>() : nullptr; }

void NeedleControls::update() {
    if (holdingMouseDown) moveNeedle();
}

void NeedleControls::moveNeedle() {
    Node* n = needle.get();
    if (!n) return;
    const StitchTraits& tr = traits();
    Vec2 p = world().input().pointerPosition();
    // The cap applies to height only: with the limit at 600, a pointer at 750 is treated as 600,
    // while one at 400 passes unchanged.
    float y = tr.limit == StitchTraits::PointerLimit::TopLimit ? std::min(p.y, topLimit.y) : p.y;
    Vec3 at = n->position();
    Vec3 finger = world().camera().screenToWorld({p.x, y, kDepth});
    finger.z = at.z;  // z is drawing depth here; the needle stays in its panel's layer
    Vec3 goal = finger;
    // Only the goal is clamped; finger keeps the unclamped point. The catch-up test below
    // therefore measures to the real finger, and a finger far enough outside the box switches the
    // collider off even when the needle rests at the edge. The top limit differs, since it is
    // already part of finger.
    if (tr.limit == StitchTraits::PointerLimit::Box) {
        goal.x = std::clamp(goal.x, -kBoxX, kBoxX);
        goal.y = std::clamp(goal.y, -kBoxY, kBoxY);
    }
    // The fraction of the remaining gap covered this frame: speed 10 at 0.02 s closes a fifth of
    // it. A long frame of 0.25 s would give 2.5, and the clamp to 1 lands the needle on the goal
    // instead of beyond it.
    float t = std::clamp(needleMovementSpeed * float(world().deltaTime()), 0.0f, 1.0f);
    at = at + (goal - at) * t;
    n->setPosition(at);
    // A needle lagging behind a quick finger cannot stitch until it has caught up.
    if (BoxCollider* c = needleCollider()) c->setEnabled(Vec3::distance(at, finger) <= kCatchUpDistance);
}

// The enabled flag of the image on the thread's second child is the record of whether it is
// stitched; startSequence clears it for the next target.
void NeedleControls::stitch(Node& thread) {
    Node* done = thread.child(1);
    Image* picture = done ? done->get<Image>() : nullptr;
    if (!picture || picture->enabled()) return;  // no stitch picture, or stitched already
    // Read before AddPoint, so the first stitch finds a count of 0 and plays "FirstStich". Beyond
    // the third, a stitch still counts but leaves the wound picture alone.
    if (size_t(threadsPatched) < kWoundStates.size())
        if (Animator* a = woundAnimationHolder.get()) a->play(kWoundStates[size_t(threadsPatched)]);
    SoundManager::playSound(world(), game(), traits().stitchSound);
    if (Animator* a = thread.get<Animator>()) a->play("Stiched");
    // The picture shows at once: a second pass in the same frames must find the thread stitched.
    picture->setEnabled(true);
    AddPoint();
    if (CheckForLevelFinished()) GameCompleted();
}

// ---- the win -----------------------------------------------------------------------------------------------

void NeedleControls::GameCompleted() {
    if (completing()) return;  // one hand-back per win
    stopCoroutine("Completion");
    startCoroutine(completion(), "Completion");
}

// Each step sets its stage as it begins, which is how onDisable knows what remains. The extra wait
// before the release happens only when markTarget found every target done; otherwise the tools are
// released right after the mark.
Task NeedleControls::completion() {
    index_ = openedTargetIndex(needleItem.get());
    announce();
    co_await wait(kFinishWait);
    markTarget();
    if (allDone_) co_await wait(kReleaseWait);
    releaseTools();
    co_await wait(kLogWait);
    stage_ = Stage::Done;
    log::info("Game finished!");
}

// Without a needle tool the sound, particles and marker still play; only the hint changes are
// skipped, and the completion carries on.
void NeedleControls::announce() {
    stage_ = Stage::Announced;
    SoundManager::playSound(world(), game(), "BigParticle");
    LevelManager* lm = levelStatics(world(), game()).levelManager.get();
    if (lm) lm->playSuccessParticles();
    if (ItemGame* marker = get<ItemGame>()) marker->GameFinished();
    HoldItemOverItem* tool = needleItem.get();
    if (!tool) {
        log::warn("NeedleControls '", node().path(), "' was won without a needle tool to hand the target to");
        return;
    }
    if (tool->hints.buttonsHolder) tool->hints.buttonsHolder->setActive(false);
    if (traits().tutorialStrip && tool->hints.tutorialObjectHolder) tool->hints.tutorialObjectHolder->setActive(true);
}

void NeedleControls::markTarget() {
    stage_ = Stage::TargetMarked;
    const StitchTraits& tr = traits();
    CompleteToolTarget steps(needleItem.get(), index_);
    steps.markTarget();
    if (tr.closeHint && closeButtonFinishedAnimationHolder) closeButtonFinishedAnimationHolder->setActive(true);
    // Kept in a field because completion reads it after this call to decide on the extra wait.
    allDone_ = steps.allDone();
    if (allDone_) {
        steps.countTool();
        if (tr.checkIcon) steps.playCheckIcon();
        // The done mark has two possible places, here or after the target is shown treated.
        // Hospital and Ear use this one, Foot the later one, Dentist and Hand neither.
        if (tr.doneMark == StitchTraits::DoneMark::WithCount) steps.playDoneMark();
        steps.phaseCheck(tr.offersNextPhase);
    }
    steps.showTargetTreated();
    if (allDone_ && tr.doneMark == StitchTraits::DoneMark::AfterTreated) steps.playDoneMark();
}

// Builds its helper afresh from the tool and index_, so index_ must still name the target that was
// won.
void NeedleControls::releaseTools() {
    stage_ = Stage::Released;
    CompleteToolTarget(needleItem.get(), index_).releaseAllTools();
}

// ---- NeedleScript ------------------------------------------------------------------------------------------

void NeedleScript::describe(TypeBuilder<NeedleScript>& t) { t.field("lastColliderName", &NeedleScript::lastColliderName); }
TW_REGISTER_GAME_CLASS(NeedleScript, "NeedleScript")

bool NeedleScript::onPointerDown(const PointerEvent&) {
    // With no panel registered for this game the press is refused and false is returned.
    NeedleControls* controls = NeedleControls::running(world(), game());
    if (!controls) return false;
    controls->MouseDown();
    return true;
}

void NeedleScript::onPointerUp(const PointerEvent&) {
    if (NeedleControls* controls = NeedleControls::running(world(), game())) controls->MouseUp();
}

// Remembers the last first end touched. Collider11 then Collider12 stitches; Collider12 alone does
// nothing. Collider11, Collider21, Collider12 also does nothing, because the second first end
// replaced the memory, whereas Collider11, Collider22, Collider12 still stitches.
void NeedleScript::onTriggerEnter(BoxCollider& other) {
    const std::string& n = other.node().name();
    for (const auto& ends : kEnds) {
        if (n == ends[0]) {
            lastColliderName = n;
            return;
        }
        // A second end counts only straight after its own first end; any other leaves the memory alone.
        if (n != ends[1] || lastColliderName != ends[0]) continue;
        // Forgetting the first end means that brushing the second end again does nothing until a
        // first end is touched anew.
        lastColliderName.clear();
        // The thread is taken from the collider's parent, so both ends and the stitch picture must
        // sit under the same thread node.
        if (Node* thread = other.node().parent())
            if (NeedleControls* controls = NeedleControls::running(world(), game())) controls->stitch(*thread);
        return;
    }
}

}  // namespace tw::game
