#pragma once
// The taping tool: a plaster strip or bandage the child drags onto its spot. On touching the spot it flies
// into place and locks the other tools; the child then taps it a fixed number of times to press it down, each
// tap playing the tap animation (the last one the final one). When the spot is done the tool is marked done,
// counted for the phase, unlocks the tools and glides home.
//
// A taping tool is given one spot by the level designer; one with more takes each spot's taps afresh.
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/coro.h"
#include "engine/core/handle.h"
#include "engine/core/math.h"
#include "engine/core/reflect.h"
#include "game/level/hold_options.h"
#include "game/level/tool_behaviour.h"
#include "game/variants/game_class.h"
#include "game/variants/game_id.h"

namespace tw {
class Animator;
}

namespace tw::game {

class ItemDragScript;
class LevelManager;
class TapingItem;

// A behaviour beside a taping tool that is told of every tap the tool takes, before it is counted.
class TapWatcher {
public:
    virtual ~TapWatcher() = default;
    virtual void tapTaken(const TapingItem& tool) = 0;
};

// How the games' taping tools differ (the hand and foot games have none).
struct TapingTraits {
    bool doneMark;               // finishedUsingItemMarkHolder plays "ItemDoneAnimation"
    bool flightLocksInnerTools;  // arriving on the spot also switches off the shelf's inner tools
    bool lastPhaseMovesCamera;   // finishing the last phase calls the level manager's CameraButtonPhaseClicked
};
const TapingTraits& tapingTraits(GameId game);

class TapingItem : public ToolBehaviour {
    TW_COMPONENT(TapingItem)
public:
    static constexpr double kTapSeconds = 0.7;       // one tap's animation; taps meanwhile are ignored
    static constexpr double kHideTargetDelay = 1.0;  // hideTargetGraphics waits this long after the last tap
    static constexpr float kFlightStep = 0.2f;       // world units per flight step
    static constexpr double kFlightStepSeconds = 0.02;
    // Close enough to land: about 10 reference pixels on the portrait screen (a world unit is 192 of them).
    static constexpr float kLandingDistance = 0.05f;
    static constexpr const char* kFinalSuffix = "TapingFinal";

    // Targets, drawn as the hold-over tool draws them.
    std::vector<NodeRef> allTargetItems;
    int targetItemsCountMin = 1;
    int targetItemsCountMax = 1;
    std::vector<NodeRef> targetItems;
    std::vector<bool> itemsDone;
    std::vector<int> targetIndices;
    // The spots' hint marks, the hint panel and the button bar (allIndicatorImagesObjectHolders ... check icon).
    HoldHints hints;
    // Taps.
    int tapsNeeded = 3;
    int tapsOnItem = 0;
    bool readyForTapping = false;
    bool canTap = true;
    NodeRef tappingAnimationHolder;  // the tap hint on the tool while it waits for taps
    std::string itemSound;           // played on every tap; none when empty
    // Looks.
    bool thisItemMakesCharacterSad = false;
    bool itemAnimatedWhenOverItem = true;
    Ref<Animator> anim;
    std::string animationName;  // every tap but the last
    bool playFinishedItemUsingParticle = false;
    bool ObjectAnimateWhenTargetReached = false;  // the spot's picture plays "<spot>Active" on arrival
    NodeRef activeGameobject;
    NodeRef finishedUsingItemMarkHolder;
    bool hideTargetGraphics = false;
    bool swapItemGraphics = false;
    NodeRef activeItemGraphicsHolder;
    NodeRef inactiveItemGraphicsHoler;
    bool setItemScaleWhenTargetReached = false;
    Vec3 itemReachedScale{1, 1, 1};
    bool targetsStayOnPatient = true;  // a plaster stays on; a blood-pressure cuff comes off as the phase is left

    static void describe(TypeBuilder<TapingItem>& t);
    GameId game() const { return gameOf(*this); }
    const TapingTraits& traits() const { return tapingTraits(game()); }

    // ToolBehaviour.
    Kind toolKind() const override { return Kind::Taping; }
    void SetItemAwake() override;
    bool CheckIfAllItemsAreFinished() const override;
    NodeRef* finishedMark() override { return traits().doneMark ? &finishedUsingItemMarkHolder : nullptr; }
    std::vector<NodeRef>* candidateTargets() override { return &allTargetItems; }
    const std::vector<NodeRef>* drawnTargets() const override { return &targetItems; }
    bool swapsGraphics() const override { return swapItemGraphics; }
    bool treatedTargetsStay() const override { return targetsStayOnPatient; }
    Node* activeGraphics() const override { return activeItemGraphicsHolder.get(); }
    Node* inactiveGraphics() const override { return inactiveItemGraphicsHoler.get(); }

    // The fly-to sequence toward a point; the second argument is kept for the scenes' bindings and not used.
    void GoToPositionAndAnimate(Vec3 targetPosition, float timeOnPosition);
    void DisableMovementForAllItemsAfterTime(float seconds);
    void EnableMovementForAllItems();

    // Where the tool is in its work.
    bool flying() const { return flying_; }
    bool held() const { return held_; }

    void start() override;
    bool onPointerDown(const PointerEvent& e) override;
    void onPointerUp(const PointerEvent& e) override;
    void onApplicationPause(bool paused) override;
    void onTriggerEnter(BoxCollider& other) override;

private:
    ItemDragScript* drag() const;
    LevelManager* levelManager() const;
    bool allItemsDone() const;
    Animator* checkIcon() const;
    void playOnAnim(const std::string& state);
    void playPatient(const char* state);
    void showHints(bool unfinishedOnly, bool on);
    void showSpotsOnHintBar();
    void grab();
    void letGo();
    int targetIndexOf(const Node* n) const;
    Task flyTo(Vec3 goal);
    Task lockAfter(double seconds);
    Task tap();
    void finishSpot();
    void finishTool();
    Task hideSpotPicture(NodeRef spot);

    bool setUpDone_ = false;
    bool held_ = false;    // between an accepted grab and letting go
    bool flying_ = false;  // between touching the spot and landing on it
};

}  // namespace tw::game
