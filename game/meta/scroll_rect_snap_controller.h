#pragma once
// The patient carousel of the selection scenes: sits on the content node of a scroll view (the viewport is its
// parent), lays the cards out in one row or column, and snaps so that one card sits in the middle. Cards near
// the middle grow and brighten; arrow buttons step one card at a time. In the hand and foot games (and, through
// the scene's LevelSelectManager, the hospital game) tapping a card chooses that patient.
//
// Positions are the content's local position along the list's axis. Slot i is centred at snapPositions[i];
// in a row slot i holds card i, in a column card n - 1 - i (the first card is at the top).
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/reflect.h"
#include "game/variants/game_class.h"
#include "game/variants/game_id.h"

namespace tw {
class Image;
class ScrollRect;
class World;
}  // namespace tw

namespace tw::game {

// How the five games' carousels differ.
struct SnapTraits {
    enum class Select { None, CentredOnly, Any };
    Select select;                      // what SelectCharacter accepts (dentist and ear: the operation is not offered)
    bool activeChildrenOnly;            // dentist: only cards active in the scene are collected
    bool skipNativeCards;               // foot: children whose name contains "Native" are not cards
    bool pauseReleasesHold;             // ear: the application pause ends a hold
    bool clearsCardLock;                // foot: the centred card's lock is opened before the choice
    bool choiceGoesThroughLevelSelect;  // hospital: the scene's LevelSelectManager checks the locks
    bool hidesHandLockHolders;          // hand: "LockHolder" of the fifth and sixth child by unlockedCharacters[0/1]
    std::string_view levelScene;        // treatment scene the choice loads
};
const SnapTraits& snapTraits(GameId game);

// Opens the lock of a card (the foot game's per-card lock class plugs in here, so the carousel does not depend
// on it): world.state<CardLockHook>(contextName(game)).clearLock = ...
struct CardLockHook {
    std::function<void(Node& card)> clearLock;
};

class ScrollRectSnapController : public Behaviour {
    TW_COMPONENT(ScrollRectSnapController)
public:
    static constexpr float kFlingSpeed = 100;     // scroll speed below which the carousel snaps
    static constexpr double kArrowLockout = 0.4;  // seconds an arrow step ignores further presses
    static constexpr double kChoiceDelay = 1.2;   // from the choice to the curtain
    static constexpr float kInactiveArrowAlpha = 0.3f;
    static constexpr const char* kSelectedState = "CharacterSelected";

    // Scene fields.
    float cellSizeX = 0, cellSizeY = 0;
    float spacing = 0;
    bool horizontalList = true;
    float lerpingSpeed = 0.2f;
    float focusedElementScale = 1, unfocusedElementsScale = 0.8f;
    bool shadeUnfocusedCharacters = false;
    float shadePercentage = 0.7f;
    std::vector<Ref<Image>> shadeImages;  // per card index
    NodeRef backwardButton, forwardButton;
    NodeRef crossPromotionPopup;  // hand, foot, ear, dentist: carried for the scene, not used here
    NodeRef nativeAd;             // foot: likewise

    // Set up on creation.
    std::vector<NodeRef> listOfCharacters;
    std::vector<float> snapPositions;
    float currentCharCheckTemp = 0;  // half a step
    // Run time.
    Vec3 newLerpPosition{};
    bool lerping = false;
    bool holdingRect = false;
    bool buttonPressed = false;
    int currentCharacter = 0;
    bool nativeAdLoadedOnce = false;

    static void describe(TypeBuilder<ScrollRectSnapController>& t);
    GameId game() const { return gameOf(*this); }  // from the node's context
    const SnapTraits& traits() const { return snapTraits(game()); }

    void awake() override;
    void update() override;
    bool wantsFrames() const override { return lerping; }
    void onApplicationPause(bool paused) override;

    // The set-up of creation; runs once, whoever asks first (the level select manager places the list after it).
    void ensureSetUp();
    bool isSetUp() const { return setUp_; }

    void BackwardButtonPressed();
    void ForwardButtonPressed();
    void SetButtonActive(Node* button);
    void SetButtonInactive(Node* button);
    void SelectCharacter(int index);

    // The content's position along the axis, and the card a position belongs to (none past either end).
    float axisPosition() const;
    std::optional<int> cardAt(float position) const;
    std::optional<int> slotAt(float position) const;
    int cardOfSlot(int slot) const;
    float slotOfCard(int card) const;  // the snap position that centres the card
    float step() const { return currentCharCheckTemp * 2; }
    ScrollRect* scrollRect() const;
    bool choosing() const { return choosing_; }

private:
    void setUp();
    void collectCards();
    void scaleAndShade(int card);
    void setCardScale(int card, float scale);
    void shade(int card, float grey);
    void updateArrows();
    void arrowStep(int card);
    void hideHandLockHolders();
    Task arrowLockout();
    Task choose();
    // Path forms for buttons and animation events.
    void setButtonActiveAt(std::string path);
    void setButtonInactiveAt(std::string path);

    bool setUp_ = false;
    bool choosing_ = false;
};

}  // namespace tw::game
