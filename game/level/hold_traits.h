#pragma once
// How the five games' hold-over tools differ in their core flow. The tool reads its game's row instead of
// branching on the game by hand.
#include "game/variants/game_id.h"

namespace tw::game {

struct HoldTraits {
    enum class DoneMark { None, MarkHolder, ItemDoneMark };  // finishedUsingItemMarkHolder or itemDoneMark
    enum class PatientStates { Character, Short };           // "CharacterSad"/"CharacterIdle" or "Sad"/"Idle"

    bool setupOnCreation;       // the draw runs when the node is created, not when the level manager asks
    bool hintPanel;             // hint panel and its check icon exist
    bool grabRefusesFinished;   // a finished tool cannot be picked up again
    bool bringsTargetsForward;  // a grab puts the node holding the targets in front of its siblings
    bool canShrink;             // `scale` is honoured (else fade only)
    bool graphicsSwap;          // `swapItemGraphics` is honoured
    PatientStates patient;
    bool patientRespectsAllDone;  // the patient is left alone once every tool of the level is done
    bool idleKeptInNormalIdle;    // letting go plays no "CharacterIdle" while the patient is in "CharacterDNormalIdle"
    bool releaseCallsDrag;        // a pointer release lets go through the drag behaviour's pause handler
    bool stopCallsDrag;           // StopHoldingItem called by others does so too
    bool pauseLetsGo;             // pausing the application lets go of the tool
    bool companionHideWaits;      // the companion's "Hide" waits for a running timed action
    bool idleKeptWhileGrabbed;    // "Idle" is not played at contact end or finish while the grabbed state shows
    bool finishLetsGo;            // the finished sequence makes the child let go
    DoneMark doneMark;
    bool subItemCheckMark;      // the last sub-item of a panel shows the check mark on the panel's "Button"
    bool subItemRestoresDoneMark;  // a finished sub-item shown again shows its done mark at once
    bool finishedParentCounts;  // a parent tool finished by its sub-items is counted for the phase
    bool waterInMouthOnCount;   // a counted tool also starts the water in the patient's mouth
    // Ear: every tool draws its own targets except the one of this name, whose are drawn for it; elsewhere
    // (nullptr) a tool waits for the tool it depends on.
    const char* targetsDrawnForTool;
};

const HoldTraits& holdTraits(GameId game);

}  // namespace tw::game
