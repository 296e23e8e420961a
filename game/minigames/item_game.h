#pragma once
// What every mini-game shares: the ItemGame marker on its panel, whose GameFinished() counts a won panel for
// the phase when the level author asks, and the steps with which a won game hands its target back to the
// hold-over tool that opened it (CompleteToolTarget). Each game calls the steps in the order it needs.
#include "engine/core/component.h"
#include "engine/core/reflect.h"
#include "game/variants/game_class.h"
#include "game/variants/game_id.h"

namespace tw::game {

class HoldItemOverItem;
class LevelManager;

// How the five games' copies of the contract differ.
struct MiniGameTraits {
    bool finishChecksPhase;   // GameFinished looks whether the counted quest finished the phase
    bool finishIdlesPatient;  // GameFinished puts the patient back in "CharacterIdle"
};
const MiniGameTraits& miniGameTraits(GameId game);

class ItemGame : public Behaviour {
    TW_COMPONENT(ItemGame)
public:
    bool partOfPhase = false;  // winning this panel is itself one quest of the current phase

    static void describe(TypeBuilder<ItemGame>& t);
    GameId game() const { return gameOf(*this); }
    void GameFinished();
};

// The steps a won mini-game applies to its opening tool. Every step tolerates a tool or level that is gone
// (the scene is being left) and does nothing then.
class CompleteToolTarget {
public:
    CompleteToolTarget(HoldItemOverItem* tool, int index);

    int index() const { return index_; }
    bool allDone() const;  // every target of the tool is done

    void markTarget();        // T1
    void countTool();         // T2 (only when every target is done)
    void playCheckIcon();     // T3
    void playDoneMark();      // T4
    void phaseCheck(bool extended);  // T5, and T5+ with `extended`: the next phase is offered
    void showTargetTreated();  // T6
    void releaseAllTools();    // T7 (a)
    void sendToolHome();       // T7 (b)

private:
    LevelManager* level() const;
    HoldItemOverItem* tool_;
    int index_;
};

// The target index of the game a tool opened: where its activeGameobject stands among its targets, or -1.
int openedTargetIndex(const HoldItemOverItem* tool);

}  // namespace tw::game
