/*
 * Plays the hospital game's selection screen from the stored lock list to the treatment and back,
 * and checks the locks, the choice and the timed unlock sequence. Progress is kept twice: as a
 * comma-separated list under "Karakteri" in the store and as lastUnlockedCharacterIndex in the
 * game state. playCharacterUnlockAnimation carries a fresh unlock across the scene change, from
 * the next-patient action to the sequence that clears it on arrival. The selection scene must be
 * entered before treat() is called, because treat() starts from its manager and ends back in that
 * scene.
 */
#include <gtest/gtest.h>

#include "game/meta/level_select_fixture.h"
#include "game/variants/unlocks.h"

namespace tw::game::selecttest {
namespace {

const char* const kSelect = "HospitalCharacterSelect";

std::string card(int i) { return "Canvas/ScrollView/Content/Card" + std::to_string(i); }

// The veil and its padlock are one lock: one without the other is a fault.
bool lockShown(SelectWorld& w, int i) {
    Node* veil = w.at(card(i) + "/LockImage");
    Node* padlock = w.at(card(i) + "/LockImage/Klapa");
    // A missing node counts as an open card instead of ending in a null access.
    if (!veil || !padlock) return false;
    bool shown = veil->get<Image>()->enabled();
    EXPECT_EQ(padlock->get<Image>()->enabled(), shown) << "card " << i << ": the padlock without its veil";
    return shown;
}

// Each visible picture below `card` that reaches out of the card's own rectangle, as "Path (x0 y0 x1 y1)" in
// the card's units, and each visible one without a picture (drawn as a plain panel).
std::vector<std::string> cardPictureFaults(Node& card) {
    std::vector<std::string> out;
    // The card's rectangle is taken as centred on its origin, so a card 600 wide reaches from -300
    // to 300.
    const Vec2 half = card.rectSize() * 0.5f;
    // A lambda cannot call itself by name, so it is handed to itself as the first argument.
    auto walk = [&](auto& self, Node& n) -> void {
        // An inactive node ends the walk for everything below it, since none of that is drawn.
        if (!n.activeInHierarchy()) return;
        // Children come before the picture checks, so that a node without a visible picture still
        // has its children examined.
        for (const auto& child : n.children()) self(self, *child);
        const Image* image = n.get<Image>();
        // The card itself is the measure and is not tested; a disabled or fully transparent
        // picture cannot be seen and so cannot stick out.
        if (&n == &card || !image || !image->enabled() || image->color.a <= 0) return;
        if (image->sprite.name.empty()) out.push_back(n.path() + " has no picture");
        Vec2 lo = n.rectMin(), hi = lo + n.rectSize();
        float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
        // All four corners are needed because a node may be turned: at 45 degrees the lo and hi
        // corners of a square land on one vertical line and would give it no width.
        for (Vec2 corner : {lo, hi, Vec2{lo.x, hi.y}, Vec2{hi.x, lo.y}}) {
            Vec2 p = card.inverseTransformPoint(n.transformPoint(corner));
            x0 = std::min(x0, p.x), y0 = std::min(y0, p.y), x1 = std::max(x1, p.x), y1 = std::max(y1, p.y);
        }
        // Half a unit absorbs rounding: with an edge at 300, a picture reaching 300.4 passes and
        // one reaching 300.6 is reported.
        const float slack = 0.5f;
        if (x0 < -half.x - slack || y0 < -half.y - slack || x1 > half.x + slack || y1 > half.y + slack)
            out.push_back(n.path() + " (" + std::to_string(int(x0)) + " " + std::to_string(int(y0)) + " " +
                          std::to_string(int(x1)) + " " + std::to_string(int(y1)) + ")");
    };
    walk(walk, card);
    return out;
}

std::vector<bool> locksShown(SelectWorld& w) {
    std::vector<bool> out;
    for (int i = 0; i < 5; ++i) out.push_back(lockShown(w, i));
    return out;
}

// Builds the stored list in which entries up to `open` are unlocked: openList(1) is "ja", the
// unlock word of entry 1 and three times "nein". Entry 0 is open in each list, even for
// openList(0).
std::string openList(int open) {
    std::string s = "ja";
    for (int i = 1; i < 5; ++i) s += "," + (i <= open ? unlockWord(GameId::Hospital, i) : std::string("nein"));
    return s;
}

// Chooses a patient through its card, waits for the treatment scene and takes the next-patient action there.
void treat(SelectWorld& w, int patient) {
    SCOPED_TRACE("treating patient " + std::to_string(patient));
    // Goes straight to the manager, so the patient need not be the card in the middle; the replay
    // test takes patient 0 while the list stands on patient 1.
    w.at("Canvas/LevelSelectManager")->get<LevelSelectManager>()->SelectCharacter(patient);
    // Four seconds cover the wait of 1.2 s before the curtain and the curtain itself. A failed
    // ASSERT leaves this helper but not the calling test.
    ASSERT_TRUE(w.runUntilScene("HospitalLevel", 4));
    w.run(0.1);
    w.menu().NextPatientPressed();
    ASSERT_TRUE(w.runUntilScene(kSelect, 3));
}

TEST(LevelSelectLocks, AFreshInstallShowsTheFirstPatientOpenAndTheOthersLocked) {
    SelectWorld w;
    w.enter(kSelect);
    EXPECT_EQ(locksShown(w), (std::vector<bool>{false, true, true, true, true}));
    EXPECT_FLOAT_EQ(w.carousel().axisPosition(), w.carousel().slotOfCard(0));
    EXPECT_EQ(w.g().lastUnlockedCharacterIndex, 0);
}

TEST(LevelSelectLocks, ALockedPatientShakesWithTheWrongSoundAndTheChildStays) {
    SelectWorld w;
    w.enter(kSelect);
    w.tap("Canvas/ForwardButton");
    // The slide has to end first, because the tap is meant for a card that is the current one.
    w.run(1.5);
    ASSERT_EQ(w.carousel().currentCharacter, 1);
    w.tap(card(1));
    EXPECT_EQ(w.state(card(1)), "CharacterLocked");
    EXPECT_EQ(w.voices("WrongFruitBlenderedSound"), 1u);
    EXPECT_EQ(w.voices("CharacterSelected"), 0u);
    EXPECT_EQ(w.g().selectedCharacterIndex, 1) << "the choice is kept even for a locked patient";
    // Input must stay open after a refusal, or the player could not pick another patient.
    EXPECT_FALSE(w.menu().curtainBlocksInput());
    w.run(4);
    EXPECT_EQ(w.world.activeSceneName(), kSelect);
    EXPECT_EQ(w.state(card(1)), "CardIdle") << "the shake ends";
    // Still choosable: the first patient can be taken afterwards.
    w.tap("Canvas/BackwardButton");
    w.run(1.5);
    w.tap(card(0));
    EXPECT_EQ(w.state(card(0)), "CharacterSelected");
}

TEST(LevelSelectLocks, ALockedCardShakesWithEveryPictureInsideTheCard) {
    // A veil that grows with the padlock shows as a dark box round the card.
    SelectWorld w;
    w.enter(kSelect);
    w.tap("Canvas/ForwardButton");
    w.run(1.5);
    Node* locked = w.at(card(1));
    ASSERT_TRUE(locked);
    w.tap(card(1));
    ASSERT_EQ(w.state(card(1)), "CharacterLocked");
    // Proves that the padlock did grow; without growth the picture check would pass for the wrong
    // reason.
    float biggestPadlock = 0;
    for (int frame = 0; frame < 40; ++frame) {
        SCOPED_TRACE("frame " + std::to_string(frame));
        EXPECT_EQ(cardPictureFaults(*locked), std::vector<std::string>{});
        biggestPadlock = std::max(biggestPadlock, w.at(card(1) + "/LockImage/Klapa")->localScale().x);
        w.run(kFrame);
    }
    EXPECT_GT(biggestPadlock, 1.1f) << "the padlock still pops";
    // Back in CardIdle, so the frames above covered the shake to its end.
    EXPECT_EQ(w.state(card(1)), "CardIdle");
}

TEST(LevelSelectLocks, IndexesOutsideThePatientsAreStoredAndNothingElse) {
    // The five patients are 0 to 4, so 5 is the first index past them and -1 the last one before
    // them.
    for (int index : {-1, 5, 40}) {
        SelectWorld w;
        w.enter(kSelect);
        w.at("Canvas/LevelSelectManager")->get<LevelSelectManager>()->SelectCharacter(index);
        EXPECT_EQ(w.g().selectedCharacterIndex, index);
        EXPECT_EQ(w.voices("CharacterSelected") + w.voices("WrongFruitBlenderedSound"), 0u) << index;
        // As long as a real choice is given to load its level, so a delayed load would show up
        // here.
        w.run(4);
        EXPECT_EQ(w.world.activeSceneName(), kSelect) << index;

        // Coming back with that index does not trip over the missing list position.
        w.enter(kSelect);
        EXPECT_FLOAT_EQ(w.carousel().axisPosition(), w.carousel().slotOfCard(0)) << index;
    }
}

TEST(LevelSelectChoice, AnOpenPatientBouncesBlocksInputAndLoadsTheTreatmentBehindTheCurtain) {
    SelectWorld w;
    w.enter(kSelect);
    w.tap(card(0));
    EXPECT_EQ(w.voices("CharacterSelected"), 1u);
    EXPECT_EQ(w.state(card(0)), "CharacterSelected");
    EXPECT_TRUE(w.menu().curtainBlocksInput());
    EXPECT_EQ(w.g().selectedCharacterIndex, 0);
    // Checks just before and just after the mark: at 1.15 s nothing has started, at 1.25 s the
    // curtain runs and the departure flag is set.
    w.run(1.15);
    EXPECT_FALSE(w.menu().curtainRunning());
    EXPECT_FALSE(w.g().playLoadingDepart);
    w.run(0.1);
    EXPECT_TRUE(w.menu().curtainRunning()) << "the curtain closes 1.2 s after the choice";
    EXPECT_TRUE(w.g().playLoadingDepart);
    // Now 3.15 s after the choice: the scene must still be the old one behind the curtain and has
    // to change before 3.45 s.
    w.run(1.9);
    EXPECT_EQ(w.world.activeSceneName(), kSelect);
    EXPECT_TRUE(w.runUntilScene("HospitalLevel", 0.3));
}

TEST(LevelSelectChoice, ATreatmentThatCannotLoadGivesTheScreenBackForAnotherChoice) {
    SelectWorld w;
    // Removes the scene before the choice, so that the load fails when the 1.2 s wait ends.
    w.scenes.drop("HospitalLevel");
    w.enter(kSelect);
    w.tap(card(0));
    ASSERT_TRUE(w.menu().curtainBlocksInput());
    // Just past the moment of the failed load; the input block and the running choice must both be
    // undone, or the screen would stay dead.
    w.run(1.3);
    EXPECT_FALSE(w.menu().curtainBlocksInput());
    EXPECT_FALSE(w.at("Canvas/LevelSelectManager")->get<LevelSelectManager>()->choosing());
    w.tap(card(0));
    // A second sound shows that the repeated tap was taken as a new choice.
    EXPECT_EQ(w.voices("CharacterSelected"), 2u);

    // In the hand game the carousel makes the choice itself, so its own recovery needs the same
    // check.
    SelectWorld hand(GameId::Hand);
    hand.scenes.drop("HandDoctorLevel");
    hand.enterCarousel(SelectionSceneSetup::of(GameId::Hand));
    hand.carousel().SelectCharacter(2);
    hand.run(1.3);
    EXPECT_FALSE(hand.menu().curtainBlocksInput());
    EXPECT_FALSE(hand.carousel().choosing());
}

// ---- The unlock rule and the unlock sequence ------------------------------------------------------------------------

TEST(LevelSelectUnlock, FinishingTheNewestPatientUnlocksTheNextOneWithTheTimedSequence) {
    SelectWorld w;
    w.enter(kSelect);
    treat(w, 0);
    EXPECT_EQ(w.store->getString("Karakteri"), openList(1));
    EXPECT_EQ(w.g().lastUnlockedCharacterIndex, 1);
    // The flag has to survive the scene change, since the sequence starts in the newly loaded
    // selection scene.
    ASSERT_TRUE(w.g().playCharacterUnlockAnimation);

    // Arrival: the list shows the new patient, whose lock is still on and input is blocked.
    auto& c = w.carousel();
    EXPECT_EQ(locksShown(w), (std::vector<bool>{false, true, true, true, true}));
    EXPECT_EQ(c.cardAt(c.axisPosition()), 1);
    EXPECT_TRUE(w.menu().curtainBlocksInput());
    const double start = w.world.timeSinceLevelLoad();
    // Runs up to t seconds after arrival by the world's own clock, so whatever one run overshoots
    // is taken off the next and the marks below do not drift.
    auto runTo = [&](double t) { w.run(t - (w.world.timeSinceLevelLoad() - start)); };

    // Each event is bracketed by a check 0.05 s before and after it: the sound at 0.8 s, the
    // card's animation at 1.2 s, and the release of lock and input at 2.2 s.
    runTo(0.75);
    EXPECT_EQ(w.voices("CharacterUnlockedSound"), 0u);
    runTo(0.85);
    EXPECT_EQ(w.voices("CharacterUnlockedSound"), 1u);
    runTo(1.15);
    EXPECT_NE(w.state(card(1)), "CharacterUnlocked");
    EXPECT_TRUE(w.g().playCharacterUnlockAnimation);
    runTo(1.25);
    EXPECT_EQ(w.state(card(1)), "CharacterUnlocked");
    EXPECT_FALSE(w.g().playCharacterUnlockAnimation);
    runTo(2.15);
    EXPECT_TRUE(w.menu().curtainBlocksInput()) << "the menu manager's arrival must not release it early";
    EXPECT_TRUE(lockShown(w, 1));
    runTo(2.25);
    EXPECT_FALSE(w.menu().curtainBlocksInput());
    EXPECT_EQ(locksShown(w), (std::vector<bool>{false, false, true, true, true}));
    EXPECT_EQ(c.currentCharacter, 1);
}

TEST(LevelSelectUnlock, ReplayingAnOlderPatientUnlocksNothingAndTheNewestStillUnlocksLater) {
    SelectWorld w;
    w.enter(kSelect);
    treat(w, 0);
    // Lets the unlock sequence finish, which takes about 2.2 s, before the next patient is chosen.
    w.run(3);
    treat(w, 0);  // patient 1 is the newest now: replaying 0 opens nothing
    EXPECT_EQ(w.store->getString("Karakteri"), openList(1));
    EXPECT_EQ(w.g().lastUnlockedCharacterIndex, 1);
    EXPECT_FALSE(w.g().playCharacterUnlockAnimation);
    EXPECT_EQ(locksShown(w), (std::vector<bool>{false, false, true, true, true}));
    EXPECT_EQ(w.carousel().cardAt(w.carousel().axisPosition()), 0) << "back on the patient just treated";
    w.run(1.1);
    EXPECT_FALSE(w.menu().curtainBlocksInput()) << "no unlock: the arrival releases input after 1 s";
    // The count still holds the one sound of the first unlock; the replay added none.
    EXPECT_EQ(w.voices("CharacterUnlockedSound"), 1u);

    treat(w, 1);
    EXPECT_EQ(w.store->getString("Karakteri"), openList(2));
    w.run(2.5);
    EXPECT_EQ(locksShown(w), (std::vector<bool>{false, false, false, true, true}));
}

TEST(LevelSelectUnlock, FinishingTheLastPatientStoresNothingAndPlaysNoSequence) {
    auto store = KeyValueStore::inMemory();
    // All five entries are open, so the list has no "nein" left that finishing a patient could
    // replace.
    store->setString("Karakteri", openList(4));
    SelectWorld w(GameId::Hospital, std::move(store));
    w.g().lastUnlockedCharacterIndex = 4;  // reached by playing; a list without "nein" leaves it as it was
    w.store->setString("Karakteri", "changed elsewhere");  // would be overwritten by a store of the list
    w.enter(kSelect);
    // The locks follow the list read when the world was made; the text put into the store
    // afterwards does not close them.
    EXPECT_EQ(locksShown(w), std::vector<bool>(5, false));
    treat(w, 4);
    EXPECT_EQ(w.store->getString("Karakteri"), "changed elsewhere");
    EXPECT_EQ(w.g().lastUnlockedCharacterIndex, 4);
    EXPECT_FALSE(w.g().playCharacterUnlockAnimation);
    w.run(3);
    EXPECT_EQ(w.voices("CharacterUnlockedSound"), 0u);
    EXPECT_EQ(locksShown(w), std::vector<bool>(5, false));
    EXPECT_EQ(w.carousel().cardAt(w.carousel().axisPosition()), 4);
}

TEST(LevelSelectUnlock, AListWrittenByTheDentistOrEarGameOpensItsSecondEntryForTheHospitalToo) {
    // Their default list holds "ja" in entry 1, which every game reads as open.
    auto store = KeyValueStore::inMemory();
    store->setString("Karakteri", "ja,ja,nein,nein,nein,nein,nein,nein,nein,nein");
    SelectWorld w(GameId::Hospital, std::move(store));
    // The newest patient is the one before the first "nein": in "ja,ja,nein" that is entry 1, so
    // finishing patient 1 opens patient 2.
    EXPECT_EQ(w.g().lastUnlockedCharacterIndex, 1);
    w.enter(kSelect);
    EXPECT_EQ(locksShown(w), (std::vector<bool>{false, false, true, true, true}));
    treat(w, 1);
    EXPECT_EQ(w.g().lastUnlockedCharacterIndex, 2);
    w.run(2.5);
    EXPECT_EQ(locksShown(w), (std::vector<bool>{false, false, false, true, true}));
}

}  // namespace
}  // namespace tw::game::selecttest
