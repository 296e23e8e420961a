// The level manager's creation step (the patient's tools laid out on the shelf, the others removed, the patient
// placed) and the phase steps, which hand the shared done marks from one phase's tools to the next.
#include <algorithm>
#include <optional>
#include <set>

#include "engine/anim/animator.h"
#include "engine/assets/asset_library.h"
#include "engine/core/log.h"
#include "engine/core/node_search.h"
#include "engine/core/world.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "game/level/item_drag_script.h"
#include "game/level/level_description.h"
#include "game/level/level_manager.h"
#include "game/level/phase_layout.h"
#include "game/level/tool_behaviour.h"
#include "game/meta/connect_button.h"
#include "game/shell/global_variables.h"

namespace tw::game {
namespace {

// Accepts null, so a node without a laid-out tool simply counts as not hold-over.
bool isHoldOver(const ToolBehaviour* tool) { return tool && tool->toolKind() == ToolBehaviour::Kind::HoldOver; }

void play(const Ref<Animator>& animator, const char* state) {
    if (Animator* a = animator.get()) a->play(state);
}

}  // namespace

// Hides through the canvas group and leaves the node active, so its active state stays independent
// of this. A hidden group also lets presses through to what lies behind it. A node without a group
// is left as it is.
void showGroup(Node* node, bool visible) {
    if (!node) return;
    auto* group = node->get<CanvasGroup>();
    if (!group) return;
    group->alpha = visible ? 1.0f : 0.0f;
    group->interactable = visible;
    group->blocksRaycasts = visible;
}

// Searches the scene roots at each call and returns the first hit. Null is a normal answer that
// the callers treat as a scene without a dressing.
Node* LevelManager::dressingNode() const {
    for (const auto& root : world().roots())
        if (Node* hit = root->name() == kDressingItem ? root.get() : findNamed(*root, kDressingItem)) return hit;
    return nullptr;
}

// Reads the level, checks everything, then changes the scene, in that order. A return of false
// leaves the nodes alone, but numberOfPhases and the copied lists may already hold the new level's
// values.
bool LevelManager::createLevel() {
    LevelStatics& statics = levelStatics(world(), game());
    // Reset before anything can fail, so a refused set-up does not keep the finished state or
    // phase count of an earlier treatment.
    statics.allItemsDone = false;
    numberOfPhases = 0;
    const int patient = globals(world(), game()).selectedCharacterIndex;
    const std::string where = "'" + node().path() + "'";
    if (!world().assets()) {
        log::error("Level manager ", where, ": no packaged assets to read the level file from; no treatment set up");
        return false;
    }
    std::optional<LevelDescription> level = loadLevelDescription(*world().assets(), patient, game());
    if (!level) return false;  // the reader has logged why
    numberOfPhases = level->numberOfPhases;
    phaseCodes = level->phaseCodes;
    thisCharacterItemsIndices = level->thisCharacterItemsIndices;
    itemDependOnThisItemIndices = level->itemDependOnThisItemIndices;
    itemNeedToBeDoneBeforeIndices = level->itemNeedToBeDoneBeforeIndices;

    // Every configuration error is found before anything moves, so a refused set-up leaves the scene as built.
    size_t markers = 0;
    while (markers < finishedItemsMarkers.size() && finishedItemsMarkers[markers]) ++markers;
    // The count stops at the first unset marker, so a set, an unset and a set one count as 1. A
    // gap is therefore refused just like a list that is too short.
    if (assignsMarks() && markers < kMarkersNeeded) {
        log::error("Level manager ", where, ": ", kMarkersNeeded, " done marks needed, ", markers,
                   " set; no treatment set up");
        return false;
    }
    std::vector<Placement> plan;
    // The steps below index allItems and the patient's tables without further tests; they rely on
    // both checks having passed.
    if (!planLayout(*level, plan) || !checkPatientTables(patient)) return false;

    // Targets a kept tool may use are never removed with an unused tool that lists them too.
    std::set<const Node*> keptTargets;
    for (int index : thisCharacterItemsIndices)
        if (ToolBehaviour* tool = laidOutTool(allItems[size_t(index)].get()))
            if (auto* targets = tool->candidateTargets())
                for (const NodeRef& t : *targets) keptTargets.insert(t.get());

    // Both lists are rebuilt together and stay equally long, with one total and one zero count for
    // each phase.
    phaseQuests.clear();
    phaseQuestsCompleted.clear();
    for (int p = 0; p < numberOfPhases && size_t(p) < level->phaseQuests.size(); ++p) {
        phaseQuests.push_back(level->phaseQuests[size_t(p)]);
        phaseQuestsCompleted.push_back(0);
    }
    applyLayout(plan, patient);
    removeUnusedTools(keptTargets);
    placePatient(patient);
    if (Image* wound = sewingWoundImageHolder.get()) wound->color = sewingWoundColours[size_t(patient)];
    if (Node* dressing = dressingNode())
        if (auto* handOver = dressing->get<DressingHandOver>())
            handOver->takeDressingSprite(dressingSprites[size_t(patient)]);
    // Set as the last step, so this manager is published for other code to find once its treatment
    // is fully set up.
    statics.levelManager = this;
    return true;
}

// Works out where each tool goes without moving anything. The whole tool list is checked first,
// because the second part uses its entries as indices.
bool LevelManager::planLayout(const LevelDescription& level, std::vector<Placement>& plan) const {
    const std::string where = "Level manager '" + node().path() + "': ";
    for (size_t i = 0; i < thisCharacterItemsIndices.size(); ++i) {
        int index = thisCharacterItemsIndices[i];
        if (index < 0 || size_t(index) >= allItems.size() || !allItems[size_t(index)]) {
            log::error(where, "tool ", index, " at list position ", i, " is not among the scene's ", allItems.size(),
                       " tools; no treatment set up");
            return false;
        }
        // A tool listed twice would be placed twice and end up at its second place, leaving a hole
        // at the first.
        for (size_t j = 0; j < i; ++j)
            if (thisCharacterItemsIndices[j] == index) {
                log::error(where, "tool ", index, " is listed twice (positions ", j, " and ", i,
                           "); no treatment set up");
                return false;
            }
    }
    // Runs on across the phases: if the first phase has three slots and the second has two, they
    // take list positions 0 to 2 and 3 to 4.
    size_t k = 0;
    for (int p = 0; p < level.numberOfPhases && size_t(p) < level.phaseCodes.size(); ++p) {
        const std::string& code = level.phaseCodes[size_t(p)];
        const PhaseCodeLayout* layout = phaseCodeLayout(code);
        // A phase with an unknown code takes no tools from the list, so the next phase starts with
        // the same entry.
        if (!layout) continue;
        for (size_t slot = 0; slot < layout->offsets.size(); ++slot) {
            if (k >= thisCharacterItemsIndices.size()) {
                log::error(where, "phase ", p + 1, " (code \"", code, "\") needs list position ", k,
                           " but the list has ", thisCharacterItemsIndices.size(), " tools; no treatment set up");
                return false;
            }
            Node* tool = allItems[size_t(thisCharacterItemsIndices[k])].get();
            ToolBehaviour* behaviour = laidOutTool(tool);
            if (!behaviour) break;  // ends this phase; the next phase starts with the same entry
            float offset = layout->offsets[slot];
            // In this layout the first slot depends on the tool: one that is not hold-over moves
            // to the pair offset, while later slots keep the offsets from the table.
            if (layout->marks == LayoutMarks::FirstSingleHoldOver && slot == 0 && !isHoldOver(behaviour))
                offset = kTapingPairOffset;
            // Each phase lies one distance further along x: with a distance of 800, phase index 1
            // and an offset of -100, the tool stands at 700.
            plan.push_back({p, int(k), int(slot), tool, float(distanceBetweenPhases) * float(p) + offset});
            ++k;
        }
    }
    return true;
}

// Wound colours and dressing pictures are required just where the scene has something to receive
// them, so scenes without those may leave the tables empty.
bool LevelManager::checkPatientTables(int patient) const {
    const std::string where = "Level manager '" + node().path() + "': patient " + std::to_string(patient);
    // The sign is tested before the cast, since a negative index would turn into a huge unsigned
    // one.
    auto fits = [patient](size_t size) { return patient >= 0 && size_t(patient) < size; };
    if (!fits(characters.size()) || !characters[size_t(patient)]) {
        log::error(where, " has no figure among the ", characters.size(), " characters; no treatment set up");
        return false;
    }
    if (!characterHolder) {
        log::error(where, ": no characterHolder to place the figure in; no treatment set up");
        return false;
    }
    if (sewingWoundImageHolder && !fits(sewingWoundColours.size())) {
        log::error(where, " has no wound colour among the ", sewingWoundColours.size(), "; no treatment set up");
        return false;
    }
    Node* dressing = dressingNode();
    if (dressing && dressing->get<DressingHandOver>() && !fits(dressingSprites.size())) {
        log::error(where, " has no dressing picture among the ", dressingSprites.size(), "; no treatment set up");
        return false;
    }
    return true;
}

void LevelManager::applyLayout(const std::vector<Placement>& plan, int patient) {
    for (const Placement& at : plan) {
        Node* tool = at.tool;
        ToolBehaviour* behaviour = laidOutTool(tool);
        // Has to come before ItemDragAwake, which takes the present position as home; otherwise a
        // released tool would glide back to where it stood before the layout.
        tool->setLocalPosition({at.x, toolY(phaseCodes[size_t(at.phase)]), 0});
        // Deferring holds back the tool's own set-up alone; its position, drag set-up and mark are
        // still handled here.
        if (!defersSetUp(*tool)) behaviour->SetItemAwake();
        if (auto* drag = tool->get<ItemDragScript>())
            drag->ItemDragAwake();
        else
            log::warn("Tool '", tool->path(), "' has no drag behaviour; it cannot be moved");
        // Restricted to games that assign marks, for which createLevel has checked that enough
        // markers are set.
        if (assignsMarks()) markTool(at, patient);
    }
}

void LevelManager::markTool(const Placement& at, int patient) {
    Node* tool = at.tool;
    ToolBehaviour* behaviour = laidOutTool(tool);
    const PhaseCodeLayout* layout = phaseCodeLayout(phaseCodes[size_t(at.phase)]);
    switch (layout->marks) {  // a placed tool's phase has a known code
        case LayoutMarks::SingleHoldOver:
            // Just a hold-over tool receives the single marker here; placeMarker runs for other
            // tools too, with whatever mark they have.
            if (isHoldOver(behaviour)) giveMarker(tool, kSingleToolMarker);
            placeMarker(tool);
            break;
        case LayoutMarks::FirstSingleHoldOver:
            if (at.slot == 0 && isHoldOver(behaviour)) giveMarker(tool, kSingleToolMarker);
            placeMarker(tool);
            break;
        case LayoutMarks::SharedInFirstPhase:
            // The shared marks serve one phase at a time. At creation the first phase's tools get
            // them by slot, and later phases receive them through marksForPhase as the child moves
            // on.
            if (at.phase == 0) {
                giveMarker(tool, at.slot);
                placeMarker(tool);
            }
            // Both tests must hold: the tool sits in slot 0 or 1, and its list position is the
            // pair's first position plus that slot. The same slots in another phase are therefore
            // not handed over.
            if (at.slot < 2 && at.listPosition == kDressingPairListPosition + at.slot)
                if (Node* dressing = dressingNode())
                    if (auto* handOver = dressing->get<DressingHandOver>()) {
                        handOver->takeLastTwoItem(at.slot, tool);
                        // Follows the second tool of the pair, so both tools have been handed over
                        // before the tutorial picture is set.
                        if (at.slot == 1) handOver->takeTutorialSprite(dressingSprites[size_t(patient)]);
                    }
            break;
        case LayoutMarks::OwnMarks:
            placeMarker(tool);
            break;
    }
}

float LevelManager::toolY(const std::string&) const { return kToolY; }

bool LevelManager::defersSetUp(const Node&) const { return false; }

void LevelManager::removeUnusedTools(const std::set<const Node*>& keptTargets) {
    // A tool counts as used when it is in the patient's list, whether or not the layout gave it a
    // slot.
    std::set<int> used(thisCharacterItemsIndices.begin(), thisCharacterItemsIndices.end());
    for (size_t i = 0; i < allItems.size(); ++i) {
        if (used.count(int(i))) continue;
        Node* item = allItems[i].get();
        ToolBehaviour* tool = laidOutTool(item);
        // An entry without a laid-out tool behaviour is left in the scene, as is an empty one.
        if (!tool) continue;
        if (auto* targets = tool->candidateTargets())
            for (const NodeRef& target : *targets)
                if (target && !keptTargets.count(target.get())) world().destroy(target.get());
        // Comes after its targets because their list is read through the tool. A target that a
        // kept tool may use survives.
        world().destroy(item);
    }
}

void LevelManager::placePatient(int patient) {
    Node& figure = *characters[size_t(patient)];
    Node& copy = world().instantiate(figure, characterHolder.get());
    // Rotation and scale are written from the figure once the copy has its new parent, and the
    // figure's anchored position becomes the copy's local position in the holder, with z at 0.
    copy.setRotation(figure.rotation());
    copy.setLocalScale(figure.localScale());
    Vec2 at = figure.anchoredPosition();
    copy.setLocalPosition({at.x, at.y, 0});
    Node* first = copy.child(0);
    // A missing animator gives a warning and not a refusal, since by now the tools are already
    // laid out and the others removed.
    characterAnimator = first ? first->get<Animator>() : nullptr;
    if (!characterAnimator) log::warn("The patient figure '", figure.name(), "' has no animator on its first child");
}

// ---- Phase steps ------------------------------------------------------------------------------------------------

void LevelManager::marksForPhase(const PhaseMarks& marks) {
    // The same i picks the tool and its marker: with a first position of 3, tools 3, 4 and 5 take
    // markers 0, 1 and 2. A skipped tool leaves its marker unused, so the next tool's marker does
    // not shift.
    for (int i = 0; i < marks.tools; ++i) {
        Node* tool = toolAtListPosition(marks.firstListPosition + i);
        ToolBehaviour* behaviour = laidOutTool(tool);
        // The marker bound is tested here because createLevel checks the number of markers just
        // for games that assign marks at creation.
        if (!behaviour || size_t(i) >= finishedItemsMarkers.size()) continue;
        if (marks.holdOverOnly && !isHoldOver(behaviour)) continue;
        giveMarker(tool, i);
        placeMarker(tool);
        // A tool finished on an earlier visit keeps showing its mark as done.
        if (behaviour->CheckIfAllItemsAreFinished())
            if (Node* mark = finishedItemsMarkers[size_t(i)].get())
                if (auto* animator = mark->get<Animator>()) animator->play("ItemDoneAnimation");
    }
}

// Hides the targets of the phase's finished tools, except those that an unfinished tool of any
// phase still draws. If a finished tool draws targets A and B and an unfinished one draws B, just
// A disappears. The first loop must cover the whole list before anything is hidden, or a target
// shared with a later tool would vanish too early.
void LevelManager::clearTreatedTargets(const PhaseMarks& phase) {
    std::set<const Node*> stillNeeded;
    for (size_t k = 0; k < thisCharacterItemsIndices.size(); ++k)
        if (ToolBehaviour* tool = laidOutTool(toolAtListPosition(int(k))); tool && !tool->CheckIfAllItemsAreFinished())
            if (const auto* drawn = tool->drawnTargets())
                for (const NodeRef& t : *drawn) stillNeeded.insert(t.get());
    for (int i = 0; i < phase.tools; ++i) {
        ToolBehaviour* tool = laidOutTool(toolAtListPosition(phase.firstListPosition + i));
        if (!tool || tool->treatedTargetsStay() || !tool->CheckIfAllItemsAreFinished()) continue;
        if (const auto* drawn = tool->drawnTargets())
            for (const NodeRef& t : *drawn)
                if (t && !stillNeeded.count(t.get())) t->setActive(false);
    }
}

void LevelManager::NextPhaseClicked() {
    // Also keeps the table lookups below in range: past the last phase a further click does
    // nothing.
    if (currentPhase < 0 || currentPhase > kLastPhase) return;
    if (currentPhase == kLastPhase) {
        // Leaving the last phase has no slide and no marks to hand on; the count alone moves past
        // the end.
        currentPhase = kLastPhase + 1;
        return;
    }
    const ForwardStep& step = kForwardSteps[size_t(currentPhase)];
    // Uses the phase being left, so it has to run before currentPhase goes up.
    clearTreatedTargets(kPhaseMarks[size_t(currentPhase)]);
    play(phasesAnimator, step.slide);
    // Must come before marksForPhase, which plays the done animation for tools finished earlier;
    // in the reverse order this reset would wipe those marks.
    playOnMarkers("ItemNotDone", kSharedMarks);
    marksForPhase(kPhaseMarks[size_t(currentPhase) + 1]);
    if (step.showsNextPatient)
        if (Node* b = nextPatientButton.get()) b->setActive(true);
    ++currentPhase;
    // Stepping forward into a phase finished on an earlier visit: no tool task is left there to bring the
    // button back, so it stays (a phase pushed past its total was finished too).
    const bool enteredFinished = size_t(currentPhase) < phaseQuests.size() &&
                                 size_t(currentPhase) < phaseQuestsCompleted.size() &&
                                 phaseQuestsCompleted[size_t(currentPhase)] >= phaseQuests[size_t(currentPhase)];
    // The final phase does not bring the button back even when finished: with three phases, a
    // finished phase index 1 shows it and index 2 hides it.
    if (Node* b = nextPhaseButton.get())
        b->setActive(enteredFinished && currentPhase < int(phaseQuests.size()) - 1);
}

void LevelManager::PreviousPhaseClicked() {
    if (currentPhase <= 0) return;
    if (currentPhase == kLastPhase) {
        // The shelf has no slide back from the last phase: the count would move to a phase that is not on
        // screen, and the last phase could never finish.
        log::info("No way back from the last phase; phase ", currentPhase + 1, " stays");
        return;
    }
    // Past the last phase the count steps back without a slide.
    const char* slide = size_t(currentPhase) < std::size(kBackSlides) ? kBackSlides[size_t(currentPhase)] : nullptr;
    // Restores the button's visibility through its group, without touching whether its node is
    // active.
    if (currentPhase == kLastPhase - 1) showGroup(nextPhaseButton.get(), true);
    --currentPhase;
    // Nothing lies before the first phase, so the button turns invisible and stops taking presses.
    if (currentPhase == 0) showGroup(previousPhaseButton.get(), false);
    if (slide) play(phasesAnimator, slide);
    // The shared marks come back to the tools of the phase on screen.
    if (currentPhase < kLastPhase && size_t(currentPhase) < phaseCodes.size() &&
        phaseCodes[size_t(currentPhase)] == phase_code::kThreeTools) {
        // The marks are reset before they are handed out, as on the way forward. Stepping back
        // into the last phase or into one with another code leaves them as they are.
        playOnMarkers("ItemNotDone", kSharedMarks);
        marksForPhase(kPhaseMarks[size_t(currentPhase)]);
    }
}

}  // namespace tw::game
