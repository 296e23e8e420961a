// Tooth filling: which star touches collect, restart or pass by, how the paste follows the finger, and how
// the sixth star hands the tooth back to the filling tool in the dentist and ear games, also when the panel
// is closed meanwhile or opened again for the next tooth.
#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "tests/game/minigames/tooth_filling_fixture.h"

namespace tw::game::fillingtest {
namespace {

// Traces the paste over six numbered stars, by direct placement or by pointer events, and checks
// what is collected, what starts over and how a finished tooth goes back to the filling tool. A
// table of star orders feeds the trace test and a table of games feeds the win test, while the
// others set up single situations such as an early close, a reopened panel or the ear's hint. A
// scene needs openOn before its stars react, and close before the next tooth is opened. Waits are
// given in the game's own constants, so the checks follow its timing.
struct TraceCase {
    const char* name;
    std::vector<int> stars;  // touched in this order
    // Stays at 5 after a win: the sixth star ends the game without raising it, and shows up only
    // as the sixth collect sound.
    int collected;
    std::string last;
    size_t collectSounds;
    size_t restartSounds;
    bool won;
};

class Traces : public ::testing::TestWithParam<TraceCase> {};

TEST_P(Traces, OnlyTheNextStarCountsAndASkippedOneStartsOver) {
    const TraceCase& c = GetParam();
    FillingScene s;
    s.openOn(0);
    for (int k : c.stars) s.touch({k});
    EXPECT_EQ(s.game().starsCollected, c.collected);
    EXPECT_EQ(s.game().lastColliderName, c.last);
    EXPECT_EQ(s.voices("FruitInBlenderSound"), c.collectSounds);
    EXPECT_EQ(s.voices("WrongFruitBlenderedSound"), c.restartSounds);
    EXPECT_EQ(s.game().gameWon, c.won);
    // Stops at the fifth star because the sixth looks different after a win depending on the game;
    // the win test covers it.
    for (int k = 1; k <= 5; ++k)
        EXPECT_FLOAT_EQ(s.alpha(k), k <= c.collected ? 0.5f : 1.0f) << "Star" << k;
}

// The next star is always one above the number collected: a lower one is passed over in silence
// and a higher one clears the trace with a restart sound. For {1, 3, 1, 2}, star 1 counts, star 3
// is a skip and resets to 0, then 1 and 2 count again, which gives 2 collected, 3 collect sounds
// and 1 restart.
INSTANTIATE_TEST_SUITE_P(
    ToothFilling, Traces,
    ::testing::Values(TraceCase{"in_order_to_five", {1, 2, 3, 4, 5}, 5, "Star5", 5, 0, false},
                      TraceCase{"first_star_twice", {1, 1}, 1, "Star1", 1, 0, false},
                      TraceCase{"a_star_two_ahead", {1, 3}, 0, "", 1, 1, false},
                      TraceCase{"a_passed_star_again", {1, 2, 3, 1}, 3, "Star3", 3, 0, false},
                      TraceCase{"the_sixth_first", {6}, 0, "", 0, 1, false},
                      TraceCase{"the_sixth_after_the_fourth", {1, 2, 3, 4, 6}, 0, "", 4, 1, false},
                      TraceCase{"over_again_after_a_skip", {1, 3, 1, 2}, 2, "Star2", 3, 1, false},
                      TraceCase{"all_six", {1, 2, 3, 4, 5, 6}, 5, "Star5", 6, 0, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ToothFilling, AStarWithoutItsNumberIsLoggedAndIgnored) {
    FillingScene s;
    s.openOn(0);
    // One star is collected first, so there is a trace that a bad name could break.
    s.touch({1});
    log::Capture logs;
    // Called directly because the fixture has only nodes named Star1 to Star6. The first name
    // carries no number, the second a number beyond the last star.
    s.game().touchStar("Sparkle");
    s.game().touchStar("Star9");
    EXPECT_TRUE(logs.contains("'Sparkle' is not one of Star1 to Star6"));
    EXPECT_TRUE(logs.contains("'Star9'"));
    EXPECT_EQ(s.game().starsCollected, 1) << "the trace goes on";
}

// ---- the finger --------------------------------------------------------------------------------------------

TEST(ToothFillingFinger, ThePasteFollowsAHeldFingerAndALiftStartsOver) {
    FillingScene s;
    s.openOn(0);
    // The press lands on the first star although the paste rests elsewhere, so the paste has to
    // come to the finger for star 1 to count.
    s.fingerDown(s.star(1).position());
    EXPECT_TRUE(s.game().isHoldingFingerDown);
    // Ends at star 5 on purpose: the sixth would win, and a lift after a win no longer starts
    // over.
    for (int k = 2; k <= 5; ++k) s.fingerTo(s.star(k).position());
    EXPECT_EQ(s.game().starsCollected, 5) << "the paste went along with the finger";
    // Compared with a tolerance, since the position has gone from world to screen and back.
    EXPECT_NEAR(s.filling->position().x, s.star(5).position().x, 0.01f);

    s.fingerUp();
    EXPECT_FALSE(s.game().isHoldingFingerDown);
    EXPECT_EQ(s.game().starsCollected, 0);
    EXPECT_EQ(s.game().lastColliderName, "");
    EXPECT_EQ(s.voices("WrongFruitBlenderedSound"), 1u);
    for (int k = 1; k <= 5; ++k) EXPECT_FLOAT_EQ(s.alpha(k), 1.0f) << "Star" << k;
}

TEST(ToothFillingFinger, TheLiftOfTheFingerThatBroughtTheToolIsNoBrokenTrace) {
    for (GameId g : {GameId::Dentist, GameId::Ear}) {
        FillingScene s({.game = g});
        // The press happens while the panel is still closed, so the lift that follows belongs to
        // the tool's drag and not to a trace.
        s.fingerDown(FillingScene::kRest);  // the finger dragging the tool, before the panel opens
        s.openOn(0);
        s.fingerUp();
        EXPECT_EQ(s.voices("WrongFruitBlenderedSound"), 0u) << contextName(g);
        // Long enough for a hint timer started by that lift to have run out, which matters in the
        // ear game.
        s.wait(ToothFillingGame::kHintAfterLift + 0.5);
        EXPECT_FALSE(s.hint->activeSelf()) << contextName(g);
    }
}

TEST(ToothFillingFinger, ASkippedStarLetsThePasteGoUntilTheFingerComesDownAgain) {
    FillingScene s;
    s.openOn(0);
    s.fingerDown(s.star(1).position());
    s.fingerTo(s.star(3).position());
    EXPECT_EQ(s.game().starsCollected, 0);
    // The game lets go although the finger is still down; only a new press takes the paste up
    // again.
    EXPECT_FALSE(s.game().isHoldingFingerDown);
    Vec3 left = s.filling->position();
    // Stars 2 and 4 are crossed with the finger still down. If the paste followed, star 2 would be
    // a skip after the reset and add a second restart sound.
    s.fingerTo(s.star(2).position());
    s.fingerTo(s.star(4).position());
    EXPECT_EQ(s.filling->position(), left) << "the paste stays where the trace broke";
    EXPECT_EQ(s.voices("WrongFruitBlenderedSound"), 1u) << "nothing more touched, nothing more restarted";
    // A lift and a fresh press on star 1 begin a new trace, which counts from 1 again.
    s.fingerUp();
    s.fingerDown(s.star(1).position());
    EXPECT_EQ(s.game().starsCollected, 1);
}

TEST(ToothFillingFinger, AfterTheWinTheFingerNeitherMovesThePasteNorRestarts) {
    FillingScene s;
    s.openOn(0);
    s.fingerDown(s.star(1).position());
    // Goes through the sixth star, so the game is won with the finger still down.
    for (int k = 2; k <= 6; ++k) s.fingerTo(s.star(k).position());
    ASSERT_TRUE(s.game().gameWon);
    Vec3 at = s.filling->position();
    // Without the win, moving off would drag the paste and lifting would restart the trace;
    // neither may happen now.
    s.fingerTo(s.star(1).position());
    s.fingerUp();
    EXPECT_EQ(s.filling->position(), at);
    EXPECT_EQ(s.voices("WrongFruitBlenderedSound"), 0u);
}

// ---- the win -----------------------------------------------------------------------------------------------

struct WinCase {
    GameId game;
    std::string cavityState;  // after the whole completion
    // Whether the cavity still has its CariesPS child at the end; the fixture builds one for both
    // games.
    bool cariesKept;
    float sixthAlpha;
    int toolCount;            // what the tool itself counts for the phase
};

class Wins : public ::testing::TestWithParam<WinCase> {};

TEST_P(Wins, TheSixthStarFillsTheToothAndHandsItBack) {
    const WinCase& c = GetParam();
    // With a single tooth, one win completes the tool, so its done mark can be checked right away.
    FillingScene s({.game = c.game, .targets = 1});
    s.openOn(0);
    s.wait(HoldItemOverItem::kPanelLockDelay);
    EXPECT_FALSE(s.drag().enabled()) << "the panel locks the tools";
    s.traceAll();
    EXPECT_FALSE(s.closeButton().interactable) << "the close button sleeps while the cavity fills";
    EXPECT_FALSE(s.tool().targets.itemsDone[0]);

    // The completion has two stages: after this wait the tooth is marked and the hole hidden, and
    // only after the next one do the close button, its hint and the tools come back.
    s.wait(ToothFillingGame::kButtonWait);
    EXPECT_TRUE(s.tool().targets.itemsDone[0]);
    EXPECT_FALSE(s.holeShown());
    EXPECT_EQ(s.markState(), "ItemDoneAnimation");
    EXPECT_EQ(s.level().phaseQuestsCompleted[0], c.toolCount);
    EXPECT_FALSE(s.closeHint->activeSelf());

    s.wait(ToothFillingGame::kFinishWait);
    EXPECT_TRUE(s.closeButton().interactable);
    EXPECT_TRUE(s.closeHint->activeSelf());
    EXPECT_TRUE(s.drag().enabled()) << "the tools are given back";
    EXPECT_EQ(s.state(*s.cavity), c.cavityState);
    EXPECT_EQ(s.cavity->childNamed("CariesPS") != nullptr, c.cariesKept);
    EXPECT_FLOAT_EQ(s.alpha(6), c.sixthAlpha);
    EXPECT_TRUE(s.panel->activeInHierarchy()) << "the panel stays open with its close hint";
}

// The panel is not part of the phase in either row, so the counts come from the tool alone: 0 for
// the dentist and 1 for the ear. The ear also removes the caries effect and dims its sixth star
// like the other five.
INSTANTIATE_TEST_SUITE_P(ToothFilling, Wins,
                         ::testing::Values(WinCase{GameId::Dentist, "Filling Animation", true, 1.0f, 0},
                                           WinCase{GameId::Ear, "CariesExplode", false, 0.5f, 1}),
                         [](const auto& info) { return std::string(contextName(info.param.game)); });

TEST(ToothFillingWin, APanelPartOfThePhaseCountsEachToothWhenItsCompletionEnds) {
    // Two teeth and two quests in the first phase: the dentist's tool adds nothing itself, so each
    // completed panel has to add exactly one.
    FillingScene s({.partOfPhase = true, .phaseQuests = {2, 1}});
    s.openOn(0);
    s.traceAll();
    s.wait(ToothFillingGame::kButtonWait + ToothFillingGame::kFinishWait);
    EXPECT_EQ(s.level().phaseQuestsCompleted[0], 1);
    EXPECT_NE(s.markState(), "ItemDoneAnimation") << "one tooth of two";
    s.close();
    s.openOn(1);
    s.traceAll();
    s.wait(ToothFillingGame::kButtonWait + ToothFillingGame::kFinishWait);
    EXPECT_EQ(s.level().phaseQuestsCompleted[0], 2);
    EXPECT_EQ(s.markState(), "ItemDoneAnimation");
    EXPECT_TRUE(s.nextPhase->activeSelf());
}

TEST(ToothFillingWin, TheNextToothOpensOnFreshStarsHoleAndPaste) {
    FillingScene s;
    s.openOn(0);
    s.traceAll();
    s.wait(ToothFillingGame::kButtonWait + ToothFillingGame::kFinishWait);
    // Leaves the paste on star 6 before closing. If the reopened game met it there, that would be
    // a skip from zero and play the restart sound, so the paste has to be back at rest first.
    s.filling->setPosition(s.star(6).position());  // where the finger left it
    s.step();
    s.close();
    s.openOn(1);
    // From here on, everything the first win changed must be undone: the won flag, the hidden
    // hole, the cavity's animation, the close hint and the dimmed stars.
    EXPECT_FALSE(s.game().gameWon);
    EXPECT_TRUE(s.holeShown());
    EXPECT_EQ(s.state(*s.cavity), "Idle");
    EXPECT_FALSE(s.closeHint->activeSelf());
    EXPECT_EQ(s.filling->position(), FillingScene::kRest);
    for (int k = 1; k <= 6; ++k) EXPECT_FLOAT_EQ(s.alpha(k), 1.0f) << "Star" << k;
    EXPECT_EQ(s.voices("WrongFruitBlenderedSound"), 0u) << "opening on the sixth star touched nothing";
}

TEST(ToothFillingWin, ClosingThePanelWhileTheCavityFillsFinishesTheToothAtOnce) {
    // One tooth and one quest, so the tool's mark and the phase count both depend on this single,
    // cut-short completion.
    FillingScene s({.targets = 1, .partOfPhase = true, .phaseQuests = {1, 1}});
    s.openOn(0);
    s.wait(HoldItemOverItem::kPanelLockDelay);
    s.traceAll();
    // Neither completion wait has run, so closing must do at once what they would have led to,
    // including waking the close button for the next opening.
    s.close();  // the back key while the close button sleeps
    EXPECT_TRUE(s.tool().targets.itemsDone[0]);
    EXPECT_EQ(s.markState(), "ItemDoneAnimation");
    EXPECT_EQ(s.level().phaseQuestsCompleted[0], 1);
    EXPECT_TRUE(s.drag().enabled());
    EXPECT_TRUE(s.closeButton().interactable);
    s.wait(4);
    EXPECT_EQ(s.level().phaseQuestsCompleted[0], 1) << "nothing is done a second time";
}

TEST(ToothFillingWin, ClosingThePanelUnfilledGivesTheToolsBack) {
    FillingScene s;
    s.openOn(0);
    // Waits until the tools are locked, so that finding the drag enabled after closing shows a
    // real release.
    s.wait(HoldItemOverItem::kPanelLockDelay);
    // Two stars leave the trace unfinished; closing must free the tools without marking or
    // counting the tooth.
    s.touch({1, 2});
    s.close();
    EXPECT_TRUE(s.drag().enabled());
    EXPECT_FALSE(s.tool().targets.itemsDone[0]);
    EXPECT_EQ(s.level().phaseQuestsCompleted[0], 0);
}

// ---- the ear game's hint -----------------------------------------------------------------------------------

TEST(ToothFillingHint, TheEarHintComesThreeSecondsAfterALiftThenEverySevenUntilAPress) {
    FillingScene s({.game = GameId::Ear});
    s.openOn(0);
    s.fingerDown(s.star(1).position());
    s.fingerUp();
    // Stops a tenth of a second before the hint is due; the following 0.2 seconds cross that
    // point.
    s.wait(ToothFillingGame::kHintAfterLift - 0.1);
    EXPECT_FALSE(s.hint->activeSelf());
    s.wait(0.2);
    EXPECT_TRUE(s.hint->activeSelf());
    EXPECT_EQ(s.state(*s.hint->child(0)), "ShowHint");
    // Sets the hand back to Idle by hand, because a state left over from the first showing would
    // look just like a repeat.
    s.hint->child(0)->get<Animator>()->play("Idle");
    s.wait(ToothFillingGame::kHintRepeat);
    EXPECT_EQ(s.state(*s.hint->child(0)), "ShowHint") << "shown again";
    // The press has to hide the hint at once and also stop the timer, which the wait of more than
    // one repeat interval below checks.
    s.fingerDown(s.star(1).position());
    EXPECT_FALSE(s.hint->activeSelf());
    s.hint->child(0)->get<Animator>()->play("Idle");
    s.wait(ToothFillingGame::kHintRepeat + 1);
    EXPECT_FALSE(s.hint->activeSelf()) << "a press cancels the repeats";
}

TEST(ToothFillingHint, TheDentistShowsNoHint) {
    FillingScene s;
    s.openOn(0);
    s.fingerDown(s.star(1).position());
    s.fingerUp();
    // Covers the first delay and one repeat together, by which time the ear game would have shown
    // its hint.
    s.wait(ToothFillingGame::kHintAfterLift + ToothFillingGame::kHintRepeat);
    EXPECT_FALSE(s.hint->activeSelf());
}

}  // namespace
}  // namespace tw::game::fillingtest
