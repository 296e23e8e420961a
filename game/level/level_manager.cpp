/*
 * Keeps the progress of a treatment scene. Each finished tool task goes through completeToolTask,
 * which counts it for currentPhase and, once the phase has what it needs, plays the success
 * effects and calls onPhaseFinished. That step offers the next phase or, after the last one,
 * raises the run-wide allItemsDone flag and starts the celebration. Waits run as named coroutines,
 * so the clock can be stopped and started afresh. The remaining methods serve buttons and tools,
 * and mostly skip scene references that are not set.
 */
#include "game/level/level_manager.h"

#include "engine/anim/animator.h"
#include "engine/core/log.h"
#include "engine/core/reflect_builder.h"
#include "engine/core/world.h"
#include "engine/fx/particle_system.h"
#include "engine/ui/image.h"
#include "game/level/hold_traits.h"
#include "game/level/item_drag_script.h"
#include "game/level/tool_behaviour.h"
#include "game/shell/menu_manager.h"
#include "game/shell/name_uses.h"
#include "game/shell/sound_manager.h"
#include "game/variants/variant_table.h"

namespace tw::game {
namespace {

// An empty reference is skipped, so callers can pass optional scene fields without testing them
// first.
void setActive(const NodeRef& ref, bool on) {
    if (Node* n = ref.get()) n->setActive(on);
}

void play(const Ref<Animator>& animator, const char* state) {
    if (Animator* a = animator.get()) a->play(state);
}

// A missing holder, a missing first child and a child without an Animator all give nullptr, so
// callers have one result to test.
Animator* firstChildAnimator(const NodeRef& holder) {
    Node* n = holder.get();
    Node* first = n ? n->child(0) : nullptr;
    return first ? first->get<Animator>() : nullptr;
}

}  // namespace

// The key is the game's context name, so each game has its own state. The result is a reference
// into the world: writing through it changes what later callers read.
LevelStatics& levelStatics(World& world, GameId game) {
    return world.state<LevelStatics>(std::string(contextName(game)));
}

void LevelManager::describe(TypeBuilder<LevelManager>& t) {
    // The strings are the names the fields are bound by, separate from the member names, so
    // renaming a member leaves its string as it is.
    t.field("distanceBetweenPhases", &LevelManager::distanceBetweenPhases)
        .field("successParticleHolder", &LevelManager::successParticleHolder)
        .field("phaseQuests", &LevelManager::phaseQuests)
        .field("phaseQuestsCompleted", &LevelManager::phaseQuestsCompleted)
        .field("currentPhase", &LevelManager::currentPhase)
        .field("phasesHolder", &LevelManager::phasesHolder)
        .field("previousPhaseButton", &LevelManager::previousPhaseButton)
        .field("nextPhaseButton", &LevelManager::nextPhaseButton)
        .field("phasesAnimator", &LevelManager::phasesAnimator)
        .field("outerItems", &LevelManager::outerItems)
        .field("innerItemsHolder", &LevelManager::innerItemsHolder)
        .field("characterHolder", &LevelManager::characterHolder)
        .field("characters", &LevelManager::characters)
        .field("characterAnimator", &LevelManager::characterAnimator)
        .field("sewingWoundImageHolder", &LevelManager::sewingWoundImageHolder)
        .field("sewingWoundColours", &LevelManager::sewingWoundColours)
        .field("dressingSprites", &LevelManager::dressingSprites)
        .field("settingsButtonHolder", &LevelManager::settingsButtonHolder)
        .field("menuManager", &LevelManager::menuManager)
        .field("nextPatientButton", &LevelManager::nextPatientButton)
        .field("clockAnimationHolder", &LevelManager::clockAnimationHolder)
        .field("handAnimator", &LevelManager::handAnimator)
        .field("allItems", &LevelManager::allItems)
        .field("finishedItemsMarkers", &LevelManager::finishedItemsMarkers)
        .field("numberOfPhases", &LevelManager::numberOfPhases)
        .field("thisCharacterItemsIndices", &LevelManager::thisCharacterItemsIndices)
        .field("itemDependOnThisItemIndices", &LevelManager::itemDependOnThisItemIndices)
        .field("itemNeedToBeDoneBeforeIndices", &LevelManager::itemNeedToBeDoneBeforeIndices)
        .field("celebrationHolder", &LevelManager::celebrationHolder);
    // ActivatePhase is bound to startActivatePhase because the method itself is a coroutine, and
    // its Task has to be handed to startCoroutine to run.
    t.op("ActivatePhase", &LevelManager::startActivatePhase)
        .op("NextPhaseClicked", &LevelManager::NextPhaseClicked)
        .op("PreviousPhaseClicked", &LevelManager::PreviousPhaseClicked)
        .op("DeactivateOuterItemsMovement", &LevelManager::DeactivateOuterItemsMovement)
        .op("DeactivateInnerItemsMovement", &LevelManager::DeactivateInnerItemsMovement)
        .op("ActivateInnerItemsMovement", &LevelManager::ActivateInnerItemsMovement)
        .op("OpenSettings", &LevelManager::OpenSettings)
        .op("CloseSettings", &LevelManager::CloseSettings)
        .op("ToggleSettings", &LevelManager::ToggleSettings)
        .op("NextPatientButtonClicked", &LevelManager::NextPatientButtonClicked)
        .op("ToggleTurnHandButton", &LevelManager::ToggleTurnHandButton)
        .op("PlayClockAnimation", &LevelManager::PlayClockAnimation);
    // Works on an instance, since the next scene depends on the game and the animators on the
    // scene's references. A sound or state name changed in the code below has to change here too.
    t.uses([](const LevelManager& l, std::vector<NameRef>& out) {
        usesScenes(out, {variant(l.game()).nextPatientScene});
        usesSounds(out, {"BigParticle", "SmallClockSound"});
        usesStates(out, l.handAnimator.get(), {"BackToFrontTurn", "FrontToBackTurn"});
        usesStates(out, l.phasesAnimator.get(), {"Phase1To2", "Phase2To3", "Phase3To4", "Phase3To2", "Phase2To1"});
        usesStates(out, firstChildAnimator(l.clockAnimationHolder), {"SmallClockActive"});
        usesStates(out, firstChildAnimator(l.settingsButtonHolder), {"OpenSettings", "CloseSettings"});
        // Declared under the same condition as onPhaseFinished uses, which starts celebrate() only
        // when there is a holder.
        if (Node* celebration = l.celebrationHolder.get()) {
            usesSounds(out, {kCelebrationSound});
            usesStates(out, celebration->get<Animator>(), {kCelebrate});
        }
        for (const NodeRef& marker : l.finishedItemsMarkers)
            if (Node* n = marker.get()) usesStates(out, n->get<Animator>(), {"ItemNotDone", "ItemDoneAnimation"});
        // The tools play their patient states on the copy of a figure's first child.
        bool character = holdTraits(l.game()).patient == HoldTraits::PatientStates::Character;
        // Empty entries and figures without a first child are skipped. The lists name their type
        // because bare braces cannot be operands of the conditional operator.
        for (const NodeRef& figure : l.characters)
            if (Node* first = figure ? figure->child(0) : nullptr)
                usesStates(out, first->get<Animator>(),
                           character ? std::initializer_list<std::string_view>{"CharacterSad", "CharacterIdle"}
                                     : std::initializer_list<std::string_view>{"Sad", "Idle"});
    });
}

// createLevel is virtual, so a subclass's own layout runs here, and its result is what created()
// reports.
void LevelManager::awake() { created_ = createLevel(); }

// A hold-over tool wins wherever it stands in the node's list; otherwise the first taping tool is
// taken. Taping A, taping B, hold-over C gives C, and without C the result is A.
ToolBehaviour* LevelManager::laidOutTool(const Node* node) {
    if (!node) return nullptr;
    ToolBehaviour* taping = nullptr;
    for (ToolBehaviour* tool : node->getAll<ToolBehaviour>()) {
        if (tool->toolKind() == ToolBehaviour::Kind::HoldOver) return tool;
        if (tool->toolKind() == ToolBehaviour::Kind::Taping && !taping) taping = tool;
    }
    return taping;
}

// Two look-ups: the position picks an index, and the index picks the tool. With the list {4, 0,
// 7}, position 2 leads to allItems[7], or to nullptr if allItems has only 7 entries. Both steps
// are range-checked because the tables are filled separately.
Node* LevelManager::toolAtListPosition(int position) const {
    if (position < 0 || size_t(position) >= thisCharacterItemsIndices.size()) return nullptr;
    int index = thisCharacterItemsIndices[size_t(position)];
    if (index < 0 || size_t(index) >= allItems.size()) return nullptr;
    return allItems[size_t(index)].get();
}

// ---- Progress ---------------------------------------------------------------------------------------------------

bool LevelManager::CheckIfPhaseIsFinished() const {
    // Both tables are checked because their lengths can differ; a phase missing from either one
    // counts as unfinished.
    if (currentPhase < 0 || size_t(currentPhase) >= phaseQuests.size() ||
        size_t(currentPhase) >= phaseQuestsCompleted.size())
        return false;
    // The test is equality, so a phase that needs 3 is finished at 3 and not at 4. A phase that
    // needs 0 is finished before any task is done.
    return phaseQuests[size_t(currentPhase)] == phaseQuestsCompleted[size_t(currentPhase)];
}

bool LevelManager::completeToolTask() {
    if (currentPhase < 0 || size_t(currentPhase) >= phaseQuestsCompleted.size()) {
        // Past the last phase (or a level that laid nothing out) there is no phase to count for.
        log::warn("A tool task was done in phase ", currentPhase, ", which the level does not have; not counted");
        return false;
    }
    // Counted before the test, so the task that completes the phase also triggers its effects.
    // With a need of 2, the first call returns false, the second plays the effects and returns
    // true, and a third makes the count 3 and returns false, so the effects do not repeat.
    ++phaseQuestsCompleted[size_t(currentPhase)];
    if (!CheckIfPhaseIsFinished()) return false;
    SoundManager::playSound(world(), game(), "BigParticle");
    playSuccessParticles();
    onPhaseFinished();
    return true;
}

void LevelManager::playSuccessParticles() {
    if (Node* holder = successParticleHolder.get())
        if (auto* particles = holder->getInChildren<ParticleSystem>(true)) particles->play();
}

void LevelManager::onPhaseFinished() {
    // With 4 phases, 0 to 2 show the button and 3 goes on to the ending. The size is cast to int
    // before the subtraction: an empty list gives -1, where an unsigned size would wrap to a huge
    // number.
    if (currentPhase < int(phaseQuests.size()) - 1) {
        setActive(nextPhaseButton, true);
        return;
    }
    // The whole treatment is done and the room celebrates. A dressed patient keeps the look the dressing gave;
    // one treated without a dressing cheers.
    const bool dressed = levelStatics(world(), game()).allItemsDone;
    // Relies on the flag as it was before the next statement raises it. Read afterwards, it would
    // be true every time and the cheer would not play. A figure without the happy state keeps its
    // current look.
    if (Animator* patient = characterAnimator.get(); !dressed && patient && patient->hasState(kPatientHappy))
        patient->play(kPatientHappy);
    levelStatics(world(), game()).allItemsDone = true;  // the tools leave the cheering patient be
    if (celebrationHolder) startCoroutine(celebrate(), "Celebrate");
}

Task LevelManager::celebrate() {
    NodeRef holder = celebrationHolder;
    co_await wait(kCelebrationDelay);
    // Tested again because the node may have gone during the wait.
    if (!holder) co_return;
    SoundManager::playSound(world(), game(), kCelebrationSound);
    holder->setActive(true);
    if (auto* animator = holder->get<Animator>(); animator && animator->hasState(kCelebrate)) animator->play(kCelebrate);
}

// ---- Services for the tools -------------------------------------------------------------------------------------

void LevelManager::PlayClockAnimation() {
    // A second clock restarts the first, so the earlier wait cannot hide the newer clock early.
    stopCoroutine("ClockAnimation");
    startCoroutine(clockSequence(), "ClockAnimation");
}

Task LevelManager::clockSequence() {
    SoundManager::playSound(world(), game(), "SmallClockSound");
    // Held in a local so that the node shown now is the one hidden after the wait, even if the
    // field changes in between.
    NodeRef holder = clockAnimationHolder;
    setActive(holder, true);
    if (Animator* clock = firstChildAnimator(holder)) clock->play("SmallClockActive");
    co_await wait(kClockSeconds);
    setActive(holder, false);
}

// Switches just the drag script; the node stays visible, and nodes without the script are left
// alone.
void LevelManager::setMovement(Node* node, bool on) {
    if (!node) return;
    if (auto* drag = node->get<ItemDragScript>()) drag->setEnabled(on);
}

void LevelManager::DeactivateOuterItemsMovement() {
    for (const NodeRef& item : outerItems) setMovement(item.get(), false);
}

// Goes through the holder's direct children as they are at the moment of the call, so a tool that
// has left the holder is not switched.
void LevelManager::DeactivateInnerItemsMovement() {
    if (Node* holder = innerItemsHolder.get())
        for (size_t i = 0; i < holder->childCount(); ++i) setMovement(holder->child(i), false);
}

void LevelManager::ActivateInnerItemsMovement() {
    if (Node* holder = innerItemsHolder.get())
        for (size_t i = 0; i < holder->childCount(); ++i) setMovement(holder->child(i), true);
}

// ---- Buttons ----------------------------------------------------------------------------------------------------

void LevelManager::setSettingsState(const char* state) {
    // The state is played only past a normalizedTime of 1: a press at 0.6 is dropped, one at 1.2
    // goes through.
    Animator* settings = firstChildAnimator(settingsButtonHolder);
    if (!settings) {
        log::warn("The settings button has no animator on its first child; '", state, "' is not played");
        return;
    }
    // A press while the panel is still moving is ignored.
    if (settings->normalizedTime() > 1) settings->play(state);
}

void LevelManager::OpenSettings() { setSettingsState("OpenSettings"); }
void LevelManager::CloseSettings() { setSettingsState("CloseSettings"); }

// The gear is one button: a press on an open panel closes it, so the panel never stays on screen for good.
void LevelManager::ToggleSettings() {
    // Anything but the open state leads to OpenSettings, including a missing animator, which
    // setSettingsState then logs. A press during a movement picks a direction here but is still
    // dropped there.
    Animator* settings = firstChildAnimator(settingsButtonHolder);
    if (settings && settings->isInState("OpenSettings"))
        CloseSettings();
    else
        OpenSettings();
}

void LevelManager::NextPatientButtonClicked() {
    // A manager set in the scene takes precedence over the one found through the world; with
    // neither, the press does nothing.
    MenuManager* menus = menuManager ? menuManager.get() : MenuManager::of(world());
    if (!menus) return;
    menus->LoadScene(std::string(variant(game()).nextPatientScene));
}

void LevelManager::ToggleTurnHandButton() {
    // The state last played tells which side is showing, so each press plays the opposite turn. A
    // hand in neither turn state is left as it is.
    if (Animator* hand = handAnimator.get()) {
        if (hand->isInState("FrontToBackTurn"))
            hand->play("BackToFrontTurn");
        else if (hand->isInState("BackToFrontTurn"))
            hand->play("FrontToBackTurn");
    }
    // Outside the hand check, so the patient's state is played even when there is no hand
    // animator.
    play(characterAnimator, "CharacterClothes");
}

// ---- Phases -----------------------------------------------------------------------------------------------------

void LevelManager::startActivatePhase() { startCoroutine(ActivatePhase(), "ActivatePhase"); }

Task LevelManager::ActivatePhase() {
    // currentPhase is read after the wait, so a change made meanwhile counts: started in phase 1
    // and moved to 2 within the delay, this shows phase 2.
    co_await wait(kActivatePhaseDelay);
    if (currentPhase < 0 || size_t(currentPhase) >= phasesHolder.size()) {
        log::warn("No phase holder for phase ", currentPhase, "; the phase holders are left as they are");
        co_return;
    }
    NodeRef current = phasesHolder[size_t(currentPhase)];
    setActive(current, true);
    // Several phases may share one holder, so entries equal to the current one are spared. With
    // holders {A, B, B} in phase 1 only A is hidden; comparing indices alone would hide B again
    // through entry 2.
    for (size_t i = 0; i < phasesHolder.size(); ++i)
        if (int(i) != currentPhase && !(phasesHolder[i] == current)) setActive(phasesHolder[i], false);
}

// Needs a mark already given to the tool. Only x follows the tool: a tool at x 200 puts its mark
// at 245, while y is fixed at kMarkerY whatever the tool's height.
void LevelManager::placeMarker(Node* tool) {
    ToolBehaviour* behaviour = laidOutTool(tool);
    NodeRef* mark = behaviour ? behaviour->finishedMark() : nullptr;
    if (!mark || !*mark) return;
    (*mark)->setLocalPosition({tool->localPosition().x + kMarkerDx, kMarkerY, 0});
}

// finishedMark points at the tool's own reference, so the assignment below changes the tool
// itself. A marker number outside the list leaves the previous mark in place.
void LevelManager::giveMarker(Node* tool, int marker) {
    ToolBehaviour* behaviour = laidOutTool(tool);
    NodeRef* mark = behaviour ? behaviour->finishedMark() : nullptr;
    if (!mark || marker < 0 || size_t(marker) >= finishedItemsMarkers.size()) return;
    *mark = finishedItemsMarkers[size_t(marker)];
}

// The count is capped by the list: 6 with 4 markers plays on 4, and zero or less plays on none.
void LevelManager::playOnMarkers(const char* state, int count) {
    for (int i = 0; i < count && size_t(i) < finishedItemsMarkers.size(); ++i)
        if (Node* marker = finishedItemsMarkers[size_t(i)].get())
            if (auto* animator = marker->get<Animator>()) animator->play(state);
}

TW_REGISTER_GAME_CLASS_IN(LevelManager, "LevelManager", GameId::Hospital)

}  // namespace tw::game
