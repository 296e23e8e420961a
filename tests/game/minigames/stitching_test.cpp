// Wound stitching: which passes of the needle stitch, how the needle follows the finger, and how a won game
// hands its target back to the needle tool, also when the panel is closed or the scene left meanwhile.
#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "support/scene_set.h"
#include "tests/game/minigames/stitching_fixture.h"

namespace tw::game::stitchtest {
namespace {

// Drives a stitching panel by setting its needle on named thread ends or by feeding it pointer
// events, then reads back stitches, wound state, sounds and the needle tool's progress. A table of
// touch orders feeds one parameterized test, a fixture with the panel already open serves the
// finger tests, and the remaining tests build a scene with their own threads, targets and phase
// counts. The panel starts inactive, so openOn has to come before touches or presses. Time moves
// only through step and wait, so an expectation holds for the simulated moment reached so far.
struct PassCase {
    const char* name;
    std::vector<std::string> ends;
    // Zero-based thread indices, while the end names count from one: {0} is the thread between
    // Collider11 and Collider12.
    std::vector<int> stitchedThreads;
    std::string wound;      // the wound's state after the passes
    std::string remembered;  // lastColliderName after the passes
};

class StitchPasses : public ::testing::TestWithParam<PassCase> {};

TEST_P(StitchPasses, OnlyAFirstEndThenItsOwnSecondEndStitches) {
    const PassCase& c = GetParam();
    StitchScene s;
    s.openOn(0);
    // Each touch takes the needle back to rest with a step of its own, so the same end named twice
    // makes two separate contacts.
    for (const std::string& e : c.ends) s.touch({e});
    // All three threads of the default setup are looked at, so a stitch on the wrong thread fails
    // as surely as a missing one.
    for (int k = 0; k < 3; ++k) {
        bool expected = std::find(c.stitchedThreads.begin(), c.stitchedThreads.end(), k) != c.stitchedThreads.end();
        EXPECT_EQ(s.stitched(k), expected) << "thread " << k + 1;
        EXPECT_EQ(s.state(s.thread(k)), expected ? "Stiched" : "Empty") << "thread " << k + 1;
    }
    EXPECT_EQ(s.controls().threadsPatched, int(c.stitchedThreads.size()));
    // One sound per stitched thread; in the stitched_twice row a second sound for the same thread
    // would make this 2 instead of 1.
    EXPECT_EQ(s.voices("WoundStichedSound"), c.stitchedThreads.size());
    EXPECT_EQ(s.woundState(), c.wound);
    EXPECT_EQ(s.script().lastColliderName, c.remembered);
}

// A first end replaces the remembered one, and a second end that does not match leaves it alone.
// In the_later_first_end_counts, Collider11 is remembered, Collider21 replaces it, Collider12
// finds no match, and Collider22 then stitches index 1. The last row stitches the third thread and
// then the first, yet the wound goes through FirstStich to SecondStich, because it follows the
// number of stitches.
INSTANTIATE_TEST_SUITE_P(
    Stitching, StitchPasses,
    ::testing::Values(
        PassCase{"forwards", {"Collider11", "Collider12"}, {0}, "FirstStich", ""},
        PassCase{"backwards", {"Collider12", "Collider11"}, {}, "Empty", "Collider11"},
        PassCase{"another_first_end_between", {"Collider11", "Collider21", "Collider12"}, {}, "Empty", "Collider21"},
        PassCase{"the_later_first_end_counts", {"Collider11", "Collider21", "Collider12", "Collider22"}, {1},
                 "FirstStich", ""},
        PassCase{"a_second_end_two_threads_ahead", {"Collider11", "Collider32"}, {}, "Empty", "Collider11"},
        PassCase{"stitched_twice", {"Collider11", "Collider12", "Collider11", "Collider12"}, {0}, "FirstStich", ""},
        PassCase{"wound_counts_stitches_not_threads", {"Collider31", "Collider32", "Collider11", "Collider12"}, {0, 2},
                 "SecondStich", ""}),
    [](const auto& info) { return std::string(info.param.name); });

// The first two touches stitch thread one and the last two run over it while it is already
// stitched, so the repeated pass must leave no name behind either.
TEST(Stitching, PassingAStitchedThreadAgainClearsTheRememberedEnd) {
    StitchScene s;
    s.openOn(0);
    s.touch({"Collider11", "Collider12", "Collider11", "Collider12"});
    EXPECT_EQ(s.script().lastColliderName, "");
    // The cleared memory means a second end alone does not stitch the next thread.
    s.touch({"Collider22"});
    // Index 1 is the thread that Collider22 belongs to.
    EXPECT_FALSE(s.stitched(1));
}

// ---- the needle and the finger -----------------------------------------------------------------------------

class NeedleFollow : public ::testing::Test {
protected:
    // GoogleTest builds a new fixture object for every test, so each one starts with its own scene
    // and a needle at rest.
    StitchScene s;
    void SetUp() override { s.openOn(0); }
    // Pointer events take screen coordinates while the tests think in world units; the depth of
    // the projected point is dropped.
    Vec2 screenAt(Vec3 world) const {
        Vec3 p = s.world.camera().worldToScreen(world);
        return {p.x, p.y};
    }
    // Presses wherever the needle is now, so it works both at rest and after the needle has
    // travelled. The step lets the panel take in the event.
    void pressNeedle() {
        s.world.input().pushDown(screenAt(s.needle->position()));
        s.step();
    }
    // Sends only a move and runs a single step. Without an earlier pressNeedle it is a finger that
    // holds nothing, and with one the needle may still be on its way when this returns.
    void fingerTo(Vec3 world) {
        s.world.input().pushMove(screenAt(world));
        s.step();
    }
    // Stands for whether the needle can stitch at the moment, as contacts with the thread ends
    // need this collider.
    bool colliderOn() const { return s.needle->get<BoxCollider>()->enabled(); }
};

TEST_F(NeedleFollow, TrailsTheFingerAndStitchesOnlyOnceItHasCaughtUp) {
    pressNeedle();
    EXPECT_TRUE(s.controls().holdingMouseDown);
    // One quick move far away: the needle lags more than 2 units behind and cannot stitch on the way.
    Vec3 far{2, -4, 0};
    // From rest at (0, 3.5) to (2, -4) is about 7.8 units, too far for the needle to cover in this
    // one step.
    fingerTo(far);
    EXPECT_GT(Vec3::distance(s.needle->position(), far), NeedleControls::kCatchUpDistance);
    EXPECT_FALSE(colliderOn());
    // The finger stays still meanwhile, so these steps only let the needle close the gap and get
    // its collider back.
    s.step(30);
    EXPECT_LE(Vec3::distance(s.needle->position(), far), NeedleControls::kCatchUpDistance);
    EXPECT_TRUE(colliderOn());
}

TEST_F(NeedleFollow, LiftingTheFingerMidThreadKeepsTheFirstEndForTheNextPress) {
    pressNeedle();
    Vec3 first = s.end(0, 1).position();
    fingerTo(first);
    // The needle trails the finger, so it needs these steps to reach the end at (-2, 1.5) and
    // register the contact.
    s.step(30);
    EXPECT_EQ(s.script().lastColliderName, "Collider11");
    s.world.input().pushUp(screenAt(s.needle->position()));
    s.step();
    EXPECT_FALSE(s.controls().holdingMouseDown);
    // Without a finger the needle stays put.
    Vec3 at = s.needle->position();
    // This move follows the lift, so it must neither drag the needle nor complete the thread, even
    // though it points at the matching second end.
    fingerTo(s.end(0, 2).position());
    s.step(10);
    EXPECT_EQ(s.needle->position(), at);
    EXPECT_FALSE(s.stitched(0));
    // Pressing again and finishing the thread stitches it.
    pressNeedle();
    // The finger goes straight to the second end; the stitch depends on Collider11 still being
    // remembered from before the lift.
    fingerTo(s.end(0, 2).position());
    s.step(30);
    EXPECT_TRUE(s.stitched(0));
}

TEST_F(NeedleFollow, APauseLetsGoOfTheNeedle) {
    pressNeedle();
    // No up event is sent, so the hold has to end through the pause itself. Otherwise the move
    // after resuming would pull the needle along.
    s.world.applicationPause(true);
    s.world.applicationPause(false);
    EXPECT_FALSE(s.controls().holdingMouseDown);
    Vec3 at = s.needle->position();
    fingerTo({2, -4, 0});
    s.step(10);
    EXPECT_EQ(s.needle->position(), at);
}

// ---- starting: tilt per target ----------------------------------------------------------------------------

TEST(StitchingStart, EachOfTheFirstTwoTargetsTiltsWoundAndNeedleItsOwnWayLaterOnesNot) {
    // Three targets cover both angles and one opening that has none.
    StitchScene s({.targets = 3, .phaseQuests = {1, 1}});
    NeedleControls& n = s.controls();
    for (int t : {0, 1, 2}) {
        // Both rotations go back to zero before every opening; otherwise the tilt of the second
        // target would still be there when the third is expected to show none.
        s.woundHolder->setLocalRotation(0);
        s.needle->setLocalRotation(0);
        s.openOn(t);
        for (int angle : {n.woundAngle1, n.woundAngle2}) {
            EXPECT_GE(angle, NeedleControls::kMinTilt);
            EXPECT_LE(angle, NeedleControls::kMaxTilt);
        }
        // Target 0 takes woundAngle1, target 1 takes woundAngle2 and target 2 stays level. The
        // needle is turned half a circle further than the wound, so a tilt of a gives the needle a
        // + 180.
        float tilt = t == 0 ? float(n.woundAngle1) : t == 1 ? float(n.woundAngle2) : 0.0f;
        EXPECT_FLOAT_EQ(s.woundHolder->localRotation(), tilt) << "target " << t;
        EXPECT_FLOAT_EQ(s.needle->localRotation(), t < 2 ? tilt + 180 : 0.0f) << "target " << t;
        // Closing the panel and running a step lets the next drop open it anew.
        s.panel->setActive(false);
        s.step();
    }
}

TEST(StitchingStart, TheEarTiltsTheWoundOnlyAndTheHandNothing) {
    for (GameId g : {GameId::Ear, GameId::Hand}) {
        StitchScene s({.game = g});
        s.openOn(0);
        // The expected angle is read from the controls instead of being written here, since the
        // test knows only its range.
        float expectedWound = g == GameId::Ear ? float(s.controls().woundAngle1) : 0.0f;
        EXPECT_FLOAT_EQ(s.woundHolder->localRotation(), expectedWound) << contextName(g);
        EXPECT_FLOAT_EQ(s.needle->localRotation(), 0.0f) << contextName(g);
    }
}

// ---- opening and winning ------------------------------------------------------------------------------------

TEST(StitchingWin, TheToolOpensThePanelLocksTheToolsAndTheWinFinishesTheTool) {
    // Two threads make the second stitch the winning one, which is why the wound ends at
    // SecondStich and not at ThirdStich.
    StitchScene s({.threads = 2});
    s.openOn(0);
    // The lock comes some time after the opening, so the check of the drag needs this wait first.
    s.wait(HoldItemOverItem::kPanelLockDelay);
    EXPECT_TRUE(s.panel->activeInHierarchy());
    EXPECT_FALSE(s.tool().targets.itemsDone[0]) << "the panel's game marks the target, not the drop";
    EXPECT_FALSE(s.drag().enabled()) << "the tools are locked while the panel runs";

    s.stitchAll();
    EXPECT_EQ(s.woundState(), "SecondStich");
    EXPECT_EQ(s.voices("BigParticle"), 2u) << "the game's own and ItemGame's";
    EXPECT_FALSE(s.buttons->activeSelf());
    EXPECT_TRUE(s.tutorial->activeSelf());
    EXPECT_FALSE(s.tool().targets.itemsDone[0]) << "marked after the short pause";

    // wait runs one step more than the whole steps in the given time, which carries the scene just
    // past the pause.
    s.wait(NeedleControls::kFinishWait);
    EXPECT_TRUE(s.tool().targets.itemsDone[0]);
    EXPECT_TRUE(s.closeHint->activeSelf());
    // The first phase asks for one quest, so this single count completes it and the next-phase
    // node appears.
    EXPECT_EQ(s.level().phaseQuestsCompleted[0], 1);
    EXPECT_EQ(s.checkIconState(), "CheckIconFinished");
    EXPECT_EQ(s.markState(), "ItemDoneAnimation");
    EXPECT_TRUE(s.nextPhase->activeSelf());
    EXPECT_FALSE(s.drag().enabled()) << "the tools wait for the last pause";

    // The second pause ends the hand-back: the drag works again, and buttons and tutorial swap
    // back to how they were before the win.
    s.wait(NeedleControls::kReleaseWait);
    EXPECT_TRUE(s.drag().enabled());
    EXPECT_TRUE(s.buttons->activeSelf());
    EXPECT_FALSE(s.tutorial->activeSelf());
    EXPECT_TRUE(s.panel->activeInHierarchy()) << "the panel stays open with its close hint";
}

TEST(StitchingWin, AToolWithATargetLeftMarksTheWonOneButCountsNothing) {
    StitchScene s({.threads = 1, .targets = 2});
    s.openOn(0);
    s.stitchAll();
    s.wait(NeedleControls::kFinishWait + NeedleControls::kReleaseWait);
    EXPECT_TRUE(s.tool().targets.itemsDone[0]);
    EXPECT_FALSE(s.tool().targets.itemsDone[1]);
    // The phase counts tools, not targets: with one of two targets done the count stays 0, and it
    // reaches 1 only after the second win below.
    EXPECT_EQ(s.level().phaseQuestsCompleted[0], 0);
    EXPECT_NE(s.markState(), "ItemDoneAnimation");
    EXPECT_TRUE(s.drag().enabled()) << "released without the long pause";

    // The second target replays the game from the start and then counts the tool once.
    s.panel->setActive(false);
    s.step();
    s.openOn(1);
    EXPECT_EQ(s.controls().threadsPatched, 0);
    EXPECT_FALSE(s.stitched(0));
    s.stitchAll();
    s.wait(NeedleControls::kFinishWait);
    EXPECT_EQ(s.level().phaseQuestsCompleted[0], 1);
}

TEST(StitchingWin, APanelThatIsAlsoPartOfThePhaseCountsTwice) {
    // The first phase needs two quests here: one comes from ItemGame at the win, the other from
    // the tool after the finishing pause.
    StitchScene s({.threads = 1, .partOfPhase = true, .phaseQuests = {2, 1}});
    s.openOn(0);
    s.stitchAll();
    EXPECT_EQ(s.level().phaseQuestsCompleted[0], 1) << "ItemGame counts at once";
    s.wait(NeedleControls::kFinishWait);
    EXPECT_EQ(s.level().phaseQuestsCompleted[0], 2);
    EXPECT_TRUE(s.nextPhase->activeSelf());
}

TEST(StitchingWin, ClosingThePanelDuringTheHandBackStillFinishesTheTargetAndFreesTheTools) {
    StitchScene s({.threads = 1});
    s.openOn(0);
    s.stitchAll();
    s.panel->setActive(false);  // the child closes it at once
    // A single step instead of the finishing wait: closing has to carry out the rest of the
    // hand-back itself.
    s.step();
    EXPECT_TRUE(s.tool().targets.itemsDone[0]);
    EXPECT_EQ(s.level().phaseQuestsCompleted[0], 1);
    EXPECT_TRUE(s.drag().enabled());
    // And nothing is done a second time when the sequence's time would have come.
    s.wait(3);
    EXPECT_EQ(s.level().phaseQuestsCompleted[0], 1);
}

TEST(StitchingWin, ClosingThePanelUnfinishedFreesTheToolsAndTheNeedleOpensItAgain) {
    StitchScene s({.threads = 2});
    s.openOn(0);
    // The tools must really be locked before the panel closes, or finding them free afterwards
    // would prove nothing.
    s.wait(HoldItemOverItem::kPanelLockDelay);
    // One thread of two is stitched, so the game has progress to lose but is not won.
    s.touch({"Collider11", "Collider12"});
    s.panel->setActive(false);
    s.step();
    EXPECT_TRUE(s.drag().enabled());
    EXPECT_TRUE(s.buttons->activeSelf());
    EXPECT_FALSE(s.tool().targets.itemsDone[0]);
    EXPECT_EQ(s.level().phaseQuestsCompleted[0], 0);
    // The needle brought back opens a fresh game.
    s.openOn(0);
    EXPECT_TRUE(s.panel->activeInHierarchy());
    EXPECT_EQ(s.controls().threadsPatched, 0);
    EXPECT_FALSE(s.stitched(0));
}

TEST(StitchingWin, AWinWhileTheSceneIsLeftTouchesNothingThatIsGone) {
    StitchScene s({.threads = 1});
    s.openOn(0);
    s.stitchAll();
    // Taken after the win has played its own sounds, so the later comparison shows only what was
    // added since.
    size_t big = s.voices("BigParticle");
    // The scene goes away (the level and the tool first) in the middle of the hand-back.
    s.world.destroy(&s.tool().node());
    s.world.destroy(&s.level().node());
    s.step();
    s.world.destroy(s.panel);
    s.wait(3);
    EXPECT_EQ(s.voices("BigParticle"), big);
    EXPECT_EQ(NeedleControls::running(s.world, GameId::Hospital), nullptr);
}

TEST(StitchingWin, TheLastStitchInTheFrameTheSceneChangesHandsNothingToTheNextScene) {
    StitchScene s({.threads = 1});
    twtest::SceneSet scenes{"Next"};
    scenes.build = twtest::buildNamedRoot;
    s.world.setSceneSource(&scenes);
    s.openOn(0);
    s.touch({"Collider11"});
    // The needle is set by hand because touch would run its own steps, and the scene load has to
    // be requested before the very step that makes the stitch.
    s.needle->setPosition(s.end(0, 2).position());
    s.world.loadScene("Next");  // carried out at the end of the stitching frame
    s.step();
    // Shows that the last stitch did happen in that frame, so the silence checked below is not
    // just a missed contact.
    EXPECT_EQ(s.voices("WoundStichedSound"), 1u);
    ASSERT_EQ(s.world.activeSceneName(), "Next");
    log::Capture logs;
    size_t big = s.voices("BigParticle");
    s.wait(3);
    EXPECT_EQ(s.voices("BigParticle"), big);
    EXPECT_FALSE(logs.contains("Game finished!"));
    EXPECT_EQ(NeedleControls::running(s.world, GameId::Hospital), nullptr);
    EXPECT_EQ(levelStatics(s.world, GameId::Hospital).levelManager.get(), nullptr);
    // The scene set is declared after the stitching scene and so is destroyed before it; the world
    // must not be left with a pointer to it.
    s.world.setSceneSource(nullptr);
}

}  // namespace
}  // namespace tw::game::stitchtest
