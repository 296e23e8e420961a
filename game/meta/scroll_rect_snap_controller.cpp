/*
 * Runs a snapping list of patient cards: its node is the list's content and slides inside a
 * viewport one card in size. Set-up measures the cards and fixes one rest position, or slot, per
 * card. Each frame then turns the list's position into a slot, pulls a slow, released list onto
 * it, and scales and shades the cards around the middle. The arrows set the same target and flag
 * as the snap, so both slide through the same code. Choosing a card waits a moment and loads the
 * treatment; a table of traits holds what differs between games.
 */
#include "game/meta/scroll_rect_snap_controller.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/animator.h"
#include "engine/core/log.h"
#include "engine/core/reflect_builder.h"
#include "engine/core/world.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/layout.h"
#include "engine/ui/scroll_rect.h"
#include "game/meta/level_select_manager.h"
#include "game/shell/global_variables.h"
#include "game/shell/menu_manager.h"
#include "game/shell/name_uses.h"
#include "game/shell/sound_manager.h"
#include "game/variants/per_game.h"

namespace tw::game {
namespace {

// The level select manager gets the choice first; levelScene is used when the scene has no such
// manager and the carousel loads the treatment itself.
SnapTraits hospitalTraits() {
    SnapTraits t{};
    t.select = SnapTraits::Select::CentredOnly;
    t.choiceGoesThroughLevelSelect = true;
    t.levelScene = "HospitalLevel";
    return t;
}

SnapTraits dentistTraits() {
    SnapTraits t{};
    t.select = SnapTraits::Select::None;
    t.activeChildrenOnly = true;
    return t;
}

SnapTraits earTraits() {
    SnapTraits t{};
    t.select = SnapTraits::Select::None;
    t.pauseReleasesHold = true;
    return t;
}

SnapTraits handTraits() {
    SnapTraits t{};
    t.select = SnapTraits::Select::Any;
    t.hidesHandLockHolders = true;
    t.levelScene = "HandDoctorLevel";
    return t;
}

SnapTraits footTraits() {
    SnapTraits t{};
    t.select = SnapTraits::Select::CentredOnly;
    t.skipNativeCards = true;
    t.clearsCardLock = true;
    t.levelScene = "FootDoctorLevel";
    return t;
}

// sizeDelta that gives a node `size` inside its parent, whatever its anchors.
void setRectSize(Node& n, Vec2 size) {
    // Stretched anchors already give the node a share of its parent, so that share is taken off.
    // For a width of 300 in a parent of 1000, anchors 0 to 1 give 300 - 1000 = -700; anchors that
    // meet in one point give 300.
    Vec2 parent = n.parent() ? n.parent()->rectSize() : Vec2{};
    const RectLayout& r = n.rect();
    n.setSizeDelta(
        {size.x - parent.x * (r.anchorMax.x - r.anchorMin.x), size.y - parent.y * (r.anchorMax.y - r.anchorMin.y)});
}

}  // namespace

const SnapTraits& snapTraits(GameId game) {
    static const PerGame<SnapTraits> table{{GameId::Hospital, hospitalTraits()},
                                           {GameId::Dentist, dentistTraits()},
                                           {GameId::Ear, earTraits()},
                                           {GameId::Hand, handTraits()},
                                           {GameId::Foot, footTraits()}};
    return table[game];
}

void ScrollRectSnapController::describe(TypeBuilder<ScrollRectSnapController>& t) {
    using S = ScrollRectSnapController;
    t.field("cellSizeX", &S::cellSizeX)
        .field("cellSizeY", &S::cellSizeY)
        .field("spacing", &S::spacing)
        .field("horizontalList", &S::horizontalList)
        .field("lerpingSpeed", &S::lerpingSpeed)
        .field("focusedElementScale", &S::focusedElementScale)
        .field("unfocusedElementsScale", &S::unfocusedElementsScale)
        .field("shadeUnfocusedCharacters", &S::shadeUnfocusedCharacters)
        .field("shadePercentage", &S::shadePercentage)
        .field("shadeImages", &S::shadeImages)
        .field("backwardButton", &S::backwardButton)
        .field("forwardButton", &S::forwardButton)
        .field("crossPromotionPopup", &S::crossPromotionPopup)
        .field("nativeAd", &S::nativeAd);
    t.op("BackwardButtonPressed", &S::BackwardButtonPressed)
        .op("ForwardButtonPressed", &S::ForwardButtonPressed)
        .op("SetButtonActive", &S::setButtonActiveAt)
        .op("SetButtonInactive", &S::setButtonInactiveAt)
        .op("SelectCharacter", &S::SelectCharacter);
    t.uses([](const S& s, std::vector<NameRef>& out) {
        usesScenes(out, {s.traits().levelScene});
        usesSounds(out, {"ButtonClick", "CharacterSelected"});
    });
}

// ---- Set-up -----------------------------------------------------------------------------------------------------

void ScrollRectSnapController::awake() { ensureSetUp(); }

void ScrollRectSnapController::ensureSetUp() {
    if (setUp_) return;
    // Set before the work, the flag keeps a second call from resetting the current card and moving
    // the list back to the first one.
    setUp_ = true;
    setUp();
}

void ScrollRectSnapController::setUp() {
    currentCharacter = 0;
    lerping = false;
    buttonPressed = false;
    nativeAdLoadedOnce = false;
    Node& content = node();

    LayoutGroup* layout = content.get<LayoutGroup>();
    if (!layout) {
        if (horizontalList)
            layout = &content.add<HorizontalLayout>();
        else
            layout = &content.add<VerticalLayout>();
    }
    // A layout with both cell sides set overrides this component's values; if either is 0, both
    // are written from here. Afterwards the two hold the same numbers, which the slot arithmetic
    // depends on. Spacing follows the same rule on its own.
    if (layout->cellSize.x != 0 && layout->cellSize.y != 0) {
        cellSizeX = layout->cellSize.x;
        cellSizeY = layout->cellSize.y;
    } else {
        layout->cellSize = {cellSizeX, cellSizeY};
    }
    if (layout->spacing != 0)
        spacing = layout->spacing;
    else
        layout->spacing = spacing;

    // The viewport shows exactly one card and scrolls along the list only.
    if (Node* viewport = content.parent()) {
        setRectSize(*viewport, {cellSizeX, cellSizeY});
        if (auto* scroll = viewport->get<ScrollRect>()) {
            scroll->horizontal = horizontalList;
            scroll->vertical = !horizontalList;
            if (!scroll->content) scroll->content = NodeRef(&content);
        } else {
            log::warn("Carousel '", content.path(), "': its parent has no ScrollRect");
        }
    }

    float card = horizontalList ? cellSizeX : cellSizeY;
    currentCharCheckTemp = (card + spacing) * 0.5f;

    // The length and the slots come from the number of collected cards, so this has to be done
    // first.
    collectCards();
    int n = int(listOfCharacters.size());
    float length = n > 0 ? float(n) * card + float(n - 1) * spacing : 0;
    setRectSize(content, horizontalList ? Vec2{length, cellSizeY} : Vec2{cellSizeX, length});

    // Slots run from the highest position to the lowest, symmetric around 0. Three cards of 300
    // with spacing 20 and a step of 320 make a length of 940, so the slots are 470 - 150 = 320,
    // then 0, then -320.
    snapPositions.clear();
    for (int i = 0; i < n; ++i) snapPositions.push_back(length * 0.5f - card * 0.5f - step() * float(i));

    // The list starts with the first card in the middle (the card that gets the focused scale below).
    if (n > 0) {
        Vec2 p = content.anchoredPosition();
        (horizontalList ? p.x : p.y) = slotOfCard(0);
        content.setAnchoredPosition(p);
    }
    for (int i = 0; i < n; ++i) {
        setCardScale(i, i == 0 ? focusedElementScale : unfocusedElementsScale);
        if (i > 0 && shadeUnfocusedCharacters) shade(i, shadePercentage);
    }
    if (traits().hidesHandLockHolders) hideHandLockHolders();
}

// A card's number is its place in listOfCharacters, not among the node's children; the two can
// differ once a child is skipped. shadeImages is read by card number too, so it must be in the
// same order.
void ScrollRectSnapController::collectCards() {
    const SnapTraits& t = traits();
    listOfCharacters.clear();
    for (auto& child : node().children()) {
        if (t.activeChildrenOnly && !child->activeInHierarchy()) continue;
        if (t.skipNativeCards && child->name().find("Native") != std::string::npos) continue;
        listOfCharacters.emplace_back(child.get());
    }
}

void ScrollRectSnapController::hideHandLockHolders() {
    const std::vector<int>& unlocked = globals(world(), game()).unlockedCharacters;
    // Entries 0 and 1 of unlockedCharacters belong to children 4 and 5, counted among all
    // children. A missing card, holder or entry changes nothing.
    for (int k = 0; k < 2; ++k) {
        Node* card = node().child(size_t(4 + k));
        Node* holder = card ? card->find("LockHolder") : nullptr;
        if (holder && size_t(k) < unlocked.size() && unlocked[size_t(k)] == 1) holder->setActive(false);
    }
}

// ---- Positions --------------------------------------------------------------------------------------------------

float ScrollRectSnapController::axisPosition() const {
    Vec3 p = node().localPosition();
    return horizontalList ? p.x : p.y;
}

// The lower bound reaches 1 further, so neighbouring slots overlap a little, and the first match
// wins. With slots 320, 0 and -320 and a half step of 160, slot 0 takes 159 < p <= 480, so p = 160
// is slot 0 although slot 1 reaches it too. Past either end, say at 500, there is no slot.
std::optional<int> ScrollRectSnapController::slotAt(float p) const {
    for (size_t i = 0; i < snapPositions.size(); ++i)
        if (snapPositions[i] - currentCharCheckTemp - 1 < p && p <= snapPositions[i] + currentCharCheckTemp)
            return int(i);
    return std::nullopt;
}

std::optional<int> ScrollRectSnapController::cardAt(float p) const {
    std::optional<int> slot = slotAt(p);
    if (!slot) return std::nullopt;
    return cardOfSlot(*slot);
}

// In a column the first card is in the middle at the lowest position, which is the last slot, so
// the numbering turns round: with three cards slot 2 is card 0. slotOfCard uses the same formula
// the other way.
int ScrollRectSnapController::cardOfSlot(int slot) const {
    return horizontalList ? slot : int(snapPositions.size()) - 1 - slot;
}

float ScrollRectSnapController::slotOfCard(int card) const {
    int n = int(snapPositions.size());
    if (card < 0 || card >= n) return 0;
    return snapPositions[size_t(horizontalList ? card : n - 1 - card)];
}

ScrollRect* ScrollRectSnapController::scrollRect() const {
    Node* viewport = node().parent();
    return viewport ? viewport->get<ScrollRect>() : nullptr;
}

// ---- Every frame ------------------------------------------------------------------------------------------------

void ScrollRectSnapController::update() {
    // Also keeps updateArrows, which reads the first and last slot, from running on an empty list.
    if (snapPositions.empty()) return;
    Input& in = world().input();
    float p = axisPosition();
    // A touch makes the current position the target, so a slide in progress ends where it was
    // caught: further down the distance is 0 and lerping is cleared. Touches are ignored during
    // the arrow lockout, else one would cancel the step just begun.
    if ((in.pointerPressedThisFrame() || in.pointerHeld()) && !buttonPressed) {
        holdingRect = true;
        if (auto c = cardAt(p)) currentCharacter = *c;
        newLerpPosition = node().localPosition();
    }
    if (in.pointerReleasedThisFrame()) holdingRect = false;

    ScrollRect* scroll = scrollRect();
    float speed = 0;
    if (scroll) speed = std::fabs(horizontalList ? scroll->velocity.x : scroll->velocity.y);
    std::optional<int> slot = slotAt(p);
    // The snap waits until the list is not held and has slowed down. At rest it starts a slide of
    // no length, which ends in the same frame. Without a ScrollRect the speed counts as 0.
    if (!lerping && !holdingRect && speed < kFlingSpeed) {
        if (slot) {
            newLerpPosition =
                horizontalList ? Vec3{snapPositions[size_t(*slot)], 0, 0} : Vec3{0, snapPositions[size_t(*slot)], 0};
            lerping = true;
            currentCharacter = cardOfSlot(*slot);
        }
    } else if (slot) {
        // During a slide the current card follows the position, so after an arrow press it can go
        // back to the old card until the list is about halfway.
        currentCharacter = cardOfSlot(*slot);
    }

    int n = int(listOfCharacters.size());
    for (int c = currentCharacter - 1; c <= currentCharacter + 1; ++c)
        if (c >= 0 && c < n) scaleAndShade(c);

    if (lerping) {
        Vec3 now = node().localPosition();
        // Each frame covers this share of the remaining way, whatever the frame's length. At 0.1 a
        // slide of 320 has 288 left after one frame and drops below 1 in the 55th, where the list
        // is put exactly on the target.
        float k = std::clamp(lerpingSpeed, 0.0f, 1.0f);
        Vec3 next = Vec3::lerp(now, newLerpPosition, k);
        if (Vec3::distance(next, newLerpPosition) < 1.0f) {
            next = newLerpPosition;
            if (scroll) scroll->stopMovement();
            lerping = false;
            // Cards passed in a fast slide may have kept a scale in between, since the loop above
            // reaches only the current card and its neighbours.
            for (int c = 0; c < n; ++c)
                if (c != currentCharacter) setCardScale(c, unfocusedElementsScale);
        }
        node().setLocalPosition(next);
    }
    updateArrows();
}

// Scale and grey change in a straight line with the distance from the card's own slot. With scales
// 1 and 0.8 and a step of 320, a card 160 away gets |160 * 0.2 / 320 - 1| = 0.9, and max stops the
// scale at 0.8 from one step on. With shadePercentage 0.6 the grey at 160 is |0.4 * 160 / 320 - 1|
// = 0.8.
void ScrollRectSnapController::scaleAndShade(int card) {
    float e = std::fabs(slotOfCard(card) - axisPosition());
    float s = step() > 0 ? step() : 1;
    float scale = std::max(unfocusedElementsScale,
                           std::fabs(e * (focusedElementScale - unfocusedElementsScale) / s - focusedElementScale));
    setCardScale(card, scale);
    if (!shadeUnfocusedCharacters) return;
    float grey = shadePercentage == unfocusedElementsScale ? scale : std::fabs((1 - shadePercentage) * e / s - 1);
    shade(card, grey);
}

void ScrollRectSnapController::setCardScale(int card, float scale) {
    if (card < 0 || size_t(card) >= listOfCharacters.size()) return;
    if (Node* n = listOfCharacters[size_t(card)].get()) n->setLocalScale({scale, scale, 1});
}

void ScrollRectSnapController::shade(int card, float grey) {
    // shadeImages may be shorter than the card list; a card without an entry is left unshaded.
    if (card < 0 || size_t(card) >= shadeImages.size()) return;
    if (Image* image = shadeImages[size_t(card)].get()) image->color = {grey, grey, grey, image->color.a};
}

void ScrollRectSnapController::updateArrows() {
    float p = axisPosition();
    float slack = std::fabs(spacing) * 0.5f;
    // This means the lowest slot: the last card in a row, but the first in a column, so the arrows
    // swap ends below. Half the spacing counts as arrived; with a lowest slot of -320 and spacing
    // 20 the end begins at -310.
    bool atLastEnd = p <= snapPositions.back() + slack;
    bool atFirstEnd = p >= snapPositions.front() - slack;
    // In a column the slots run from the last card to the first.
    Node* lowEnd = horizontalList ? forwardButton.get() : backwardButton.get();
    Node* highEnd = horizontalList ? backwardButton.get() : forwardButton.get();
    if (lowEnd) atLastEnd ? SetButtonInactive(lowEnd) : SetButtonActive(lowEnd);
    if (highEnd) atFirstEnd ? SetButtonInactive(highEnd) : SetButtonActive(highEnd);
}

// A hold otherwise ends only when update sees the release, and the list does not snap while it
// lasts.
void ScrollRectSnapController::onApplicationPause(bool paused) {
    if (paused && traits().pauseReleasesHold) holdingRect = false;
}

// ---- Arrows -----------------------------------------------------------------------------------------------------

void ScrollRectSnapController::BackwardButtonPressed() {
    if (currentCharacter < 1 || buttonPressed) return;
    arrowStep(currentCharacter - 1);
}

void ScrollRectSnapController::ForwardButtonPressed() {
    if (currentCharacter >= int(listOfCharacters.size()) - 1 || buttonPressed) return;
    arrowStep(currentCharacter + 1);
}

void ScrollRectSnapController::arrowStep(int card) {
    buttonPressed = true;
    currentCharacter = card;
    Vec3 now = node().localPosition();
    newLerpPosition = horizontalList ? Vec3{slotOfCard(card), now.y, 0} : Vec3{now.x, slotOfCard(card), 0};
    lerping = true;
    SoundManager::playSound(world(), game(), "ButtonClick");
    startCoroutine(arrowLockout(), "ArrowLockout");
}

// buttonPressed shuts out both further arrow steps and touches on the list, so the carousel takes
// neither until this wait is over.
Task ScrollRectSnapController::arrowLockout() {
    co_await wait(kArrowLockout);
    buttonPressed = false;
}

// updateArrows calls this or its counterpart for both arrows in each frame, so a colour or state
// set on them elsewhere does not last.
void ScrollRectSnapController::SetButtonActive(Node* button) {
    if (!button) return;
    if (auto* image = button->get<Image>()) image->color = {1, 1, 1, 1};
    if (auto* b = button->get<Button>()) b->interactable = true;
}

void ScrollRectSnapController::SetButtonInactive(Node* button) {
    if (!button) return;
    if (auto* image = button->get<Image>()) image->color = {1, 1, 1, kInactiveArrowAlpha};
    if (auto* b = button->get<Button>()) b->interactable = false;
}

void ScrollRectSnapController::setButtonActiveAt(std::string path) { SetButtonActive(world().find(path)); }
void ScrollRectSnapController::setButtonInactiveAt(std::string path) { SetButtonInactive(world().find(path)); }

// ---- Choosing a patient -----------------------------------------------------------------------------------------

void ScrollRectSnapController::SelectCharacter(int index) {
    const SnapTraits& t = traits();
    if (t.select == SnapTraits::Select::None) {
        log::warn("Carousel: this game chooses its patients through its LevelSelectManager");
        return;
    }
    if (choosing_) return;  // one choice per visit: a second tap must not change the patient being loaded
    if (t.clearsCardLock && currentCharacter >= 0 && size_t(currentCharacter) < listOfCharacters.size()) {
        auto& hook = world().state<CardLockHook>(std::string(contextName(game())));
        if (Node* card = listOfCharacters[size_t(currentCharacter)].get(); card && hook.clearLock)
            hook.clearLock(*card);
    }
    if (t.select == SnapTraits::Select::CentredOnly && index != currentCharacter) return;
    if (index < 0 || size_t(index) >= listOfCharacters.size()) {
        log::warn("Carousel: no patient card ", index, " (", listOfCharacters.size(), " cards)");
        return;
    }
    // The hospital's cards are behind locks the carousel does not know; its level select manager decides.
    if (t.choiceGoesThroughLevelSelect) {
        // The manager gets the choice before choosing_ is set, so on this route the carousel does
        // not latch and later taps reach the manager as well. Without a manager the choice goes on
        // below.
        if (LevelSelectManager* lsm = LevelSelectManager::inScene(world(), game())) {
            lsm->SelectCharacter(index);
            return;
        }
    }
    choosing_ = true;
    SoundManager::playSound(world(), game(), "CharacterSelected");
    globals(world(), game()).selectedCharacterIndex = index;
    // Input stays blocked through the delay, until the scene changes or choose gives the screen
    // back.
    if (MenuManager* menu = MenuManager::of(world())) menu->setCurtainBlocksInput(true);
    if (Node* card = listOfCharacters[size_t(index)].get())
        if (auto* animator = card->get<Animator>()) animator->play(kSelectedState);
    startCoroutine(choose(), "Choose");
}

Task ScrollRectSnapController::choose() {
    co_await wait(kChoiceDelay);
    globals(world(), game()).playLoadingDepart = true;
    MenuManager* menu = MenuManager::of(world());
    if (menu) menu->LoadSceneWithLoading(std::string(traits().levelScene));
    // Either sign means that the load is under way, so choosing_ and the input block are left set.
    if (menu && (menu->curtainRunning() || world().sceneLoadPending())) co_return;
    // The treatment did not start (the refusal is logged): give the child the screen back.
    choosing_ = false;
    if (menu) menu->setCurtainBlocksInput(false);
}

TW_REGISTER_GAME_CLASS(ScrollRectSnapController, "ScrollRectSnapController")

}  // namespace tw::game
