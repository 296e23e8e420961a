#pragma once
// The hold-over tool's options, one struct per concern. Scene files keep the flat field names
// ("progressTime", "fadeout", ...); HoldItemOverItem::describe maps each name to its member here. The
// options that turn the tool into a drag-to-place, popup, panel, timed or dependent tool are authored already;
// their steps come with those tools, and their options go into the struct of their concern.
#include <string>
#include <vector>

#include "engine/core/handle.h"
#include "engine/core/reflect.h"

namespace tw {
class Animator;
class Image;
}  // namespace tw

namespace tw::game {

class HoldItemOverItem;

// Which spots the tool treats and how long each takes.
struct HoldTargets {
    std::vector<NodeRef> allTargetItems;  // candidates; the draw takes its targets out of this list
    int targetItemsCountMin = 1;
    int targetItemsCountMax = 1;  // excluded from the draw unless equal to the minimum
    float progressTime = 1;       // seconds of contact a target needs at speed 1
    float itemsProgressSpeed = 1;
    bool rub = false;  // progress only while the pointer moves right or up
    // Run time.
    std::vector<NodeRef> targetItems;
    std::vector<float> progressTimeByItem;
    std::vector<bool> itemsDone;
    std::vector<int> targetIndices;  // candidate positions of the draw, in draw order
    NodeRef activeGameobject;        // the target last touched
};

// How the tool, its spots, the patient and a companion look while it is used.
struct HoldVisuals {
    bool fadeout = false;
    bool scale = false;                        // shrink the spot (where the game honours it)
    std::vector<Ref<Image>> allFadeoutImages;  // one per candidate
    std::vector<Ref<Image>> fadeoutImages;     // run time: one per target
    bool itemAnimatedWhenOverItem = false;
    Ref<Animator> anim;
    std::string animationName;
    bool playAnimationWhenGrabbed = false;
    std::string grabbedAnimationName;
    bool hideTargetGraphics = false;
    bool graphicsDissappearWhenTargetReached = false;
    bool swapItemGraphics = false;
    NodeRef activeItemGraphicsHolder;
    NodeRef inactiveItemGraphicsHoler;
    bool needSpriteSetAndAnimationPlay = false;
    SpriteName spriteThatNeedsToBeSet;
    SpriteName spriteThatNeedsToBeSet2;  // dentist and ear games
    bool thisItemMakesCharacterSad = false;
    bool showAdditionalItem = false;
    NodeRef additionalObjectHolder;  // its first child's animator plays "<name>Show" and "<name>Hide"
};

// Sounds and particles.
struct HoldEffects {
    bool itemParticlePlayWhenOverItem = false;
    bool itemParticlePlayWhenGrabed = false;
    bool playFinishedItemUsingParticle = false;
    bool soundNeedsToPlayWhenOnTarget = false;
    std::string soundName;
};

// The spots' hint marks, the hint panel and the level's buttons, which make way while the tool is held.
struct HoldHints {
    std::vector<NodeRef> allIndicatorImagesObjectHolders;  // one per candidate
    std::vector<NodeRef> indicatorImagesObjects;           // run time: one per target
    NodeRef tutorialObjectHolder;                          // hint panel (not in the dentist and ear games)
    NodeRef buttonsHolder;
    Ref<Image> tutorialImageHolder;
    SpriteName thisItemTutorialImage;
    NodeRef tutorialCheckImageObjectHolder;
};

// The done mark of a finished tool.
struct HoldFinishing {
    NodeRef finishedUsingItemMarkHolder;  // placed by the level manager (hospital, dentist, ear)
    Ref<Animator> itemDoneMark;           // the foot game's done mark
};

// Tools that are put in place rather than held over a spot.
struct HoldPlacement {
    bool justDragToAppropriatePlace = false;
    bool animateWhenJustDragIsTrue = false;
    bool goesToAppropriatePositionAndAnimate = false;
};

struct HoldPopups {
    bool opensPopup = false;
    NodeRef itemPopup;
    bool justOpensPopup = false;
    std::vector<NodeRef> popupItems;
};

struct HoldPanels {
    bool opensPanel = false;
    NodeRef itemPanel;
    bool opensAppropriatePanel = false;
    bool thisItemOpensMiniGame = false;
};

struct HoldTimer {
    bool needsWaitTime = false;
    float waitTime = 0;
    bool alreadyWaiting = false;  // run time: a timed action is under way
    bool needsToShowClockAnimation = false;
};

// Tools tied to another: one that hands its draw to a dependent, one that waits for another to be done.
struct HoldPrerequisites {
    bool itemDependsOnThisItem = false;
    Ref<HoldItemOverItem> itemThatDependsOnThisItem;
    bool itemNeedsToBeDoneBeforeThisOne = false;
    Ref<HoldItemOverItem> itemThatNeedToBeDone;
};

// A tool of a panel row that finishes one target of its parent tool.
struct HoldSubItem {
    bool subItem = false;
    NodeRef parentItem;
    int subItemIndex = 0;  // run time: the parent's entry this row finishes
};

}  // namespace tw::game
