#pragma once
// The magic potion: three mission slots name the potions of a recipe; the child drags bottles onto the
// blender, and each glides to the pouring spot, pours and tints the brew. A potion on the recipe ticks its
// slot; any other spoils the brew, and after a puff a new recipe is drawn with every slot unticked. The last
// tick wins: the tap tool that opened the panel becomes the usable medicine. A button unlocked by a rewarded
// video pours the missing potions by itself.
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/coro.h"
#include "engine/core/clock.h"
#include "engine/core/handle.h"
#include "engine/core/math.h"
#include "engine/core/reflect.h"
#include "game/level/tool_behaviour.h"
#include "game/variants/game_class.h"
#include "game/variants/game_id.h"

namespace tw {
class Animator;
class BoxCollider;
class Image;
class ParticleSystem;
}  // namespace tw

namespace tw::game {

class HoldItemOverItem;
class ItemDragScript;
class MagicPotionManager;
class PotionScript;

// How the games' copies differ.
struct PotionTraits {
    bool hidesTutorialStrip;  // closing the panel also hides the tool's hint strip
};
const PotionTraits& potionTraits(GameId game);

// The game's running potion panel: world.state<PotionStatics>(contextName(game)).
struct PotionStatics {
    Ref<MagicPotionManager> magicPotionManager;
};

class MagicPotionManager : public Behaviour {
    TW_COMPONENT(MagicPotionManager)
public:
    static constexpr int kPotionCount = 8;
    static constexpr double kStartWait = 0.1;
    static constexpr double kPuffWait = 0.7;
    static constexpr double kSwapWait = 1.2;
    static constexpr double kDrawWait = 0.34;
    static constexpr double kAutoBrewGap = 2;
    static constexpr double kLogWait = 1.5;
    static constexpr double kColourWait = 0.2;
    static constexpr double kColourStep = 0.02;
    static constexpr int kColourSteps = 70;

    // Scene fields and run-time state, in the table's order.
    std::vector<NodeRef> missionItems;
    std::vector<SpriteName> allPotions;
    std::vector<NodeRef> potionObjects;
    std::vector<int> indices;
    std::vector<int> usedIndices;
    float potionsDraggingSpeed = 10;
    bool firstTimeStarted = false;
    bool pouringSequenceStarted = false;
    Ref<Image> liquidImage1;
    Ref<Image> liquidImage2;
    Ref<Image> liquidImage3;
    NodeRef liquidParticle;
    NodeRef puffParticleHolder;
    NodeRef potionPouringPosition;
    bool gameStarted = false;
    NodeRef closeButton;
    Ref<HoldItemOverItem> item;
    NodeRef clickBlocker;
    NodeRef blender;
    NodeRef closeButtonFinishedAnimationHolder;
    bool makingPotionAutomatically = false;
    bool gameFinished = false;
    NodeRef makePotionAutomaticallyButton;
    NodeRef finishedPotionHolder;  // shown where the blender group stood once the potion is brewed

    static void describe(TypeBuilder<MagicPotionManager>& t);
    GameId game() const { return gameOf(*this); }
    const PotionTraits& traits() const { return potionTraits(game()); }
    static MagicPotionManager* running(World& world, GameId game);

    void StartGame();
    void CheckIfPotionIsMission(int index);
    void ChangeLiquidColor(Color colour);
    void CheckIfGameIsFinished();
    void RestartMissionPotions();
    void GameCompleted();
    void OnMiniGameClosed();
    void BlockClicks();
    void UnblockClicks();
    void WatchVideoForAutomaticalyCreatePotion();
    void VideoWatchedRewardPlayer() { MakePotionAutomatically(); }
    void MakePotionAutomatically();
    bool CheckIfAtLeastOnePotionIsPouring() const;  // true when no bottle pours (a new pour may start)

    PotionScript* bottle(int index) const;
    PotionScript* slot(size_t i) const;
    bool restarting() const { return restarting_; }
    bool completed() const { return completed_; }
    void setCloseButtonInteractive(bool on);

    void onEnable() override;
    void onDisable() override;

private:
    Task startSequence();
    Task restartSequence();
    Task colourChange(Color colour);
    Task autoBrew();
    Task finishLog();
    void drawRecipe();
    void finishRestart();

    // The recipes' own stream, seeded once from the scene's random source when the panel first opens: the
    // effects that draw from that source meanwhile do not change which recipes a seeded run sees.
    Random recipeDraws_;
    bool restarting_ = false;
    bool autoBrewing_ = false;
    bool autoBrewOwed_ = false;  // a watched video's brew was cut short by a close; the reopened panel goes on
    bool completed_ = false;
    bool logPending_ = false;
};

// On a bottle (`potion` set) and on a mission slot (not set).
class PotionScript : public ToolBehaviour {
    TW_COMPONENT(PotionScript)
public:
    static constexpr float kArriveDistance = 0.05f;  // world units from the pouring spot
    static constexpr float kGlideRate = 7;
    static constexpr double kGlideStep = 0.01;
    static constexpr double kTiltWait = 0.34;
    static constexpr double kPourWait = 0.52;
    static constexpr double kStreamEndWait = 0.32;
    static constexpr double kRefillWait = 0.33;
    static constexpr const char* kBlenderName = "BlenderImage";

    int potionIndex = 0;
    bool potion = true;
    bool potionUsed = false;
    Vec3 startPosition{};
    bool holdingThisPotion = false;
    float startSpeed = 0;
    bool pouring = false;

    static void describe(TypeBuilder<PotionScript>& t);
    GameId game() const { return gameOf(*this); }
    Kind toolKind() const override { return Kind::Potion; }

    void GoToPouringPositionAndPour();
    void ReturnToStartPosition();
    // The panel closed mid-pour: the bottle is back, full and uncounted.
    void abandonPour();
    // The automatic brew picks this bottle up and pours it.
    void pourForTheChild(float speed);

    void start() override;
    void onEnable() override;
    bool onPointerDown(const PointerEvent& e) override;
    void onPointerUp(const PointerEvent& e) override;
    void onTriggerEnter(BoxCollider& other) override;

private:
    Task pourSequence();
    void release();
    ItemDragScript* drag() const;
    BoxCollider* collider() const;
    ParticleSystem* stream() const;
    MagicPotionManager* manager() const;
    bool started_ = false;
};

}  // namespace tw::game
