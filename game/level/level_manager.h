#pragma once
// The treatment scene's level manager. On creation it reads the selected patient's level, lays the patient's
// tools out phase by phase on the shelf, removes the tools this patient does not need, places a copy of the
// patient's figure and becomes the game's current level manager. While the child plays it keeps the phase
// bookkeeping the tools update, moves the view between phases and offers the tools a few services (clock,
// settings panel, drag switches for groups of tools).
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/coro.h"
#include "engine/core/handle.h"
#include "engine/core/math.h"
#include "engine/core/reflect.h"
#include "game/level/phase_layout.h"
#include "game/variants/game_class.h"
#include "game/variants/game_id.h"

namespace tw {
class Animator;
class Image;
class World;
}  // namespace tw

namespace tw::game {

class LevelManager;
class MenuManager;
class ToolBehaviour;
struct LevelDescription;

// A game's run-wide level state: world.state<LevelStatics>(contextName(game)). levelManager reads none once
// the scene that held it is gone.
struct LevelStatics {
    Ref<LevelManager> levelManager;
    bool allItemsDone = false;
};
LevelStatics& levelStatics(World& world, GameId game);

// Shows or hides a button through its canvas group: seen, pressable and catching presses, or none of these.
void showGroup(Node* node, bool visible);

// What the level manager hands the dressing tool (on the node "DressingItem") when it exists: the tools at list
// positions 6 and 7, and the patient's dressing picture.
class DressingHandOver {
public:
    virtual ~DressingHandOver() = default;
    virtual void takeLastTwoItem(int slot, Node* tool) = 0;  // slot 0 or 1
    virtual void takeTutorialSprite(const SpriteName& sprite) = 0;
    virtual void takeDressingSprite(const SpriteName& sprite) = 0;
};

// The hospital game's level manager ("LevelManager"). The other games lay their tools out their own way: their
// managers will be subclasses in their namespaces.
class LevelManager : public Behaviour {
    TW_COMPONENT(LevelManager)
public:
    static constexpr double kActivatePhaseDelay = 0.1;
    static constexpr double kClockSeconds = 3.9;
    static constexpr float kToolY = -600;
    static constexpr float kMarkerDx = 45;
    static constexpr float kMarkerY = -635;
    static constexpr size_t kMarkersNeeded = 4;
    static constexpr int kSingleToolMarker = 3;
    static constexpr const char* kDressingItem = "DressingItem";
    static constexpr const char* kPatientHappy = "CharacterHappy";  // the last phase finished, no dressing worn
    // The end of the treatment celebrates: a moment after the last phase's sparkle the celebration holder
    // (badge and confetti) is shown, plays this state and the fanfare.
    static constexpr double kCelebrationDelay = 0.4;
    static constexpr const char* kCelebrate = "Celebrate";
    static constexpr const char* kCelebrationSound = "CharacterUnlockedSound";

    // Scene fields and run-time state, in the table's order.
    int distanceBetweenPhases = 1080;
    NodeRef successParticleHolder;
    std::vector<int> phaseQuests;
    std::vector<int> phaseQuestsCompleted;
    int currentPhase = 0;
    std::vector<NodeRef> phasesHolder;
    NodeRef previousPhaseButton;
    NodeRef nextPhaseButton;
    Ref<Animator> phasesAnimator;
    std::vector<NodeRef> outerItems;
    NodeRef innerItemsHolder;
    NodeRef characterHolder;
    std::vector<NodeRef> characters;
    Ref<Animator> characterAnimator;
    Ref<Image> sewingWoundImageHolder;
    std::vector<Color> sewingWoundColours;
    std::vector<SpriteName> dressingSprites;
    NodeRef settingsButtonHolder;
    Ref<MenuManager> menuManager;
    NodeRef nextPatientButton;
    NodeRef clockAnimationHolder;
    Ref<Animator> handAnimator;
    std::vector<NodeRef> allItems;
    std::vector<NodeRef> finishedItemsMarkers;
    int numberOfPhases = 0;
    std::vector<int> thisCharacterItemsIndices;
    std::vector<int> itemDependOnThisItemIndices;
    std::vector<int> itemNeedToBeDoneBeforeIndices;
    std::vector<std::string> phaseCodes;  // as the level file writes them; layout knows them by exact text
    NodeRef celebrationHolder;            // scene; none: the end of the treatment shows no celebration

