#pragma once
// How the five games differ in the drag-to-place tools, their pickers and the pickers' entries.
#include "game/variants/game_id.h"

namespace tw::game {

struct PopupTraits {
    enum class PlacedFinish {
        Tool,           // the tool-finished sequence of the game's copy
        CountOnly,      // hand: count and check icon; no letting go, no done mark, no phase test
        CountAndMark,   // foot: as hand, plus letting go, the done mark and the phase test
    };
    enum class EntryChoice { Hospital, KindsByName };  // what choosing a picker entry does

    bool placingAsksGate;           // a dressing (or other PlacingGate) can hold the placing back
    bool placingBringsTargetFront;  // placing puts the target in front of its siblings
    PlacedFinish placedFinish;
    const char* keptOffHomeTool;    // ear: this tool is not sent home when it opens its picker
    bool flyGoalFromParent;         // the goal is the target's place in the tool's row (else its own local place)
    bool flyReactivatesInner;       // the fly-to gives the inner tools back at its end
    bool secondSpriteSlot;          // the sprite option also fills the target's second picture slot
    bool entriesLockable;           // entries can be authored as locked (else every lock is cleared at creation)
    bool lockedEntryIgnoresClick;   // the game's own rule; the hospital picker asks for a video instead
    EntryChoice entryChoice;
};

const PopupTraits& popupTraits(GameId game);

}  // namespace tw::game
