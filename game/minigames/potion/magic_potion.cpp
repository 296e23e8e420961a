/*
 * Runs a brewing game: a random recipe is shown in slots, and the child carries bottles to the
 * blender until each slot is ticked. A bottle glides, pours and then reports its number to the
 * manager, which ticks a slot or throws the recipe away and draws a new one. The bottles find the
 * manager through state shared by the world, and turns are kept by flags: pouring on the bottle,
 * pouringSequenceStarted and makingPotionAutomatically on the manager. A brew earned by a video
 * drives the same pour sequence. Closing the panel stops the coroutines, so onDisable settles what
 * they had in progress.
 */
#include "game/minigames/potion/magic_potion.h"

#include <algorithm>
#include <cmath>
#include <numeric>

#include "engine/anim/animator.h"
#include "engine/core/log.h"
#include "engine/core/reflect_builder.h"
#include "engine/core/world.h"
#include "engine/fx/particle_system.h"
#include "engine/physics/box_collider.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "game/level/click_item.h"
#include "game/level/hold_item_over_item.h"
#include "game/level/item_drag_script.h"
#include "game/level/level_manager.h"
#include "game/minigames/item_game.h"
#include "game/shell/name_uses.h"
#include "game/shell/rewarded_video.h"
#include "game/shell/sound_manager.h"
#include "game/variants/per_game.h"

