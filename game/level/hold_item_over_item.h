#pragma once
// The hold-over tool: the child drags it (ItemDragScript) onto the patient's sore spots and keeps it there.
// While it touches an unfinished target the target's progress counts down by the fixed step, its spot image
// fades or shrinks, and effects and sounds play; a target is done at zero, the tool when all its targets are.
// A finished tool plays its done mark and counts itself for the current phase of the level manager.
//
// Fields keep their scene names, misspellings included, grouped by concern in hold_options.h.
#include <functional>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/coro.h"
#include "engine/core/handle.h"
#include "engine/core/reflect.h"
#include "game/level/hold_options.h"
#include "game/level/hold_traits.h"
#include "game/level/tool_behaviour.h"
#include "game/variants/game_class.h"
#include "game/variants/game_id.h"

namespace tw {
class Animator;
class CanvasGroup;
class Image;
class ParticleSystem;
}  // namespace tw

namespace tw::game {

class CompleteToolTarget;
class HintBar;
struct TargetDraw;
class ItemDragScript;
class LevelManager;

class HoldItemOverItem : public ToolBehaviour {
    TW_COMPONENT(HoldItemOverItem)
public:
    static constexpr float kRubThreshold = 0.02f;  // "Mouse X"/"Mouse Y" a rub step needs to count
    static constexpr float kFadeFloor = 0.5f;      // a fading spot stops just below this alpha until done
    static constexpr float kShrinkFloor = 0.3f;    // a shrinking spot stops just below this x scale until done

    // Options by concern; scene files name their fields flat, as hold_options.h lists them.
    HoldTargets targets;
    HoldVisuals visuals;
    HoldEffects effects;
    HoldHints hints;
    HoldFinishing finishing;
    HoldPlacement placement;
    HoldPopups popups;
    HoldPanels panels;
    HoldTimer timer;
    HoldPrerequisites prerequisites;
    HoldSubItem subItems;

    static void describe(TypeBuilder<HoldItemOverItem>& t);
    GameId game() const { return gameOf(*this); }  // from the node's context
    const HoldTraits& traits() const { return holdTraits(game()); }

    // ToolBehaviour.
    Kind toolKind() const override { return Kind::HoldOver; }
    // Draws this run's targets from the candidates. Runs once; a second call is logged and ignored, since the
    // candidates left over were destroyed by the first.
    void SetItemAwake() override;
    bool CheckIfAllItemsAreFinished() const override;
    NodeRef* finishedMark() override;
    // A placed tool whose picker re-opens on a finished spot, so the child can change the design.
    bool usableWhenFinished() const override {
        return placement.justDragToAppropriatePlace && popups.opensPopup && popups.justOpensPopup &&
               !panels.thisItemOpensMiniGame;
    }
    // What a picker put on the patient stays on, as a plaster does, and can still be changed from there.
    bool treatedTargetsStay() const override { return usableWhenFinished(); }
    std::vector<NodeRef>* candidateTargets() override { return &targets.allTargetItems; }
    const std::vector<NodeRef>* drawnTargets() const override { return &targets.targetItems; }
    bool swapsGraphics() const override { return visuals.swapItemGraphics && traits().graphicsSwap; }
    Node* activeGraphics() const override { return visuals.activeItemGraphicsHolder.get(); }
    Node* inactiveGraphics() const override { return visuals.inactiveItemGraphicsHoler.get(); }

    // Makes the child let go of the tool and gives the level its buttons back.
    void StopHoldingItem();
    // Every sub-item of this tool's panel row is finished; also plays the panel's success and its check mark.
    bool CheckIfAllSubitemsAreDone();
    // The lock while a panel of this tool runs: after `time` seconds (0: the next frame) the tools of this
    // tool's row and the level's outer tools stop following the finger. Unlocking gives them back and sends
    // them home.
    void DisableMovementForAllItemsAfterTime(float time);
    void EnableMovementForAllItems();
    static constexpr float kPanelLockDelay = 0.4f;

    // Finishes an unfinished target of this drag-to-place tool for a behaviour beside it (the dressing, once
    // the patient is dressed), as placing it would; false when it is no target or already finished.
    bool finishPlacedTarget(const Node& target);
    // Timed tools (hold_item_timer.cpp). Placing a drag-to-place tool that needs a wait: the tool stays on its
    // spot (or in the hand with its working animation), the other tools lock after 0.4 s and the wait runs.
    void startPlacedWait();
    // Runs the timed sequence: the wait, the optional clock, then the finishing and unlocking. One at a time.
    void WaitForItemToFinishWorking(float time);
    bool waitRunning() const { return waitStage_ != WaitStage::None; }
    static constexpr float kWaitLockDelay = 0.4f;
    static constexpr double kLastSpotPause = 0.7;  // the finished tool lingers before the tools unlock

    // Prerequisites (hold_item_prerequisites.cpp): whether the tool this one waits for finished the spot.
    bool CheckIfNeededItemIsFinishedForCurrentObject(const Node* item) const;

