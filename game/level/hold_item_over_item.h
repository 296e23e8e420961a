#pragma once
// The hold-over tool: the child drags it (ItemDragScript) onto the patient's sore spots and keeps it there.
// While it touches an unfinished target the target's progress counts down by the fixed step, its spot image
// fades or shrinks, and effects and sounds play; a target is done at zero, the tool when all its targets are.
// A finished tool plays its done mark and counts itself for the current phase of the level manager.
//
// Fields keep their scene names, in scene order, misspellings included. The options that turn the tool into a
// drag-to-place, popup, panel, timed, fly-to or dependent tool are declared here so scenes can author them;
// their steps join the flow at the named hooks below.
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/reflect.h"
#include "game/level/hold_traits.h"
#include "game/level/tool_behaviour.h"
#include "game/variants/game_copies.h"
#include "game/variants/game_id.h"

namespace tw {
class Animator;
class Image;
class ParticleSystem;
}  // namespace tw

namespace tw::game {

class ItemDragScriptBase;
class LevelManagerBase;

class HoldItemOverItemBase : public ToolBehaviour {
    TW_COMPONENT(HoldItemOverItemBase)
public:
    static constexpr float kRubThreshold = 0.02f;  // "Mouse X"/"Mouse Y" a rub step needs to count
    static constexpr float kFadeFloor = 0.5f;      // a fading spot stops just below this alpha until done
    static constexpr float kShrinkFloor = 0.3f;    // a shrinking spot stops just below this x scale until done

    std::vector<NodeRef> allTargetItems;
    int targetItemsCountMin = 1;
    int targetItemsCountMax = 1;
    std::vector<NodeRef> targetItems;
    float progressTime = 1;
    std::vector<float> progressTimeByItem;
    std::vector<bool> itemsDone;
    bool itemAnimatedWhenOverItem = false;
    Ref<Animator> anim;
    std::string animationName;
    bool itemParticlePlayWhenOverItem = false;
    bool itemParticlePlayWhenGrabed = false;
    bool playAnimationWhenGrabbed = false;
    std::string grabbedAnimationName;
    float itemsProgressSpeed = 1;
    bool fadeout = false;
    bool scale = false;
    std::vector<Ref<Image>> allFadeoutImages;
    std::vector<Ref<Image>> fadeoutImages;
    std::vector<NodeRef> allIndicatorImagesObjectHolders;
    std::vector<NodeRef> indicatorImagesObjects;
    bool justDragToAppropriatePlace = false;
    bool animateWhenJustDragIsTrue = false;
    bool rub = false;
    bool opensPopup = false;
    NodeRef itemPopup;
    bool justOpensPopup = false;
    NodeRef tutorialObjectHolder;  // hint panel (not in the dentist and ear games)
    NodeRef buttonsHolder;
    Ref<Image> tutorialImageHolder;
    SpriteName thisItemTutorialImage;
    NodeRef tutorialCheckImageObjectHolder;
    bool needsWaitTime = false;
    float waitTime = 0;
    bool alreadyWaiting = false;
    bool subItem = false;
    NodeRef parentItem;
    int subItemIndex = 0;
    bool opensPanel = false;
    NodeRef itemPanel;
    bool playFinishedItemUsingParticle = false;
    NodeRef activeGameobject;
    bool needSpriteSetAndAnimationPlay = false;
    SpriteName spriteThatNeedsToBeSet;
    SpriteName spriteThatNeedsToBeSet2;  // dentist and ear games
    bool hideTargetGraphics = false;
    bool itemDependsOnThisItem = false;
    Ref<HoldItemOverItemBase> itemThatDependsOnThisItem;
    bool itemNeedsToBeDoneBeforeThisOne = false;
    Ref<HoldItemOverItemBase> itemThatNeedToBeDone;
    bool thisItemMakesCharacterSad = false;
    bool thisItemOpensMiniGame = false;
    bool opensAppropriatePanel = false;
    std::vector<NodeRef> popupItems;
    bool soundNeedsToPlayWhenOnTarget = false;
    std::string soundName;
    bool needsToShowClockAnimation = false;
    bool goesToAppropriatePositionAndAnimate = false;
    bool showAdditionalItem = false;
    NodeRef additionalObjectHolder;
    bool graphicsDissappearWhenTargetReached = false;
    std::vector<int> targetIndices;
    bool swapItemGraphics = false;
    NodeRef activeItemGraphicsHolder;
    NodeRef inactiveItemGraphicsHoler;
    NodeRef finishedUsingItemMarkHolder;  // placed by the level manager (hospital, dentist, ear)
    Ref<Animator> itemDoneMark;           // the foot game's done mark

