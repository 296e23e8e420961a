/*
 * Books a won mini-game with the level and with the tool that opened it. The marker on a panel
 * adds one completed quest to the current phase when the panel itself counts as a quest, then
 * celebrates. Separately, a step object holds the opening tool and a target index, and the won
 * game calls its steps one by one. Their order matters: the target is marked before the tool is
 * counted, and the tool counted before the phase is checked, because the later steps ask about
 * what the earlier ones recorded.
 */
#include "game/minigames/item_game.h"

#include "engine/anim/animator.h"
#include "engine/core/log.h"
#include "engine/core/reflect_builder.h"
#include "engine/core/world.h"
#include "engine/fx/particle_system.h"
#include "engine/ui/image.h"
#include "game/level/hold_item_over_item.h"
#include "game/level/item_drag_script.h"
#include "game/level/level_manager.h"
#include "game/shell/name_uses.h"
#include "game/shell/sound_manager.h"
#include "game/variants/per_game.h"

namespace tw::game {

const MiniGameTraits& miniGameTraits(GameId game) {
    static constexpr MiniGameTraits kFull{.finishChecksPhase = true, .finishIdlesPatient = true};
    static constexpr MiniGameTraits kCountOnly{.finishChecksPhase = false, .finishIdlesPatient = false};
    static constexpr PerGame<MiniGameTraits> table{{GameId::Hospital, kFull},
                                                   {GameId::Dentist, kFull},
                                                   {GameId::Ear, kFull},
                                                   {GameId::Hand, kCountOnly},
                                                   {GameId::Foot, kCountOnly}};
    return table[game];
}

void ItemGame::describe(TypeBuilder<ItemGame>& t) {
    t.field("partOfPhase", &ItemGame::partOfPhase).op("GameFinished", &ItemGame::GameFinished);
    t.uses([](const ItemGame& g, std::vector<NameRef>& out) {
        usesSounds(out, {"BigParticle"});
        (void)g;
    });
}
TW_REGISTER_GAME_CLASS(ItemGame, "ItemGame")

void ItemGame::GameFinished() {
    const MiniGameTraits& tr = miniGameTraits(game());
    LevelManager* lm = levelStatics(world(), game()).levelManager.get();
    if (!lm) log::warn("ItemGame '", node().path(), "' finished without a level manager; nothing is counted");
    if (lm && partOfPhase) {
        // Phases count from 0, so with three entries in phaseQuestsCompleted phase 2 is the last
        // that can be counted and phase 3 is refused. The sign is tested separately because -1
        // turns into a huge number as a size_t.
        size_t phase = size_t(lm->currentPhase);
        if (lm->currentPhase < 0 || phase >= lm->phaseQuestsCompleted.size()) {
            log::warn("ItemGame '", node().path(), "' finished in phase ", lm->currentPhase,
                      ", which the level does not have; not counted");
        } else {
            ++lm->phaseQuestsCompleted[phase];
            // The check runs after the increment, so that the quest just won is part of the
            // answer.
            if (tr.finishChecksPhase && lm->CheckIfPhaseIsFinished()) {
                SoundManager::playSound(world(), game(), "BigParticle");
                lm->playSuccessParticles();
                lm->offerNextPhase();
            }
        }
    }
    if (lm && tr.finishIdlesPatient)
        if (Animator* patient = lm->characterAnimator.get()) patient->play("CharacterIdle");
    SoundManager::playSound(world(), game(), "BigParticle");
    if (lm) lm->playSuccessParticles();
}

// ---- CompleteToolTarget ---------------------------------------------------------------------------------

int openedTargetIndex(const HoldItemOverItem* tool) {
    // Gives -1 for a null tool. With a tool at hand, markTarget refuses a negative index and logs
    // it, so a failed lookup marks nothing.
    return tool ? tool->targetIndexOf(tool->targets.activeGameobject.get()) : -1;
}

// Keeps a plain pointer and does not own the tool. A null tool is accepted and turns each step
// into a no-op.
CompleteToolTarget::CompleteToolTarget(HoldItemOverItem* tool, int index) : tool_(tool), index_(index) {}

LevelManager* CompleteToolTarget::level() const {
    return tool_ ? levelStatics(tool_->world(), tool_->game()).levelManager.get() : nullptr;
}

bool CompleteToolTarget::allDone() const { return tool_ && tool_->CheckIfAllItemsAreFinished(); }

void CompleteToolTarget::markTarget() {
    if (!tool_) return;
    if (index_ < 0 || size_t(index_) >= tool_->targets.itemsDone.size()) {
        log::warn("HoldItemOverItem '", tool_->node().path(), "': a mini-game was won for target ", index_,
                  ", which the tool does not have");
        return;
    }
    tool_->targets.itemsDone[size_t(index_)] = true;
}

void CompleteToolTarget::countTool() {
    LevelManager* lm = level();
    // Adds one quest per tool, not per target: with itemsDone at true, true, false, a win marked
    // for index 2 completes the set and this adds 1, while the two earlier wins added nothing. No
    // record of the count is kept, so a second call would add another.
    if (!lm || !allDone()) return;
    if (lm->currentPhase < 0 || size_t(lm->currentPhase) >= lm->phaseQuestsCompleted.size()) {
        log::warn("A mini-game's tool finished in phase ", lm->currentPhase, ", which the level does not have");
        return;
    }
    ++lm->phaseQuestsCompleted[size_t(lm->currentPhase)];
}

void CompleteToolTarget::playCheckIcon() {
    if (Animator* icon = tool_ ? tool_->checkIcon() : nullptr) icon->play("CheckIconFinished");
}

void CompleteToolTarget::playDoneMark() {
    if (Animator* mark = tool_ ? tool_->doneMark() : nullptr) mark->play("ItemDoneAnimation");
}

void CompleteToolTarget::phaseCheck(bool extended) {
    LevelManager* lm = level();
    if (!lm || !lm->CheckIfPhaseIsFinished()) return;
    lm->playSuccessParticles();
    if (extended) lm->offerNextPhase();
}

void CompleteToolTarget::showTargetTreated() {
    if (!tool_) return;
    Node* target = tool_->targets.activeGameobject.get();
    if (!target) return;
    if (Node* looks = target->child(0)) {
        Node* untreated = looks->child(0);
        Node* treated = looks->child(1);
        // The two looks are told apart by child order alone: child 0 is the untreated picture,
        // child 1 the treated one. Only the Image components are switched; the nodes stay active.
        if (Image* img = untreated ? untreated->get<Image>() : nullptr) img->setEnabled(false);
        if (Image* img = treated ? treated->get<Image>() : nullptr) img->setEnabled(true);
    }
    if (tool_->effects.playFinishedItemUsingParticle)
        if (ParticleSystem* p = HoldItemOverItem::particlesOf(target)) p->play();
    if (tool_->visuals.hideTargetGraphics)
        if (Node* pic = target->childNamed("AnimationHolder")) pic->setActive(false);
}

void CompleteToolTarget::releaseAllTools() {
    if (!tool_) return;
    if (tool_->hints.buttonsHolder) tool_->hints.buttonsHolder->setActive(true);
    if (tool_->traits().hintPanel && tool_->hints.tutorialObjectHolder)
        tool_->hints.tutorialObjectHolder->setActive(false);
    tool_->EnableMovementForAllItems();
}

void CompleteToolTarget::sendToolHome() {
    ItemDragScript* d = tool_ ? tool_->drag() : nullptr;
    if (!d) return;
    d->setEnabled(true);
    // Clearing this together with setting the return flag keeps the tool from being both held and
    // on its way back.
    d->isHoldingItem = false;
    d->returningToStartPosition = true;
}

}  // namespace tw::game
