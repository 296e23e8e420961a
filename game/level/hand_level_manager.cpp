/*
 * Sets up one patient's treatment by copying that patient's sprites from the tables onto the image
 * holders in the scene, then runs the three phases through button clicks. createLevel checks the
 * patient index and the tables first and registers the manager last, so tools reach it through
 * levelStatics once set-up has succeeded. After that, currentPhase decides what the next, previous
 * and camera buttons do, and the phase and hand animators follow it.
 */
#include "game/level/hand_level_manager.h"

#include "engine/anim/animator.h"
#include "engine/core/log.h"
#include "engine/core/reflect_builder.h"
#include "engine/core/world.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "game/shell/global_variables.h"
#include "game/shell/name_uses.h"
#include "game/shell/sound_manager.h"

namespace tw::game {
namespace {

void play(const Ref<Animator>& animator, const char* state) {
    if (Animator* a = animator.get()) a->play(state);
}

// One holder table and its sprites: the same picture on every holder, or one per holder.
struct PictureRow {
    const char* name;
    std::vector<Image*> holders;
    // A reference into the manager's own table, so a row must not outlive the manager;
    // applyPictures builds its rows on the stack and drops them on return.
    const std::vector<SpriteName>& sprites;
    bool perHolder;
};

// Unset refs stay in the result as null. Dropping them would shift the holders behind them, and a
// per-holder table would then give those holders the wrong sprite.
std::vector<Image*> images(const std::vector<Ref<Image>>& refs) {
    std::vector<Image*> out;
    for (const auto& r : refs) out.push_back(r.get());
    return out;
}
// An unset single holder gives an empty list, which makes applyPictures skip the row and not ask
// for its sprites.
std::vector<Image*> images(const Ref<Image>& ref) { return ref ? std::vector<Image*>{ref.get()} : std::vector<Image*>{}; }

}  // namespace

void HandLevelManager::describe(TypeBuilder<HandLevelManager>& t) {
    using H = HandLevelManager;
    t.base<LevelManager>();
    t.field("cameraPhaseButton", &H::cameraPhaseButton)
        .field("frontHandImageHolder", &H::frontHandImageHolder)
        .field("handFronts", &H::handFronts)
        .field("backHandImageHolder", &H::backHandImageHolder)
        .field("handBacks", &H::handBacks)
        .field("fingerImageHolders", &H::fingerImageHolders)
        .field("fingers", &H::fingers)
        .field("iceFingersHolders", &H::iceFingersHolders)
        .field("iceFingers", &H::iceFingers)
        .field("fingerCallusesHolders", &H::fingerCallusesHolders)
        .field("fingerCalluses", &H::fingerCalluses)
        .field("frontHandCutsHolders", &H::frontHandCutsHolders)
        .field("frontHandCuts", &H::frontHandCuts)
        .field("glassImagesHolders", &H::glassImagesHolders)
        .field("glassImages", &H::glassImages)
        .field("backHandCutsHolders", &H::backHandCutsHolders)
        .field("backHandCuts", &H::backHandCuts)
        .field("biteImageHolder", &H::biteImageHolder)
        .field("biteImages", &H::biteImages)
        .field("frontHandExtensionImageHolder", &H::frontHandExtensionImageHolder)
        .field("frontHandExtensions", &H::frontHandExtensions)
        .field("backHandExtensionImageHolder", &H::backHandExtensionImageHolder)
        .field("backHandExtensions", &H::backHandExtensions)
        .field("zanoktice1Holders", &H::zanoktice1Holders)
        .field("zanoktice1", &H::zanoktice1)
        .field("zanoktice2Holders", &H::zanoktice2Holders)
        .field("zanoktice2", &H::zanoktice2);
    t.op("CameraButtonPhaseClicked", &H::CameraButtonPhaseClicked);
    // Reports the camera sound by name, since it is played from code and does not appear among the
    // fields above.
    t.uses([](const H&, std::vector<NameRef>& out) { usesSounds(out, {kCameraSound}); });
}

// Returns false after logging when the patient has no figure, no wound colour or too few pictures.
// Those checks come before the quest counters, the figure and the shelf are touched, and a failed
// set-up does not register this manager.
bool HandLevelManager::createLevel() {
    // Cleared before any check, because tools read this flag when choosing the patient's animation
    // and it may still be set from an earlier treatment.
    levelStatics(world(), game()).allItemsDone = false;
    const int patient = globals(world(), game()).selectedCharacterIndex;
    const std::string where = "Level manager '" + node().path() + "': ";
    if (patient < 0 || size_t(patient) >= characters.size() || !characters[size_t(patient)]) {
        log::error(where, "no figure for patient ", patient, " among ", characters.size(), "; no treatment set up");
        return false;
    }
    // The colour table matters just for scenes with a sewing wound; without that holder it may be
    // short or empty.
    if (sewingWoundImageHolder && size_t(patient) >= sewingWoundColours.size()) {
        log::error(where, "no wound colour for patient ", patient, "; no treatment set up");
        return false;
    }
    if (!applyPictures(patient)) return false;
    // One counter per phase, starting at zero, so a new patient does not inherit finished quests.
    phaseQuestsCompleted.assign(phaseQuests.size(), 0);
    numberOfPhases = int(phaseQuests.size());
    placePatient(patient);
    if (Image* wound = sewingWoundImageHolder.get()) wound->color = sewingWoundColours[size_t(patient)];
    arrangeTools();
    // Registered last: HoldItemOverItem looks the manager up here to count finished tools and
    // animate the patient, and needs one that is fully set up.
    levelStatics(world(), game()).levelManager = this;
    return true;
}

// Works in two passes over the same rows, first checking the sizes and then assigning the sprites.
// The patient index must already be known to be non-negative, as createLevel ensures.
bool HandLevelManager::applyPictures(int patient) {
    const PictureRow rows[] = {
        {"handFronts", images(frontHandImageHolder), handFronts, false},
        {"handBacks", images(backHandImageHolder), handBacks, false},
        {"fingers", images(fingerImageHolders), fingers, false},
        {"iceFingers", images(iceFingersHolders), iceFingers, true},
        {"fingerCalluses", images(fingerCallusesHolders), fingerCalluses, false},
        {"frontHandCuts", images(frontHandCutsHolders), frontHandCuts, true},
        {"glassImages", images(glassImagesHolders), glassImages, false},
        {"backHandCuts", images(backHandCutsHolders), backHandCuts, true},
        {"biteImages", images(biteImageHolder), biteImages, false},
        {"frontHandExtensions", images(frontHandExtensionImageHolder), frontHandExtensions, false},
        {"backHandExtensions", images(backHandExtensionImageHolder), backHandExtensions, false},
        {"zanoktice1", images(zanoktice1Holders), zanoktice1, false},
        {"zanoktice2", images(zanoktice2Holders), zanoktice2, false},
    };
    // Every table is checked before any picture changes, so a short table leaves the scene as authored.
    for (const PictureRow& row : rows) {
        if (row.holders.empty()) continue;
        // Patient 2 with five holders needs 3 × 5 = 15 sprites in a per-holder table, and its
        // holders take entries 10 to 14. A shared table needs 3 sprites, and every holder takes
        // entry 2.
        size_t needed = row.perHolder ? size_t(patient + 1) * row.holders.size() : size_t(patient + 1);
        if (row.sprites.size() < needed) {
            log::error("Level manager '", node().path(), "': ", row.name, " has ", row.sprites.size(),
                       " pictures, patient ", patient, " needs ", needed, "; no treatment set up");
            return false;
        }
    }
    for (const PictureRow& row : rows)
        for (size_t i = 0; i < row.holders.size(); ++i)
            if (Image* holder = row.holders[i])
                holder->sprite = row.sprites[row.perHolder ? size_t(patient) * row.holders.size() + i : size_t(patient)];
    return true;
}

// ---- Phases -----------------------------------------------------------------------------------------------------

void HandLevelManager::NextPhaseClicked() {
    // Clicks are ignored until the level has been created, since phase checks rely on the counters
    // that createLevel fills.
    if (!created() || currentPhase >= 3) return;
    if (currentPhase == 0) {
        showGroup(previousPhaseButton.get(), true);
        play(phasesAnimator, "Phase1To2");
        play(handAnimator, "FrontToBackTurn");
        showFigure(false);
    }
    // Raised before the check below, so CheckIfPhaseIsFinished judges the phase just entered and
    // not the one being left.
    ++currentPhase;
    // The way on is offered again only once the phase it leads from is done, so the back can't be skipped.
    if (Node* next = nextPhaseButton.get(); next && currentPhase < kCameraPhase) next->setActive(CheckIfPhaseIsFinished());
    // The camera phase has no way further on, so the camera button takes the place of the next
    // button. It is activated before its group is shown.
    if (currentPhase == kCameraPhase) {
        showGroup(nextPhaseButton.get(), false);
        if (Node* camera = cameraPhaseButton.get()) camera->setActive(true);
        showGroup(cameraPhaseButton.get(), true);
        play(phasesAnimator, "Phase2To3");
    }
}

void HandLevelManager::PreviousPhaseClicked() {
    if (!created() || currentPhase <= 0) return;
    // Tests the phase being left, while the block after the decrement tests the phase arrived at.
    // Going from 2 to 1 undoes the camera set-up; going from 1 to 0 turns the hand back to its
    // front.
    if (currentPhase == kCameraPhase) {
        showGroup(nextPhaseButton.get(), true);
        if (Node* camera = cameraPhaseButton.get()) camera->setActive(false);
        showGroup(cameraPhaseButton.get(), false);
        play(phasesAnimator, "Phase3To2");
    }
    --currentPhase;
    // Uses the lowered phase, so the next button is offered at once when the player returns to a
    // phase that is already finished.
    if (Node* next = nextPhaseButton.get()) next->setActive(CheckIfPhaseIsFinished());
    if (currentPhase == 0) {
        showGroup(previousPhaseButton.get(), false);
        play(phasesAnimator, "Phase2To1");
        play(handAnimator, "BackToFrontTurn");
        showFigure(true);
    }
}

// Turns the hand without changing currentPhase or the buttons. The animator's state tells which
// side is up: FrontToBackTurn means the back is showing. In any other state, such as before the
// first turn, the click does nothing.
void HandLevelManager::ToggleTurnHandButton() {
    Animator* hand = handAnimator.get();
    if (!hand) return;
    if (hand->isInState("FrontToBackTurn")) {
        hand->play("BackToFrontTurn");
        showFigure(true);
    } else if (hand->isInState("BackToFrontTurn")) {
        hand->play("FrontToBackTurn");
        showFigure(false);
    }
}

void HandLevelManager::CameraButtonPhaseClicked() {
    if (!created() || currentPhase != kCameraPhase) return;
    SoundManager::playSound(world(), game(), kCameraSound);
    // The camera gives way to the next-patient button before the celebration starts, so the way on
    // is already there while it plays.
    if (Node* camera = cameraPhaseButton.get()) camera->setActive(false);
    if (Node* next = nextPatientButton.get()) next->setActive(true);
    offerNextPhase();  // the last phase: the patient cheers and the room celebrates
}

TW_REGISTER_GAME_CLASS_IN(HandLevelManager, "LevelManager", GameId::Hand)

}  // namespace tw::game