    static void describe(TypeBuilder<LevelManager>& t);
    GameId game() const { return gameOf(*this); }  // from the node's context

    // The creation step; true when the manager registered itself (a configuration error stops it, logged).
    void awake() override;
    bool created() const { return created_; }

    // Whether the current phase has exactly as many tool tasks done as it needs.
    bool CheckIfPhaseIsFinished() const;
    // The progress contract every tool follows once one of its tasks is done: +1 for the current phase, and
    // when the phase is finished "BigParticle", the success particles and the next-phase button (not after the
    // last phase). Returns whether the phase is finished.
    virtual bool completeToolTask();
    // The pieces of a finished phase, for mini-games that count and celebrate in steps of their own: the
    // success particles, and what follows a finished phase (the next-phase button, or the end of the level).
    void playSuccessParticles();
    void offerNextPhase() { onPhaseFinished(); }

    void PlayClockAnimation();
    void DeactivateInnerItemsMovement();
    void ActivateInnerItemsMovement();
    virtual void DeactivateOuterItemsMovement();
    virtual void NextPhaseClicked();
    virtual void PreviousPhaseClicked();
    void OpenSettings();
    void CloseSettings();
    void ToggleSettings();
    void NextPatientButtonClicked();
    virtual void ToggleTurnHandButton();
    // The ear game's manager turns to the camera once the last phase is done; the others have no camera step.
    virtual void CameraButtonPhaseClicked() {}
    // Steps the tools ask of the dentist's and the ear game's managers (the water, the ear's zoom and the node
    // of the injuries it zooms back to); the others have none.
    virtual void ActivateWaterInMouth() {}
    virtual void PlayEarZoomAnimation() {}
    virtual Node* injuriesHolderNode() const { return nullptr; }
    // Waits a moment, then shows the current phase's holder and hides the others.
    Task ActivatePhase();

    // The laid-out tool (hold-over or taping) on a node, or nullptr.
    static ToolBehaviour* laidOutTool(const Node* node);
    // The tool node at a position of thisCharacterItemsIndices; nullptr beyond the list or the table.
    Node* toolAtListPosition(int position) const;

protected:
    // The creation step of a game that reads a level file; the hand and foot games replace it.
    virtual bool createLevel();
    // After the success particles of a finished phase: the hospital shows the next-phase button.
    virtual void onPhaseFinished();
    // Whether the layout hands out the shared done marks (the dentist's tools keep the marks authored with them).
    virtual bool assignsMarks() const { return true; }
    // Local y of the tools of a phase code on the shelf.
    virtual float toolY(const std::string& code) const;
    // A tool whose targets are bound later (the dentist's rotten-teeth tool) is laid out without its set-up.
    virtual bool defersSetUp(const Node& tool) const;
    // Gives marker `marker` to the tool and puts it beside the tool; a node without a laid-out tool is skipped.
    void giveMarker(Node* tool, int marker);
    void placeMarker(Node* tool);
    void playOnMarkers(const char* state, int count);
    // Gives marks 0.. to the tools at list positions first.. and shows each as done when its tool is.
    void marksForPhase(const PhaseMarks& marks);
    // The child moves on from a finished phase: the patient loses what its hold-over tools left there (a
    // stitched wound, a spot faded to its floor). A plaster stays on, and so does a target an unfinished tool
    // still has to treat.
    void clearTreatedTargets(const PhaseMarks& phase);
    // A copy of the patient's figure under characterHolder; characterAnimator becomes its first child's.
    void placePatient(int patient);

    // One tool's place on the shelf, as the layout plans it.
    struct Placement {
        int phase;
        int listPosition;
        int slot;  // place within the phase
        Node* tool;
        float x;
    };
    // The done mark a planned tool takes when the layout hands marks out; the ear game has its own rules.
    virtual void markTool(const Placement& at, int patient);

private:
    bool planLayout(const LevelDescription& level, std::vector<Placement>& plan) const;
    bool checkPatientTables(int patient) const;
    void applyLayout(const std::vector<Placement>& plan, int patient);
    void handOverToDressing(int listPositionsDone, int patient);
    void removeUnusedTools(const std::set<const Node*>& keptTargets);
    void setSettingsState(const char* state);
    void setMovement(Node* node, bool on);
    void startActivatePhase();
    Task clockSequence();
    Task celebrate();
    Node* dressingNode() const;

    bool created_ = false;
};

}  // namespace tw::game
