/*
 * Runs a tapping game in which germs burst one by one until a threshold is reached. A press on a
 * germ looks up the running manager in state shared through the world, and the manager decides
 * whether the tap counts, raises the shared total and updates the counter. Reaching the threshold
 * bursts the remaining germs and passes the result upward: first to the sub-tool, then to its
 * parent, then to the level's phase, stopping where something is still unfinished. The total
 * outlives closing the panel, so opening it again tells a won game from a running one.
 */
#include "game/minigames/mouth_bacteria/mouth_bacteria.h"

#include <cmath>
#include <string>

#include "engine/anim/animator.h"
#include "engine/core/log.h"
#include "engine/core/reflect_builder.h"
#include "engine/core/world.h"
#include "engine/ui/text.h"
#include "game/level/hold_item_over_item.h"
#include "game/level/level_manager.h"
#include "game/minigames/item_game.h"
#include "game/shell/name_uses.h"
#include "game/shell/sound_manager.h"

namespace tw::game {
namespace {

Animator* animatorOf(Node* n) { return n ? n->get<Animator>() : nullptr; }

void markAllDone(HoldItemOverItem* tool) {
    if (!tool) return;
    // The panel stands for the whole tool, so its win completes every target and not just the one
    // that was opened.
    for (size_t i = 0; i < tool->targets.itemsDone.size(); ++i) tool->targets.itemsDone[i] = true;
}

}  // namespace

void MouthBacteriaItemGameManager::describe(TypeBuilder<MouthBacteriaItemGameManager>& t) {
    using M = MouthBacteriaItemGameManager;
    t.field("bacterias", &M::bacterias)
        .field("rootObjectsForBacterias", &M::rootObjectsForBacterias)
        .field("maxBacteriaAnimationSpeed", &M::maxBacteriaAnimationSpeed)
        .field("minBacteriaAnimationSpeed", &M::minBacteriaAnimationSpeed)
        .field("topLeftBorderForBacteriaCreation", &M::topLeftBorderForBacteriaCreation)
        .field("bottomRightBorderForBacteriaCreation", &M::bottomRightBorderForBacteriaCreation)
        .field("pointsForLevelComplete", &M::pointsForLevelComplete)
        .field("parentItem", &M::parentItem)
        .field("subitem", &M::subitem)
        .field("bacteriasNumberHolder", &M::bacteriasNumberHolder)
        .field("checkMark", &M::checkMark)
        .field("closeButtonFinishedAnimationHolder", &M::closeButtonFinishedAnimationHolder)
        .field("item1", &M::item1)
        .field("item2", &M::item2)
        .field("item3", &M::item3);
    t.op("StartGame", &M::StartGame).op("CreateOneBacteria", &M::CreateOneBacteria).op("GameCompleted", &M::GameCompleted);
    t.uses([](const M& m, std::vector<NameRef>& out) {
        usesSounds(out, {"BoneMatchedSound"});
        usesStates(out, animatorOf(m.checkMark.get()), {"ItemDoneAnimation"});
        if (Node* root = m.rootObjectsForBacterias.get())
            for (size_t i = 0; i < root->childCount(); ++i)
                usesStates(out, animatorOf(root->child(i)->child(0)), {"ExplosionAnimation"});
    });
}

MouthBacteriaStatics& MouthBacteriaItemGameManager::statics() const {
    return world().state<MouthBacteriaStatics>(std::string(contextName(game())));
}

HoldItemOverItem* MouthBacteriaItemGameManager::tool(const NodeRef& n) const {
    return n ? n->get<HoldItemOverItem>() : nullptr;
}

void MouthBacteriaItemGameManager::awake() {
    // onEnable asks won(), which reads this total, so the reset has to come before the panel is
    // first enabled.
    statics().points = 0;
    statics().gameManager = this;
}

void MouthBacteriaItemGameManager::onEnable() {
    if (won()) {
        if (Animator* check = animatorOf(checkMark.get())) check->play("ItemDoneAnimation");
    } else {
        StartGame();
    }
    refreshDoneMarks();
}

void MouthBacteriaItemGameManager::refreshDoneMarks() {
    // finishedMark may give a null pointer or a reference that is unset, hence the two tests. The
    // marks are replayed on each opening, whether or not this panel is won.
    for (const NodeRef* item : {&item1, &item2, &item3})
        if (HoldItemOverItem* t = tool(*item); t && t->CheckIfAllItemsAreFinished())
            if (NodeRef* mark = t->finishedMark(); mark && *mark)
                if (Animator* a = animatorOf(mark->get())) a->play("ItemDoneAnimation");
}

void MouthBacteriaItemGameManager::StartGame() { startCoroutine(startSequence(), "Start"); }

Task MouthBacteriaItemGameManager::startSequence() {
    co_await wait(kStartPause);  // the germs are authored in the panel
}

void MouthBacteriaItemGameManager::CreateOneBacteria() {
    Node* root = rootObjectsForBacterias.get();
    if (!root || bacterias.empty() || !topLeftBorderForBacteriaCreation || !bottomRightBorderForBacteriaCreation) {
        log::warn("Mouth bacteria '", node().path(), "': no germ templates, root or borders to create a germ");
        return;
    }
    // The borders are read as anchored positions and the germ is given one under the root, so the
    // borders and the root's children must share the same anchoring.
    Vec2 a = topLeftBorderForBacteriaCreation->anchoredPosition();
    Vec2 b = bottomRightBorderForBacteriaCreation->anchoredPosition();
    Random& r = world().random();
    Vec2 at{r.range(a.x, b.x), r.range(a.y, b.y)};
    const Node* original = bacterias[size_t(r.range(0, int(bacterias.size())))].get();
    if (!original) return;
    Node& germ = world().instantiate(*original, root);
    germ.setRotation(original->rotation());
    germ.setLocalScale({1, 1, 1});
    germ.setAnchoredPosition(at);
    if (Animator* jump = animatorOf(germ.child(0))) {
        jump->speed = r.range(minBacteriaAnimationSpeed, maxBacteriaAnimationSpeed);
        jump->play("MouthBacteriaJump");
    }
}

bool MouthBacteriaItemGameManager::squash(Node& germ, bool& alreadySquashed) {
    if (alreadySquashed || won()) return false;
    // This is the germ's own flag, passed by reference. It is set before GameCompleted can run,
    // whose loop skips flagged germs and so leaves the explosion started here alone.
    alreadySquashed = true;
    statics().points += 1;
    if (Animator* a = animatorOf(germ.child(0))) a->play("ExplosionAnimation");
    SoundManager::playSound(world(), game(), "BoneMatchedSound");
    // With a threshold of 5 the third counted tap makes the total 3 and shows 2. The total is a
    // float, so the difference is rounded before it becomes text.
    if (Text* left = bacteriasNumberHolder.get())
        left->setText(std::to_string(int(std::lround(pointsForLevelComplete - points()))));
    if (points() == pointsForLevelComplete) GameCompleted();
    return true;
}

void MouthBacteriaItemGameManager::GameCompleted() {
    if (Node* root = rootObjectsForBacterias.get())
        for (size_t i = 0; i < root->childCount(); ++i) {
            Node* germ = root->child(i);
            if (!germ->hasTag(kGermTag)) continue;
            if (auto* b = germ->get<Bacteria>(); b && b->alreadySquashed) continue;  // already burst
            // The flag keeps a later tap from counting, while the total is not raised and stays at
            // the threshold.
            if (auto* b = germ->get<Bacteria>()) b->alreadySquashed = true;
            if (Animator* a = animatorOf(germ->child(0))) {
                // Undoes the random jump speed from CreateOneBacteria, which would otherwise
                // stretch or hurry the explosion.
                a->speed = 1;
                a->play("ExplosionAnimation");
            }
        }
    log::info("Game finished!");
    HoldItemOverItem* sub = tool(subitem);
    markAllDone(sub);
    if (Animator* check = animatorOf(checkMark.get())) check->play("ItemDoneAnimation");
    // Other sub-items may still be open; the parent is then left unmarked and no quest is counted
    // for it.
    if (!sub || !sub->CheckIfAllSubitemsAreDone()) return;
    HoldItemOverItem* parent = tool(parentItem);
    markAllDone(parent);
    if (!parent || !parent->CheckIfAllItemsAreFinished()) return;
    // The index 0 has no effect here, since none of the steps called below reads it.
    CompleteToolTarget steps(parent, 0);
    steps.countTool();
    steps.playDoneMark();
    if (Node* hint = closeButtonFinishedAnimationHolder.get()) hint->setActive(true);
    steps.phaseCheck(true);
    LevelManager* lm = levelStatics(world(), game()).levelManager.get();
    // The size is cast before 1 is taken off, so an empty list gives -1 and not a huge unsigned
    // number. With three phases the last one is phase 2.
    if (lm && lm->currentPhase == int(lm->phaseQuests.size()) - 1 && lm->CheckIfPhaseIsFinished())
        lm->CameraButtonPhaseClicked();
}

void Bacteria::describe(TypeBuilder<Bacteria>& t) {
    t.field("alreadySquashed", &Bacteria::alreadySquashed);
    t.op("BacteriaClicked", &Bacteria::BacteriaClicked);
}

void Bacteria::BacteriaClicked() {
    auto* manager = world().state<MouthBacteriaStatics>(std::string(contextName(gameOf(*this)))).gameManager.get();
    if (!manager) {
        log::warn("Germ '", node().path(), "' has no mouth bacteria game to count it");
        return;
    }
    manager->squash(node(), alreadySquashed);
}

bool Bacteria::onPointerDown(const PointerEvent&) {
    BacteriaClicked();
    return true;
}

TW_REGISTER_GAME_CLASS_IN(MouthBacteriaItemGameManager, "MouthBacteriaItemGameManager", GameId::Dentist)
TW_REGISTER_GAME_CLASS_IN(Bacteria, "Bacteria", GameId::Dentist)

}  // namespace tw::game
