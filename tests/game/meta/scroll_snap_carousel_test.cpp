/*
 * Drives the snapping card list of the selection screens with frames and pointer events, and
 * checks its layout, the snapping, the arrows and the choice of a patient. The list's local
 * position along one axis is the value everything hangs on: cardAt turns it into a card,
 * slotOfCard turns a card into it, and a snap moves it to newLerpPosition. A finger on the list,
 * the lock-out after an arrow press or a quick fling holds a snap back. The hand game stands for
 * the shared behaviour, and other games appear where their rules differ. Stored lists and game
 * state must be prepared before the scene is entered, since the set-up reads them.
 */
#include <gtest/gtest.h>

#include "engine/input/pointer_system.h"
#include "engine/ui/layout.h"
#include "game/meta/level_select_fixture.h"
#include "game/variants/unlocks.h"

namespace tw::game::selecttest {
namespace {

// Five 600 px cards 100 px apart: a step of 700, slots at 1400, 700, 0, -700, -1400 (half a step: 350).
constexpr float kSlots[] = {1400, 700, 0, -700, -1400};

Node* cardNode(SelectWorld& w, int i) { return w.at("Canvas/ScrollView/Content/Card" + std::to_string(i)); }

// Where a card's centre is, seen from the viewport's centre, along the list's axis.
float offsetFromViewCentre(SelectWorld& w, Node& card, bool horizontal) {
    Node* view = w.at("Canvas/ScrollView");
    // The middle is worked out from the rectangle's corner and size, so it is right for any pivot.
    Vec2 centre = card.transformPoint(card.rectMin() + card.rectSize() * 0.5f);
    // Both points are in the view's own units here, so the scale of the canvas does not enter the
    // result.
    Vec2 local = view->inverseTransformPoint(centre) - (view->rectMin() + view->rectSize() * 0.5f);
    return horizontal ? local.x : local.y;
}

// Puts the list where a drag might have left it, along x for a row and y for a column. Velocity
// and snapping are left as they are, so the next step decides what follows.
void placeAt(ScrollRectSnapController& c, float p) {
    Vec3 pos = c.node().localPosition();
    (c.horizontalList ? pos.x : pos.y) = p;
    c.node().setLocalPosition(pos);
}

TEST(ScrollSnapSetUp, SizesTheViewAndListAndCentresTheFirstCardInRowsAndColumns) {
    for (bool horizontal : {true, false}) {
        SCOPED_TRACE(horizontal ? "row" : "column");
        SelectWorld w(GameId::Hand);
        w.enterCarousel(SelectionSceneSetup::of(GameId::Hand).row(horizontal));
        auto& c = w.carousel();
        // Half a step: (600 + 100) / 2.
        EXPECT_FLOAT_EQ(c.currentCharCheckTemp, 350);
        ASSERT_EQ(c.snapPositions.size(), 5u);
        // Rows and columns share the same slot positions; they differ in which card belongs to a
        // slot.
        for (int i = 0; i < 5; ++i) EXPECT_FLOAT_EQ(c.snapPositions[size_t(i)], kSlots[i]);
        EXPECT_EQ(w.at("Canvas/ScrollView")->rectSize(), (Vec2{600, 600})) << "the view holds one card";
        // Five cards and four gaps: 5 * 600 + 4 * 100 = 3400.
        EXPECT_EQ(c.node().rectSize(), horizontal ? (Vec2{3400, 600}) : (Vec2{600, 3400}));
        auto* scroll = c.scrollRect();
        EXPECT_EQ(scroll->horizontal, horizontal);
        EXPECT_EQ(scroll->vertical, !horizontal);

        // The slot of each card really puts that card in the middle of the view (column: first card on top).
        for (int card = 0; card < 5; ++card) {
            placeAt(c, c.slotOfCard(card));
            // Lays the cards out at once, so that the measurement below does not read places from
            // before the move.
            w.carousel().node().get<LayoutGroup>()->layoutNow();
            EXPECT_NEAR(offsetFromViewCentre(w, *cardNode(w, card), horizontal), 0, 1e-3) << card;
            // slotOfCard and cardAt have to undo each other, in columns too, where the order is
            // turned round.
            EXPECT_EQ(c.cardAt(c.slotOfCard(card)), card);
        }
        Node* first = cardNode(w, 0);
        Node* second = cardNode(w, 1);
        // In a row the second card lies to the right of the first; in a column the first lies
        // above the second.
        EXPECT_GT(horizontal ? second->position().x : first->position().y,
                  horizontal ? first->position().x : second->position().y);
    }
}

TEST(ScrollSnapSetUp, StartsOnTheFirstCardFocusedAndTheOthersSmallAndGrey) {
    SelectWorld w(GameId::Hand);
    w.enterCarousel(SelectionSceneSetup::of(GameId::Hand));
    auto& c = w.carousel();
    EXPECT_EQ(c.currentCharacter, 0);
    // The list is centred on its middle card, so the first of five sits two steps of 700 away.
    EXPECT_FLOAT_EQ(c.axisPosition(), 1400);
    EXPECT_EQ(cardNode(w, 0)->localScale(), (Vec3{1, 1, 1}));
    EXPECT_EQ(cardNode(w, 0)->get<Image>()->color, (Color{1, 1, 1, 1}));
    for (int i = 1; i < 5; ++i) {
        EXPECT_EQ(cardNode(w, i)->localScale(), (Vec3{0.6f, 0.6f, 1})) << i;
        EXPECT_EQ(cardNode(w, i)->get<Image>()->color, (Color{0.5f, 0.5f, 0.5f, 1})) << i;
    }
}

TEST(ScrollSnapSetUp, TakesTheLayoutsCellSizeAndSpacingWhenItHasThemAndGivesItTheFieldsOtherwise) {
    {
        SelectWorld w(GameId::Hand);
        w.enterCarousel(SelectionSceneSetup::of(GameId::Hand).layout(R"(, "cellSize": [500, 700], "spacing": 50)"));
        auto& c = w.carousel();
        EXPECT_FLOAT_EQ(c.cellSizeX, 500);
        EXPECT_FLOAT_EQ(c.cellSizeY, 700);
        EXPECT_FLOAT_EQ(c.spacing, 50);
        // (500 + 50) / 2 = 275, and the length below is 5 * 500 + 4 * 50 = 2700, both taken from
        // the layout's values.
        EXPECT_FLOAT_EQ(c.currentCharCheckTemp, 275);
        EXPECT_EQ(c.node().rectSize(), (Vec2{2700, 700}));
        EXPECT_EQ(w.at("Canvas/ScrollView")->rectSize(), (Vec2{500, 700}));
        EXPECT_EQ(cardNode(w, 3)->rectSize(), (Vec2{500, 700}));
    }
    // The other direction: this layout brings no sizes, so the controller's 600 and 100 are
    // written into it.
    SelectWorld w(GameId::Hand);
    w.enterCarousel(SelectionSceneSetup::of(GameId::Hand));
    auto* layout = w.carousel().node().get<LayoutGroup>();
    EXPECT_EQ(layout->cellSize, (Vec2{600, 600}));
    EXPECT_FLOAT_EQ(layout->spacing, 100);
    EXPECT_EQ(cardNode(w, 2)->rectSize(), (Vec2{600, 600})) << "cards authored 50 px wide take the cell size";
}

TEST(ScrollSnapSetUp, WhichChildrenAreCardsDependsOnTheGame) {
    // The children in the setups are marked by index. The dentist game passes over inactive
    // children and the hospital game keeps them; the foot game leaves out native ones and the ear
    // game counts them as cards.
    struct Case {
        GameId game;
        SelectionSceneSetup setup;
        std::vector<std::string> cards;
    };
    const Case cases[] = {
        {GameId::Dentist,
         SelectionSceneSetup::of(GameId::Dentist).inactive(std::vector<int>{1, 3}),
         {"Card0", "Card2", "Card4"}},
        {GameId::Hospital,
         SelectionSceneSetup::of(GameId::Hospital).inactive(std::vector<int>{1}),
         {"Card0", "Card1", "Card2", "Card3", "Card4"}},
        {GameId::Foot,
         SelectionSceneSetup::of(GameId::Foot).native(std::vector<int>{2}),
         {"Card0", "Card1", "Card3", "Card4"}},
        {GameId::Ear,
         SelectionSceneSetup::of(GameId::Ear).native(std::vector<int>{2}),
         {"Card0", "Card1", "NativeAd2", "Card3", "Card4"}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(contextName(k.game));
        SelectWorld w(k.game);
        w.enterCarousel(k.setup);
        std::vector<std::string> names;
        // An empty reference is written as a word, so a lost card shows up in the comparison
        // instead of crashing the test.
        for (const NodeRef& n : w.carousel().listOfCharacters) names.push_back(n ? n->name() : "<gone>");
        EXPECT_EQ(names, k.cards);
        // There is one slot for each card taken, so a child passed over leaves no empty stop in
        // the list.
        EXPECT_EQ(w.carousel().snapPositions.size(), k.cards.size());
    }
}

TEST(ScrollSnapSetUp, HandHidesTheLockHoldersOfItsFifthAndSixthPatient) {
    SelectWorld w(GameId::Hand);
    // All six entries are open from the start, which is why both holders are hidden in the first
    // half.
    ASSERT_EQ(w.g().unlockedCharacters, std::vector<int>(6, 1));
    w.enterCarousel(SelectionSceneSetup::of(GameId::Hand).count(6));
    EXPECT_FALSE(w.at("Canvas/ScrollView/Content/Card4/LockHolder")->activeSelf());
    EXPECT_FALSE(w.at("Canvas/ScrollView/Content/Card5/LockHolder")->activeSelf());

    // A locked entry keeps its holder.
    SelectWorld locked(GameId::Hand);
    // Entry 1 belongs to Card5 and entry 0 to Card4, so closing entry 1 keeps the holder of Card5
    // alone. It is changed before entering because the set-up decides about the holders.
    locked.g().unlockedCharacters[1] = 0;
    locked.enterCarousel(SelectionSceneSetup::of(GameId::Hand).count(6));
    EXPECT_FALSE(locked.at("Canvas/ScrollView/Content/Card4/LockHolder")->activeSelf());
    EXPECT_TRUE(locked.at("Canvas/ScrollView/Content/Card5/LockHolder")->activeSelf());
}

// ---- Which card, snapping -----------------------------------------------------------------------------------------

TEST(ScrollSnapPositions, EachPositionBelongsToTheFirstSlotWhoseRangeHoldsItAndNoneBeyondTheEnds) {
    // An empty `rowCard` means that no slot holds the position. 1049.5 lies in slot 0, which ends
    // just above 1049, and also in slot 1, which reaches up to 1050; the first match wins, so it
    // is card 0. At 1049 slot 0 has ended and card 1 takes over.
    struct Case {
        float p;
        std::optional<int> rowCard;
    };
    // Slot i holds (slot - 351, slot + 350]; where two ranges overlap (the 1 px below a slot) the lower slot wins.
    const Case cases[] = {{1750, 0},
                          {1750.5f, std::nullopt},
                          {1400, 0},
                          {1050, 0},
                          {1049.5f, 0},
                          {1049, 1},
                          {0, 2},
                          {-350, 2},
                          {-350.5f, 2},
                          {-351, 3},
                          {-1750.5f, 4},
                          {-1751, std::nullopt},
                          {-5000, std::nullopt}};
    for (bool horizontal : {true, false}) {
        SelectWorld w(GameId::Hand);
        w.enterCarousel(SelectionSceneSetup::of(GameId::Hand).row(horizontal));
        for (const Case& k : cases) {
            std::optional<int> expected = k.rowCard;
            // At 1400 a row shows card 0 and a column card 4, while at 0 both show card 2; a
            // position without a card stays without one.
            if (expected && !horizontal) expected = 4 - *expected;  // a column counts its cards from the top
            EXPECT_EQ(w.carousel().cardAt(k.p), expected) << k.p << (horizontal ? " row" : " column");
        }
    }
}

TEST(ScrollSnapPositions, ALetGoListSnapsToTheNearestCardAndStopsExactlyOnIt) {
    SelectWorld w(GameId::Hand);
    w.enterCarousel(SelectionSceneSetup::of(GameId::Hand));
    auto& c = w.carousel();
    // 1100 is 300 away from the slot at 1400 and 400 away from the one at 700.
    placeAt(c, 1100);  // between the first and second card, nearer the first
    w.run(2);
    EXPECT_FLOAT_EQ(c.axisPosition(), 1400);
    EXPECT_FALSE(c.lerping);
    EXPECT_EQ(c.currentCharacter, 0);

    // 1040 is below 1049, where the first card's range ends, so the slot at 700 takes the list.
    placeAt(c, 1040);  // just past the border: the second card
    w.world.step(kFrame);
    EXPECT_TRUE(c.lerping);
    EXPECT_EQ(c.currentCharacter, 1);
    EXPECT_EQ(c.newLerpPosition, (Vec3{700, 0, 0}));
    w.run(2);
    EXPECT_FLOAT_EQ(c.axisPosition(), 700);
    EXPECT_EQ(cardNode(w, 1)->localScale(), (Vec3{1, 1, 1}));
    EXPECT_EQ(cardNode(w, 0)->localScale(), (Vec3{0.6f, 0.6f, 1}));
}

TEST(ScrollSnapPositions, AListPulledPastItsEndIsNotSnappedUntilTheScrollViewBringsItBack) {
    SelectWorld w(GameId::Hand);
    w.enterCarousel(SelectionSceneSetup::of(GameId::Hand));
    auto& c = w.carousel();
    // The first slot reaches up to 1750, so 1900 belongs to no card.
    placeAt(c, 1900);
    w.world.step(kFrame);
    EXPECT_FALSE(c.lerping) << "no slot holds 1900";
    // The current card stays the last one found, so the index is valid even while no slot matches.
    EXPECT_EQ(c.currentCharacter, 0);
    w.run(3);
    EXPECT_NEAR(c.axisPosition(), 1400, 1e-3);
}

TEST(ScrollSnapPositions, CardsGrowAndBrightenByTheirDistanceFromTheMiddle) {
    // Size and grey run in a straight line from the focused value in the middle to the unfocused
    // one a full step away. At 875 card 1 is 175 from its slot, a quarter step, so its scale is
    // 0.6 + 0.4 * 0.75 = 0.9 and its grey 0.5 + 0.5 * 0.75 = 0.875.
    struct Case {
        float shade;
        float p;
        int card;
        float scale, grey;
    };
    // focused 1, unfocused 0.6, step 700.
    const Case cases[] = {
        {0.5f, 1050, 0, 0.8f, 0.75f},  // half a step away
        {0.5f, 1050, 1, 0.8f, 0.75f},
        {0.5f, 875, 1, 0.9f, 0.875f},  // a quarter step
        {0.6f, 875, 1, 0.9f, 0.9f},    // shade level equal to the small scale: grey follows the scale
    };
    for (const Case& k : cases) {
        SelectWorld w(GameId::Hand);
        w.enterCarousel(SelectionSceneSetup::of(GameId::Hand).shadeLevel(k.shade));
        placeAt(w.carousel(), k.p);
        // One step and no more, because snapping would then carry the list on and change the
        // distances.
        w.world.step(kFrame);
        Node* card = cardNode(w, k.card);
        EXPECT_NEAR(card->localScale().x, k.scale, 1e-4) << k.p << " card " << k.card;
        EXPECT_NEAR(card->localScale().y, k.scale, 1e-4);
        EXPECT_NEAR(card->get<Image>()->color.r, k.grey, 1e-4) << k.p << " card " << k.card;
        // Shading darkens the colour and must not make the card see-through.
        EXPECT_FLOAT_EQ(card->get<Image>()->color.a, 1);
    }
}

TEST(ScrollSnapPositions, AQuickFlingIsNotSnappedUntilItSlowsBelowOneHundred) {
    SelectWorld w(GameId::Hand);
    w.enterCarousel(SelectionSceneSetup::of(GameId::Hand));
    auto& c = w.carousel();
    auto* scroll = c.scrollRect();
    // Swipe to the left over a card, 40 px a frame, and let go while the finger still moves.
    Vec2 start = w.screenOf("Canvas/ScrollView/Content/Card0");
    w.press(start);
    EXPECT_TRUE(c.holdingRect);
    // Eight moves of 40 px make 320, which is where the finger is lifted below.
    for (int i = 1; i <= 8; ++i) w.move({start.x - 40.0f * float(i), start.y});
    EXPECT_TRUE(c.holdingRect);
    EXPECT_FALSE(c.lerping);
    w.release({start.x - 320, start.y});
    EXPECT_FALSE(c.holdingRect);
    // The case needs a fling of at least 100; a slower one would be snapped right away and show
    // nothing.
    ASSERT_GE(std::fabs(scroll->velocity.x), 100);

    bool snapped = false;
    // The limit of 600 frames ends the loop if snapping never starts, and the ASSERT after it
    // reports that.
    for (int frame = 0; frame < 600 && !snapped; ++frame) {
        float seen = std::fabs(scroll->velocity.x);  // what the next frame's check reads
        w.world.step(kFrame);
        if (c.lerping) {
            snapped = true;
            EXPECT_LT(seen, 100) << "snapping began while the list still flew at " << seen;
        }
    }
    ASSERT_TRUE(snapped);
    w.run(3);
    EXPECT_FALSE(c.lerping);
    // In a row the slot index equals the card index, so the table can be read with the current
    // card.
    EXPECT_FLOAT_EQ(c.axisPosition(), kSlots[c.currentCharacter]);
    EXPECT_GT(c.currentCharacter, 0) << "the fling carried the list on";
    // Leftover speed would push the list off its slot again after the snap.
    EXPECT_FLOAT_EQ(scroll->velocity.x, 0);
}

TEST(ScrollSnapPositions, EarLetsGoOfAHoldWhenTheApplicationPauses) {
    // Both games get the same press and the same pause; the ear game drops the hold and the hand
    // game keeps it.
    for (GameId game : {GameId::Ear, GameId::Hand}) {
        SelectWorld w(game);
        w.enterCarousel(SelectionSceneSetup::of(game));
        w.press(w.screenOf("Canvas/ScrollView/Content/Card0"));
        ASSERT_TRUE(w.carousel().holdingRect);
        w.world.applicationPause(true);
        EXPECT_EQ(w.carousel().holdingRect, game != GameId::Ear) << contextName(game);
    }
}

// ---- Arrows -------------------------------------------------------------------------------------------------------

TEST(ScrollSnapArrows, TwoPressesWithinTheLockOutMoveOneCard) {
    SelectWorld w(GameId::Hand);
    w.enterCarousel(SelectionSceneSetup::of(GameId::Hand));
    auto& c = w.carousel();
    w.tap("Canvas/ForwardButton");
    w.tap("Canvas/ForwardButton");  // 2 frames later
    EXPECT_TRUE(c.buttonPressed);
    // The target is still the neighbour at 700; a second accepted press would have made it 0.
    EXPECT_EQ(c.newLerpPosition, (Vec3{700, 0, 0}));
    w.run(0.3);
    // The lock-out must still hold at 0.37 s, so this tap is ignored as well.
    w.tap("Canvas/ForwardButton");  // 0.37 s after the first
    w.run(1.5);
    EXPECT_FLOAT_EQ(c.axisPosition(), 700);
    EXPECT_EQ(c.currentCharacter, 1);
    // Three taps and one sound: a press that is ignored is also silent.
    EXPECT_EQ(w.voices("ButtonClick"), 1u);

    w.tap("Canvas/ForwardButton");
    w.run(1.5);
    EXPECT_FLOAT_EQ(c.axisPosition(), 0);
    w.tap("Canvas/BackwardButton");
    w.run(1.5);
    EXPECT_FLOAT_EQ(c.axisPosition(), 700);
    EXPECT_EQ(w.voices("ButtonClick"), 3u);
}

TEST(ScrollSnapArrows, APressDuringTheLockOutDoesNotStartAHold) {
    SelectWorld w(GameId::Hand);
    w.enterCarousel(SelectionSceneSetup::of(GameId::Hand));
    auto& c = w.carousel();
    c.ForwardButtonPressed();
    w.press(w.screenOf("Canvas/ScrollView/Content/Card0"));
    EXPECT_FALSE(c.holdingRect);
    w.release(w.screenOf("Canvas/ScrollView/Content/Card0"));
    // Long enough for the lock-out to end, after which the same kind of press does start a hold.
    w.run(0.5);
    w.press(w.screenOf("Canvas/ScrollView"));
    EXPECT_TRUE(c.holdingRect);
}

TEST(ScrollSnapArrows, TheArrowAtAnEndIsFadedAndCannotBeClickedInRowsAndColumns) {
    for (bool horizontal : {true, false}) {
        SCOPED_TRACE(horizontal ? "row" : "column");
        SelectWorld w(GameId::Hand);
        w.enterCarousel(SelectionSceneSetup::of(GameId::Hand).row(horizontal));
        auto& c = w.carousel();
        // Returns colour and clickability together, because an arrow that looks faded but still
        // takes clicks, or the reverse, would be wrong.
        auto look = [&](const char* path) {
            Node* n = w.at(path);
            return std::make_pair(n->get<Image>()->color, n->get<Button>()->interactable);
        };
        const auto faded = std::make_pair(Color{1, 1, 1, 0.3f}, false);
        const auto shown = std::make_pair(Color{1, 1, 1, 1}, true);
        EXPECT_EQ(look("Canvas/BackwardButton"), faded) << "first card";
        EXPECT_EQ(look("Canvas/ForwardButton"), shown);
        w.tap("Canvas/BackwardButton");
        EXPECT_FALSE(c.buttonPressed) << "a faded arrow takes no click";

        // Four presses lead from card 0 to card 4. The forward arrow stays lit for the first three
        // and fades on the last, while the backward arrow is lit from the first press on.
        for (int i = 0; i < 4; ++i) {
            c.ForwardButtonPressed();
            w.run(1.5);
            if (i < 3) {
                EXPECT_EQ(look("Canvas/ForwardButton"), shown) << i;
            }
            EXPECT_EQ(look("Canvas/BackwardButton"), shown) << i;
        }
        EXPECT_EQ(c.currentCharacter, 4);
        EXPECT_EQ(look("Canvas/ForwardButton"), faded) << "last card";
        w.tap("Canvas/ForwardButton");
        EXPECT_EQ(c.currentCharacter, 4);
        c.ForwardButtonPressed();  // a call from code at the end does nothing either
        EXPECT_FALSE(c.buttonPressed);
    }
}

// ---- Choosing a patient -------------------------------------------------------------------------------------------

TEST(ScrollSnapChoice, HandTakesAnyCardAndFootOnlyTheCentredOne) {
    // Card 0 is in the middle at the start. The foot game therefore refuses 3 and takes 0, the
    // hand game takes both, and 7 is past the five cards.
    struct Case {
        GameId game;
        int index;
        bool taken;
    };
    const Case cases[] = {{GameId::Hand, 3, true},
                          {GameId::Hand, 0, true},
                          {GameId::Foot, 3, false},
                          {GameId::Foot, 0, true},
                          {GameId::Hand, 7, false}};
    for (const Case& k : cases) {
        SCOPED_TRACE(std::string(contextName(k.game)) + " card " + std::to_string(k.index));
        SelectWorld w(k.game);
        w.enterCarousel(SelectionSceneSetup::of(k.game));
        // Cleared first, so that a true value further down can come from this choice alone.
        w.g().playLoadingDepart = false;
        w.carousel().SelectCharacter(k.index);
        EXPECT_EQ(w.voices("CharacterSelected"), k.taken ? 1u : 0u);
        EXPECT_EQ(w.menu().curtainBlocksInput(), k.taken);
        if (k.taken) {
            EXPECT_EQ(w.g().selectedCharacterIndex, k.index);
            EXPECT_EQ(w.state("Canvas/ScrollView/Content/Card" + std::to_string(k.index)), "CharacterSelected");
        }
        // The departure begins 1.2 s after a choice that was taken, between this check and the one
        // 0.1 s later.
        w.run(1.15);
        EXPECT_FALSE(w.g().playLoadingDepart);
        w.run(0.1);
        EXPECT_EQ(w.g().playLoadingDepart, k.taken);
        std::string level(snapTraits(k.game).levelScene);
        // For a refused choice this waits the full time and must come back false, which rules out
        // a late load.
        EXPECT_EQ(w.runUntilScene(level, 2.5), k.taken);
    }
}

TEST(ScrollSnapChoice, AChoiceInProgressIsNotChangedByASecondTap) {
    SelectWorld w(GameId::Hand);
    w.enterCarousel(SelectionSceneSetup::of(GameId::Hand));
    w.carousel().SelectCharacter(2);
    // The first choice is still in its waiting time here, before the level starts to load.
    w.run(0.5);
    w.carousel().SelectCharacter(4);
    EXPECT_EQ(w.g().selectedCharacterIndex, 2);
    EXPECT_TRUE(w.runUntilScene("HandDoctorLevel"));
    EXPECT_EQ(w.g().selectedCharacterIndex, 2);
}

TEST(ScrollSnapChoice, FootOpensTheCentredCardsLockBeforeItsChoice) {
    SelectWorld w(GameId::Foot);
    std::vector<std::string> opened;
    // Records the name of each card whose lock is opened. It is installed before the scene is
    // entered, so no call goes by unseen.
    w.world.state<CardLockHook>("FootDoctor").clearLock = [&](Node& card) { opened.push_back(card.name()); };
    w.enterCarousel(SelectionSceneSetup::of(GameId::Foot));
    w.carousel().SelectCharacter(2);  // not centred: ignored, but the centred card's lock is opened first
    EXPECT_EQ(opened, std::vector<std::string>{"Card0"});
    EXPECT_EQ(w.voices("CharacterSelected"), 0u);
}

// In these two games the cards call the level select manager, so a carousel that also chose would
// start the choice twice.
TEST(ScrollSnapChoice, DentistAndEarCarouselsDoNotChoose) {
    for (GameId game : {GameId::Dentist, GameId::Ear}) {
        SelectWorld w(game);
        w.enterCarousel(SelectionSceneSetup::of(game));
        w.carousel().SelectCharacter(0);
        EXPECT_EQ(w.voices("CharacterSelected"), 0u) << contextName(game);
        EXPECT_FALSE(w.carousel().choosing());
    }
}

TEST(ScrollSnapChoice, HospitalTapOnACardBesideTheMiddleDoesNothing) {
    auto store = KeyValueStore::inMemory();
    // The second patient is unlocked, so a lock cannot be the reason why the tap on its card does
    // nothing.
    store->setString("Karakteri", "ja," + unlockWord(GameId::Hospital, 1) + ",nein,nein,nein");
    SelectWorld w(GameId::Hospital, std::move(store));
    w.enter("HospitalCharacterSelect");
    ASSERT_EQ(w.carousel().currentCharacter, 0);
    // The second card peeks in at the right edge of the screen.
    w.press({1040, 960});
    // Makes sure the press did land on the second card; a press that missed it would also leave
    // everything quiet.
    EXPECT_EQ(w.world.pointers().lastPressTarget(), cardNode(w, 1));
    w.release({1040, 960});
    EXPECT_EQ(w.voices("CharacterSelected"), 0u);
    EXPECT_NE(w.state("Canvas/ScrollView/Content/Card1"), "CharacterSelected");
    w.run(4);
    EXPECT_EQ(w.world.activeSceneName(), "HospitalCharacterSelect");

    // The same kind of tap on the middle card is taken, which shows that the screen was still
    // accepting choices.
    w.tap("Canvas/ScrollView/Content/Card0");
    EXPECT_EQ(w.voices("CharacterSelected"), 1u);
    EXPECT_EQ(w.state("Canvas/ScrollView/Content/Card0"), "CharacterSelected");
}

}  // namespace
}  // namespace tw::game::selecttest