    // Pickers, placing and the fly-to (hold_item_popups.cpp).
    static constexpr float kPopupLockDelay = 0.05f;   // a picker opened on placing locks the tools this much later
    static constexpr float kFlightStep = 0.2f;        // world units per fly-to step
    static constexpr double kFlightStepSeconds = 0.02;
    static constexpr float kLandingDistance = 0.05f;  // world units: close enough to snap onto the target
    static constexpr double kStaySeconds = 2.0;       // the tool's animation on the target before its picker
    // Any node of popupItems is shown, in array order.
    bool CheckIfAppropriatePanelIsOpened() const;
    // The tool's picture on the active target's TargetItem, and the target's "<name>Active" picture animation.
    void SetSpriteForImageHolderAndPlayAnimation();
    // Flies to the point, stays there 2 s with its animation, then opens its picker. The second argument is
    // kept for the scenes' bindings and not used.
    void GoToPositionAndAnimate(Vec3 targetPosition, float timeOnPosition);
    // A picker entry was chosen: the picker no longer owns the lock (the entry unlocks or starts a wait). With
    // `finish`, a tool whose targets are all done finishes now and gets its buttons back; it counts once
    // however often its picker is chosen from. True when this choice finished it.
    bool popupEntryChosen(bool finish);
    // A picker or fly-to of this tool is under way and holds the other tools.
    bool popupRunning() const { return popupSession_ != PopupSession::None; }
    bool flying() const { return popupSession_ == PopupSession::Flying; }

    bool laidOutAlready() const { return setUpDone_; }
    int targetIndexOf(const Node* node) const;

    // Hooks.
    void awake() override;
    void start() override;
    void onEnable() override;
    void onDisable() override;
    bool onPointerDown(const PointerEvent& e) override;
    void onPointerUp(const PointerEvent& e) override;
    void onApplicationPause(bool paused) override;
    void onTriggerEnter(BoxCollider& other) override;
    void onTriggerStay(BoxCollider& other) override;
    void onTriggerExit(BoxCollider& other) override;
    void update() override;
    bool wantsFrames() const override { return popupSession_ == PopupSession::Open; }

private:
    friend class CompleteToolTarget;  // a won mini-game finishes the target with the tool's own marks
    ItemDragScript* drag() const;
    LevelManager* levelManager() const;
    bool allItemsDone() const;
    ParticleSystem* toolParticles() const { return particlesOf(&node()); }
    // The effect of a node's child "ParticleHolder" (the tool's own, or a target's).
    static ParticleSystem* particlesOf(Node* n);
    // This tool's done mark, as the game keeps it (the shelf marker's animator, or itemDoneMark).
    Animator* doneMark() const;
    Animator* checkIcon() const;
    HintBar* hintBar() const;
    // The hint bar's wells: one per drawn spot, the treated ones filled.
    void showSpotsOnHintBar();
    Animator* companion() const;
    void playOnAnim(const std::string& state);
    void playToolIdle();
    void playPatient(std::string_view state);
    int bookedIndexOf(const Node* node) const;

    void setUp();
    void grab();
    void letGo(bool throughDrag);
    void treat(int i, bool& finishedNow);
    void finishTarget(int i);
    void finishTool();
    void countTool();
    void playOnTargetSound();

    // A drag-to-place tool with a panel reached an unfinished target: it opens the panel, whose game finishes
    // the target (hold_item_panels.cpp).
    void openPanel();
    Task lockAfter(float time);
    void setMovementForAllItems(bool on);

    // Placing a drag-to-place tool on target i, or re-opening its picker; true when the contact is handled.
    bool placeOnContact(int i);
    void place(int i);
    Node* pickerFor(int i) const;
    void openPicker(Node* picker, float lockDelay, bool buttonsBack);
    void showThroughMenus(Node& popup);  // the scene's menu manager opens it; without one it is shown directly
    void restoreButtons();               // the button bar back, the hint panel away
    void endPopupSession(bool unlock);
    void leavePopupOnPause();
    void leavePopupWhenSwitchedOff();
    bool buttonsBackOnLetGo() const;
    bool placedToolFinishes() const;
    void finishPlacedTool();
    Task flyTo(Vec3 goal);
    void dropTool();
    void unlockAndRelock();

    bool drawsOwnTargets() const;  // a tool that waits for another receives its targets instead
    // Takes targets from the candidates with `take` (a draw, or a replay of another tool's draw), booking each
    // taken target's spot image, progress and done flag.
    using TargetTaker = std::function<void(TargetDraw, const std::function<void(int)>&, bool*)>;
    void bookTargets(const TargetTaker& take);
    // Moves candidate spot image k to the drawn ones.
    void takeSpotImage(int k, bool& shortLists);

    // The timed sequence in stages, so a tool switched off mid-way can finish the rest at once.
    enum class WaitStage { None, Waiting, Clock, Lingering };
    Task WaitForItemToFinish(float time);
    void markWaitedTarget();
    bool finishWaitedWork();  // true when the tool is finished now
    void releaseAfterWait();
    void finishWaitWhenSwitchedOff();
    CanvasGroup* waitGraphics() const;  // faded while the tool waits invisibly

    // Prerequisites.
    void prepareDependent();
    void handOverDraw();  // on the first frame, once the draw is made: the dependent takes the same spots
    void takeDraw(const std::vector<int>& positions, const HoldItemOverItem& source);
    // The contact gate of a dependent tool: true (and the prerequisite blinks) while that spot is not done.
    bool prerequisiteRefuses(const Node& target);
    // A sub-item shown again with its work done shows its done mark at once.
    void restoreDoneMark();

    WaitStage waitStage_ = WaitStage::None;
    int waitedIndex_ = -1;        // the spot the running wait works on
    bool started_ = false;
    bool handedOver_ = false;

    bool setUpDone_ = false;
    bool held_ = false;  // between an accepted press and letting go
    // A picker of this tool: flying to its target, or opened and watched until it closes.
    enum class PopupSession { None, Flying, Open } popupSession_ = PopupSession::None;
    NodeRef openPicker_;
    int pickerTarget_ = -1;            // the target the picker was opened on
    bool pickerMarkedTarget_ = false;  // placing marked it done; undone when the picker closes unchosen
    bool counted_ = false;  // a finished tool counts once, whichever way it finished (placing, picker or wait)
};

}  // namespace tw::game