    static void describe(TypeBuilder<HoldItemOverItemBase>& t);
    virtual GameId game() const = 0;
    const HoldTraits& traits() const { return holdTraits(game()); }

    // ToolBehaviour.
    Kind toolKind() const override { return Kind::HoldOver; }
    // Draws this run's targets from the candidates. Runs once; a second call is logged and ignored, since the
    // candidates left over were destroyed by the first.
    void SetItemAwake() override;
    bool CheckIfAllItemsAreFinished() const override;
    NodeRef* finishedMark() override;
    std::vector<NodeRef>* candidateTargets() override { return &allTargetItems; }
    bool swapsGraphics() const override { return swapItemGraphics && traits().graphicsSwap; }
    Node* activeGraphics() const override { return activeItemGraphicsHolder.get(); }
    Node* inactiveGraphics() const override { return inactiveItemGraphicsHoler.get(); }

    // Makes the child let go of the tool and gives the level its buttons back.
    void StopHoldingItem();
    // Every sub-item of this tool's panel row is finished; also plays the panel's success and its check mark.
    bool CheckIfAllSubitemsAreDone();

    bool laidOutAlready() const { return setUpDone_; }
    int targetIndexOf(const Node* node) const;

    // Hooks.
    void awake() override;
    void start() override;
    bool onPointerDown(const PointerEvent& e) override;
    void onPointerUp(const PointerEvent& e) override;
    void onApplicationPause(bool paused) override;
    void onTriggerEnter(BoxCollider& other) override;
    void onTriggerStay(BoxCollider& other) override;
    void onTriggerExit(BoxCollider& other) override;

private:
    ItemDragScriptBase* drag() const;
    LevelManagerBase* levelManager() const;
    bool allItemsDone() const;
    ParticleSystem* toolParticles() const { return particlesOf(&node()); }
    // The effect of a node's child "ParticleHolder" (the tool's own, or a target's).
    static ParticleSystem* particlesOf(Node* n);
    // This tool's done mark, as the game keeps it (the shelf marker's animator, or itemDoneMark).
    Animator* doneMark() const;
    Animator* checkIcon() const;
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

    // Steps of the tool options, kept in place so the flow has one shape; the plain hold tool passes them.
    bool drawsOwnTargets() const;                             // a dependent tool receives its targets instead
    void prepareDependentTool() {}                            // the dependent's lists, before this tool draws
    void handOverTargetsToDependent() {}                      // on the first frame, this tool's draw to the dependent
    bool prerequisiteGate(Node& /*target*/) { return true; }  // refuses spots the prerequisite has not treated
    void onTargetContactOptions(int /*i*/) {}                 // drag-to-place, popups and panels on reaching a target
    bool buttonsMayComeBack() const { return true; }          // popups and timed actions keep the buttons hidden
    void activateWaterInMouth() {}                            // the dentist level manager's water, once it exists

    bool setUpDone_ = false;
    bool held_ = false;  // between an accepted press and letting go
};

TW_DECLARE_GAME_COPIES(HoldItemOverItem, HoldItemOverItemBase)

}  // namespace tw::game
