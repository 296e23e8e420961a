/*
 * Builds one constant set of tool behaviour switches per game at compile time and hands it out by
 * game id. The hospital set is written out in full; the other four start as copies of it, so a
 * changed hospital value also reaches every game that does not override it.
 */
#include "game/level/hold_traits.h"
#include "game/variants/per_game.h"

namespace tw::game {

namespace {
using T = HoldTraits;

constexpr HoldTraits kHospital{
    .setupOnCreation = false,
    .hintPanel = true,
    .grabRefusesFinished = true,
    .bringsTargetsForward = true,
    .canShrink = true,
    .graphicsSwap = true,
    .patient = T::PatientStates::Character,
    .patientRespectsAllDone = true,
    .idleKeptInNormalIdle = false,
    .releaseCallsDrag = true,
    .stopCallsDrag = true,
    .pauseLetsGo = true,
    .companionHideWaits = true,
    .idleKeptWhileGrabbed = false,
    .finishLetsGo = true,
    .doneMark = T::DoneMark::MarkHolder,
    .subItemCheckMark = true,
    .subItemRestoresDoneMark = true,
    .finishedParentCounts = true,
    .waterInMouthOnCount = false,
    .targetsDrawnForTool = nullptr,
};

// Only the three values computed from ear separate these two games; canShrink and finishLetsGo,
// for instance, stay true from the hospital set.
constexpr HoldTraits dentistLike(bool ear) {
    HoldTraits t = kHospital;
    t.hintPanel = false;
    t.subItemRestoresDoneMark = false;
    t.grabRefusesFinished = false;
    t.idleKeptInNormalIdle = true;
    t.idleKeptWhileGrabbed = ear;
    t.waterInMouthOnCount = !ear;
    // handOverDraw compares this with the tool's node name, so renaming that node stops the
    // handover. Non-null also makes prepareDependent return at once.
    t.targetsDrawnForTool = ear ? "Item11" : nullptr;
    return t;
}

constexpr HoldTraits handLike(bool foot) {
    HoldTraits t = kHospital;
    t.setupOnCreation = true;
    t.grabRefusesFinished = false;
    t.bringsTargetsForward = false;
    t.canShrink = false;
    t.graphicsSwap = false;
    // With Short, releaseAfterWait plays "Idle" even when all items are done.
    t.patient = T::PatientStates::Short;
    t.patientRespectsAllDone = false;
    t.releaseCallsDrag = false;
    t.stopCallsDrag = foot;
    t.pauseLetsGo = foot;
    t.companionHideWaits = false;
    t.finishLetsGo = foot;
    t.doneMark = foot ? T::DoneMark::ItemDoneMark : T::DoneMark::None;
    t.subItemCheckMark = false;
    t.subItemRestoresDoneMark = false;
    t.finishedParentCounts = false;
    return t;
}

constexpr HoldTraits kDentist = dentistLike(false);
constexpr HoldTraits kEar = dentistLike(true);
constexpr HoldTraits kHand = handLike(false);
constexpr HoldTraits kFoot = handLike(true);
}  // namespace

const HoldTraits& holdTraits(GameId game) {
    // Static storage keeps the returned reference valid after the call.
    static constexpr PerGame<HoldTraits> table{{GameId::Hospital, kHospital},
                                               {GameId::Dentist, kDentist},
                                               {GameId::Ear, kEar},
                                               {GameId::Hand, kHand},
                                               {GameId::Foot, kFoot}};
    return table[game];
}

}  // namespace tw::game
