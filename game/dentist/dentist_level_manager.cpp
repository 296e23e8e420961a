/*
 * Runs one dental treatment on top of the shared level manager, from the closed mouth to the
 * photo. createLevel lays the level out but keeps the tray and the injuries hidden; OpenMouth then
 * starts a timed coroutine that reveals them and ends by binding the water spot and the rotten
 * teeth to their tools. Phase presses move currentPhase at once and swap the buttons, and
 * finishing the last phase brings up the camera button. The camera press fills photo_ and
 * photoFrame_, which SavePhoto needs before it opens the dialog. Many scene nodes are optional: a
 * missing one is skipped or logged.
 */
#include "game/dentist/dentist_level_manager.h"

#include "engine/anim/animator.h"
#include "engine/core/log.h"
#include "engine/core/node_search.h"
#include "engine/core/reflect_builder.h"
#include "engine/core/world.h"
#include "engine/physics/box_collider.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "game/level/hold_item_over_item.h"
#include "game/level/phase_layout.h"
#include "game/level/side_tool.h"
#include "game/level/video_reward_popup.h"
#include "game/shell/global_variables.h"
#include "game/shell/menu_manager.h"
#include "game/shell/name_uses.h"
#include "game/shell/sound_manager.h"
#include "game/util/dialog_save_picture.h"

