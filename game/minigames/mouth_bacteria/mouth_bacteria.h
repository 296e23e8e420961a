#pragma once
// The mouth bacteria panel of the dentist game: the child taps the germs in the mouth until enough are squashed.
// Each tap squashes one germ (child 0 of the germ plays "ExplosionAnimation", "BoneMatchedSound") and the
// counter shows how many are left; the last needed tap squashes every germ left, shows the check mark and hands
// the target back to the sub-tool that opened the panel and, once all its sub-items are done, to its parent tool.
// The count is kept for the run of the level: reopening a won panel only replays the check and done marks.
#include <vector>

#include "engine/core/component.h"
#include "engine/core/coro.h"
#include "engine/core/handle.h"
#include "engine/core/math.h"
#include "engine/core/reflect.h"
#include "game/variants/game_class.h"

namespace tw {
class Text;
}

namespace tw::game {

class HoldItemOverItem;
class MouthBacteriaItemGameManager;

// A game's run-wide count of squashed germs, reset when a panel's manager is created (the level starts).
struct MouthBacteriaStatics {
    float points = 0;
    Ref<MouthBacteriaItemGameManager> gameManager;
};

class MouthBacteriaItemGameManager : public Behaviour {
    TW_COMPONENT(MouthBacteriaItemGameManager)
public:
    static constexpr const char* kGermTag = "Bacteria";
    static constexpr double kStartPause = 0.1;

    std::vector<NodeRef> bacterias;  // germ templates for CreateOneBacteria
    NodeRef rootObjectsForBacterias;
    float maxBacteriaAnimationSpeed = 1;
    float minBacteriaAnimationSpeed = 1;
    NodeRef topLeftBorderForBacteriaCreation;
    NodeRef bottomRightBorderForBacteriaCreation;
    float pointsForLevelComplete = 5;
    NodeRef parentItem;  // the tool with sub-items the game belongs to
    NodeRef subitem;     // the sub-tool that opens this panel
    Ref<Text> bacteriasNumberHolder;
    NodeRef checkMark;
    NodeRef closeButtonFinishedAnimationHolder;
    NodeRef item1, item2, item3;  // tools whose done marks are refreshed when the panel opens

    static void describe(TypeBuilder<MouthBacteriaItemGameManager>& t);
    GameId game() const { return gameOf(*this); }
    MouthBacteriaStatics& statics() const;
    float points() const { return statics().points; }
    bool won() const { return points() >= pointsForLevelComplete; }

    void awake() override;
    void onEnable() override;

    void StartGame();
    void CreateOneBacteria();
    void GameCompleted();
    // A germ asks to be squashed; false when it does not count (already squashed, or the game is won).
    bool squash(Node& germ, bool& alreadySquashed);

private:
    Task startSequence();
    void refreshDoneMarks();
    HoldItemOverItem* tool(const NodeRef& n) const;
};

class Bacteria : public Behaviour {
    TW_COMPONENT(Bacteria)
public:
    bool alreadySquashed = false;

    static void describe(TypeBuilder<Bacteria>& t);
    void BacteriaClicked();
    bool onPointerDown(const PointerEvent& e) override;
};

}  // namespace tw::game
