#pragma once
// Patient selection of the hospital, dentist and ear games (one per selection scene): shows which patients are
// locked, plays the unlock of a patient that the last treatment opened, and starts the chosen patient's
// treatment behind the loading curtain.
//
// Hospital: card i is listOfLevels[i]; its child "LockImage" is the lock's veil and "LockImage/Klapa" its padlock. On entry the list is placed at
// characterPositions[p] (p = the newly unlocked patient, else the selected one). A locked card shakes.
// Dentist and ear: listOfLevels[i] is a node inside card i (the card is its parent); no patient is gated.
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/reflect.h"
#include "game/variants/game_class.h"
#include "game/variants/game_id.h"

namespace tw {
class World;
}

namespace tw::game {

class MenuManager;

struct LevelSelectTraits {
    bool gatesPatients;   // hospital: locks, unlock sequence, list placement
    bool cardIsParent;    // dentist, ear: the card is the parent of the listOfLevels entry
    int patientCount;     // SelectCharacter takes 0 .. patientCount - 1
    int locksHidden;      // dentist, ear: the locks of patients 0 .. locksHidden - 1 are hidden on entry
    bool canvasInputOff;  // dentist, ear: the choice switches off input on the whole "Canvas"
    std::string_view levelScene;
};
const LevelSelectTraits& levelSelectTraits(GameId game);

class LevelSelectManager;
// The live instance of a game's copy (the dentist and ear games' static `lsm`).
struct LevelSelectState {
    Ref<LevelSelectManager> lsm;
};

class LevelSelectManager : public Behaviour {
    TW_COMPONENT(LevelSelectManager)
public:
    static constexpr double kUnlockSoundDelay = 0.8;
    static constexpr double kUnlockStateDelay = 0.4;
    static constexpr double kUnlockReleaseDelay = 1.0;
    static constexpr double kChoiceDelay = 1.2;
    static constexpr const char* kLockImage = "LockImage";
    static constexpr const char* kLockFlap = "LockImage/Klapa";
    static constexpr const char* kSelectedState = "CharacterSelected";
    static constexpr const char* kLockedState = "CharacterLocked";
    static constexpr const char* kUnlockedState = "CharacterUnlocked";

    // Scene fields.
    std::vector<NodeRef> listOfLevels;
    NodeRef scrollRectHolder;              // hospital: the list's content node
    std::vector<Vec3> characterPositions;  // hospital: anchored position that shows patient i
    std::vector<NodeRef> particles;        // switched off when a patient is chosen
    Ref<MenuManager> menuManager;          // dentist, ear (else the scene's menu manager)
    NodeRef watchVideoPopup;               // dentist, ear

    static void describe(TypeBuilder<LevelSelectManager>& t);
    GameId game() const { return gameOf(*this); }  // from the node's context
    const LevelSelectTraits& traits() const { return levelSelectTraits(game()); }

    // The game's live instance (dentist and ear set it on creation), else the first one in the scene.
    static LevelSelectManager* inScene(World& world, GameId game);

    void awake() override;

    void SelectCharacter(int index);
    void ShowVideoRewardPopup();
    void CloseVideoRewardPopup();
    void ShowVideoReward() {}

    // The card of patient i (the entry itself, or its parent in the dentist and ear games); nullptr if none.
    Node* card(int index) const;
    bool unlockRunning() const { return isCoroutineRunning("Unlock"); }
    bool choosing() const { return choosing_; }

private:
    void enterHospital();
    void enterOpenGame();
    void hideLock(int index);
    void placeList(int patient);
    MenuManager* menu() const;
    Task unlockSequence(int patient);
    Task choose();

    bool choosing_ = false;
};

}  // namespace tw::game