namespace tw::game {

const PotionTraits& potionTraits(GameId game) {
    static constexpr PotionTraits kHospital{.hidesTutorialStrip = true};
    static constexpr PotionTraits kNoStrip{.hidesTutorialStrip = false};  // their tools have no hint strip
    // The hand and foot games have no potion: their rows are the reference row, never read.
    static constexpr PerGame<PotionTraits> table{{GameId::Hospital, kHospital},
                                                 {GameId::Dentist, kNoStrip},
                                                 {GameId::Ear, kNoStrip},
                                                 {GameId::Hand, kHospital},
                                                 {GameId::Foot, kHospital}};
    return table[game];
}

namespace {
ParticleSystem* particlesOn(const NodeRef& n) { return n ? n->get<ParticleSystem>() : nullptr; }
}  // namespace

void MagicPotionManager::describe(TypeBuilder<MagicPotionManager>& t) {
    using M = MagicPotionManager;
    t.field("missionItems", &M::missionItems)
        .field("allPotions", &M::allPotions)
        .field("potionObjects", &M::potionObjects)
        .field("indices", &M::indices)
        .field("usedIndices", &M::usedIndices)
        .field("potionsDraggingSpeed", &M::potionsDraggingSpeed)
        .field("firstTimeStarted", &M::firstTimeStarted)
        .field("pouringSequenceStarted", &M::pouringSequenceStarted)
        .field("liquidImage1", &M::liquidImage1)
        .field("liquidImage2", &M::liquidImage2)
        .field("liquidImage3", &M::liquidImage3)
        .field("liquidParticle", &M::liquidParticle)
        .field("puffParticleHolder", &M::puffParticleHolder)
        .field("potionPouringPosition", &M::potionPouringPosition)
        .field("gameStarted", &M::gameStarted)
        .field("closeButton", &M::closeButton)
        .field("item", &M::item)
        .field("clickBlocker", &M::clickBlocker)
        .field("blender", &M::blender)
        .field("closeButtonFinishedAnimationHolder", &M::closeButtonFinishedAnimationHolder)
        .field("makingPotionAutomatically", &M::makingPotionAutomatically)
        .field("gameFinished", &M::gameFinished)
        .field("makePotionAutomaticallyButton", &M::makePotionAutomaticallyButton)
        .field("finishedPotionHolder", &M::finishedPotionHolder)
        .op("StartGame", &M::StartGame)
        .op("CheckIfPotionIsMission", &M::CheckIfPotionIsMission)
        .op("CheckIfGameIsFinished", &M::CheckIfGameIsFinished)
        .op("RestartMissionPotions", &M::RestartMissionPotions)
        .op("GameCompleted", &M::GameCompleted)
        .op("OnMiniGameClosed", &M::OnMiniGameClosed)
        .op("BlockClicks", &M::BlockClicks)
        .op("UnblockClicks", &M::UnblockClicks)
        .op("WatchVideoForAutomaticalyCreatePotion", &M::WatchVideoForAutomaticalyCreatePotion)
        .op("VideoWatchedRewardPlayer", &M::VideoWatchedRewardPlayer)
        .op("MakePotionAutomatically", &M::MakePotionAutomatically);
    t.uses([](const M& m, std::vector<NameRef>& out) {
        usesSounds(out, {"FruitInBlenderSound", "WrongFruitBlenderedSound", "BigParticle", "GlassSound"});
        for (const NodeRef& s : m.missionItems)
            if (s) usesStates(out, s->get<Animator>(), {"MissionPotionIdle", "MissionPotionUsed"});
        if (!m.missionItems.empty() && m.missionItems[0] && m.missionItems[0]->parent())
            usesStates(out, m.missionItems[0]->parent()->get<Animator>(), {"SwapMissionPotions"});
        for (const NodeRef& b : m.potionObjects)
            if (b) usesStates(out, b->get<Animator>(), {"PotionPour", "PotionAppear"});
    });
}
TW_REGISTER_GAME_CLASS_IN(MagicPotionManager, "MagicPotionManager", GameId::Hospital, GameId::Dentist, GameId::Ear)

MagicPotionManager* MagicPotionManager::running(World& world, GameId game) {
    // Set in onEnable and not cleared in onDisable, so it still names the panel while that is
    // closed. It is null until a panel has been enabled for this game.
    return world.state<PotionStatics>(std::string(contextName(game))).magicPotionManager.get();
}

// A potion's number is its position in potionObjects and also in allPotions, so the two lists must
// keep the same order. The bottle at position 3 must carry potionIndex 3 as well, because that is
// the number it reports after pouring; with another number the automatic brew would pour the wrong
// potion for a slot.
PotionScript* MagicPotionManager::bottle(int index) const {
    if (index < 0 || size_t(index) >= potionObjects.size() || !potionObjects[size_t(index)]) return nullptr;
    return potionObjects[size_t(index)]->get<PotionScript>();
}

PotionScript* MagicPotionManager::slot(size_t i) const {
    return i < missionItems.size() && missionItems[i] ? missionItems[i]->get<PotionScript>() : nullptr;
}

void MagicPotionManager::setCloseButtonInteractive(bool on) {
    if (Button* b = closeButton ? closeButton->get<Button>() : nullptr) b->interactable = on;
}

// ---- life ------------------------------------------------------------------------------------------------

void MagicPotionManager::onEnable() {
    world().state<PotionStatics>(std::string(contextName(game()))).magicPotionManager = Ref<MagicPotionManager>(this);
    // gameStarted is set only after the start wait. A panel closed before then begins again from
    // the seed, while one closed later keeps its recipe and ticks.
    if (gameStarted) {
        UnblockClicks();
        if (autoBrewOwed_) {
            autoBrewOwed_ = false;
            startCoroutine(autoBrew(), "AutoBrew");
        }
        return;
    }
    // The recipe has its own generator, seeded here from the world's, so other random draws made
    // later in the world do not change which potions come up.
    recipeDraws_.seed(world().random().engine()());
    indices.resize(kPotionCount);
    std::iota(indices.begin(), indices.end(), 0);
    usedIndices.clear();
    StartGame();
}

void MagicPotionManager::onDisable() {
    // A panel destroyed with its scene is still active here and is left be.
    if (node().activeInHierarchy()) return;
    // Closed mid-way: every sequence of the panel has stopped. What was under way is settled now, or the
    // reopened panel would refuse every pour.
    bool wasPouring = false;
    for (const NodeRef& n : potionObjects)
        if (PotionScript* b = n ? n->get<PotionScript>() : nullptr; b && b->pouring) {
            // abandonPour does not report to CheckIfPotionIsMission, so a pour cut short neither
            // ticks a slot nor spoils the brew.
            b->abandonPour();
            wasPouring = true;
        }
    if (wasPouring) pouringSequenceStarted = false;
    if (autoBrewing_) {
        autoBrewing_ = false;
        autoBrewOwed_ = !gameFinished;  // the video was watched; the brew is still owed
        // autoBrew sets this again when the owed brew starts; left on, it would make the bottles
        // refuse the child's press until then.
        makingPotionAutomatically = false;
    }
    // The coroutine that would have made this call has stopped. Its last step is run here at once,
    // so the reopened panel shows a fresh recipe and takes pours again.
    if (restarting_) finishRestart();
    if (!gameFinished) setCloseButtonInteractive(true);
    // finishLog can no longer run, so the line it was waiting to write is written now; clearing
    // logPending_ keeps it to one line per win.
    if (logPending_) {
        logPending_ = false;
        log::info("Game finished!");
    }
    OnMiniGameClosed();
}

void MagicPotionManager::StartGame() {
    // Stops a start that is still waiting, so that two of them cannot both reach
    // RestartMissionPotions: the second would be taken for a spoiled brew, because the first has
    // set firstTimeStarted.
    stopCoroutine("StartSequence");
    startCoroutine(startSequence(), "StartSequence");
}

Task MagicPotionManager::startSequence() {
    co_await wait(kStartWait);
    gameStarted = true;
    makingPotionAutomatically = false;
    gameFinished = false;
    for (const NodeRef& n : potionObjects)
        if (ItemDragScript* d = n ? n->get<ItemDragScript>() : nullptr) d->ItemDragAwake();
    RestartMissionPotions();
}

void MagicPotionManager::OnMiniGameClosed() {
    HoldItemOverItem* tool = item.get();
    if (!tool) return;
    if (Node* b = tool->hints.buttonsHolder.get()) b->setActive(true);
    if (traits().hidesTutorialStrip)
        if (Node* strip = tool->hints.tutorialObjectHolder.get()) strip->setActive(false);
    if (ClickItem* click = tool->node().get<ClickItem>()) click->miniGamePanelClosed();
}

void MagicPotionManager::BlockClicks() {
    if (Node* b = clickBlocker.get()) b->setActive(true);
}
void MagicPotionManager::UnblockClicks() {
    if (Node* b = clickBlocker.get()) b->setActive(false);
}

// ---- the recipe ------------------------------------------------------------------------------------------

void MagicPotionManager::drawRecipe() {
    // The last recipe goes back into the pool before the draw, so a potion can turn up again in
    // the next recipe but not twice in the same one. From a pool of 0, 1, 2, 3, a draw at position
    // 1 gives potion 1 and leaves 0, 2, 3; position 1 then gives potion 2.
    indices.insert(indices.end(), usedIndices.begin(), usedIndices.end());
    usedIndices.clear();
    for (size_t i = 0; i < missionItems.size(); ++i) {
        PotionScript* s = slot(i);
        if (!s) continue;
        if (indices.empty()) {
            log::error("MagicPotionManager '", node().path(), "' has more mission slots than potions");
            return;
        }
        int r = recipeDraws_.range(0, int(indices.size()));
        int p = indices[size_t(r)];
        if (Image* img = s->node().get<Image>(); img && size_t(p) < allPotions.size())
            img->sprite = allPotions[size_t(p)];
        s->potionIndex = p;
        s->potionUsed = false;
        if (Animator* a = s->node().get<Animator>()) a->play("MissionPotionIdle");
        usedIndices.push_back(p);
        indices.erase(indices.begin() + r);
    }
    std::string recipe;
    for (int p : usedIndices) recipe += (recipe.empty() ? "" : ", ") + std::to_string(p);
    log::info("Potion recipe: ", recipe);
}

void MagicPotionManager::RestartMissionPotions() {
    // The first draw has no puff and no waiting; every later call is treated as a spoiled brew.
    if (!firstTimeStarted) {
        firstTimeStarted = true;
        drawRecipe();
        pouringSequenceStarted = false;
        return;
    }
    if (restarting_) return;  // one puff and one new recipe per spoiled brew
    restarting_ = true;
    makingPotionAutomatically = true;
    startCoroutine(restartSequence(), "RestartMissionPotions");
}

Task MagicPotionManager::restartSequence() {
    co_await wait(kPuffWait);
    if (ParticleSystem* puff = particlesOn(puffParticleHolder)) puff->play();
    SoundManager::playSound(world(), game(), "WrongFruitBlenderedSound");
    co_await wait(kSwapWait);
    Node* row = !missionItems.empty() && missionItems[0] ? missionItems[0]->parent() : nullptr;
    if (Animator* a = row ? row->get<Animator>() : nullptr) a->play("SwapMissionPotions");
    co_await wait(kDrawWait);
    finishRestart();
}

// Shared by restartSequence and onDisable. It contains no wait, so the new recipe and the cleared
// flags appear together.
void MagicPotionManager::finishRestart() {
    restarting_ = false;
    drawRecipe();
    pouringSequenceStarted = false;
    setCloseButtonInteractive(true);
    makingPotionAutomatically = false;
}

void MagicPotionManager::CheckIfPotionIsMission(int index) {
    bool ticked = false;
    for (size_t i = 0; i < missionItems.size(); ++i) {
        PotionScript* s = slot(i);
        // Numbers within one recipe are distinct, so a pour ticks at most one slot. With slots 2,
        // 0, 5, a pour of 0 ticks the second slot; another 0 finds it used, ticks nothing and
        // restarts the whole recipe, earlier ticks included.
        if (!s || s->potionIndex != index || s->potionUsed) continue;
        s->potionUsed = true;
        ticked = true;
        if (Animator* a = s->node().get<Animator>()) a->play("MissionPotionUsed");
        CheckIfGameIsFinished();
    }
    if (!ticked) {
        RestartMissionPotions();
        return;
    }
    pouringSequenceStarted = false;
    // During an automatic brew the button stays locked between pours; the winning pour unlocks it
    // through GameCompleted.
    if (!makingPotionAutomatically) setCloseButtonInteractive(true);
}

void MagicPotionManager::CheckIfGameIsFinished() {
    // An empty slot list never wins. An entry without a PotionScript is passed over and does not
    // hold up the win.
    bool all = !missionItems.empty();
    for (size_t i = 0; i < missionItems.size(); ++i)
        if (PotionScript* s = slot(i); s && !s->potionUsed) all = false;
    gameFinished = all;
    if (gameFinished) GameCompleted();
}

// Answers true when no bottle is pouring and false as soon as one is. autoBrew waits for true, and
// onTriggerEnter needs true before it lets a pour begin. With no bottles at all the answer is
// true.
bool MagicPotionManager::CheckIfAtLeastOnePotionIsPouring() const {
    return std::none_of(potionObjects.begin(), potionObjects.end(), [](const NodeRef& n) {
        const PotionScript* b = n ? n->get<PotionScript>() : nullptr;
        return b && b->pouring;
    });
}

// ---- the brew's colour -----------------------------------------------------------------------------------

void MagicPotionManager::ChangeLiquidColor(Color colour) {
    // The newest pour sets the colour; an older change still running would pull it back.
    stopCoroutine("ChangeLiquidColor");
    startCoroutine(colourChange(colour), "ChangeLiquidColor");
}

Task MagicPotionManager::colourChange(Color colour) {
    co_await wait(kColourWait);
    for (int i = 0; i < kColourSteps; ++i) {
        // Each step covers a share of the remaining way, not of the whole: at a frame time of 0.02
        // s t is 0.04, so a channel going from 0 to 1 reads 0.04 and then 0.0784. The clamp keeps
        // a long frame from overshooting. The particles take the new colour at once.
        float t = clamp01(2 * float(world().deltaTime()));
        for (Image* img : {liquidImage1.get(), liquidImage2.get(), liquidImage3.get()})
            if (img) img->color = Color::lerp(img->color, colour, t);
        if (ParticleSystem* p = particlesOn(liquidParticle)) p->setStartColor(colour);
        if (ParticleSystem* p = particlesOn(puffParticleHolder)) p->setStartColor(colour);
        co_await wait(kColourStep);
    }
}

// ---- the automatic brew ----------------------------------------------------------------------------------

void MagicPotionManager::WatchVideoForAutomaticalyCreatePotion() {
    if (gameFinished) return;
    // The answer may come after the panel is destroyed, so the callback holds a Ref and checks it
    // instead of keeping a bare this.
    requestRewardedVideo(world(), [ref = Ref<MagicPotionManager>(this)] {
        if (MagicPotionManager* m = ref.get()) m->VideoWatchedRewardPlayer();
    });
}

void MagicPotionManager::MakePotionAutomatically() {
    // Hidden before the checks below, so the button goes away even when the brew is put off or not
    // needed.
    if (Node* b = makePotionAutomaticallyButton.get()) b->setActive(false);
    if (gameFinished || autoBrewing_) return;
    if (!node().activeInHierarchy()) {
        autoBrewOwed_ = true;  // the video ended with the panel shut: it brews when opened again
        return;
    }
    startCoroutine(autoBrew(), "AutoBrew");
}

Task MagicPotionManager::autoBrew() {
    // Set before the first wait: a second request is turned away meanwhile, and a close during the
    // wait leaves the brew owed.
    autoBrewing_ = true;
    // A pour or a spoiled brew under way is let finish first: the child watched a video for this brew, and
    // going away empty-handed would leave the button gone and nothing poured.
    co_await waitUntil([this] { return gameFinished || (CheckIfAtLeastOnePotionIsPouring() && !restarting_); });
    // The pour that was waited for may have completed the recipe itself.
    if (gameFinished) {
        autoBrewing_ = false;
        co_return;
    }
    setCloseButtonInteractive(false);
    makingPotionAutomatically = true;
    bool pouredOne = false;
    for (size_t i = 0; i < missionItems.size() && i < 3; ++i) {
        if (PotionScript* s = slot(i); !s || s->potionUsed) continue;
        // The first bottle goes at once; the gap and the wait apply only between bottles, and
        // slots the child has already ticked take no time.
        if (pouredOne) {
            co_await wait(kAutoBrewGap);
            // Two bottles never pour at once, however slow the glide was.
            co_await waitUntil([this] { return CheckIfAtLeastOnePotionIsPouring(); });
        }
        PotionScript* s = slot(i);
        if (!s || s->potionUsed) continue;
        PotionScript* b = bottle(s->potionIndex);
        if (!b) {
            log::warn("MagicPotionManager '", node().path(), "' has no bottle for potion ", s->potionIndex);
            continue;
        }
        b->pourForTheChild(potionsDraggingSpeed);
        pouredOne = true;
    }
    autoBrewing_ = false;
}

// ---- the win ---------------------------------------------------------------------------------------------

void MagicPotionManager::GameCompleted() {
    if (completed_) return;  // one win per game, however often the panel is opened after
    completed_ = true;
    LevelManager* lm = levelStatics(world(), game()).levelManager.get();
    if (lm) lm->playSuccessParticles();
    if (Node* jar = blender.get()) {
        // The jar's grandparent is hidden, so whatever shares that group goes with it. The
        // collider is switched off as well, so that no bottle can set off a pour there.
        if (Node* group = jar->parent() ? jar->parent()->parent() : nullptr) group->setActive(false);
        if (BoxCollider* c = jar->get<BoxCollider>()) c->setEnabled(false);
    }
    if (Node* ready = finishedPotionHolder.get()) ready->setActive(true);
    // Nothing is left to brew: a video watched now would buy nothing.
    if (Node* b = makePotionAutomaticallyButton.get()) b->setActive(false);
    HoldItemOverItem* tool = item.get();
    if (ClickItem* click = tool ? tool->node().get<ClickItem>() : nullptr)
        click->SwapGraphicsWhenMiniGameIsCompleted();
    else if (!tool)
        log::warn("MagicPotionManager '", node().path(), "' was won without a tool to unlock");
    if (ItemGame* marker = get<ItemGame>()) marker->GameFinished();
    if (Node* hint = closeButtonFinishedAnimationHolder.get()) hint->setActive(true);
    setCloseButtonInteractive(true);
    logPending_ = true;
    startCoroutine(finishLog(), "GameCompleted");
}

Task MagicPotionManager::finishLog() {
    co_await wait(kLogWait);
    if (!logPending_) co_return;
    logPending_ = false;
    log::info("Game finished!");
}

// ---- PotionScript ----------------------------------------------------------------------------------------

void PotionScript::describe(TypeBuilder<PotionScript>& t) {
    using P = PotionScript;
    t.field("potionIndex", &P::potionIndex)
        .field("potion", &P::potion)
        .field("potionUsed", &P::potionUsed)
        .field("startPosition", &P::startPosition)
        .field("holdingThisPotion", &P::holdingThisPotion)
        .field("startSpeed", &P::startSpeed)
        .field("pouring", &P::pouring)
        .op("GoToPouringPositionAndPour", &P::GoToPouringPositionAndPour)
        .op("ReturnToStartPosition", &P::ReturnToStartPosition);
}
TW_REGISTER_GAME_CLASS_IN(PotionScript, "PotionScript", GameId::Hospital, GameId::Dentist, GameId::Ear)

ItemDragScript* PotionScript::drag() const { return node().get<ItemDragScript>(); }
BoxCollider* PotionScript::collider() const { return node().get<BoxCollider>(); }
ParticleSystem* PotionScript::stream() const {
    Node* c = node().child(0);
    return c ? c->get<ParticleSystem>() : nullptr;
}
MagicPotionManager* PotionScript::manager() const { return MagicPotionManager::running(world(), game()); }

void PotionScript::start() {
    started_ = true;
    // A recipe slot uses the same class with potion off. It has no start position to record, and
    // the press and trigger handlers return early for it.
    if (!potion) return;
    startPosition = node().localPosition();  // local: the panel may still be growing in
    if (ItemDragScript* d = drag()) startSpeed = d->draggingSpeed;
    pouring = false;
}

void PotionScript::onEnable() {
    MagicPotionManager* m = manager();
    // Before start() has run, startPosition is not recorded, and moving the bottle there would
    // misplace it.
    if (!started_ || !m || !m->firstTimeStarted) return;
    if (potion) {
        // A glide home that was cut off by closing the panel is completed here in one jump.
        node().setLocalPosition(startPosition);
        if (ItemDragScript* d = drag()) d->returningToStartPosition = false;
    } else if (potionUsed) {
        if (Animator* a = node().get<Animator>()) a->play("MissionPotionUsed", 0, 1.0f);
    }
}

bool PotionScript::onPointerDown(const PointerEvent&) {
    if (!potion) return false;
    MagicPotionManager* m = manager();
    ItemDragScript* d = drag();
    if (!m || !d) return false;
    BoxCollider* c = collider();
    // Each flag covers a different time: pouring is this bottle's own pour, pouringSequenceStarted
    // lasts from the start of a pour until it is judged or a new recipe is drawn, and
    // makingPotionAutomatically covers the automatic brew and the renewal.
    if (!pouring && !m->pouringSequenceStarted && !m->makingPotionAutomatically && !m->gameFinished) {
        d->draggingSpeed = m->potionsDraggingSpeed;
        holdingThisPotion = true;
        d->returningToStartPosition = false;
        // release turns the collider off again, so a bottle gliding home after a drag cannot touch
        // off the blender.
        if (c) c->setEnabled(true);
        SoundManager::playSound(world(), game(), "GlassSound");
    } else {
        // Another bottle pours, or the brew is being renewed: the press drags nothing.
        if (!pouring) d->draggingSpeed = 0;
        holdingThisPotion = false;
        if (c) c->setEnabled(false);
    }
    return true;
}

void PotionScript::onPointerUp(const PointerEvent&) {
    // A bottle let go on its way to the blender pours all the same; its glide is the pour's, not the drag's.
    if (pouring) return;
    release();
}

void PotionScript::release() {
    holdingThisPotion = false;
    if (BoxCollider* c = collider()) c->setEnabled(false);
    if (ItemDragScript* d = drag()) {
        d->isHoldingItem = false;
        d->returningToStartPosition = true;
        d->draggingSpeed = startSpeed;
    }
}

void PotionScript::onTriggerEnter(BoxCollider& other) {
    if (!potion || pouring || other.node().name() != kBlenderName) return;
    MagicPotionManager* m = manager();
    // One pour at a time: the flag is taken here, in the same step, so a second bottle touching the blender
    // in that step finds it set.
    if (!m || m->pouringSequenceStarted || !m->CheckIfAtLeastOnePotionIsPouring()) return;
    if (!holdingThisPotion) return;  // only a bottle the child picked up (or the automatic brew) pours
    GoToPouringPositionAndPour();
}

void PotionScript::GoToPouringPositionAndPour() {
    if (!potion || pouring) return;
    pouring = true;
    if (ItemDragScript* d = drag()) d->draggingSpeed = 0;
    if (BoxCollider* c = collider()) c->setEnabled(false);
    if (MagicPotionManager* m = manager()) {
        m->setCloseButtonInteractive(false);
        m->pouringSequenceStarted = true;
    }
    // An earlier pour may still be in its refill wait; stopping it keeps its PotionAppear from
    // playing over the new pour.
    stopCoroutine("Pour");
    startCoroutine(pourSequence(), "Pour");
}

// Skips the blender trigger and its checks, so the caller has to make sure that no other bottle is
// pouring; autoBrew does so by waiting. A bottle already pouring is left alone.
void PotionScript::pourForTheChild(float speed) {
    if (pouring) return;
    if (ItemDragScript* d = drag()) {
        d->draggingSpeed = speed;
        d->returningToStartPosition = false;
    }
    holdingThisPotion = true;
    if (BoxCollider* c = collider()) c->setEnabled(true);
    GoToPouringPositionAndPour();
}

Task PotionScript::pourSequence() {
    MagicPotionManager* m = manager();
    Node* spot = m ? m->potionPouringPosition.get() : nullptr;
    if (spot) {
        for (;;) {
            Vec3 at = node().position();
            Vec3 goal = spot->position();
            float dx = goal.x - at.x, dy = goal.y - at.y;
            // Each step covers only a share of what is left, so the bottle would close in without
            // arriving; within kArriveDistance it is put on the spot and the loop ends. Depth is
            // left out of the distance, and z keeps its value.
            if (std::sqrt(dx * dx + dy * dy) < kArriveDistance) {
                node().setPosition({goal.x, goal.y, at.z});
                break;
            }
            float t = clamp01(kGlideRate * float(world().deltaTime()));
            node().setPosition({at.x + dx * t, at.y + dy * t, at.z});
            co_await wait(kGlideStep);
        }
    } else {
        log::warn("PotionScript '", node().path(), "' has no pouring spot; it pours where it is");
    }
    if (Animator* a = node().get<Animator>()) a->play("PotionPour");
    if (ParticleSystem* s = stream()) s->play();
    co_await wait(kTiltWait);
    SoundManager::playSound(world(), game(), "FruitInBlenderSound");
    // The manager is looked up afresh after the waits rather than kept across them, since it may
    // have gone in the meantime.
    if (ParticleSystem* s = stream(); s && (m = manager())) m->ChangeLiquidColor(s->startColor);
    co_await wait(kPourWait);
    if (ParticleSystem* s = stream()) s->stop();
    co_await wait(kStreamEndWait);
    // Cleared before the report. No wait lies between the two, so when the brew is spoiled
    // restarting_ is already set by the time autoBrew looks at its condition again.
    pouring = false;
    if ((m = manager())) m->CheckIfPotionIsMission(potionIndex);
    if (ItemDragScript* d = drag()) d->draggingSpeed = startSpeed;
    release();
    co_await wait(kRefillWait);
    if (Animator* a = node().get<Animator>()) a->play("PotionAppear");
}

void PotionScript::abandonPour() {
    stopCoroutine("Pour");
    pouring = false;
    if (ParticleSystem* s = stream()) s->stop();
    // release sets the bottle gliding home, so the jump to the start and the clearing of the
    // return flag must come after it; otherwise the flag would be left set on a bottle that is
    // already home.
    release();
    node().setLocalPosition(startPosition);
    if (ItemDragScript* d = drag()) d->returningToStartPosition = false;
    if (Animator* a = node().get<Animator>()) a->play("PotionAppear");
}

void PotionScript::ReturnToStartPosition() {
    if (pouring) return;
    release();
}

}  // namespace tw::game