namespace tw::game::dentist {
namespace {

void setActive(const NodeRef& ref, bool on) {
    if (Node* n = ref.get()) n->setActive(on);
}

void play(const Ref<Animator>& animator, const char* state) {
    if (Animator* a = animator.get()) a->play(state);
}

// The three settings move together: alpha alone would leave an unseen button that still takes
// presses. A null node, or one without a CanvasGroup, is left as it is.
void showGroup(Node* node, bool visible) {
    auto* group = node ? node->get<CanvasGroup>() : nullptr;
    if (!group) return;
    group->alpha = visible ? 1.0f : 0.0f;
    group->interactable = visible;
    group->blocksRaycasts = visible;
}

// Looks at child 0 only. A null node, no first child or a child without an Animator all give
// nullptr, so the caller tests just the result.
Animator* firstChildAnimator(Node* n) {
    Node* first = n ? n->child(0) : nullptr;
    return first ? first->get<Animator>() : nullptr;
}

}  // namespace

void LevelManager::describe(TypeBuilder<LevelManager>& t) {
    using L = LevelManager;
    t.base<game::LevelManager>();
    t.field("cameraPhaseButton", &L::cameraPhaseButton)
        .field("itemsHolderAnimator", &L::itemsHolderAnimator)
        .field("injuriesHolder", &L::injuriesHolder)
        .field("itemsHolder", &L::itemsHolder)
        .field("showVideoRewardPopup", &L::showVideoRewardPopup)
        .field("sidetoolsHolder", &L::sidetoolsHolder)
        .field("startGameHandClickHolder", &L::startGameHandClickHolder)
        .field("photoHolder", &L::photoHolder)
        .field("photoSprites", &L::photoSprites)
        .field("waterInMouth", &L::waterInMouth)
        .field("toothOneSet", &L::toothOneSet)
        .field("toothTwoSet", &L::toothTwoSet);
    t.op("OpenMouth", &L::OpenMouth)
        .op("ActivateWaterInMouth", &L::ActivateWaterInMouth)
        .op("CameraButtonPhaseClicked", &L::CameraButtonPhaseClicked)
        .op("ShowVideoRewardPopup", &L::ShowVideoRewardPopup)
        .op("SavePhoto", &L::SavePhoto)
        .op("WatchVideoReward", &L::WatchVideoReward);
    // Reports sounds and animator states that the methods below play by name. A name changed in
    // one of those calls has to change here too.
    t.uses([](const L& l, std::vector<NameRef>& out) {
        usesSounds(out, {"PressurePumpSound", "SnowShowelSound", "CameraSound"});
        usesStates(out, l.itemsHolderAnimator.get(), {"ShowItems"});
        usesStates(out, l.characterHolder ? l.characterHolder->get<Animator>() : nullptr, {kZoomState});
        if (Node* photo = l.photoHolder.get()) usesStates(out, photo->get<Animator>(), {kPhotoFlash});
    });
}

float LevelManager::toolY(const std::string& code) const {
    // One- and two-tool phases stand a little lower than the fuller rows.
    return code == phase_code::kOneTool || code == phase_code::kTwoTools ? kToolY : -540.0f;
}

// Compares the node itself, not its name: the tool at allItems[3] is held back until
// bindRottenTeeth wakes it. A list of three tools or fewer defers nothing.
bool LevelManager::defersSetUp(const Node& tool) const {
    return size_t(kRottenTeethTool) < allItems.size() && allItems[kRottenTeethTool].get() == &tool;
}

// The base class builds the level first, and a failure there leaves the pills and the tray
// untouched. With numberOfPhases at 3, a pill with five children hides Dot3 and Dot4 if it has
// them.
bool LevelManager::createLevel() {
    toothOneSet = toothTwoSet = false;
    if (!game::LevelManager::createLevel()) return false;
    setActive(injuriesHolder, false);
    // A shorter treatment shows fewer stars on each phase pill, so the last one can be filled.
    for (const NodeRef& pill : phasesHolder)
        if (Node* p = pill.get())
            for (int k = numberOfPhases; k < int(p->childCount()); ++k)
                if (Node* dot = p->childNamed("Dot" + std::to_string(k))) dot->setActive(false);
    // The tray waits, unseen and untouchable, until the child opens the mouth.
    if (Animator* tray = itemsHolderAnimator.get()) showGroup(&tray->node(), false);
    return true;
}

void LevelManager::OpenMouth() {
    if (mouthOpening_) {
        log::info("The mouth is open already; \"", kOpenMouthButton, "\" does nothing more");
        return;
    }
    // This test comes before the flag is set, so a press made too early can be repeated once a
    // treatment exists.
    if (!created()) {
        log::warn("Level manager '", node().path(), "': no treatment was set up; the mouth stays closed");
        return;
    }
    // Set before the coroutine starts, so a second press during its waits is refused just like one
    // after it.
    mouthOpening_ = true;
    startCoroutine(openMouthSequence(), "OpenMouth");
}

Task LevelManager::openMouthSequence() {
    if (Node* button = findNamed(world(), kOpenMouthButton)) world().destroy(button);
    SoundManager::playSound(world(), game(), "PressurePumpSound");
    if (Node* hand = startGameHandClickHolder.get()) world().destroy(hand);
    co_await wait(kOpenWaits[0]);
    if (Animator* zoom = characterHolder ? characterHolder->get<Animator>() : nullptr) zoom->play(kZoomState);
    co_await wait(kOpenWaits[1]);
    setActive(itemsHolder, true);
    play(characterAnimator, kMouthOpenState);
    play(itemsHolderAnimator, "ShowItems");
    co_await wait(kOpenWaits[2]);
    SoundManager::playSound(world(), game(), "SnowShowelSound");
    co_await wait(kOpenWaits[3]);
    if (Node* cover = findNamed(world(), kItemsCover)) world().destroy(cover);
    // No wait stands between showing the tray and the two bindings below, so the tools get their
    // targets before the child can pick one up.
    if (Animator* tray = itemsHolderAnimator.get()) showGroup(&tray->node(), true);
    setActive(nextPhaseButton, true);
    setActive(injuriesHolder, true);
    bindWater();
    bindRottenTeeth();
}

void LevelManager::bindWater() {
    Node* spot = findNamed(world(), kWaterSpot);
    if (!spot) {
        log::error("Level manager '", node().path(), "': no \"", kWaterSpot, "\" in the scene; no water to remove");
        return;
    }
    // Stored before the side tool is looked up, so ActivateWaterInMouth still finds the water when
    // the sucker is missing.
    waterInMouth = spot;
    Node* holder = sidetoolsHolder.get();
    Node* remover = holder ? holder->child(kWaterRemoverSlot) : nullptr;
    if (auto* side = remover ? remover->get<SideTool>() : nullptr)
        side->takeTarget(spot);
    else
        log::error("Level manager '", node().path(), "': no water sucker at child ", kWaterRemoverSlot,
                   " of the side tools");
}

void LevelManager::bindRottenTeeth() {
    Node* tool = size_t(kRottenTeethTool) < allItems.size() ? allItems[kRottenTeethTool].get() : nullptr;
    auto* hold = tool ? tool->get<HoldItemOverItem>() : nullptr;
    Node* teeth[] = {findNamed(world(), kRottenTooth1), findNamed(world(), kRottenTooth2)};
    // All or nothing: with the tool or either tooth missing, no list is changed and the tool is
    // not woken here.
    if (!hold || !teeth[0] || !teeth[1]) {
        log::error("Level manager '", node().path(), "': the rotten teeth need tool ", kRottenTeethTool,
                   " (a hold-over tool) and \"", kRottenTooth1, "\" and \"", kRottenTooth2,
                   "\"; the teeth stay unbound");
        return;
    }
    auto& targets = hold->targets.allTargetItems;
    auto& hints = hold->hints.allIndicatorImagesObjectHolders;
    // The lists only ever grow. One authored with three entries keeps its third; an empty one gets
    // the two slots the loop writes to.
    if (targets.size() < 2) targets.resize(2);
    if (hints.size() < 2) hints.resize(2);
    for (int i = 0; i < 2; ++i) {
        targets[size_t(i)] = teeth[i];
        // The order of a tooth's children matters: child 0 is the picture, which loses its own
        // Canvas, and child 1 becomes the hint.
        if (Node* picture = teeth[i]->child(0))
            if (auto* canvas = picture->get<Canvas>()) world().destroy(canvas);
        hints[size_t(i)] = teeth[i]->child(1);
    }
    // Runs the set-up that defersSetUp held back. It has to follow the loop, so that it meets the
    // filled lists.
    hold->SetItemAwake();
}

void LevelManager::ActivateWaterInMouth() {
    Node* water = waterInMouth.get();
    auto* collider = water ? water->get<BoxCollider>() : nullptr;
    // An enabled collider means the water is already in, so another finished tool does not restart
    // the filling animation.
    if (!collider || collider->enabled()) return;
    if (Animator* fill = firstChildAnimator(water)) fill->play(kWaterFill);
    collider->setEnabled(true);
}

void LevelManager::NextPhaseClicked() {
    // Each case is the phase being left. Leaving 1 or 2 hides the next button, which
    // onPhaseFinished shows again when a phase before the last is done; leaving 2 also offers the
    // next patient.
    switch (currentPhase) {
        case 0:
            play(phasesAnimator, "Phase1To2");
            setActive(previousPhaseButton, true);
            currentPhase = 1;
            break;
        case 1:
            play(phasesAnimator, "Phase2To3");
            currentPhase = 2;
            setActive(nextPhaseButton, false);
            break;
        case 2:
            play(phasesAnimator, "Phase3To4");
            currentPhase = 3;
            setActive(nextPatientButton, true);
            setActive(nextPhaseButton, false);
            break;
        case 3:
            currentPhase = 4;
            break;
        default:
            break;
    }
}

void LevelManager::PreviousPhaseClicked() {
    if (currentPhase <= 0) return;
    // Both tests read the phase being left, so the counter drops only after them.
    if (currentPhase == 2) {
        setActive(nextPhaseButton, true);
        play(phasesAnimator, "Phase3To2");
    } else if (currentPhase == 1) {
        setActive(previousPhaseButton, false);
        play(phasesAnimator, "Phase2To1");
    }
    --currentPhase;
}

void LevelManager::onPhaseFinished() {
    // With three quests, phases 0 and 1 only offer the next button and phase 2 goes on to the
    // camera. The cast to int makes an empty list give -1 instead of wrapping to a huge number.
    if (currentPhase < int(phaseQuests.size()) - 1) {
        setActive(nextPhaseButton, true);
        return;
    }
    // The last phase: the patient smiles for the camera.
    setActive(cameraPhaseButton, true);
    showGroup(cameraPhaseButton.get(), true);
    game::LevelManager::onPhaseFinished();
}

void LevelManager::CameraButtonPhaseClicked() {
    // Hidden buttons stop catching presses too: the camera button stands where the next-patient button appears.
    for (const NodeRef& b : {nextPhaseButton, previousPhaseButton, cameraPhaseButton}) showGroup(b.get(), false);
    setActive(nextPatientButton, true);
    // The text doubles as the photo-taken flag behind photoTaken(). A repeated press still hides
    // the buttons above but keeps the first photo.
    if (!photo_.empty()) return;  // one photo per treatment
    SoundManager::playSound(world(), game(), "CameraSound");
    const int patient = globals(world(), game()).selectedCharacterIndex;
    photo_ = "patient " + std::to_string(patient) + ", treated in " + std::to_string(phaseQuests.size()) + " phases";
    keepFrame(world(), photoFrame_);  // the smile as the child sees it, before the flash
    if (Node* photo = photoHolder.get()) {
        // When the patient's index has no entry in photoSprites, the picture keeps the sprite it
        // already had.
        Node* picture = photo->find("Frame/Picture");
        if (auto* image = picture ? picture->get<Image>() : nullptr;
            image && patient >= 0 && size_t(patient) < photoSprites.size())
            image->sprite = photoSprites[size_t(patient)];
        photo->setActive(true);
        if (auto* flash = photo->get<Animator>()) flash->play(kPhotoFlash);
    }
    log::info("Photo taken of patient ", patient, "; kept until the picture is saved");
}

void LevelManager::SavePhoto() {
    auto* dialog = DialogSavePictureManager::of(world());
    if (!dialog || photo_.empty()) {
        log::warn("SavePhoto: ", photo_.empty() ? "no photo taken yet" : "the scene has no save-picture dialog");
        return;
    }
    const int patient = globals(world(), game()).selectedCharacterIndex;
    const bool known = patient >= 0 && size_t(patient) < photoSprites.size();
    dialog->ShowDialog("SAVE THE PHOTO?", photoFrame_, known ? photoSprites[size_t(patient)] : SpriteName{});
}

void LevelManager::ShowVideoRewardPopup() { game::showVideoRewardPopup(*this, showVideoRewardPopup.get()); }

void LevelManager::WatchVideoReward() {
    // The callback holds a Ref and tests it when the video is done, so it does not rely on the
    // manager still being there.
    watchVideoReward(*this, showVideoRewardPopup.get(), [ref = Ref<LevelManager>(this)] {
        if (auto* lm = ref.get()) lm->videoWatched_ = true;
    });
}

TW_REGISTER_GAME_CLASS_IN(LevelManager, "LevelManager", GameId::Dentist)

}  // namespace tw::game::dentist
