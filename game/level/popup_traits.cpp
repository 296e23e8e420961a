/*
 * Holds one constant row of picker and placing rules per game and returns it by GameId. The
 * Hospital row is written out in full; the other four are copies with some fields overridden, so a
 * changed Hospital value also reaches each row that does not override it.
 */
#include "game/level/popup_traits.h"

#include "game/variants/per_game.h"

namespace tw::game {
namespace {
using P = PopupTraits;

constexpr PopupTraits kHospital{
    .placingAsksGate = true,
    .placingBringsTargetFront = true,
    .placedFinish = P::PlacedFinish::Tool,
    .keptOffHomeTool = nullptr,
    .flyGoalFromParent = true,
    .flyReactivatesInner = true,
    .secondSpriteSlot = false,
    .entriesLockable = true,
    .lockedEntryIgnoresClick = false,
    .entryChoice = P::EntryChoice::Hospital,
};

// Dentist and Ear differ in two fields: ear names "Item14" as the tool kept off home and ignores
// taps on locked entries.
constexpr PopupTraits dentistLike(bool ear) {
    PopupTraits t = kHospital;
    t.keptOffHomeTool = ear ? "Item14" : nullptr;
    t.flyReactivatesInner = false;
    t.secondSpriteSlot = true;
    t.entriesLockable = false;
    t.lockedEntryIgnoresClick = ear;
    t.entryChoice = P::EntryChoice::KindsByName;
    return t;
}

// Hand and Foot differ only in placedFinish; both keep Hospital's entryChoice.
constexpr PopupTraits handLike(bool foot) {
    PopupTraits t = kHospital;
    t.placingAsksGate = false;
    t.placingBringsTargetFront = false;
    t.placedFinish = foot ? P::PlacedFinish::CountAndMark : P::PlacedFinish::CountOnly;
    t.flyGoalFromParent = false;
    t.entriesLockable = false;
    t.lockedEntryIgnoresClick = true;
    return t;
}
}  // namespace

const PopupTraits& popupTraits(GameId game) {
    static constexpr PerGame<PopupTraits> table{{GameId::Hospital, kHospital},
                                                {GameId::Dentist, dentistLike(false)},
                                                {GameId::Ear, dentistLike(true)},
                                                {GameId::Hand, handLike(false)},
                                                {GameId::Foot, handLike(true)}};
    return table[game];
}

}  // namespace tw::game
