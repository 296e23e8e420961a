/*
 * Runs the ear treatment on top of the shared level manager, with coroutines doing the timed
 * steps. createLevel hides the tray and side tools and opens the scene by itself, without waiting
 * for a tap. A finished phase leads through NextPhaseClicked to nextPhase, which slides the panel,
 * moves the done marks and raises currentPhase; the last one leads to the photo phase. TakePhoto
 * works only after photoPhase_ is set, and it leaves its picture in a state object held by the
 * world, where SavePhoto picks it up.
 */
#include "game/ear/ear_level_manager.h"

#include "engine/anim/animator.h"
#include "engine/core/log.h"
#include "engine/core/node_search.h"
#include "engine/core/reflect_builder.h"
#include "engine/core/world.h"
#include "engine/render/scene_walk.h"
#include "engine/ui/canvas.h"
#include "game/level/item_drag_script.h"
#include "game/level/phase_layout.h"
#include "game/level/tool_behaviour.h"
#include "game/level/video_reward_popup.h"
#include "game/shell/global_variables.h"
#include "game/shell/name_uses.h"
#include "game/shell/sound_manager.h"
#include "game/util/dialog_save_picture.h"

namespace tw::game::EarDoctor {
namespace {

bool isHoldOver(const ToolBehaviour* tool) { return tool && tool->toolKind() == ToolBehaviour::Kind::HoldOver; }

void hideGroup(const NodeRef& ref) {
    Node* n = ref.get();
    auto* group = n ? n->get<CanvasGroup>() : nullptr;
    if (!group) return;
    group->alpha = 0;
    group->interactable = false;
}

void setActive(const NodeRef& ref, bool on) {
    if (Node* n = ref.get()) n->setActive(on);
}

void play(Animator* animator, const char* state) {
    if (animator) animator->play(state);
}

// Which list positions take the five done marks when a phase is entered, by the phase left.
struct EarStep {
    const char* slide;
    PhaseMarks marks;
};
// Indexed by currentPhase before it is raised: row 0 serves the step from phase 0 to phase 1.
// There are three rows, so phase 3 has no step of its own.
constexpr EarStep kEarSteps[] = {
    {"Phase1To2", {3, 5, true}},
    {"Phase2To3", {8, 5, true}},
    {"Phase3To4", {13, 1, true}},
};
// Row 2 of the table, "Phase3To4": the view zooms out as phase 2 is left.
constexpr int kZoomOutAfterStep = 2;

}  // namespace

// The photo lives in the world's state under the ear game's context name, not in the manager, so
// whoever asks with the same world gets the same photo.
PhotoState& photoState(World& world) { return world.state<PhotoState>(std::string(contextName(GameId::Ear))); }

void LevelManager::describe(TypeBuilder<LevelManager>& t) {
    using L = LevelManager;
    t.base<game::LevelManager>();
    t.field("cameraPhaseButton", &L::cameraPhaseButton)
        .field("itemsHolderAnimator", &L::itemsHolderAnimator)
        .field("injuriesHolder", &L::injuriesHolder)
        .field("itemsHolder", &L::itemsHolder)
        .field("toothOneSet", &L::toothOneSet)
        .field("toothTwoSet", &L::toothTwoSet)
        .field("showVideoRewardPopup", &L::showVideoRewardPopup)
        .field("photoHolder", &L::photoHolder)
        .field("photoFlash", &L::photoFlash)
        .field("sidetoolsHolder", &L::sidetoolsHolder);
    t.op("CameraButtonPhaseClicked", &L::CameraButtonPhaseClicked)
        .op("PlayEarZoomAnimation", &L::PlayEarZoomAnimation)
        .op("OpenMouth", &L::OpenMouth)
        .op("ShowVideoRewardPopup", &L::ShowVideoRewardPopup)
        .op("WatchVideoReward", &L::WatchVideoReward)
        .op("TakePhoto", &L::TakePhoto)
        .op("SavePhoto", &L::SavePhoto);
    t.uses([](const L& l, std::vector<NameRef>& out) {
        usesSounds(out, {kShutterSound});
        usesStates(out, l.itemsHolderAnimator.get(), {"ShowItems"});
        usesStates(out, l.earAnimator(), {"BigEarAnimation", "SmallEarAnimation"});
        usesStates(out, l.characterHolderAnimator(), {"CharacterZoomOutAnimation"});
    });
}

// The scene's node of that name wherever it stands (the ear holder lives inside the canvas).
Node* LevelManager::sceneNode(std::string_view name) const {
    // A root's own name is tested before the search goes inside it, and the first hit in root
    // order wins.
    for (const auto& root : world().roots())
        if (Node* hit = root->name() == name ? root.get() : findNamed(*root, name)) return hit;
    return nullptr;
}

// Looked up afresh on each call, in two steps: the holder by name, then the animated node by its
// path inside it. A miss at either step gives nullptr, which play() accepts.
Animator* LevelManager::earAnimator() const {
    Node* holder = sceneNode(kEarHolder);
    Node* n = holder ? holder->find(kEarAnimation) : nullptr;
    return n ? n->get<Animator>() : nullptr;
}

Animator* LevelManager::characterHolderAnimator() const {
    Node* n = characterHolder.get();
    return n ? n->get<Animator>() : nullptr;
}

// ---- Creation ---------------------------------------------------------------------------------------------------

bool LevelManager::createLevel() {
    toothOneSet = toothTwoSet = false;
    // Cleared before the base class builds the level, so a new treatment cannot take a photo until
    // its own last phase is done.
    photoPhase_ = false;
    if (!game::LevelManager::createLevel()) return false;
    setActive(injuriesHolder, false);
    setActive(sidetoolsHolder, false);  // a side tool taken before the mouth is open would work on nothing
    if (Animator* tray = itemsHolderAnimator.get())
        if (auto* group = tray->node().get<CanvasGroup>()) {
            group->alpha = 0;
            group->interactable = false;
        }
    OpenMouth();
    return true;
}

float LevelManager::toolY(const std::string& phaseCode) const {
    return phaseCode == phase_code::kOneTool || phaseCode == phase_code::kTwoTools ? kToolY : kManyToolsY;
}

// The middle tool of a five-tool phase named "Item20" gets its tool set-up later (its drag set-up still runs).
bool LevelManager::defersSetUp(const Node& tool) const {
    if (tool.name() != kNoAwakeTool) return false;
    // Finds the tool's position k in the whole list, then walks the phases to see which one holds
    // it. With phases of three and five tools, the second starts at 3, so only k = 5 is its middle
    // tool. A phase code without a layout counts as no tools.
    int k = 0;
    for (; k < int(thisCharacterItemsIndices.size()); ++k)
        if (toolAtListPosition(k) == &tool) break;
    int first = 0;
    for (size_t p = 0; p < phaseCodes.size(); ++p) {
        const PhaseCodeLayout* layout = phaseCodeLayout(phaseCodes[p]);
        int count = layout ? int(layout->offsets.size()) : 0;
        if (k < first + count) return phaseCodes[p] == phase_code::kFiveTools && k == first + 2;
        first += count;
    }
    return false;
}

void LevelManager::markTool(const Placement& at, int) {
    ToolBehaviour* behaviour = laidOutTool(at.tool);
    if (!isHoldOver(behaviour)) return;  // a taping tool keeps its own mark
    const std::string& code = phaseCodes[size_t(at.phase)];
    // Here -1 means no mark. A one-tool phase is marked only if it is phase 0, a two-tool phase
    // only at slot 0, and a three-tool phase 0 gives slots 0, 1 and 2 the marks of the same
    // number. Other tools return without one.
    int mark = -1;
    if (code == phase_code::kOneTool && at.phase == 0) mark = kSingleToolMarker;
    if (code == phase_code::kTwoTools && at.slot == 0) mark = kSingleToolMarker;
    if (code == phase_code::kThreeTools && at.phase == 0) mark = at.slot;
    if (mark < 0) return;
    giveMarker(at.tool, mark);
    placeMarker(at.tool);
}

void LevelManager::OpenMouth() { startCoroutine(openMouth(), "OpenMouth"); }

// The side tools come on only after both waits, when the tray has had its time to arrive. The
// cover over the items is destroyed in the same step.
Task LevelManager::openMouth() {
    setActive(injuriesHolder, true);
    co_await wait(kInjuriesShownFor);
    setActive(itemsHolder, true);
    play(itemsHolderAnimator.get(), "ShowItems");
    co_await wait(kTrayArrives);
    setActive(sidetoolsHolder, true);
    if (Node* cover = sceneNode(kItemsCover)) world().destroy(cover);
}

// ---- Phases -----------------------------------------------------------------------------------------------------

void LevelManager::onPhaseFinished() {
    // With four quests, phases 0 to 2 move on by themselves and phase 3 ends the treatment. No
    // button press is needed in between.
    if (currentPhase < int(phaseQuests.size()) - 1) {
        NextPhaseClicked();
        return;
    }
    game::LevelManager::onPhaseFinished();  // the patient cheers, the room celebrates
    CameraButtonPhaseClicked();
}

void LevelManager::NextPhaseClicked() {
    // A second finish while the slide is on its way would skip a phase.
    if (nextPhaseRunning()) return;
    startCoroutine(nextPhase(), "NextPhase");
}

Task LevelManager::nextPhase() {
    co_await wait(kNextPhaseDelay);
    // currentPhase is read after the wait, so a step back made during the delay counts. Values 0
    // to 3 pass; at 3 the table has no row, so only the counter and the holder change.
    if (currentPhase < 0 || currentPhase > int(std::size(kEarSteps))) co_return;
    if (currentPhase < int(std::size(kEarSteps))) {
        const EarStep& step = kEarSteps[size_t(currentPhase)];
        if (Animator* phases = phasesAnimator.get()) phases->play(step.slide);
        // The markers return to "ItemNotDone" before marksForPhase hands them to the next tools,
        // which would otherwise start out looking done.
        playOnMarkers("ItemNotDone", kEarMarks);
        marksForPhase(step.marks);
        // Started as its own coroutine, so the phase change does not wait for the ear to shrink.
        if (currentPhase == kZoomOutAfterStep) startCoroutine(zoomOut(), "ZoomOut");
    }
    // Raised before ActivatePhase is started, so that the phase it finds current is the new one.
    ++currentPhase;
    // No button was pressed to show the new phase's holder, so the sequence shows it itself.
    startCoroutine(ActivatePhase(), "ActivatePhase");
}

void LevelManager::PreviousPhaseClicked() {
    if (currentPhase <= 0) return;
    // Both tests read the phase being left, so the counter drops only after them, and
    // ActivatePhase starts last.
    if (currentPhase == 2) {
        setActive(nextPhaseButton, true);
        if (Animator* phases = phasesAnimator.get()) phases->play("Phase3To2");
    }
    if (currentPhase == 1) {
        setActive(previousPhaseButton, false);
        if (Animator* phases = phasesAnimator.get()) phases->play("Phase2To1");
    }
    --currentPhase;
    startCoroutine(ActivatePhase(), "ActivatePhase");
}

Task LevelManager::zoomOut() {
    play(characterHolderAnimator(), "CharacterZoomOutAnimation");
    co_await wait(kSmallEarDelay);
    play(earAnimator(), "SmallEarAnimation");
}

void LevelManager::PlayEarZoomAnimation() { startCoroutine(bigEar(), "BigEar"); }

Task LevelManager::bigEar() {
    co_await wait(kBigEarDelay);
    play(earAnimator(), "BigEarAnimation");
}

void LevelManager::CheckIfItemIsfinishedAndGoToNextPhase(ToolBehaviour* tool) {
    // The tests run from cheap to broad: a null tool stops here, then a tool with items left, then
    // a phase with other work open.
    if (!tool || !tool->CheckIfAllItemsAreFinished() || !CheckIfPhaseIsFinished()) return;
    if (currentPhase < numberOfPhases - 1)
        startCoroutine(goToNextPhase(), "GoToNextPhase");
    else
        setActive(nextPatientButton, true);
}

// This delay comes on top of the one in nextPhase, so the slide starts after the sum of both.
// Going through NextPhaseClicked keeps its guard against a second change.
Task LevelManager::goToNextPhase() {
    co_await wait(kGoToNextPhaseDelay);
    NextPhaseClicked();
}

// ---- Photo and video --------------------------------------------------------------------------------------------

void LevelManager::CameraButtonPhaseClicked() {
    if (photoPhase_) return;  // a second finish of the last phase leaves the photo phase as it is
    photoPhase_ = true;
    hideGroup(nextPhaseButton);
    hideGroup(previousPhaseButton);
    hideGroup(cameraPhaseButton);
    setActive(photoHolder, true);
}

void LevelManager::TakePhoto() {
    PhotoState& photo = photoState(world());
    if (!photoPhase_) {
        log::info("Photo: the treatment is not finished yet; no photo taken");
        return;
    }
    SoundManager::playSound(world(), game(), kShutterSound);
    std::vector<WalkItem> items;
    walkScene(world(), items);
    // Emptied before it is filled again, so a second photo replaces the first instead of adding to
    // it.
    photo.picture.reset();
    buildDrawList(world(), items, photo.picture);
    photo.taken = true;
    photo.patient = globals(world(), game()).selectedCharacterIndex;
    log::info("Photo of patient ", photo.patient, " kept (", photo.picture.commands.size(), " pictures)");
    // The flash is shown only after the draw list is built, so it does not cover the patient in
    // the kept picture.
    setActive(photoFlash, true);
    setActive(nextPatientButton, true);
    if (Node* holder = photoHolder.get())
        if (Node* save = holder->childNamed("SaveButton")) save->setActive(true);
}

void LevelManager::SavePhoto() {
    PhotoState& photo = photoState(world());
    auto* dialog = DialogSavePictureManager::of(world());
    // If both are missing, the log names the photo, since that is the one the player can still put
    // right.
    if (!dialog || !photo.taken) {
        log::warn("SavePhoto: ", !photo.taken ? "no photo taken yet" : "the scene has no save-picture dialog");
        return;
    }
    dialog->ShowDialog("SAVE THE PHOTO?", photo.picture);
}

void LevelManager::ShowVideoRewardPopup() { game::showVideoRewardPopup(*this, showVideoRewardPopup.get()); }

void LevelManager::WatchVideoReward() {
    // The callback captures nothing, so it does not depend on this manager still existing when the
    // video ends.
    watchVideoReward(*this, showVideoRewardPopup.get(),
                     [] { log::info("Ear treatment: the rewarded video was watched"); });
}

// The dentist registers a class under the same name; the game id tells the two apart.
TW_REGISTER_GAME_CLASS_IN(LevelManager, "LevelManager", GameId::Ear)

}  // namespace tw::game::EarDoctor
