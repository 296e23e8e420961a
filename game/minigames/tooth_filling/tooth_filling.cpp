#include "game/minigames/tooth_filling/tooth_filling.h"

#include <charconv>

#include "engine/anim/animator.h"
#include "engine/core/log.h"
#include "engine/core/reflect_builder.h"
#include "engine/core/world.h"
#include "engine/physics/box_collider.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "game/level/hold_item_over_item.h"
#include "game/minigames/item_game.h"
#include "game/shell/name_uses.h"
#include "game/shell/sound_manager.h"
#include "game/variants/per_game.h"

namespace tw::game {

namespace {
constexpr ToothFillingTraits kDentist{
    .hint = false, .dimsLastStar = false, .fillingAnimation = true, .cariesExplode = false, .countsTool = false};
constexpr ToothFillingTraits kEar{
    .hint = true, .dimsLastStar = true, .fillingAnimation = false, .cariesExplode = true, .countsTool = true};

constexpr const char* kCollectSound = "FruitInBlenderSound";
// The sound set has one "wrong" sound; both a lifted finger and a skipped star play it.
constexpr const char* kRestartSound = "WrongFruitBlenderedSound";
constexpr float kCollectedAlpha = 0.5f;

// The star's place in the trace: the number after the last "r" of "Star<k>", or 0 when it has none.
int starNumber(const std::string& name) {
    size_t r = name.rfind('r');
    if (r == std::string::npos) return 0;
    int k = 0;
    auto [end, ec] = std::from_chars(name.data() + r + 1, name.data() + name.size(), k);
    if (ec != std::errc() || end != name.data() + name.size()) return 0;
    return k;
}
}  // namespace

const ToothFillingTraits& toothFillingTraits(GameId game) {
    static constexpr PerGame<ToothFillingTraits> table{{GameId::Hospital, kDentist},
                                                       {GameId::Dentist, kDentist},
                                                       {GameId::Ear, kEar},
                                                       {GameId::Hand, kDentist},
                                                       {GameId::Foot, kDentist}};
    return table[game];
}

void ToothFillingGame::describe(TypeBuilder<ToothFillingGame>& t) {
    using G = ToothFillingGame;
    t.field("lastColliderName", &G::lastColliderName)
        .field("stars", &G::stars)
        .field("starsCollected", &G::starsCollected)
        .field("fillingAnimationHolder", &G::fillingAnimationHolder)
        .field("gameWon", &G::gameWon)
        .field("closeButtonFinishedAnimationHolder", &G::closeButtonFinishedAnimationHolder)
        .field("isHoldingFingerDown", &G::isHoldingFingerDown)
        .field("holeInToothImageHolder", &G::holeInToothImageHolder)
        .field("closeFillingWindowButton", &G::closeFillingWindowButton)
        .field("itemForThisGame", &G::itemForThisGame)
        .field("tutorialHolder", &G::tutorialHolder)
        .op("ShowTutorial", &G::ShowTutorial);
    t.uses([](const G& g, std::vector<NameRef>& out) {
        usesSounds(out, {kCollectSound, kRestartSound});
        const ToothFillingTraits& tr = g.traits();
        if (tr.fillingAnimation) usesStates(out, g.fillingAnimationHolder.get(), {"Idle", "Filling Animation"});
        if (tr.cariesExplode) usesStates(out, g.fillingAnimationHolder.get(), {"CariesExplode"});
        if (tr.hint && g.tutorialHolder && g.tutorialHolder->child(0))
            usesStates(out, g.tutorialHolder->child(0)->get<Animator>(), {"ShowHint"});
    });
}
TW_REGISTER_GAME_CLASS_IN(ToothFillingGame, "ToothFillingGame", GameId::Dentist, GameId::Ear)

// ---- life ------------------------------------------------------------------------------------------------

void ToothFillingGame::awake() { restPosition_ = node().localPosition(); }

void ToothFillingGame::onEnable() {
    lastColliderName.clear();
    gameWon = false;
    starsCollected = 0;
    isHoldingFingerDown = false;
    pressedHere_ = false;
    stage_ = Stage::Tracing;
    index_ = openedTargetIndex(itemForThisGame.get());
    // Every opening shows an unfilled tooth: the tool's next tooth must not open on the last one's stars,
    // hole or paste, nor with the paste lying where the finger left it, on a star.
    node().setLocalPosition(restPosition_);
    for (int i = 0; i < int(stars.size()); ++i) setStarAlpha(i, 1);
    if (Image* hole = holeInToothImageHolder.get()) hole->setEnabled(true);
    if (traits().fillingAnimation)
        if (Animator* a = fillingAnimationHolder.get(); a && a->hasState("Idle")) a->play("Idle");
    if (Button* b = closeFillingWindowButton.get()) b->interactable = true;
    if (closeButtonFinishedAnimationHolder) closeButtonFinishedAnimationHolder->setActive(false);
}

void ToothFillingGame::onDisable() {
    isHoldingFingerDown = false;
    cancelHint();
    // A panel destroyed with its scene is still active here and is left be.
    if (node().activeInHierarchy()) return;
    // Closed while the cavity was filling: the rest is done now, or the tooth would stay open and the
    // tools locked.
    if (stage_ == Stage::Filling) markTooth();
    if (stage_ == Stage::Marked || stage_ == Stage::Tracing) finish();
}

void ToothFillingGame::onApplicationPause(bool) {
    // No release reaches the game across a pause; the paste would follow a finger that has gone.
    isHoldingFingerDown = false;
}

// ---- the trace -------------------------------------------------------------------------------------------

void ToothFillingGame::update() {
    Input& in = world().input();
    if (in.pointerPressedThisFrame()) {
        isHoldingFingerDown = true;
        pressedHere_ = true;
        if (traits().hint) cancelHint();
    }
    if (in.pointerHeld() && !gameWon && isHoldingFingerDown) {
        Vec2 p = in.pointerPosition();
        Vec3 at = world().camera().screenToWorld({p.x, p.y, kDepth});
        at.z = node().position().z;  // z is drawing depth here; the paste stays in its panel's layer
        node().setPosition(at);
    }
    // The finger that dragged the tool here is still down as the panel opens; its lift is no broken trace.
    bool lift = in.pointerReleasedThisFrame() && pressedHere_;
    if (in.pointerReleasedThisFrame()) pressedHere_ = false;
    if (lift && !gameWon) {
        isHoldingFingerDown = false;
        if (traits().hint) scheduleHint(kHintAfterLift);
        restart(kRestartSound);
    }
}

void ToothFillingGame::onTriggerEnter(BoxCollider& other) {
    if (other.node().hasTag("Star")) touchStar(other.node().name());
}

void ToothFillingGame::touchStar(const std::string& name) {
    if (gameWon) return;
    int k = starNumber(name);
    if (k < 1 || k > kStars) {
        log::warn("ToothFillingGame '", node().path(), "': star '", name, "' is not one of Star1 to Star6; ignored");
        return;
    }
    int last = lastColliderName.empty() ? 0 : starNumber(lastColliderName);
    if (k == last + 1 && k < kStars) {
        ++starsCollected;
        lastColliderName = name;
        setStarAlpha(k - 1, kCollectedAlpha);
        SoundManager::playSound(world(), game(), kCollectSound);
        return;
    }
    if (k == kStars && last == kStars - 1) {
        SoundManager::playSound(world(), game(), kCollectSound);
        win();
        return;
    }
    if (starsCollected >= k) return;  // a star already passed
    isHoldingFingerDown = false;
    restart(kRestartSound);
}

void ToothFillingGame::restart(const char* sound) {
    if (starsCollected > 0) log::info("Tooth filling: the trace starts over");
    lastColliderName.clear();
    starsCollected = 0;
    SoundManager::playSound(world(), game(), sound);
    for (int i = 0; i < int(stars.size()); ++i) setStarAlpha(i, 1);
}

void ToothFillingGame::setStarAlpha(int index, float alpha) {
    Node* star = size_t(index) < stars.size() ? stars[size_t(index)].get() : nullptr;
    if (CanvasGroup* g = star ? star->get<CanvasGroup>() : nullptr) g->alpha = alpha;
}

// ---- the hint --------------------------------------------------------------------------------------------

void ToothFillingGame::ShowTutorial() {
    if (!tutorialHolder) return;
    tutorialHolder->setActive(true);
    if (Node* first = tutorialHolder->child(0))
        if (Animator* a = first->get<Animator>()) a->play("ShowHint");
    scheduleHint(kHintRepeat);
}

Task ToothFillingGame::hintLater(double seconds) {
    co_await wait(seconds);
    ShowTutorial();
}

void ToothFillingGame::scheduleHint(double seconds) {
    stopCoroutine("Hint");
    startCoroutine(hintLater(seconds), "Hint");
}

void ToothFillingGame::cancelHint() {
    stopCoroutine("Hint");
    if (traits().hint && tutorialHolder) tutorialHolder->setActive(false);
}

// ---- the win ---------------------------------------------------------------------------------------------

void ToothFillingGame::win() {
    gameWon = true;
    isHoldingFingerDown = false;
    log::info("Tooth filling: the cavity is filled");
    const ToothFillingTraits& tr = traits();
    if (tr.dimsLastStar) {
        setStarAlpha(kStars - 1, kCollectedAlpha);
        cancelHint();
    }
    if (tr.fillingAnimation)
        if (Animator* a = fillingAnimationHolder.get()) a->play("Filling Animation");
    index_ = openedTargetIndex(itemForThisGame.get());
    stage_ = Stage::Filling;
    stopCoroutine("Completion");
    startCoroutine(completion(), "Completion");
}

Task ToothFillingGame::completion() {
    if (Button* b = closeFillingWindowButton.get()) b->interactable = false;
    co_await wait(kButtonWait);
    if (traits().cariesExplode) {
        if (Animator* a = fillingAnimationHolder.get()) {
            if (Node* caries = a->node().childNamed("CariesPS")) world().destroy(caries);
            a->play("CariesExplode");
        }
    }
    markTooth();
    co_await wait(kFinishWait);
    finish();
}

void ToothFillingGame::markTooth() {
    stage_ = Stage::Marked;
    CompleteToolTarget steps(itemForThisGame.get(), index_);
    steps.markTarget();
    if (steps.allDone()) {
        if (traits().countsTool) steps.countTool();
        steps.playDoneMark();
        if (traits().countsTool) steps.phaseCheck(false);
    }
    // The tooth in the mouth shows its filling too, or it would keep its hole after the win.
    steps.showTargetTreated();
    if (Image* hole = holeInToothImageHolder.get()) hole->setEnabled(false);
}

void ToothFillingGame::finish() {
    bool won = stage_ == Stage::Marked;
    stage_ = Stage::Done;
    if (Button* b = closeFillingWindowButton.get()) b->interactable = true;
    // The panel's lock is let go whether the tooth was filled or the panel closed before: the child can bring
    // the filling tool again.
    CompleteToolTarget(itemForThisGame.get(), index_).releaseAllTools();
    if (!won) return;
    if (closeButtonFinishedAnimationHolder) closeButtonFinishedAnimationHolder->setActive(true);
    if (Node* parent = node().parent())
        if (ItemGame* marker = parent->get<ItemGame>()) marker->GameFinished();
}

}  // namespace tw::game
